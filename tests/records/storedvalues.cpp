// A row opened for a change whose stored class, department, course, title
// level or type its pick list no longer holds (renamed or deleted since):
// the window shows the value as an entry of its own, marked, and the save
// of an unrelated field keeps it, also when the operator passes through the
// look-up numbers on the way; a pick of another entry replaces it.
#include "browse/entrywindow.h"
#include "platform/widgets/combobox.h"
#include "recordsenv.h"
#include "students/xsdaxx.h"
#include "students/xsjbxx.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;
using testsupport::RecordsEnv;

namespace {
// Checks that an entry window neither loses nor silently renames a stored value its pick list
// lacks. Each test writes the stale value by SQL, past the windows, opens the function, and reads
// and operates the entry window, for the browser's lists from within the modal hook. What the pick
// lists showed is gathered there and compared after the window has closed, together with what the
// table then holds. The mark below is the text expected behind such a value in its list.
const QString kMark = u"（已不在列表中）"_s;
}

class TestStoredValues : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Every value under "marked" is missing from the lists that RecordsEnv::begin() fills, which
  // hold for example only 新一班 and 二班 as classes. The typed control belongs to another column than
  // the marked ones, so any difference in those comes from the save itself.
  void unrelatedChangeKeepsThem_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("stored"); // the row: "insert ... " columns and values
    QTest::addColumn<QStringList>("marked"); // "ComboBox=stored value" shown marked
    QTest::addColumn<QString>("typed");      // the unrelated change: "Control=value"
    QTest::addColumn<QString>("changed");    // its column
    QTest::newRow("student") << u"学生档案基本信息"_s << u"学生档案"_s
                             << u"([学籍号],[姓名],[所在班级],[身体状况],[年段],[年龄]) "
                                u"values('S1','张三','旧一班','很好',2024,10)"_s
                             << QStringList{u"ComboBox6=旧一班"_s, u"ComboBox4=很好"_s}
                             << u"Edit5=张父"_s << u"家长姓名"_s;
    // D99 still exists but now names 教务科, while the row keeps 旧教务科. A look-up run again on leaving
    // the number would find the new name and overwrite the stored one, which the comparison of the
    // whole row would show.
    QTest::newRow("staff") << u"员工档案基本信息"_s << u"员工档案"_s
                           << u"([员工编号],[姓名],[部门编号],[部门名称],[职称等级],[任课班级],"
                              u"[任课主科目],[年龄]) values('T1','甲','D99','旧教务科','正高级','旧一班',"
                              u"'旧语文',30)"_s
                           << QStringList{u"ComboBox2=旧教务科"_s, u"ComboBox8=正高级"_s,
                                          u"ComboBox9=旧一班"_s, u"ComboBox10=旧语文"_s}
                           << u"Edit16=调岗"_s << u"备注"_s;
    // The same old class is stored in two columns here, so ComboBox1 and ComboBox3 must each carry
    // a marked entry of their own.
    QTest::newRow("student changes")
        << u"学生变动管理"_s << u"学生变动"_s
        << u"([学籍号],[姓名],[班级名称],[变动类型],[复学编入班级]) "
           u"values('S1','张三','旧一班','升级','旧一班')"_s
        << QStringList{u"ComboBox1=旧一班"_s, u"ComboBox2=升级"_s, u"ComboBox3=旧一班"_s}
        << u"Edit3=一楼"_s << u"原位置"_s;
    // Only 新位置 is typed; the stored 原位置, 一楼, has to come back unchanged beside it.
    QTest::newRow("staff changes")
        << u"员工变动管理"_s << u"员工变动"_s
        << u"([员工编号],[姓名],[变动类型],[原位置]) values('T1','甲','借调','一楼')"_s
        << QStringList{u"ComboBox1=借调"_s} << u"Edit4=二楼"_s << u"新位置"_s;
    QTest::newRow("staff rewards")
        << u"员工奖惩管理"_s << u"员工奖惩"_s
        << u"([员工编号],[姓名],[奖惩类型]) values('T1','甲','通报表扬')"_s
        << QStringList{u"ComboBox1=通报表扬"_s} << u"Edit4=补记"_s << u"备注"_s;
    QTest::newRow("staff attendance")
        << u"员工考勤管理"_s << u"员工考勤"_s
        << u"([员工编号],[姓名],[部门编号],[部门名称],[考勤类型],[天数]) "
           u"values('T1','甲','D99','旧教务科','旷工',1)"_s
        << QStringList{u"ComboBox1=旧教务科"_s, u"ComboBox2=旷工"_s} << u"Edit5=补记"_s
        << u"备注"_s;
    QTest::newRow("student attendance")
        << u"学生考勤管理"_s << u"学生考勤"_s
        << u"([学籍号],[姓名],[所在班级],[考勤类型],[天(节)数]) "
           u"values('S1','张三','旧一班','旷工',1)"_s
        << QStringList{u"ComboBox1=旧一班"_s, u"ComboBox2=旷工"_s} << u"Edit4=补记"_s
        << u"备注"_s;
    QTest::newRow("medical checks")
        << u"学生体检"_s << u"学生体检"_s
        << u"([学籍号],[姓名],[所在班级],[血型],[身高],[体重],[左眼视力],[右眼视力]) "
           u"values('S1','张三','旧一班','RH',170,60,5,5)"_s
        << QStringList{u"ComboBox1=旧一班"_s, u"ComboBox2=RH"_s} << u"Edit8=复查"_s << u"备注"_s;
    // The numbers of the old class and the deleted course name nothing any
    // more: kept as shown, they are saved without a question.
    QTest::newRow("teaching assignments")
        << u"任课管理"_s << u"任课"_s
        << u"([员工编号],[姓名],[班级编号],[班级名称],[课程编号],[课程名称]) "
           u"values('T1','甲','G9','旧一班','K9','旧语文')"_s
        << QStringList{u"ComboBox1=旧一班"_s, u"ComboBox2=旧语文"_s} << u"Edit5=代课"_s
        << u"备注"_s;
    QTest::newRow("student rewards")
        << u"学生奖惩管理"_s << u"学生奖惩"_s
        << u"([学籍号],[姓名],[所在班级],[奖惩类型]) values('S1','张三','旧一班','表扬')"_s
        << QStringList{u"ComboBox1=旧一班"_s, u"ComboBox2=表扬"_s} << u"Edit4=补记"_s
        << u"备注"_s;
    QTest::newRow("registrations")
        << u"学生报名"_s << u"学生报名"_s
        << u"([姓名],[班级],[学费],[考核费]) values('张三','旧一班',100,0)"_s
        << QStringList{u"ComboBox1=旧一班"_s} << u"Edit2=350100"_s << u"身份证号码"_s;
  }
  // Stores one row, reads it back as the expectation, changes one field through the window and
  // compares the whole row. The table has no other row, so row() needs no condition and the
  // browser has only this one to open.
  void unrelatedChangeKeepsThem() {
    QFETCH(QString, function);
    QFETCH(QString, table);
    QFETCH(QString, stored);
    QFETCH(QStringList, marked);
    QFETCH(QString, typed);
    QFETCH(QString, changed);
    RecordsEnv env;
    QVERIFY(env.begin());
    env.exec(u"insert into [%1] "_s.arg(table) + stored);
    QHash<QString, QString> expected = RecordsEnv::row(table);
    // The text after the first "=" is the new value: "Edit5=张父" makes 张父 the expected 家长姓名. All
    // other columns stay as they were read before the window opened.
    expected[changed] = typed.section(u'=', 1);
    // Students are edited from the archive window with an entry form of its own; the other
    // functions get theirs from the list table.
    const bool student = table == u"学生档案"_s;
    browse::EntryWindow *e = student ? app::window<TxsjbxxForm>() : ListEnv::list(function)->entry();
    QStringList shown;
    // Shared by both ways of opening. The lists are read first, before leaving the numbers or
    // typing can alter what the window showed on opening.
    const auto change = [&] {
      for (const QString &m : marked) {
        widgets::ComboBox *box = e->combo(m.section(u'=', 0, 0));
        // Records the first entry and the selected index, giving "旧一班（已不在列表中）@0" when the marked
        // value is both on top and selected.
        shown << box->itemText(0) + u'@' + QString::number(box->currentIndex());
      }
      // The operator tabs through the look-up numbers on the way.
      for (const browse::Lookup &lk : e->list().lookups) {
        // sendEvent() delivers at once and does not take ownership, so an event on the stack will
        // do. No number is typed beforehand: leaving an untouched number must neither replace the
        // name nor raise a question.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e->edit(lk.numberControl), &out);
      }
      ListEnv::type(e, typed);
      // click() does nothing on a disabled button, so a save that is not available leaves the row
      // unchanged and fails the last comparison.
      e->findChild<QPushButton *>(u"BitBtn1"_s)->click();
    };
    env.open(function);
    if (student) {
      // No hook is set for the student form, so this click has to return with the form filled
      // before change() works on it.
      app::window<TxsdaxxForm>()->SpeedButton2->click();
      change();
    } else {
      // Must be in place before SpeedButton2Click(), as the change is made while that call is
      // still running.
      env.fixture.dialogs.onModal = [&](QDialog *) {
        change();
        return 0;
      };
      env.browser->SpeedButton2Click();
    }
    QStringList wanted;
    for (const QString &m : marked)
      wanted << m.section(u'=', 1) + kMark + u"@0"_s;
    // Also fails when the window never opened, because shown is then empty while each data row
    // marks at least one value.
    QCOMPARE(shown, wanted);
    // No message at all is expected, so neither a refusal nor the question about an unknown number
    // may appear.
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{});
    QCOMPARE(RecordsEnv::row(table), expected);
  }

  // The master lists' own lists: a class whose category and group were
  // deleted since, a course whose type was; a change of the remark keeps them.
  void masterListsKeepThem_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key"); // "column=value" of the row changed
    QTest::addColumn<QString>("stale"); // the values set on it (an empty number saves as 0)
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("changed");
    // G1 is a row from begin(), updated rather than inserted. 班级人数 is set to 0 because a NULL
    // would be read back as empty before the save and as 0 after it.
    QTest::newRow("class") << u"班级登记"_s << u"班级"_s << u"班级编号=G1"_s
                           << u"[类别]='文科班',[系组]='旧系组',[班级人数]=0"_s
                           << QStringList{u"ComboBox1=文科班"_s, u"ComboBox2=旧系组"_s}
                           << u"Edit6=调整"_s << u"备注"_s;
    QTest::newRow("course") << u"课程登记"_s << u"课程"_s << u"课程编号=K1"_s
                            << u"[类型]='旧类型'"_s << QStringList{u"ComboBox1=旧类型"_s}
                            << u"Edit3=调整"_s << u"备注"_s;
  }
  // Works like unrelatedChangeKeepsThem, but on rows that begin() has already stored. The class
  // table has two of them, so the key serves twice: as the SQL condition for reading the row back
  // and to find it in the open query.
  void masterListsKeepThem() {
    QFETCH(QString, function);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, stale);
    QFETCH(QStringList, marked);
    QFETCH(QString, typed);
    QFETCH(QString, changed);
    RecordsEnv env;
    QVERIFY(env.begin());
    const QString keyColumn = key.section(u'=', 0, 0), keyValue = key.section(u'=', 1);
    // "班级编号=G1" becomes [班级编号]='G1'.
    const QString where = u"[%1]='%2'"_s.arg(keyColumn, keyValue);
    env.exec(u"update [%1] set %2 where %3"_s.arg(table, stale, where));
    // Read after the update, so that the stale values are part of what has to survive.
    QHash<QString, QString> expected = RecordsEnv::row(table, where);
    expected[changed] = typed.section(u'=', 1);
    browse::ListTable *list = ListEnv::list(function);
    browse::EntryWindow *e = list->entry();
    QStringList shown;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      for (const QString &m : marked)
        shown << e->combo(m.section(u'=', 0, 0))->currentText();
      ListEnv::type(e, typed);
      e->findChild<QPushButton *>(u"BitBtn1"_s)->click();
      return 0;
    };
    env.open(function);
    db::Query *ds = list->bound();
    // The loop stops on the matching row and leaves it current, which is the row the change button
    // then opens.
    for (ds->first(); !ds->eof() && ds->field(keyColumn).toString() != keyValue;)
      ds->next();
    // Without a match the query stands past its last row, and the change would not be made on the
    // row under test.
    QVERIFY(!ds->eof());
    env.browser->SpeedButton2Click();
    QStringList wanted;
    for (const QString &m : marked)
      wanted << m.section(u'=', 1) + kMark;
    QCOMPARE(shown, wanted);
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{});
    QCOMPARE(RecordsEnv::row(table, where), expected);
  }

  // Picking another entry replaces the value; the marked entry goes with
  // the next opening, for adding or for another row.
  void pickReplacesIt() {
    // The window opens four times, and the hook notes the whole class list and its index each
    // time. Only the first opening saves a pick; the stale value is then put back by SQL to see
    // whether the mark returns for that row and is gone for the next ones.
    RecordsEnv env;
    QVERIFY(env.begin());
    env.exec(u"insert into [学生考勤] ([学籍号],[姓名],[所在班级],[考勤类型]) values"
             u"('S1','张三','旧一班','病假'),('S2','李四','二班','病假')"_s);
    const QString function = u"学生考勤管理"_s;
    browse::EntryWindow *e = ListEnv::list(function)->entry();
    widgets::ComboBox *klass = e->combo(u"ComboBox1"_s);
    QStringList lists;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      QStringList items;
      for (int i = 0; i < klass->count(); ++i)
        items << klass->itemText(i);
      lists << items.join(u',') + u'@' + QString::number(klass->currentIndex());
      // The current opening is already in lists, so a size of 1 means the first one.
      if (lists.size() == 1) {
        ListEnv::type(e, u"ComboBox1=新一班"_s);
        e->BitBtn1Click();
      } else {
        e->BitBtn2Click();
      }
      return 0;
    };
    env.open(function);
    env.browser->SpeedButton2Click(); // 张三, picks 新一班
    // Sorted by number to give S1 before S2: the pick reached 张三's row, and 李四's class is
    // untouched.
    QCOMPARE(RecordsEnv::column(u"select [所在班级] from [学生考勤] order by [学籍号]"_s),
             (QStringList{u"新一班"_s, u"二班"_s}));
    // This goes past the query behind the browser, which is closed so that the next open reads the
    // row afresh.
    env.exec(u"update [学生考勤] set [所在班级]='旧一班' where [学籍号]='S1'"_s);
    app::dm().ADODS_xskq->close();
    env.open(function);
    env.browser->SpeedButton2Click(); // 张三 again
    app::dm().ADODS_xskq->last();
    env.browser->SpeedButton2Click(); // 李四
    env.browser->SpeedButton1Click(); // a new row
    // The index shows that the extra entry is gone: 二班 is at 1 for 李四 but would be at 2 below a
    // leftover marked entry. A new row has nothing selected, hence -1.
    QCOMPARE(lists, (QStringList{u"旧一班"_s + kMark + u",新一班,二班@0"_s,
                                 u"旧一班"_s + kMark + u",新一班,二班@0"_s,
                                 u"新一班,二班@1"_s, u"新一班,二班@-1"_s}));
  }
};
SCHOOLMS_TEST(TestStoredValues)
#include "storedvalues.moc"
