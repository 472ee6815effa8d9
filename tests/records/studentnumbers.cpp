// Student numbers: a change of a student goes to that student's row alone,
// even when the number is empty (students registered without one share
// it); such a student gets a number checked as a new student's; no new
// student takes a number under which a deleted student's grades remain
// (entry window, import, registration); deleting a student names the
// records that stay under the number.
#include "browse/entrywindow.h"
#include "events/xsbm.h"
#include "maintenance/sjdr.h"
#include "recordsenv.h"
#include "students/xsdaxx.h"
#include "students/xsjbxx.h"
#include "support/sheetfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;
using testsupport::RecordsEnv;

namespace {

const QString kLeft = u"学籍号“S1”下仍有已删除学生“沈锋斌”的 3 条成绩记录，不能用于新学生！"_s;

struct StudentsEnv : RecordsEnv {
  TxsdaxxForm *archive = nullptr;
  TxsjbxxForm *entry = nullptr;
  bool begin() {
    if (!RecordsEnv::begin())
      return false;
    // Two students registered without a number, one with a number, and the
    // grades of 沈锋斌 (S1), deleted since.
    exec(u"insert into [学生档案] ([学籍号],[姓名],[所在班级],[年龄],[年段]) values"
         u"('','甲','新一班',0,2024),('','乙','新一班',0,2024),('S2','李四','新一班',12,2024)"_s);
    exec(u"insert into [学生成绩] ([学籍号],[姓名],[班级名称],[科目],[时间段],[考试类型],[成绩]) "
         u"values ('S1','沈锋斌','新一班','数学','2024上','期中',90),"
         u"('S1','沈锋斌','新一班','语文','2024上','期中',80),"
         u"('S1','沈锋斌','新一班','数学','2024下','期中',70),"
         u"('S2','李四','新一班','数学','2024上','期中',60)"_s);
    exec(u"insert into [学生考勤] ([学籍号],[姓名],[所在班级],[天(节)数]) values"
         u"('S2','李四','新一班',1),('S2','李四','新一班',2)"_s);
    archive = app::window<TxsdaxxForm>();
    entry = app::window<TxsjbxxForm>();
    open(u"学生档案基本信息"_s);
    return archive && entry;
  }
  // The archive's current row moved to the student of that name.
  static bool select(const QString &name) {
    db::Query *ds = app::dm().ADODS_xsda;
    for (ds->first(); !ds->eof(); ds->next())
      if (ds->field(u"姓名"_s).toString() == name)
        return true;
    return false;
  }
  // Every student as "name/number", by name.
  static QStringList students() {
    QStringList out = column(u"select [姓名]||'/'||coalesce([学籍号],'') from [学生档案]"_s);
    out.sort();
    return out;
  }
  void save() {
    fixture.dialogs.clear();
    entry->findChild<QPushButton *>(u"BitBtn1"_s)->click();
  }
};

} // namespace

