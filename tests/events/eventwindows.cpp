// The event records through their real windows: what the members share
// (required name, number filters, what an add empties and keeps, the success
// message, Modify copying every field back), the department look-up of staff
// attendance both ways, and the query by criterion kind.
#include "app/schoolmsDM.h"
#include "browse/entrywindow.h"
#include "browse/querywindow.h"
#include "events/lists.h"
#include "events/ygkq.h"
#include "platform/widgets/combobox.h"
#include "support/listenv.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;

namespace {

struct EventEnv : ListEnv {
  bool begin() {
    if (!start())
      return false;
    exec(u"insert into [部门] ([部门编号],[部门名称]) values('01','教务处'),('02','总务处'),"
         u"('03','教务处')"_s);
    exec(u"insert into [班级] ([班级名称]) values('高一(1)班'),('高一(2)班')"_s);
    exec(u"insert into [考勤类型] ([考勤类型]) values('病假'),('事假')"_s);
    return true;
  }
};

// The text a control shows: a combo box's choice, an edit's or date's text.
QString shown(browse::ListWindow *w, const QString &control) {
  if (widgets::ComboBox *c = w->combo(control))
    return c->currentText();
  return w->edit(control)->text();
}

QString controlOf(const QString &assignment) { return assignment.section(u'=', 0, 0); }
QString valueOf(const QString &assignment) { return assignment.section(u'=', 1).trimmed(); }

} // namespace

