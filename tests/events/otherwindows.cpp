// The members' own ways: the queries of training, medical checks, teaching
// assignments (the simple kind), rewards, registration and expenses; the
// blood-type list; registration opening a student's file with its row (both
// or neither); an expense that must have a date.
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "browse/entrywindow.h"
#include "browse/querywindow.h"
#include "events/xsbm.h"
#include "events/xstj.h"
#include "events/xstjcx.h"
#include "events/zcfy.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/widgets/dateedit.h"

#include "eventenv.h"

#include <QCheckBox>
#include <QDate>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::EventEnv;
using testsupport::ListEnv;

namespace {

// One column of every row of the bound list, in the list's order.
QStringList shownColumn(const ListEnv &env, const QString &column) {
  // Reads the query the browser is bound to, not the table, so both the filter and the order of
  // the shown list are tested.
  QStringList out;
  db::Query *q = env.browser->bound();
  const int c = q->fieldIndex(column);
  for (int r = 0; r < q->recordCount(); ++r)
    out << db::Query::displayText(q->value(r, c));
  return out;
}

// Every student file, its columns joined by '|', by name.
QStringList studentFiles() {
  // Uses a query of its own on the main connection, so it sees what is stored whatever list the
  // browser has open.
  db::Query q(app::dm().mainADOC, u"check"_s);
  q.setSQL(u"select * from [学生档案] order by [姓名]"_s);
  q.open();
  QStringList out;
  for (int r = 0; r < q.recordCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < q.fieldCount(); ++c)
      cells << db::Query::displayText(q.value(r, c));
    out << cells.join(u'|');
  }
  return out;
}

// The file registration opens: no number, no status, age 0, this year.
QString newFile(const QString &name, const QString &klass) {
  // Twenty cells in table order: the name is the third, age 0 the seventh, the class the
  // seventeenth and the current year the eighteenth. A change to the table's columns has to be
  // repeated here.
  QStringList cells = {QString(), QString(), name, QString(), QString(), QString(), u"0"_s};
  for (int i = 0; i < 9; ++i)
    cells << QString();
  cells << klass << QString::number(QDate::currentDate().year()) << QString() << QString();
  return cells.join(u'|');
}

} // namespace

