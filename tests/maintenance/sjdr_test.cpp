// The import window: students, staff and scores from spreadsheet files that
// the tests write themselves; the dry run writes nothing, an import writes
// its rows in one transaction after a safety copy, or nothing at all.
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "maintenance/serverdb.h"
#include "maintenance/sjdr.h"
#include "maintsupport.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/dialogs/progress.h"
#include "platform/sheet/sheet.h"
#include "support/appfixture.h"
#include "support/commits.h"
#include "support/planted.h"
#include "support/sheetfiles.h"
#include "support/sheettext.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::AppFixture;

namespace {

const QString kClass = u"初一(1)班"_s;

struct Env {
  AppFixture f;
  TsjdrForm *w = nullptr;

  bool begin() {
    if (!f.start())
      return false;
    exec(u"insert into [班级] ([班级名称]) values ('初一(1)班')"_s);
    w = app::window<TsjdrForm>();
    w->prepare();
    return true;
  }
  static void exec(const QString &sql) { app::dm().mainADOC->execute(sql); }
  QString file(const QString &name) const { return f.folder() + name; }

  void choose(const QString &target) {
    w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(target));
    QCOMPARE(w->ComboBox1->currentText(), target);
  }
  void preview(const QString &path) {
    w->Edit1->setText(path);
    QVERIFY(w->BitBtn2->isEnabled());
    w->BitBtn2->click();
  }
  // The refused rows as the preview lists them: "row: reason".
  QStringList refused() const {
    QStringList out;
    for (int r = 0; r < w->StringGrid1->rowCount(); ++r)
      out << w->StringGrid1->item(r, 0)->text() + u": "_s +
                 w->StringGrid1->item(r, 1)->text().replace(u'\n', u"；"_s);
    return out;
  }
  QString safetyCopy() const { return app::ctx().databasePath() + u".before-import"_s; }
  QString doneMessage(const QString &counts) const {
    return u"导入完成："_s + counts + u"\n导入前的数据库已保存为："_s +
           QDir::toNativeSeparators(safetyCopy());
  }

  // "导入" pressed (and, with rows left out, the question about them
  // answered OK); the last message is the completion with these counts.
  void imported(const QString &counts) {
    w->BitBtn3->click();
    QStringList texts = f.dialogs.texts();
    if (!counts.endsWith(u"不能导入 0 条。"_s))
      QVERIFY2(!texts.isEmpty() && texts.takeFirst().startsWith(u"可导入 "_s),
               qPrintable(f.dialogs.texts().join(u'\n')));
    QCOMPARE(texts, QStringList{doneMessage(counts)});
  }

  // Rows of a select, their fields joined by "|".
  static QStringList rows(const QString &sql) {
    db::Query q(app::dm().mainADOC, u"check"_s);
    q.setSQL(sql);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
      QStringList fields;
      for (int i = 0; i < q.fieldCount(); ++i)
        fields << db::Query::displayText(q.field(i));
      out << fields.join(u'|');
    }
    return out;
  }
  // A subject, time period and exam type on file; the grade set of the
  // class chosen with them.
  void chooseGradeSet() {
    exec(u"insert into [课程] ([课程名称]) values ('语文')"_s);
    exec(u"insert into [时间段] ([时间段]) values ('2024上')"_s);
    exec(u"insert into [考试类型] ([考试类型]) values ('期中')"_s);
    choose(u"学生成绩"_s);
    w->ComboBox1Change(); // the lists refilled with them
    const QStringList set = {kClass, u"语文"_s, u"2024上"_s, u"期中"_s};
    for (int i = 0; i < 4; ++i)
      w->choiceBoxes[i]->setCurrentIndex(w->choiceBoxes[i]->findText(set[i]));
  }
  static void addStudent(const QString &number, const QString &name,
                         const QString &state = u"在校"_s) {
    db::Query q(app::dm().mainADOC, u"add"_s);
    q.setSQL(u"insert into [学生档案] ([学籍号],[姓名],[所在班级],[当前状态],[家庭地址],[年龄]) "
             u"values (:xjh,:xm,:bj,:zt,'旧地址',9)"_s);
    q.setParam(u"xjh"_s, number);
    q.setParam(u"xm"_s, name);
    q.setParam(u"bj"_s, kClass);
    q.setParam(u"zt"_s, state);
    q.execSQL();
  }
};