class TestEventWindows : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void family_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("typed"); // every field, Edit2 the name
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<QString>("number"); // the whole-number field, if any
    QTest::addColumn<QString>("stored"); // the row of a name alone, the name "乙"
    QTest::newRow("staff changes")
        << u"员工变动管理"_s << u"员工变动"_s
        << QStringList{u"Edit1=T01"_s,
                       u"Edit2=甲"_s,
                       u"ComboBox1=辞职"_s,
                       u"DateEdit1=2024-03-01"_s,
                       u"Edit3=教务处"_s,
                       u"Edit4=总务处"_s,
                       u"DateEdit2=2024-03-02"_s,
                       u"DateEdit3=2024-03-03"_s,
                       u"Edit5=另谋"_s,
                       u"Edit6=无"_s,
                       u"Edit7=注'"_s}
        << QStringList{u"Edit1"_s, u"Edit2"_s, u"Edit3"_s,     u"Edit4"_s,     u"Edit5"_s,
                       u"Edit6"_s, u"Edit7"_s, u"DateEdit1"_s, u"DateEdit2"_s, u"DateEdit3"_s}
        << QString() << u"|乙|辞职||||||||"_s;
    QStringList studentChange = {
        u"Edit1=S01"_s,          u"Edit2=甲"_s,        u"ComboBox1=高一(2)班"_s,
        u"ComboBox2=班级调动"_s, u"Edit3=高一(2)班"_s, u"Edit4=高一(1)班"_s,
        u"Edit5=病"_s,           u"Edit6=休"_s,        u"ComboBox3=高一(1)班"_s,
        u"Edit7=迁"_s,           u"Edit8=一中"_s,      u"Edit9=退"_s};
    QStringList emptiedStudent;
    for (int i = 1; i <= 9; ++i)
      emptiedStudent << u"Edit%1"_s.arg(i);
    for (int i = 1; i <= 7; ++i) {
      studentChange << u"DateEdit%1=2024-04-0%1"_s.arg(i);
      emptiedStudent << u"DateEdit%1"_s.arg(i);
    }
    QTest::newRow("student changes")
        << u"学生变动管理"_s << u"学生变动"_s << studentChange << emptiedStudent << QString()
        << u"|乙|高一(2)班|班级调动||||||||||高一(1)班|||||"_s;
    QTest::newRow("staff attendance") << u"员工考勤管理"_s << u"员工考勤"_s
                                      << QStringList{u"Edit1=T01"_s,
                                                     u"Edit2=甲"_s,
                                                     u"Edit3=02"_s,
                                                     u"ComboBox1=总务处"_s,
                                                     u"DateEdit1=2024-05-06"_s,
                                                     u"ComboBox2=事假"_s,
                                                     u"Edit4=3"_s,
                                                     u"Edit5=半天'"_s}
                                      << QStringList{u"Edit1"_s, u"Edit2"_s} << u"Edit4"_s
                                      << u"|乙|02|总务处|2024-05-06|事假|3|半天'"_s;
    QTest::newRow("student attendance")
        << u"学生考勤管理"_s << u"学生考勤"_s
        << QStringList{u"Edit1=S01"_s,           u"Edit2=甲"_s,
                       u"ComboBox1=高一(1)班"_s, u"DateEdit1=2024-05-06"_s,
                       u"ComboBox2=病假"_s,      u"Edit3=2"_s,
                       u"Edit4=发烧"_s}
        << QStringList{u"Edit1"_s, u"Edit2"_s} << u"Edit3"_s
        << u"|乙|高一(1)班|2024-05-06|病假|2|发烧"_s;
  }
  // An empty name is refused with nothing written; a full entry is stored;
  // after the add only the member's emptied fields are blank, so the next
  // entry of a name alone carries the rest; Modify shows every field again.
  void family() {
    QFETCH(QString, function);
    QFETCH(QString, table);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, emptied);
    QFETCH(QString, number);
    QFETCH(QString, stored);
    EventEnv env;
    QVERIFY(env.begin());
    browse::ListTable *list = ListEnv::list(function);
    QVERIFY(list);
    browse::EntryWindow *e = list->entry();
    env.open(function);
    QCOMPARE(env.browser->windowTitle(), function);
    QStringList afterAdd;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      ListEnv::type(e, u"Edit1=X"_s);
      ListEnv::type(e, u"Edit2=  "_s);
      e->BitBtn1Click();
      if (!number.isEmpty()) {
        QLineEdit *n = e->edit(number);
        n->clear();
        QTest::keyClicks(n, u"1x2"_s);
        afterAdd << n->text();
      }
      for (const QString &t : typed)
        ListEnv::type(e, t);
      e->BitBtn1Click();
      for (const QString &t : typed)
        afterAdd << shown(e, controlOf(t));
      ListEnv::type(e, u"Edit2=乙"_s);
      e->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton1Click();
    const QString subject = table + u"信息录入成功！"_s;
    QCOMPARE(env.fixture.dialogs.texts(), (QStringList{u"姓名不能为空！"_s, subject, subject}));
    QStringList expected;
    if (!number.isEmpty())
      expected << u"12"_s;
    for (const QString &t : typed)
      expected << (emptied.contains(controlOf(t)) ? QString() : valueOf(t));
    QCOMPARE(afterAdd, expected);
    QStringList full;
    for (const QString &t : typed)
      full << valueOf(t);
    const QStringList rows = ListEnv::tableRows(table);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1], stored);
    QCOMPARE(env.shownRows(), rows);
    // Modify of the first row: every field shows its stored value.
    env.open(function);
    QStringList copied;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      for (const QString &t : typed)
        copied << shown(e, controlOf(t));
      e->BitBtn2Click();
      return 0;
    };
    env.browser->SpeedButton2Click();
    QVERIFY(!e->addMode);
    QCOMPARE(copied, full);
  }

  // Leaving the department number chooses its name; a number that matches
  // nothing leaves the name, and the pair is saved as it stands; choosing
  // a name brings the number of the first department of that name.
  void departmentLookUpBothWays() {
    EventEnv env;
    QVERIFY(env.begin());
    env.open(u"员工考勤管理"_s);
    auto *e = app::window<TygkqForm>();
    QStringList seen;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      e->show();
      QApplication::setActiveWindow(e);
      if (!QTest::qWaitForWindowActive(e))
        return 0;
      QLineEdit *number = e->edit(u"Edit3"_s);
      widgets::ComboBox *name = e->combo(u"ComboBox1"_s);
      number->setFocus();
      QTest::keyClicks(number, u" 02 "_s);
      name->setFocus();
      seen << (name->currentText());
      number->setText(u"99"_s);
      number->setFocus();
      e->edit(u"Edit5"_s)->setFocus();
      seen << (name->currentText() + u'/' + number->text());
      name->setFocus();
      QTest::keyClick(name, Qt::Key_Up);
      seen << (number->text());
      number->setText(u"99"_s);
      ListEnv::type(e, u"Edit2=甲"_s);
      e->BitBtn1Click();
      e->hide();
      return 0;
    };
    env.browser->SpeedButton1Click();
    QCOMPARE(seen, (QStringList{u"总务处"_s, u"总务处/99"_s, u"01"_s}));
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{u"员工考勤信息录入成功！"_s});
    QCOMPARE(ListEnv::tableRows(u"员工考勤"_s), QStringList{u"|甲|99|教务处|||0|"_s});
  }

  void query_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("names");
    const QStringList all = {u"张三"_s, u"张三丰"_s, u"李四"_s, u"O'Neil"_s};
    QTest::newRow("nothing ticked") << QStringList{} << all;
    QTest::newRow("free text fuzzy")
        << QStringList{u"Edit2=张三"_s} << QStringList{u"张三"_s, u"张三丰"_s};
    QTest::newRow("free text strict")
        << QStringList{u"Edit2=张三"_s, u"CheckBox8=on"_s, u"CheckBox7=off"_s}
        << QStringList{u"张三"_s};
    QTest::newRow("quote") << QStringList{u"Edit2='N"_s} << QStringList{u"O'Neil"_s};
    QTest::newRow("exact class despite fuzzy") << QStringList{u"ComboBox1=高一"_s} << QStringList{};
    QTest::newRow("class typed, not in the list")
        << QStringList{u"ComboBox1=初三(9)班"_s} << QStringList{u"O'Neil"_s};
    QTest::newRow("type") << QStringList{u"ComboBox2=病假"_s} << QStringList{u"张三"_s, u"李四"_s};
    QTest::newRow("from date") << QStringList{u"DateEdit1=2024-03-02"_s}
                               << QStringList{u"张三丰"_s, u"李四"_s};
    QTest::newRow("to date, inclusive")
        << QStringList{u"DateEdit2=2024-03-02"_s} << QStringList{u"张三"_s, u"张三丰"_s};
    QTest::newRow("both halves and a class")
        << QStringList{u"DateEdit1=2024-03-02"_s, u"DateEdit2=2024-03-31"_s,
                       u"ComboBox1=高一(1)班"_s}
        << QStringList{u"张三丰"_s};
  }
  void query() {
    QFETCH(QStringList, typed);
    EventEnv env;
    QVERIFY(env.begin());
    env.exec(u"insert into [学生考勤] ([学籍号],[姓名],[所在班级],[日期],[考勤类型],[天(节)数]) "
             u"values('S1','张三','高一(1)班','2024-03-01','病假',1),"
             u"('S2','张三丰','高一(1)班','2024-03-02','事假',1),"
             u"('S3','李四','高一(2)班','2024-04-01','病假',2),"
             u"('S4','O''Neil','初三(9)班',NULL,'',0)"_s);
    const QString function = u"学生考勤管理"_s;
    browse::QueryWindow *q = ListEnv::list(function)->query();
    env.open(function);
    env.fixture.dialogs.onModal = [&](QDialog *) {
      for (const QString &t : typed)
        ListEnv::type(q, t);
      q->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton4Click();
    QStringList names;
    for (const QString &row : env.shownRows())
      names << row.section(u'|', 1, 1);
    QTEST(names, "names");
  }
};
SCHOOLMS_TEST(TestEventWindows)
#include "eventwindows.moc"