// Checks what the shared entry test does not reach: the results of each list's query window, and
// the special rules of medical checks, registrations and expenses. The database tests start a
// fresh EventEnv, act through onModal and the browser's buttons, and then compare the texts shown,
// the table rows and the list.
class TestOtherWindows : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void queries_data() {
    // Each case brings its own insert statement, and the cases of one list share it. The column to
    // read back is chosen so that the rows can be told apart.
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("rows"); // insert statement
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("column"); // the column read back
    QTest::addColumn<QStringList>("shown");
    const QString training =
        u"insert into [员工培训] ([员工编号],[姓名],[培训起始日期],[培训项目],[考核成绩]) values"
        u"('T1','张三','2024-03-01','安全',85.5),('T2','李四','2024-04-01','安全培训',-2),"
        u"('T3','王五',NULL,'急救',0)"_s;
    // RadioButton3 turns the score criterion to "below". The limit itself is out: -2 is found and
    // the 0 of 王五 is not.
    QTest::newRow("training score below zero")
        << u"员工培训"_s << training << QStringList{u"RadioButton3=on"_s, u"Edit6=0"_s} << u"姓名"_s
        << QStringList{u"李四"_s};
    // Without a radio button set, the number must be equal; 85.5 is compared with its decimal.
    QTest::newRow("training score equal to a decimal")
        << u"员工培训"_s << training << QStringList{u"Edit6=85.5"_s} << u"姓名"_s
        << QStringList{u"张三"_s};
    // Strict matching finds 安全 but not 安全培训, although both rows lie after the from date.
    QTest::newRow("training project strict, from a date")
        << u"员工培训"_s << training
        << QStringList{u"Edit3=安全"_s, u"CheckBox11=on"_s, u"CheckBox10=off"_s,
                       u"DateEdit1=2024-02-01"_s}
        << u"姓名"_s << QStringList{u"张三"_s};
    const QString checks =
        u"insert into [学生体检] ([学籍号],[姓名],[所在班级],[身高],[体重],[血型],[左眼视力],"
        u"[右眼视力],[疾病]) values('S1','甲','高一(1)班',172.5,61,'AB',5.1,5.0,''),"
        u"('S2','乙','高一(2)班',158,0,'O',4.6,4.8,'近视'),"
        u"('S3','丙','高一(1)班',0,0,'',0,0,'')"_s;
    QTest::newRow("blood type") << u"学生体检"_s << checks << QStringList{u"ComboBox2=AB"_s}
                                << u"姓名"_s << QStringList{u"甲"_s};
    // A typed 0 is a real criterion and not an empty one, and it finds the weights that were
    // stored as 0.
    QTest::newRow("weight equal to 0, left empty on entry")
        << u"学生体检"_s << checks << QStringList{u"Edit4=0"_s} << u"姓名"_s
        << QStringList{u"乙"_s, u"丙"_s};
    // Height above 100 leaves 甲 and 乙, and left eye below 5.2 keeps both (5.1 and 4.6), so the
    // class has to decide.
    QTest::newRow("height above, left eye below, in a class")
        << u"学生体检"_s << checks
        << QStringList{u"RadioButton1=on"_s, u"Edit3=100"_s, u"RadioButton9=on"_s, u"Edit5=5.2"_s,
                       u"ComboBox1=高一(1)班"_s}
        << u"姓名"_s << QStringList{u"甲"_s};
    QTest::newRow("illness contains") << u"学生体检"_s << checks << QStringList{u"Edit7=视"_s}
                                      << u"姓名"_s << QStringList{u"乙"_s};
    const QString teaching =
        u"insert into [任课] ([员工编号],[姓名],[班级编号],[班级名称],[课程编号],[课程名称]) values"
        u"('T1','张三','G1','高一(1)班','K1','语文'),('T1','张三','G2','高一(2)班','K1','语文'),"
        u"('T2','李四','G1','高一(1)班','K2','数学')"_s;
    // The class number is read back since 张三 has two rows that the name could not tell apart.
    QTest::newRow("teaching, none ticked")
        << u"任课管理"_s << teaching << QStringList{} << u"班级编号"_s
        << QStringList{u"G1"_s, u"G2"_s, u"G1"_s};
    // 张三 has two rows and so has 高一(1)班; they share just the one with G1.
    QTest::newRow("teaching, all ticked must hold")
        << u"任课管理"_s << teaching
        << QStringList{u"Edit2=张三"_s, u"ComboBox1=高一(1)班"_s, u"ComboBox2=语文"_s}
        << u"班级编号"_s << QStringList{u"G1"_s};
    // This query has no "contains": 张 alone does not find 张三.
    QTest::newRow("teaching, equality only")
        << u"任课管理"_s << teaching << QStringList{u"Edit2=张"_s} << u"姓名"_s << QStringList{};
    const QString rewards = u"insert into [员工奖惩] ([员工编号],[姓名],[日期],[奖惩类型],"
                            u"[原因或内容]) values('T1','张三','2024-05-01','记过','迟到三次'),"
                            u"('T2','李四','2024-06-01','奖励','优秀教师')"_s;
    QTest::newRow("reward type") << u"员工奖惩管理"_s << rewards << QStringList{u"ComboBox1=记过"_s}
                                 << u"姓名"_s << QStringList{u"张三"_s};
    // The box accepts a type outside its list, and the search then finds nothing; queries() also
    // demands that no message appears.
    QTest::newRow("reward type not of the five")
        << u"员工奖惩管理"_s << rewards << QStringList{u"ComboBox1=表扬"_s} << u"姓名"_s
        << QStringList{};
    QTest::newRow("reason contains, to a date")
        << u"员工奖惩管理"_s << rewards << QStringList{u"Edit3=教师"_s, u"DateEdit2=2024-12-31"_s}
        << u"姓名"_s << QStringList{u"李四"_s};
    const QString pupils = u"insert into [学生奖惩] ([学籍号],[姓名],[所在班级],[日期],[奖惩类型]) "
                           u"values('S1','甲','高一(1)班','2024-05-01','开除'),"
                           u"('S2','乙','高一(1)班','2024-05-02','奖励')"_s;
    QTest::newRow("student reward, class and type")
        << u"学生奖惩管理"_s << pupils << QStringList{u"ComboBox1=高一(1)班"_s, u"ComboBox2=开除"_s}
        << u"姓名"_s << QStringList{u"甲"_s};
    const QString registrations =
        u"insert into [学生报名] ([姓名],[身份证号码],[班级],[学费],[考核费]) values"
        u"('甲','35010','高一(1)班',1200,50),('乙','35020','高一(2)班',800.5,0),"
        u"('丙','35030','初一(1)班',1500,-10)"_s;
    // Unlike the class box of student attendance, this one searches for a part by default, so
    // "一(1)" finds both 高一(1)班 and 初一(1)班.
    QTest::newRow("registration class, fuzzy")
        << u"学生报名"_s << registrations << QStringList{u"ComboBox1=一(1)"_s} << u"姓名"_s
        << QStringList{u"甲"_s, u"丙"_s};
    // The same text with strict matching equals no stored class.
    QTest::newRow("registration class, strict")
        << u"学生报名"_s << registrations
        << QStringList{u"ComboBox1=一(1)"_s, u"CheckBox7=on"_s, u"CheckBox6=off"_s} << u"姓名"_s
        << QStringList{};
    // Tuition above 1000 leaves 甲 and 丙; an assessment fee below 0 leaves 丙 with -10.
    QTest::newRow("registration fees")
        << u"学生报名"_s << registrations
        << QStringList{u"RadioButton1=on"_s, u"Edit3=1000"_s, u"RadioButton6=on"_s, u"Edit4=0"_s}
        << u"姓名"_s << QStringList{u"丙"_s};
    const QString spending =
        u"insert into [支出费用] ([支出时间],[课时费],[其它费用]) values"
        u"('2024-03-05',100,0),('2024-05-01',250.5,3),('2024-04-10',80,0),('2023-12-31',500,0)"_s;
    // The rows are inserted out of order, so the expected order can come just from sorting by
    // date, newest first.
    QTest::newRow("expenses, newest first")
        << u"支出费用"_s << spending << QStringList{} << u"支出时间"_s
        << QStringList{u"2024-05-01"_s, u"2024-04-10"_s, u"2024-03-05"_s, u"2023-12-31"_s};
    // The order also holds when a period is set; 2024-05-01 and 2023-12-31 fall outside it.
    QTest::newRow("expenses of a period")
        << u"支出费用"_s << spending
        << QStringList{u"DateEdit1=2024-01-01"_s, u"DateEdit2=2024-04-30"_s} << u"支出时间"_s
        << QStringList{u"2024-04-10"_s, u"2024-03-05"_s};
    // Edit1 above 90 drops the row with 80, and Edit10 equal to 0 drops the one with 3.
    QTest::newRow("expenses, two amounts")
        << u"支出费用"_s << spending
        << QStringList{u"RadioButton1=on"_s, u"Edit1=90"_s, u"Edit10=0"_s} << u"支出时间"_s
        << QStringList{u"2024-03-05"_s, u"2023-12-31"_s};
  }
  void queries() {
    QFETCH(QString, function);
    QFETCH(QString, rows);
    QFETCH(QStringList, typed);
    QFETCH(QString, column);
    EventEnv env;
    QVERIFY(env.begin());
    env.exec(rows);
    env.query(function, typed);
    // A query must run without any message, so an error from the engine fails here before the rows
    // are compared.
    QVERIFY(env.fixture.dialogs.texts().isEmpty());
    QTEST(shownColumn(env, column), "shown");
  }

  // The blood types, in this order, in the entry window's pick-only list and
  // the query window's editable one; none chosen stores empty text, and the
  // four measurements left empty store 0.
  void bloodTypes() {
    EventEnv env;
    QVERIFY(env.begin());
    const QStringList types = {u"A"_s, u"B"_s, u"AB"_s, u"O"_s};
    auto *e = app::window<TxstjForm>();
    auto *q = app::window<TxstjcxForm>();
    // Both boxes must hold the same four types in the same order, with no blank entry added.
    for (widgets::ComboBox *c : {e->combo(u"ComboBox2"_s), q->combo(u"ComboBox2"_s)}) {
      QStringList items;
      for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
      QCOMPARE(items, types);
    }
    // The entry window allows just a choice from the list, while the query window also takes typed
    // text.
    QVERIFY(!e->combo(u"ComboBox2"_s)->isEditable());
    QVERIFY(q->combo(u"ComboBox2"_s)->isEditable());
    env.open(u"学生体检"_s);
    // Starts at 0, a valid index, so the -1 expected below can come just from the handler having
    // run and found nothing chosen.
    int chosen = 0;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      chosen = e->combo(u"ComboBox2"_s)->currentIndex();
      ListEnv::type(e, u"Edit2=甲"_s);
      e->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton1Click();
    QCOMPARE(chosen, -1);
    QCOMPARE(ListEnv::tableRows(u"学生体检"_s), QStringList{u"|甲|||0|0||0|0||"_s});
  }

  // "增加学生档案" ticked (as at creation): each added registration opens a
  // file with no number; several such files stand beside numbered ones,
  // and the numbers that are given stay unique. Unticked, or modifying, only
  // the registration changes; the choice lasts to the next opening.
  void registrationOpensAStudentFile() {
    EventEnv env;
    QVERIFY(env.begin());
    // A file with a number, to stand beside those without one and to provide the number S1 for the
    // duplicate tried below.
    env.exec(
        u"insert into [学生档案] ([学籍号],[姓名],[所在班级]) values('S1','老生','高一(2)班')"_s);
    auto *e = app::window<TxsbmForm>();
    QVERIFY(e->CheckBox1->isChecked());
    env.open(u"学生报名"_s);
    env.fixture.dialogs.onModal = [&](QDialog *) {
      ListEnv::type(e, u"ComboBox1=高一(1)班"_s);
      // Both are added in one opening. The class is typed once, because an add leaves it in place.
      for (const QString &name : {u"甲"_s, u"乙"_s}) {
        ListEnv::type(e, u"Edit1="_s + name);
        e->BitBtn1Click();
      }
      // The third registration is added with the box cleared and must leave no file, though its
      // success message is the same.
      ListEnv::type(e, u"CheckBox1=off"_s);
      ListEnv::type(e, u"Edit1=丙"_s);
      e->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton1Click();
    QCOMPARE(env.fixture.dialogs.texts(), QStringList(3, u"学生报名信息录入成功！"_s));
    QCOMPARE(ListEnv::tableRows(u"学生报名"_s),
             (QStringList{u"甲||高一(1)班|0|0"_s, u"乙||高一(1)班|0|0"_s, u"丙||高一(1)班|0|0"_s}));
    // Looked up by content, not by position, so the test does not depend on how the database sorts
    // Chinese names.
    const QStringList files = {newFile(u"乙"_s, u"高一(1)班"_s), newFile(u"甲"_s, u"高一(1)班"_s)};
    QStringList all = studentFiles();
    // One file from the insert and one each for 甲 and 乙; 丙 has none.
    QCOMPARE(all.size(), 3);
    QVERIFY(all.contains(files[0]) && all.contains(files[1]));
    // Two files without a number are accepted side by side, yet a second S1 must be refused by the
    // database.
    QVERIFY_THROWS_EXCEPTION(
        db::Error, env.exec(u"insert into [学生档案] ([学籍号],[姓名]) values('S1','同号')"_s));

    // The choice lasts; a modify with it ticked opens no file.
    QVERIFY(!e->CheckBox1->isChecked());
    // Ticked again on purpose: with the box cleared, a modify that opens no file would prove
    // nothing.
    ListEnv::type(e, u"CheckBox1=on"_s);
    env.open(u"学生报名"_s);
    env.fixture.dialogs.onModal = [&](QDialog *) {
      ListEnv::type(e, u"Edit1=甲改"_s);
      e->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton2Click();
    QCOMPARE(ListEnv::tableRows(u"学生报名"_s).first(), u"甲改||高一(1)班|0|0"_s);
    QCOMPARE(studentFiles().size(), 3);
  }

  // When the student's file cannot be written the registration is not
  // stored either: the engine's message, nothing written, the window open
  // with what was typed, the list shown again.
  void registrationWithoutItsFileIsNotStored() {
    EventEnv env;
    QVERIFY(env.begin());
    // An older registration shows at the end that the list is displayed again with its former
    // contents.
    env.exec(
        u"insert into [学生报名] ([姓名],[班级],[学费],[考核费]) values('旧','高一(2)班',1,2)"_s);
    // Takes away the table the student file goes into, so that half of the save fails while the
    // registration table is intact.
    env.exec(u"alter table [学生档案] rename to [学生档案旧]"_s);
    auto *e = app::window<TxsbmForm>();
    env.open(u"学生报名"_s);
    bool open = false;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      // Clears the result an earlier use may have left, so that Accepted can come just from this
      // save.
      e->setResult(0);
      ListEnv::type(e, u"Edit1=甲"_s);
      ListEnv::type(e, u"Edit3=1200"_s);
      e->BitBtn1Click();
      // Read inside the handler, while the window is still up: it was not accepted and both typed
      // values are still in their fields.
      open = e->result() != QDialog::Accepted && e->edit(u"Edit1"_s)->text() == u"甲"_s &&
             e->edit(u"Edit3"_s)->text() == u"1200"_s;
      return 0;
    };
    env.browser->SpeedButton1Click();
    QVERIFY(open);
    const QStringList texts = env.fixture.dialogs.texts();
    // A single text means that no success message followed the error, and it must name the table
    // that could not be written.
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts[0].contains(u"学生档案"_s), qPrintable(texts[0]));
    // The registration and its file stand or fall together: a 甲 row here would mean that half a
    // save was kept.
    QCOMPARE(ListEnv::tableRows(u"学生报名"_s), QStringList{u"旧||高一(2)班|1|2"_s});
    QCOMPARE(env.shownRows(), QStringList{u"旧||高一(2)班|1|2"_s});
  }

  // The date of an expense must be given: cleared, the save stops with the
  // conversion message, nothing is written and the window stays open.
  void expenseWithoutADate() {
    EventEnv env;
    QVERIFY(env.begin());
    auto *e = app::window<TzcfyForm>();
    env.open(u"支出费用"_s);
    bool stayed = false;
    QString date;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      // The default is read before it is cleared, to show that a new expense starts with today's
      // date.
      date = e->dateEdit(u"DateEdit1"_s)->text();
      e->dateEdit(u"DateEdit1"_s)->clear();
      // An amount is given so that the date is the one thing missing. The cleared result then
      // tells whether the save closed the window.
      ListEnv::type(e, u"Edit1=100"_s);
      e->setResult(0);
      e->BitBtn1Click();
      stayed = e->result() != QDialog::Accepted;
      return 0;
    };
    env.browser->SpeedButton1Click();
    QCOMPARE(date, QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    QVERIFY(stayed);
    // The empty pair of quotes is the cleared text itself, set into the message after the column's
    // name.
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{u"支出时间：“”不是有效的日期！"_s});
    QVERIFY(ListEnv::tableRows(u"支出费用"_s).isEmpty());
  }
};
SCHOOLMS_TEST(TestOtherWindows)
#include "otherwindows.moc"