class TestStudentNumbers : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void change_data() {
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("numberOpen");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("after");
    const QStringList before = {u"乙/"_s, u"李四/S2"_s, u"甲/"_s};
    QTest::newRow("registered student completed")
        << u"甲"_s << true << QStringList{u"Edit1= S9 "_s, u"Edit5=甲父"_s} << QString()
        << QStringList{u"乙/"_s, u"李四/S2"_s, u"甲/S9"_s};
    QTest::newRow("still without a number")
        << u"甲"_s << true << QStringList{u"Edit5=甲父"_s} << u"学籍号不能为空！"_s << before;
    QTest::newRow("a number on file") << u"甲"_s << true << QStringList{u"Edit1=s2"_s}
                                      << u"重复的学籍号！"_s << before;
    QTest::newRow("a deleted student's number")
        << u"乙"_s << true << QStringList{u"Edit1=S1"_s} << kLeft << before;
    QTest::newRow("a numbered student keeps it")
        << u"李四"_s << false << QStringList{u"Edit2=李四光"_s} << QString()
        << QStringList{u"乙/"_s, u"李四光/S2"_s, u"甲/"_s};
  }
  void change() {
    QFETCH(QString, who);
    QFETCH(bool, numberOpen);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    StudentsEnv env;
    QVERIFY(env.begin());
    QVERIFY(StudentsEnv::select(who));
    env.archive->SpeedButton2->click();
    QCOMPARE(env.entry->edit(u"Edit1"_s)->isEnabled(), numberOpen);
    for (const QString &t : typed)
      ListEnv::type(env.entry, t);
    env.save();
    QCOMPARE(env.fixture.dialogs.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QTEST(StudentsEnv::students(), "after");
    if (message.isEmpty()) // the other fields of the row went with it
      QCOMPARE(RecordsEnv::column(u"select count(*) from [学生档案] where [家长姓名]='甲父'"_s),
               QStringList{typed.join(u' ').contains(u"甲父"_s) ? u"1"_s : u"0"_s});
  }

  // A staff row changed or deleted is that row alone, also when its number
  // is shared by another (both empty, or the same number twice from an
  // import).
  void staffRowAlone_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("deletes");
    QTest::addColumn<QStringList>("after"); // 员工编号|姓名|备注 by name
    QTest::newRow("changed, no number") << QString() << false
                                        << QStringList{u"|乙|调岗"_s, u"|甲|"_s};
    QTest::newRow("deleted, no number") << QString() << true << QStringList{u"|甲|"_s};
    QTest::newRow("changed, a number twice") << u"T1"_s << false
                                             << QStringList{u"T1|乙|调岗"_s, u"T1|甲|"_s};
    QTest::newRow("deleted, a number twice") << u"T1"_s << true << QStringList{u"T1|甲|"_s};
  }
  void staffRowAlone() {
    QFETCH(QString, number);
    QFETCH(bool, deletes);
    RecordsEnv env;
    QVERIFY(env.begin());
    env.exec(u"insert into [员工档案] ([员工编号],[姓名],[年龄]) values('%1','甲',30),('%1','乙',40)"_s
                 .arg(number));
    const QString function = u"员工档案基本信息"_s;
    browse::EntryWindow *e = ListEnv::list(function)->entry();
    env.fixture.dialogs.onModal = [&](QDialog *) {
      ListEnv::type(e, u"Edit16=调岗"_s);
      e->findChild<QPushButton *>(u"BitBtn1"_s)->click();
      return 0;
    };
    env.open(function);
    db::Query *ds = app::dm().ADODS_ygda;
    for (ds->first(); !ds->eof() && ds->field(u"姓名"_s).toString() != u"乙"_s;)
      ds->next();
    QVERIFY(!ds->eof());
    env.fixture.dialogs.answers.enqueue(dialogs::Answer::Ok);
    if (deletes)
      env.browser->SpeedButton3Click();
    else
      env.browser->SpeedButton2Click();
    QStringList rows = RecordsEnv::column(
        u"select coalesce([员工编号],'')||'|'||[姓名]||'|'||coalesce([备注],'') from [员工档案]"_s);
    rows.sort();
    QTEST(rows, "after");
  }

  // A new student by each way in: the window, the import, the registration
  // that opens a file without a number.
  void newStudent_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("refusal"); // empty: the student is added
    QTest::newRow("window, deleted student's number") << u"window"_s << u"S1"_s << kLeft;
    QTest::newRow("window, free number") << u"window"_s << u"S3"_s << QString();
    QTest::newRow("import, deleted student's number") << u"import"_s << u"S1"_s << kLeft;
    QTest::newRow("import, free number") << u"import"_s << u"S3"_s << QString();
    QTest::newRow("registration, grades under no number")
        << u"registration"_s << QString()
        << u"空学籍号下仍有已删除学生“丙”的 1 条成绩记录，新学生不能使用空学籍号！"_s;
    QTest::newRow("registration beside other students without a number")
        << u"registration"_s << u"keep"_s << QString();
  }
  void newStudent() {
    QFETCH(QString, way);
    QFETCH(QString, number);
    QFETCH(QString, refusal);
    StudentsEnv env;
    QVERIFY(env.begin());
    const QStringList before = StudentsEnv::students();
    QString added = u"新生/"_s + number;
    if (way == u"window"_s) {
      env.archive->SpeedButton1->click();
      ListEnv::type(env.entry, u"Edit1="_s + number);
      ListEnv::type(env.entry, u"Edit2=新生"_s);
      env.save();
      QCOMPARE(env.fixture.dialogs.texts(),
               QStringList{refusal.isEmpty() ? u"学生档案录入成功！"_s : refusal});
    } else if (way == u"import"_s) {
      const QString file = env.fixture.folder() + u"students.csv"_s;
      QVERIFY(testsupport::writeCsv(file, {{u"学籍号"_s, u"姓名"_s}, {number, u"新生"_s}},
                                    testsupport::CsvEncoding::Utf8));
      auto *w = app::window<TsjdrForm>();
      w->prepare();
      w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(u"学生档案"_s));
      w->Edit1->setText(file);
      w->BitBtn2->click();
      QStringList refused;
      for (int r = 0; r < w->StringGrid1->rowCount(); ++r)
        refused << w->StringGrid1->item(r, 0)->text() + u": "_s + w->StringGrid1->item(r, 1)->text();
      QCOMPARE(refused, refusal.isEmpty() ? QStringList{} : QStringList{u"2: "_s + refusal});
      if (w->BitBtn3->isEnabled())
        w->BitBtn3->click();
    } else {
      // A grade row left under no number; "keep": beside students without one.
      if (number.isEmpty())
        env.exec(u"delete from [学生档案] where [学籍号]=''"_s);
      env.exec(u"insert into [学生成绩] ([学籍号],[姓名],[科目]) values('','丙','数学')"_s);
      const qsizetype students = StudentsEnv::students().size();
      browse::EntryWindow *e = ListEnv::list(u"学生报名"_s)->entry();
      env.open(u"学生报名"_s);
      env.fixture.dialogs.onModal = [&](QDialog *) {
        ListEnv::type(e, u"Edit1=新生"_s);
        e->BitBtn1Click();
        return 0;
      };
      QVERIFY(static_cast<TxsbmForm *>(e)->CheckBox1->isChecked());
      env.fixture.dialogs.clear();
      env.browser->SpeedButton1Click();
      QCOMPARE(env.fixture.dialogs.texts(),
               QStringList{refusal.isEmpty() ? u"学生报名信息录入成功！"_s : refusal});
      QCOMPARE(RecordsEnv::column(u"select count(*) from [学生报名]"_s),
               QStringList{refusal.isEmpty() ? u"1"_s : u"0"_s});
      QCOMPARE(StudentsEnv::students().size(), students + (refusal.isEmpty() ? 1 : 0));
      return;
    }
    QStringList expected = before;
    if (refusal.isEmpty())
      expected << added;
    QCOMPARE(StudentsEnv::students().size(), expected.size());
    QCOMPARE(StudentsEnv::students().contains(added), refusal.isEmpty());
  }

  // "删除" names the grades and events that stay under the number; on
  // 取消 nothing changes, on OK the student goes and the records stay.
  void deleteAsks_data() {
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("after");
    const QString records = u"学生“李四”（学籍号 S2）的成绩记录 1 条、考勤记录 2 条将留在档案中，"
                            u"不随学生删除。\n您确定删除本记录吗？"_s;
    QTest::newRow("with records, cancelled")
        << u"李四"_s << false << records << QStringList{u"乙/"_s, u"李四/S2"_s, u"甲/"_s};
    QTest::newRow("with records, deleted")
        << u"李四"_s << true << records << QStringList{u"乙/"_s, u"甲/"_s};
    QTest::newRow("without a number") << u"甲"_s << true << u"您确定删除本记录吗？"_s
                                      << QStringList{u"乙/"_s, u"李四/S2"_s};
  }
  void deleteAsks() {
    QFETCH(QString, who);
    QFETCH(bool, ok);
    QFETCH(QString, question);
    StudentsEnv env;
    QVERIFY(env.begin());
    QVERIFY(StudentsEnv::select(who));
    env.fixture.dialogs.clear();
    env.fixture.dialogs.answers.enqueue(ok ? dialogs::Answer::Ok : dialogs::Answer::Cancel);
    env.archive->SpeedButton3->click();
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{question});
    QTEST(StudentsEnv::students(), "after");
    // The student's grades and attendance stay whatever the answer.
    QCOMPARE(RecordsEnv::column(u"select count(*) from [学生成绩] where [学籍号]='S2'"_s),
             QStringList{u"1"_s});
    QCOMPARE(RecordsEnv::column(u"select count(*) from [学生考勤] where [学籍号]='S2'"_s),
             QStringList{u"2"_s});
  }
};
SCHOOLMS_TEST(TestStudentNumbers)
#include "studentnumbers.moc"
