// The number and name look-ups of the entry windows: a number that names
// nothing leaves no name beside it, and its save asks once; teaching
// assignments keep a class's and a course's number with its name.
#include "browse/entrywindow.h"
#include "platform/widgets/combobox.h"
#include "recordsenv.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;
using testsupport::RecordsEnv;

namespace {
// The operator leaves the edit.
void leave(QLineEdit *edit) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(edit, &out);
}
} // namespace

class TestLookups : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void unknownNumber_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("number"); // the number edit
    QTest::addColumn<QString>("name");   // its name list, a name of which is picked first
    QTest::addColumn<bool>("ok");        // the answer to the question
    QTest::addColumn<QString>("column"); // the number's column
    QTest::addColumn<QString>("stored"); // the number and name stored, "" when none
    QTest::newRow("staff attendance, saved") << u"员工考勤管理"_s << u"Edit3"_s
                                             << u"ComboBox1=财务室"_s << true << u"部门编号"_s
                                             << u"ZZ99/"_s;
    QTest::newRow("staff attendance, cancelled") << u"员工考勤管理"_s << u"Edit3"_s
                                                 << u"ComboBox1=财务室"_s << false << u"部门编号"_s
                                                 << QString();
    QTest::newRow("staff file") << u"员工档案基本信息"_s << u"Edit3"_s << u"ComboBox2=财务室"_s
                                << true << u"部门编号"_s << u"ZZ99/"_s;
    QTest::newRow("teaching, class") << u"任课管理"_s << u"Edit3"_s << u"ComboBox1=二班"_s
                                     << true << u"班级编号"_s << u"ZZ99/"_s;
    QTest::newRow("teaching, course") << u"任课管理"_s << u"Edit4"_s << u"ComboBox2=数学"_s
                                      << false << u"课程编号"_s << QString();
  }
  void unknownNumber() {
    QFETCH(QString, function);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    RecordsEnv env;
    QVERIFY(env.begin());
    browse::ListTable *list = ListEnv::list(function);
    browse::EntryWindow *e = list->entry();
    const QString nameList = name.section(u'=', 0, 0);
    QString shownName = u"unset"_s;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      ListEnv::type(e, name);
      e->edit(number)->setText(u"ZZ99"_s);
      leave(e->edit(number));
      shownName = e->combo(nameList)->currentText();
      ListEnv::type(e, u"Edit2=甲"_s);
      e->BitBtn1Click();
      return 0;
    };
    env.fixture.dialogs.answers.enqueue(ok ? dialogs::Answer::Ok : dialogs::Answer::Cancel);
    env.open(function);
    env.browser->SpeedButton1Click();
    QCOMPARE(shownName, QString());
    QStringList messages = {column + u"“ZZ99”找不到对应的记录，仍要保存吗？"_s};
    if (ok)
      messages << list->message();
    QCOMPARE(env.fixture.dialogs.texts(), messages);
    const QString nameColumn = list->fieldFor(nameList)->column;
    QCOMPARE(RecordsEnv::column(u"select [%1]||'/'||coalesce([%2],'') from [%3]"_s.arg(
                 column, nameColumn, list->table.name)),
             stored.isEmpty() ? QStringList{} : QStringList{stored});
  }

  // After an add the class and the course stay with their numbers, so the
  // next assignment stores both pairs whole.
  void teachingKeepsPairs() {
    RecordsEnv env;
    QVERIFY(env.begin());
    browse::EntryWindow *e = ListEnv::list(u"任课管理"_s)->entry();
    QStringList afterAdd;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      e->edit(u"Edit3"_s)->setText(u"G1"_s);
      leave(e->edit(u"Edit3"_s));
      e->edit(u"Edit4"_s)->setText(u"K1"_s);
      leave(e->edit(u"Edit4"_s));
      for (const QString &teacher : {u"甲"_s, u"乙"_s}) {
        ListEnv::type(e, u"Edit2="_s + teacher);
        e->BitBtn1Click();
        afterAdd << e->edit(u"Edit3"_s)->text() + u'/' + e->combo(u"ComboBox1"_s)->currentText() +
                        u'/' + e->edit(u"Edit4"_s)->text() + u'/' +
                        e->combo(u"ComboBox2"_s)->currentText();
      }
      return 0;
    };
    env.open(u"任课管理"_s);
    env.browser->SpeedButton1Click();
    QCOMPARE(afterAdd, QStringList(2, u"G1/新一班/K1/数学"_s));
    QCOMPARE(ListEnv::tableRows(u"任课"_s),
             (QStringList{u"|甲|G1|新一班|K1|数学|"_s, u"|乙|G1|新一班|K1|数学|"_s}));
  }
};
SCHOOLMS_TEST(TestLookups)
#include "lookups.moc"