const QStringList kStudentHeadings = {u"学籍号"_s, u"姓名"_s,     u"性别"_s, u"出生日期"_s,
                                      u"年龄"_s,   u"所在班级"_s, u"QQ号"_s};

} // namespace

class ImportWindowTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The preview converts and checks every row, lists the refused ones with
  // their row numbers and reasons, and writes nothing.
  void dryRunListsRefusedRowsAndWritesNothing() {
    Env env;
    QVERIFY(env.begin());
    Env::addStudent(u"S100"_s, u"旧名"_s);
    const QList<QVariant> h(kStudentHeadings.cbegin(), kStudentHeadings.cend());
    const QString path = env.file(u"students.xlsx"_s);
    QVERIFY(testsupport::writeXlsx(
        path, {h,
               {u"S001"_s, u"张三"_s, u"男"_s, QDate(2010, 9, 1), 14, kClass, u"123"_s},
               {QVariant(), u"李四"_s},
               {u"S003"_s, u"  "_s},
               {u"s001 "_s, u"王五"_s},
               {u"S006"_s, u"赵六"_s, u"未知"_s},
               {u"S007"_s, u"钱七"_s, u"女"_s, u"2010-02-30"_s, u"十"_s},
               {u"s100"_s, u"孙八"_s},
               {},
               {u"Ｓ０１０"_s, u"周九"_s, QVariant(), u"2010年3月5日"_s, u"１３"_s, u"初二"_s},
               {u"S011"_s, u"吴十"_s, QVariant(), 40000, QVariant(), kClass}}));
    const QByteArray before = mainttest::contentsHash(*app::dm().mainADOC);
    env.choose(u"学生档案"_s);
    // "选择文件" shows the preview of the chosen file at once.
    env.f.dialogs.files.enqueue(path);
    env.w->BitBtn1->click();
    QCOMPARE(env.w->Edit1->text(), QDir::toNativeSeparators(path));
    QCOMPARE(env.f.dialogs.texts(), QStringList{});
    QCOMPARE(
        env.refused(),
        (QStringList{u"3: 学籍号不能为空！"_s, u"4: 学生姓名不能为空！"_s,
                     u"5: 学籍号“s001”与第 2 行重复"_s,
                     u"6: 性别：“未知”不是可选的值（可选：男、女）"_s,
                     u"7: 出生日期：“2010-02-30”不是有效的日期！；年龄：“十”不是有效的整数！"_s,
                     u"10: 所在班级：“初二”不是可选的值（可选：初一(1)班）"_s}));
    QCOMPARE(env.w->Label3->text(), u"不导入的列：QQ号"_s);
    QCOMPARE(env.w->Label4->text(),
             u"预览（未写入任何数据）：可导入 2 行，其中新增 2 行、更新 0 行；"
             u"跳过 1 行；不能导入 6 行。"_s);
    // The two accepted rows, converted as they would be stored.
    QCOMPARE(env.w->plan()->accepted.size(), 2);
    QCOMPARE(env.w->plan()->accepted[1].values[4], QVariant(QDate(2009, 7, 6)));
    QCOMPARE(mainttest::contentsHash(*app::dm().mainADOC), before);
    QVERIFY(!QFileInfo::exists(env.safetyCopy()));
  }

  // A student number on file is skipped or updates the student (only the
  // columns the file has); the message counts each kind of row.
  void existingStudentsSkippedOrUpdated_data() {
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("skip") << false << u"新增 1 条，更新 0 条，跳过 1 条，不能导入 1 条。"_s
                          << QStringList{u"S100|旧名|旧地址|9|汉族|在校"_s,
                                         u"S200|新生||0|汉族|在校"_s};
    QTest::newRow("update") << true << u"新增 1 条，更新 1 条，跳过 0 条，不能导入 1 条。"_s
                            << QStringList{u"S100|改名|旧地址|15|汉族|在校"_s,
                                           u"S200|新生||0|汉族|在校"_s};
  }
  void existingStudentsSkippedOrUpdated() {
    QFETCH(bool, update);
    Env env;
    QVERIFY(env.begin());
    Env::addStudent(u"S100"_s, u"旧名"_s);
    Env::exec(u"update [学生档案] set [民族]='汉族'"_s);
    const QString path = env.file(u"update.csv"_s);
    QVERIFY(testsupport::writeCsv(path,
                                  {{u"学籍号"_s, u"姓名"_s, u"年龄"_s},
                                   {u"s100"_s, u"改名"_s, u"15"_s},
                                   {u"S200"_s, u"新生"_s, u""_s},
                                   {u"S300"_s, u""_s, u""_s}},
                                  testsupport::CsvEncoding::Utf8));
    env.choose(u"学生档案"_s);
    (update ? env.w->RadioButton2 : env.w->RadioButton1)->setChecked(true);
    env.preview(path);
    QCOMPARE(env.w->Label2->text(), u"编码：UTF-8"_s);
    testsupport::CommitCounter counter(*app::dm().mainADOC);
    QFETCH(QString, counts);
    env.imported(counts);
    QCOMPARE(env.f.dialogs.messages.last().icon, dialogs::Icon::Warning);
    QCOMPARE(counter.commits(), 1);
    QTEST(Env::rows(u"select [学籍号],[姓名],[家庭地址],[年龄],[民族],[当前状态] from [学生档案] "
                    u"order by [学籍号]"_s),
          "stored");
    // The safety copy holds the database as it was before the import.
    if (testsupport::onServer()) {
      QCOMPARE(maint::checkServerDump(env.safetyCopy()), QString());
    } else {
      auto copy = mainttest::openFile(env.safetyCopy(), testsupport::defaultPassword());
      QCOMPARE(mainttest::rowCount(*copy, u"学生档案"_s), 1);
    }
  }

  // The engine fails in the middle of the writes: nothing is written.
  void failureInTheMiddleWritesNothing() {
    Env env;
    QVERIFY(env.begin());
    QList<QStringList> rows = {{u"学籍号"_s, u"姓名"_s}};
    for (int i = 1; i <= 9; ++i)
      rows.push_back({u"S%1"_s.arg(i), u"学生%1"_s.arg(i)});
    const QString path = env.file(u"many.csv"_s);
    QVERIFY(testsupport::writeCsv(path, rows, testsupport::CsvEncoding::Utf8Bom));
    for (const QString &sql : testsupport::plantFailure(u"学生档案"_s, u"INSERT"_s,
                                                        u"NEW.[学籍号]='S5'"_s, u"disk full"_s))
      Env::exec(sql);
    env.choose(u"学生档案"_s);
    env.preview(path);
    QCOMPARE(env.w->Label2->text(), u"编码：UTF-8（带BOM）"_s);
    env.w->BitBtn3->click();
    QCOMPARE(env.f.dialogs.messages.size(), 1);
    QVERIFY(env.f.dialogs.lastText().startsWith(u"导入失败，没有写入任何数据："_s));
    QVERIFY(env.f.dialogs.lastText().contains(u"disk full"_s));
    QCOMPARE(Env::rows(u"select count(*) from [学生档案]"_s), QStringList{u"0"_s});
  }

  // 取消 while the file is read stops the reading: no message, no preview,
  // nothing written; the same file read to its end gives the preview.
  void readingTheFileCanBeCancelled() {
    Env env;
    QVERIFY(env.begin());
    QList<QStringList> rows = {{u"学籍号"_s, u"姓名"_s}};
    for (int i = 1; i <= 1500; ++i)
      rows.push_back({u"S%1"_s.arg(i), u"学生%1"_s.arg(i)});
    const QString path = env.file(u"long.csv"_s);
    QVERIFY(testsupport::writeCsv(path, rows, testsupport::CsvEncoding::Utf8Bom));
    env.choose(u"学生档案"_s);
    bool press = true, pressed = false;
    QStringList stages;
    const auto quiet = qScopeGuard([] { dialogs::Progress::setObserver({}); });
    dialogs::Progress::setObserver([&](dialogs::Progress &p) {
      if (!stages.contains(p.stage()))
        stages << p.stage();
      if (press && !pressed && p.stage().startsWith(u"正在读取文件"_s) && p.dialog()) {
        auto *button = p.dialog()->findChild<QPushButton *>();
        QVERIFY(button && button->isEnabled() && button->text() == u"取消"_s);
        button->click();
        pressed = true;
      }
    });
    env.preview(path);
    QVERIFY(pressed);
    QCOMPARE(env.f.dialogs.texts(), QStringList());
    QVERIFY(!env.w->plan().has_value());
    QCOMPARE(stages, QStringList{u"正在读取文件 long.csv……"_s});
    press = false;
    env.preview(path);
    QVERIFY(env.w->plan().has_value());
    QCOMPARE(env.w->plan()->accepted.size(), 1500);
    QCOMPARE(Env::rows(u"select count(*) from [学生档案]"_s), QStringList{u"0"_s});
  }

  // Staff from a GB18030 file: the encoding is shown; every accepted row is
  // a new member of staff with the entry window's defaults.
  void staffFromGb18030() {
    Env env;
    QVERIFY(env.begin());
    const QString path = env.file(u"staff.csv"_s);
    QVERIFY(
        testsupport::writeCsv(path,
                              {{u"员工编号"_s, u"姓名"_s, u"身份"_s, u"被聘日期"_s, u"部门名称"_s},
                               {u"T01"_s, u"王老师"_s, u"教师"_s, u"2020/9/1"_s, u"教务处"_s},
                               {u"T01"_s, u"李老师"_s, u""_s, u""_s, u""_s},
                               {u"T02"_s, u""_s, u"教练"_s, u""_s, u""_s}},
                              testsupport::CsvEncoding::Gb18030));
    // The department's number comes with its name, as in the entry window.
    Env::exec(u"insert into [部门] ([部门编号],[部门名称]) values ('D07','教务处')"_s);
    env.choose(u"员工档案"_s);
    QVERIFY(!env.w->RadioButton1->isVisibleTo(env.w));
    env.preview(path);
    QCOMPARE(env.w->Label2->text(), u"编码：GB18030"_s);
    QCOMPARE(env.refused(), QStringList{u"4: 姓名不能为空！"_s});
    env.imported(u"新增 2 条，更新 0 条，跳过 0 条，不能导入 1 条。"_s);
    QCOMPARE(Env::rows(u"select [员工编号],[姓名],[身份],[被聘日期],[民族],[年龄],[部门编号],"
                       u"[部门名称] from [员工档案] order by [编号]"_s),
             (QStringList{u"T01|王老师|教师|2020-09-01|汉族|0|D07|教务处"_s,
                          u"T01|李老师|||汉族|0||"_s}));
  }

  // Imported text is cleaned as the entry window cleans typed text: a
  // control character (NUL first of all) is refused naming the row, the
  // column and the character, tab and line breaks pass in a memo field
  // (简历), a text longer than an entry field takes is refused.
  void importedTextIsCleaned() {
    Env env;
    QVERIFY(env.begin());
    const QString path = env.file(u"clean.csv"_s);
    const QString longName(100000, u'长');
    QVERIFY(testsupport::writeCsv(path,
                                  {{u"员工编号"_s, u"姓名"_s, u"简历"_s},
                                   {u"T01"_s, u"张"_s + QChar(0) + u"三"_s, u""_s},
                                   {u"T02"_s, QString(QChar(0)), u""_s},
                                   {u"T03"_s, longName, u""_s},
                                   {u"T04"_s, u"李四"_s, u"2010 入学\t班长\n2013 毕业"_s},
                                   {u"T05"_s, u"王五"_s, u"备注\x01"_s},
                                   {u"T06"_s, u"赵\x7f六"_s, u""_s}},
                                  testsupport::CsvEncoding::Utf8));
    env.choose(u"员工档案"_s);
    env.preview(path);
    QCOMPARE(env.f.dialogs.texts(), QStringList{});
    QCOMPARE(env.refused(),
             (QStringList{u"2: 姓名：第 2 个字符是控制字符（U+0000），不能导入"_s,
                          u"3: 姓名：第 1 个字符是控制字符（U+0000），不能导入"_s,
                          u"4: 姓名：有 100000 个字符，超过录入窗口能输入的 32767 个字符"_s,
                          u"6: 简历：第 3 个字符是控制字符（U+0001），不能导入"_s,
                          u"7: 姓名：第 2 个字符是控制字符（U+007F），不能导入"_s}));
    env.imported(u"新增 1 条，更新 0 条，跳过 0 条，不能导入 5 条。"_s);
    QCOMPARE(Env::rows(u"select [员工编号],[姓名],[简历] from [员工档案]"_s),
             QStringList{u"T04|李四|2010 入学\t班长\n2013 毕业"_s});
  }

  // A .csv file in no one encoding (UTF-8 with a line pasted in GB18030)
  // is refused saying so, not read with its headings garbled.
  void mixedEncodingIsRefused() {
    Env env;
    QVERIFY(env.begin());
    const QString path = env.file(u"mixed.csv"_s);
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(u"学籍号,姓名\r\nS001,张三\r\n"_s.toUtf8());
      QStringEncoder gb("GB18030");
      f.write(gb(u"S002,李四\r\n"_s));
    }
    env.choose(u"学生档案"_s);
    env.preview(path);
    QCOMPARE(env.f.dialogs.texts(),
             QStringList{u"读取文件失败：文件的编码不一致：文件是 UTF-8 编码，但第 3 行有不是 "
                         u"UTF-8 的字节（可能混入了其他编码的文字），文件没有读入。请在表格程序中"
                         u"把文件另存为 UTF-8 编码的 CSV 后再导入。"_s});
    QVERIFY(!env.w->plan());
  }

  // Scores of a grade set go through grade entry's save: only the class's
  // current students, once each, under their own names.
  void scoresOfAGradeSet() {
    Env env;
    QVERIFY(env.begin());
    if (!testsupport::haveSpreadsheetReader())
      QSKIP("LibreOffice (libreoffice-calc-nogui) is not installed");
    Env::addStudent(u"S1"_s, u"张三"_s);
    Env::addStudent(u"S2"_s, u"李四"_s);
    Env::addStudent(u"S3"_s, u"王五"_s, u"离校"_s);
    app::dm().change(u"insert into [学生成绩] ([学籍号],[姓名],[班级名称],[科目],[时间段],"
                     u"[考试类型],[成绩],[补考成绩],[缺考标志]) values ('S2','李四','初一(1)班',"
                     u"'语文','2024上','期中',60,0,:absent)"_s,
                     {{u"absent"_s, false}});
    const QString xlsx = env.file(u"scores.xlsx"_s);
    QVERIFY(testsupport::writeXlsx(xlsx, {{u"学籍号"_s, u"姓名"_s, u"成绩"_s, u"缺考标志"_s},
                                          {u"S1"_s, u"张三"_s, QVariant(), u"缺考"_s},
                                          {u"S2"_s, QVariant(), u"８８"_s, u"否"_s},
                                          {u"S3"_s, u"王五"_s, 70},
                                          {u"S1"_s, u"张三"_s, 90},
                                          {u"S9"_s, u"张三"_s, 90},
                                          {u"S2"_s, u"李五"_s, 90}}));
    const QString ods = testsupport::convertSheetFile(xlsx, u"ods"_s, u"ods"_s, env.file(u"lo"_s));
    QVERIFY(!ods.isEmpty());
    env.choose(u"学生成绩"_s);
    // The grade set first, as in grade entry.
    env.w->Edit1->setText(ods);
    env.w->BitBtn2->click();
    QCOMPARE(env.f.dialogs.texts(), QStringList{u"班级名称不能为空！"_s});
    env.f.dialogs.clear();
    env.chooseGradeSet();
    env.preview(ods);
    QCOMPARE(
        env.refused(),
        (QStringList{u"4: 学籍号“S3”不是初一(1)班的在校学生"_s, u"5: 学籍号“S1”与第 2 行重复"_s,
                     u"6: 学籍号“S9”不是初一(1)班的在校学生"_s, u"7: 学籍号“S2”与第 3 行重复"_s}));
    env.imported(u"新增 1 条，更新 1 条，跳过 0 条，不能导入 4 条。"_s);
    QCOMPARE(Env::rows(u"select [学籍号],[姓名],[班级名称],[成绩],[补考成绩],[缺考标志] from "
                       u"[学生成绩] order by [学籍号]"_s),
             (QStringList{u"S1|张三|初一(1)班|0|0|True"_s, u"S2|李四|初一(1)班|88|0|False"_s}));
  }

  // A name that differs from the student file's is refused: the number may
  // be mistyped.
  void scoreUnderAnotherNameIsRefused() {
    Env env;
    QVERIFY(env.begin());
    Env::addStudent(u"S1"_s, u"张三"_s);
    const QString path = env.file(u"one.csv"_s);
    QVERIFY(testsupport::writeCsv(
        path, {{u"学籍号"_s, u"姓名"_s, u"成绩"_s}, {u"S1"_s, u"张四"_s, u"1"_s}},
        testsupport::CsvEncoding::Utf8));
    env.chooseGradeSet();
    env.preview(path);
    QCOMPARE(env.refused(), QStringList{u"2: 姓名“张四”与学生档案中的“张三”不符"_s});
    env.w->BitBtn3->click();
    QCOMPARE(env.f.dialogs.texts(),
             QStringList{u"没有可以导入的行，没有写入任何数据：新增 0 条，更新 0 条，跳过 0 条，"
                         u"不能导入 1 条。"_s});
    QVERIFY(!QFileInfo::exists(env.safetyCopy()));
    QCOMPARE(Env::rows(u"select count(*) from [学生成绩]"_s), QStringList{u"0"_s});
  }

  // An unmatched heading can be mapped by hand; the preview follows.
  void mappingChangedByHand() {
    Env env;
    QVERIFY(env.begin());
    const QString path = env.file(u"named.xlsx"_s);
    QVERIFY(testsupport::writeXlsx(path, {{u"学籍号"_s, u"名字"_s}, {u"S1"_s, u"张三"_s}}));
    env.choose(u"学生档案"_s);
    env.preview(path);
    QCOMPARE(env.w->Label4->text(), u"文件中没有“姓名”列（第一行须是列名），无法导入。"_s);
    QCOMPARE(env.w->Label3->text(), u"不导入的列：名字"_s);
    // Importing now writes nothing.
    env.w->BitBtn3->click();
    QCOMPARE(env.f.dialogs.texts(),
             QStringList{u"文件中没有“姓名”列（第一行须是列名），无法导入。"_s});
    env.f.dialogs.clear();
    QCOMPARE(env.w->mappingBoxes.size(), 2);
    // Tab reaches the mapping after the file, the refused rows after it.
    QCOMPARE(env.w->BitBtn1->nextInFocusChain(), env.w->mappingBoxes[0]);
    QCOMPARE(env.w->mappingBoxes[1]->nextInFocusChain(), env.w->StringGrid1);
    QComboBox *box = env.w->mappingBoxes[1];
    box->setCurrentIndex(box->findText(u"姓名"_s));
    QCOMPARE(env.w->Label4->text(),
             u"预览（未写入任何数据）：可导入 1 行，其中新增 1 行、更新 0 行；"
             u"跳过 0 行；不能导入 0 行。"_s);
    // Choosing the number's column for the name too takes it from the number.
    env.w->mappingBoxes[0]->setCurrentIndex(box->currentIndex());
    QCOMPARE(box->currentIndex(), 0);
    box->setCurrentIndex(box->findText(u"姓名"_s));
    env.w->mappingBoxes[0]->setCurrentIndex(env.w->mappingBoxes[0]->findText(u"学籍号"_s));
    env.imported(u"新增 1 条，更新 0 条，跳过 0 条，不能导入 0 条。"_s);
    QCOMPARE(Env::rows(u"select [学籍号],[姓名] from [学生档案]"_s), QStringList{u"S1|张三"_s});
  }

  // "导入" before a preview of the file shows the preview and writes nothing.
  void importShowsThePreviewFirst() {
    Env env;
    QVERIFY(env.begin());
    const QString path = env.file(u"first.xlsx"_s);
    QVERIFY(testsupport::writeXlsx(path, {{u"学籍号"_s, u"姓名"_s}, {u"S1"_s, u"张三"_s}}));
    env.choose(u"学生档案"_s);
    // A file that cannot be read has no preview.
    env.preview(env.file(u"missing.xlsx"_s));
    QCOMPARE(env.f.dialogs.texts(),
             QStringList{u"读取文件失败：找不到文件："_s +
                         QDir::toNativeSeparators(env.file(u"missing.xlsx"_s))});
    QVERIFY(!env.w->plan().has_value());
    env.f.dialogs.clear();
    env.w->Edit1->setText(path);
    env.w->BitBtn3->click();
    QCOMPARE(env.f.dialogs.texts(), QStringList{u"请先查看预览中不能导入的行，再按“导入”。"_s});
    QVERIFY(env.w->plan().has_value());
    QCOMPARE(Env::rows(u"select count(*) from [学生档案]"_s), QStringList{u"0"_s});
  }

  // A file saved again after its preview is read again by the import; one
  // whose headings changed is previewed again and not imported.
  void fileSavedAfterThePreview() {
    Env env;
    QVERIFY(env.begin());
    const QString path = env.file(u"saved.csv"_s);
    const auto save = [&](const QList<QStringList> &rows) {
      QVERIFY(testsupport::writeCsv(path, rows, testsupport::CsvEncoding::Utf8));
    };
    save({{u"学籍号"_s, u"姓名"_s}, {u"S1"_s, u"张三"_s}});
    env.choose(u"学生档案"_s);
    env.preview(path);
    QTest::qWait(20); // a later modification time
    save({{u"学籍号"_s, u"姓名"_s, u"年龄"_s}, {u"S1"_s, u"张三"_s, u"12"_s}});
    env.w->BitBtn3->click();
    QCOMPARE(env.f.dialogs.texts(),
             QStringList{u"文件的列在预览之后改变了，请检查列的对应后再按“导入”。"_s});
    QCOMPARE(Env::rows(u"select count(*) from [学生档案]"_s), QStringList{u"0"_s});
    env.f.dialogs.clear();
    QTest::qWait(20);
    save({{u"学籍号"_s, u"姓名"_s, u"年龄"_s}, {u"S2"_s, u"李四"_s, u"13"_s}});
    env.imported(u"新增 1 条，更新 0 条，跳过 0 条，不能导入 0 条。"_s);
    QCOMPARE(Env::rows(u"select [学籍号],[姓名],[年龄] from [学生档案]"_s),
             QStringList{u"S2|李四|13"_s});
  }

  // "导出模板": an .xlsx whose first row is the target's headings, which the
  // import matches back to every column.
  void templateHoldsTheHeadings_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("columns");
    QTest::newRow("students") << u"学生档案"_s << 19;
    QTest::newRow("staff") << u"员工档案"_s << 32;
    QTest::newRow("scores") << u"学生成绩"_s << 5;
  }
  void templateHoldsTheHeadings() {
    QFETCH(QString, target);
    Env env;
    QVERIFY(env.begin());
    env.choose(target);
    const QString path = env.file(u"template.xlsx"_s);
    env.f.dialogs.files.enqueue(path);
    env.w->BitBtn4->click();
    QCOMPARE(env.f.dialogs.messages.size(), 1);
    QCOMPARE(env.f.dialogs.messages[0].icon, dialogs::Icon::Warning);
    sheet::Sheet s;
    QString error;
    QVERIFY2(sheet::readFile(path, s, &error), qPrintable(error));
    QCOMPARE(s.rows.size(), 1);
    const QStringList headings = browse::sheetHeadings(s);
    QTEST(int(headings.size()), "columns");
    const browse::Mapping m = browse::matchHeadings(headings, env.w->target()->columns());
    QVERIFY(!m.target.contains(-1));
    QCOMPARE(headings.first(), env.w->target()->columns().first().column);
  }
};

SCHOOLMS_TEST(ImportWindowTest)
#include "sjdr_test.moc"
