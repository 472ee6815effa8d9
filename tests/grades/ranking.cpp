// The failing list and the rankings over small grade sets with known
// results: absences, a student without scores, ties with and without shared
// places, a student who left the class, several classes; the order of equal
// scores on every build; a failed build keeps the previous ranking; the
// progress notice over a build, taken away again after a failure; both
// grids exported to a workbook.
#include "grades/ranking.h"
#include "app/schoolmsDM.h"
#include "app/ysgc.h"
#include "browse/quonpreview.h"
#include "gradeenv.h"
#include "grades/bjgmd.h"
#include "grades/dkmc.h"
#include "grades/dkmcreport.h"
#include "grades/xzbj.h"
#include "platform/db/query.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "support/progresswatch.h"
#include "support/planted.h"
#include "support/sheettext.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using gradetest::choose;
using gradetest::GradeEnv;

namespace {

// Grade rows "学籍号 姓名 班级 科目 成绩[ a]" of 2024上 期中 (a: absent); a row
// "+学籍号 姓名 班级[ 状态]" is a student.
void load(GradeEnv &env, const QStringList &lines) {
  for (const QString &line : lines) {
    const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
    if (line.startsWith(u'+'))
      env.student(f[0].mid(1), f[1], f[2], f.value(3, u"在校"_s));
    else
      env.grade(f[0], f[1], f[2], f[3], u"2024上"_s, u"期中"_s, f[4].toDouble(), 0,
                f.value(5) == u"a"_s);
  }
}

QStringList shown(const db::Query *q) { return gradetest::rows(*q); }

TdkmcForm *openRanking(GradeEnv &env, bool total) {
  return gradetest::openWindow<TdkmcForm>(env, total ? u"学生总分名次"_s : u"学生单科名次"_s);
}

void buildRanking(TdkmcForm *w, bool shared, const QString &subject = u"语文"_s) {
  choose(w->ComboBox1, u"2024上"_s);
  choose(w->ComboBox2, u"期中"_s);
  if (w->mode() == TdkmcForm::Mode::Subject)
    choose(w->ComboBox3, subject);
  w->CheckBox1->setChecked(shared);
  w->BitBtn1->click();
}

const QStringList kTies = {
    u"+S4 丁 一班"_s,          u"+S2 乙 一班"_s,          u"+S3 丙 一班"_s,
    u"+S1 甲 一班"_s,          u"+S5 戊 一班"_s,          u"+S6 己 二班"_s,
    u"+S7 离 一班 离校"_s,     u"+S8 庚 一班"_s,          u"S4 丁 一班 语文 85"_s,
    u"S2 乙 一班 语文 85"_s,   u"S3 丙 一班 语文 70"_s,   u"S1 甲 一班 语文 90"_s,
    u"S5 戊 一班 语文 0 a"_s,  u"S6 己 二班 语文 85"_s,   u"S7 离 一班 语文 95"_s,
    u"S1 甲 一班 数学 80.5"_s, u"S2 乙 一班 数学 85.5"_s, u"S3 丙 一班 数学 90 a"_s,
    u"S6 己 二班 数学 90.25"_s};

// What the progress notice shows each time it appears, and the cursor then.
struct NoticeWatch : QObject {
  QStringList shown;
  TysgcForm *form;
  explicit NoticeWatch(TysgcForm *f) : form(f) { form->installEventFilter(this); }
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Show) {
      const QCursor *c = QGuiApplication::overrideCursor();
      shown << form->windowTitle() + u'|' + form->Panel1->text() + u'|' +
                   (c && c->shape() == Qt::WaitCursor ? u"wait"_s : u"normal"_s);
    }
    return false;
  }
};

} // namespace

class TestRanking : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void failingList_data() {
    QTest::addColumn<QStringList>("grades");
    QTest::addColumn<QString>("marks"); // "科目 及格分" or empty
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("below 60, absences left out")
        << QStringList{u"S1 甲 一班 语文 59.5"_s, u"S2 乙 一班 语文 0"_s, u"S3 丙 一班 语文 60"_s,
                       u"S4 丁 一班 语文 0 a"_s, u"S5 戊 二班 语文 10"_s}
        << QString() << QStringList{u"语文|甲|59.5"_s, u"语文|乙|0"_s};
    QTest::newRow("own pass mark") << QStringList{u"S1 甲 一班 数学 65"_s, u"S1 甲 一班 语文 65"_s,
                                                  u"S2 乙 一班 语文 59"_s, u"S2 乙 一班 数学 75"_s}
                                   << u"数学 70"_s << QStringList{u"数学|甲|65"_s, u"语文|乙|59"_s};
    QTest::newRow("no grades") << QStringList{u"S5 戊 二班 语文 10"_s} << QString()
                               << QStringList();
  }
  void failingList() {
    QFETCH(QStringList, grades);
    QFETCH(QString, marks);
    QFETCH(QStringList, listed);
    GradeEnv env;
    QVERIFY(env.start());
    load(env, grades);
    if (!marks.isEmpty())
      env.exec(
          u"insert into [及格分优秀分设置] ([科目],[及格分],[优秀分]) values(:km,:jgf,90)"_s,
          {{u"km"_s, marks.section(u' ', 0, 0)}, {u"jgf"_s, marks.section(u' ', 1).toDouble()}});
    auto *w = gradetest::openWindow<TbjgmdForm>(env, u"不及格名单"_s);
    gradetest::chooseClassSet(w->ComboBox1, w->ComboBox2, w->ComboBox3, u"一班"_s, u"2024上"_s,
                              QString());
    w->BitBtn1->click();
    QCOMPARE(env.takeMessages(), QStringList{u"考试类型不能为空！"_s});
    choose(w->ComboBox3, u"期中"_s);
    w->BitBtn1->click();
    QCOMPARE(env.takeMessages(), QStringList());
    QCOMPARE(w->Edit1->text(), u"一班"_s);
    QCOMPARE(shown(app::dm().ADODS_bjgmd), listed);
  }

  void rankings_data() {
    QTest::addColumn<bool>("total");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<QStringList>("ranked");
    // Subject: absent 戊 left out, 离 (left the school) still ranked by the
    // stored class; 85s in student-number order.
    QTest::newRow("subject, one class")
        << false << false << QStringList{u"一班"_s}
        << QStringList{u"1|S7|离|一班|95"_s, u"2|S1|甲|一班|90"_s, u"3|S2|乙|一班|85"_s,
                       u"4|S4|丁|一班|85"_s, u"5|S3|丙|一班|70"_s};
    QTest::newRow("subject, two classes, shared places")
        << false << true << QStringList{u"二班"_s, u"一班"_s}
        << QStringList{u"1|S7|离|一班|95"_s, u"2|S1|甲|一班|90"_s, u"3|S2|乙|一班|85"_s,
                       u"3|S4|丁|一班|85"_s, u"3|S6|己|二班|85"_s, u"6|S3|丙|一班|70"_s};
    // Total: current students only; 丙's absent subject adds nothing and does
    // not count towards the average; 戊 (only an absence) and 庚 (no grade
    // rows) come last with 0 and 0; 87.625 goes up to 87.63.
    QTest::newRow("total, two classes")
        << true << false << QStringList{u"一班"_s, u"二班"_s}
        << QStringList{u"1|S6|己|二班|175.25|87.63"_s, u"2|S1|甲|一班|170.5|85.25"_s,
                       u"3|S2|乙|一班|170.5|85.25"_s,  u"4|S4|丁|一班|85|85"_s,
                       u"5|S3|丙|一班|70|70"_s,        u"6|S5|戊|一班|0|0"_s,
                       u"7|S8|庚|一班|0|0"_s};
    QTest::newRow("total, shared places")
        << true << true << QStringList{u"一班"_s}
        << QStringList{u"1|S1|甲|一班|170.5|85.25"_s, u"1|S2|乙|一班|170.5|85.25"_s,
                       u"3|S4|丁|一班|85|85"_s,       u"4|S3|丙|一班|70|70"_s,
                       u"5|S5|戊|一班|0|0"_s,         u"5|S8|庚|一班|0|0"_s};
  }
  void rankings() {
    QFETCH(bool, total);
    QFETCH(bool, shared);
    QFETCH(QStringList, classes);
    QFETCH(QStringList, ranked);
    GradeEnv env;
    QVERIFY(env.start());
    load(env, kTies);
    TdkmcForm *w = openRanking(env, total);
    QCOMPARE(w->windowTitle(), total ? u"学生总分成绩名次表"_s : u"学生单科成绩名次表"_s);
    QCOMPARE(w->ComboBox3->isVisibleTo(w), !total);
    buildRanking(w, shared);
    QCOMPARE(env.takeMessages(), QStringList{u"班级名称不能为空，请选择班级名称！"_s});
    gradetest::chooseClasses(env, w, classes);
    QCOMPARE(shown(app::dm().ADODS_bjmc2), classes);
    buildRanking(w, shared);
    QCOMPARE(env.takeMessages(), QStringList());
    db::Query *result = total ? app::dm().ADODS_zfmc : app::dm().ADODS_dkmc;
    QCOMPARE(shown(result), ranked);
    // A second build gives the same order.
    buildRanking(w, shared);
    QCOMPARE(shown(result), ranked);
    // Choosing again starts from no class chosen.
    gradetest::chooseClasses(env, w, {});
    QCOMPARE(shown(app::dm().ADODS_bjmc2), QStringList());
  }

  // The class choice by keys: Enter or Space on the current class moves it
  // across, the current row staying put for the class after it; a key with
  // Ctrl moves nothing; Enter on a chosen class moves it back.
  void classChoiceByKeys() {
    GradeEnv env;
    QVERIFY(env.start());
    load(env, kTies);
    TdkmcForm *w = openRanking(env, false);
    auto *choice = app::window<TxzbjForm>();
    QStringList left, right, afterCtrl, back;
    env.fixture.dialogs.onModal = [&](QDialog *d) {
      if (d != choice)
        return 0;
      left = shown(app::dm().ADODS_bjmc1);
      choice->DBGrid1->setCurrentIndex(choice->DBGrid1->model()->index(0, 0));
      QTest::keyClick(choice->DBGrid1, Qt::Key_Return);
      QTest::keyClick(choice->DBGrid1, Qt::Key_Space);
      right = shown(app::dm().ADODS_bjmc2);
      choice->DBGrid2->setCurrentIndex(choice->DBGrid2->model()->index(1, 0));
      QTest::keyClick(choice->DBGrid2, Qt::Key_Return, Qt::ControlModifier);
      afterCtrl = shown(app::dm().ADODS_bjmc2);
      QTest::keyClick(choice->DBGrid2, Qt::Key_Enter, Qt::KeypadModifier);
      back = shown(app::dm().ADODS_bjmc2);
      return 0;
    };
    w->BitBtn3->click();
    env.fixture.dialogs.onModal = nullptr;
    QCOMPARE(left, (QStringList{u"一班"_s, u"二班"_s}));
    QCOMPARE(right, left);
    QCOMPARE(afterCtrl, left);
    QCOMPARE(back, QStringList{u"一班"_s});
    QCOMPARE(shown(app::dm().ADODS_bjmc1), QStringList{u"二班"_s});
  }

  // "导出Execl" writes each grid as shown, read back by a spreadsheet program:
  // the titles, the shared places, numbers as numbers.
  void exportedGridsReadBack() {
    if (!testsupport::haveSpreadsheetReader())
      QSKIP("LibreOffice (libreoffice-calc-nogui) is not installed");
    using testsupport::numberCell;
    using testsupport::textCell;
    using Row = QList<testsupport::SheetCell>;
    GradeEnv env;
    QVERIFY(env.start());
    load(env, kTies);
    load(env, {u"S8 庚 一班 数学 30"_s, u"S4 丁 一班 数学 59.5"_s});
    TdkmcForm *w = openRanking(env, false);
    gradetest::chooseClasses(env, w, {u"一班"_s});
    buildRanking(w, true);
    const QString ranking = env.fixture.folder() + u"单科名次.xlsx"_s;
    env.fixture.dialogs.files.enqueue(ranking);
    QVERIFY(w->BitBtn4->isEnabled());
    w->BitBtn4->click();
    QVERIFY2(env.takeMessages().value(0).startsWith(u"导出成功，共 5 条记录。"_s),
             qPrintable(env.fixture.dialogs.lastText()));
    const auto place = [&](const char *p, const QString &number, const QString &name,
                           const char *score) {
      return Row{numberCell(QString::fromLatin1(p)), textCell(number), textCell(name),
                 textCell(u"一班"_s), numberCell(QString::fromLatin1(score))};
    };
    QCOMPARE(testsupport::readSheet(ranking, env.fixture.folder()),
             (QList<Row>{{textCell(u"名次"_s), textCell(u"学籍号"_s), textCell(u"姓名"_s),
                          textCell(u"所在班级"_s), textCell(u"分数"_s)},
                         place("1", u"S7"_s, u"离"_s, "95"),
                         place("2", u"S1"_s, u"甲"_s, "90"),
                         place("3", u"S2"_s, u"乙"_s, "85"),
                         place("3", u"S4"_s, u"丁"_s, "85"),
                         place("5", u"S3"_s, u"丙"_s, "70")}));

    auto *failing = gradetest::openWindow<TbjgmdForm>(env, u"不及格名单"_s);
    gradetest::chooseClassSet(failing->ComboBox1, failing->ComboBox2, failing->ComboBox3,
                              u"一班"_s);
    failing->BitBtn1->click();
    const QString list = env.fixture.folder() + u"不及格名单.xlsx"_s;
    env.fixture.dialogs.files.enqueue(list);
    failing->BitBtn4->click();
    QVERIFY(env.takeMessages().value(0).startsWith(u"导出成功，共 2 条记录。"_s));
    QCOMPARE(testsupport::readSheet(list, env.fixture.folder()),
             (QList<Row>{{textCell(u"科目"_s), textCell(u"不及格名单"_s), textCell(u"成绩"_s)},
                         {textCell(u"数学"_s), textCell(u"庚"_s), numberCell(u"30"_s)},
                         {textCell(u"数学"_s), textCell(u"丁"_s), numberCell(u"59.5"_s)}}));
  }

  // Equal scores follow each other by student number and class in the order
  // QString::compare gives, though the build compares the UTF-8 bytes: also
  // for characters beyond U+FFFF against those from U+E000 up (fullwidth
  // brackets in a class name), where the byte order differs.
  void textOrder_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("digits") << u"S2"_s << u"S10"_s;
    QTest::newRow("prefix") << u"S1"_s << u"S10"_s;
    QTest::newRow("empty") << QString() << u"S1"_s;
    QTest::newRow("equal") << u"初一(1)班"_s << u"初一(1)班"_s;
    QTest::newRow("CJK") << u"一班"_s << u"二班"_s;
    QTest::newRow("fullwidth and beyond U+FFFF") << u"初一（1）班"_s << u"初一𠀀班"_s;
    QTest::newRow("private use and beyond U+FFFF") << u""_s << u"𐀀"_s;
    QTest::newRow("below the surrogates and beyond") << u"퟿"_s << u"𐀀"_s;
  }
  void textOrder() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const auto &[x, y] : {std::pair{a, b}, std::pair{b, a}})
      QCOMPARE(sign(grades::compareTexts(x.toStdString(), y.toStdString())),
               sign(QString::compare(x, y)));
  }

  void failedBuildKeepsPreviousRanking() {
    GradeEnv env;
    QVERIFY(env.start());
    load(env, kTies);
    TdkmcForm *w = openRanking(env, false);
    gradetest::chooseClasses(env, w, {u"一班"_s});
    buildRanking(w, false, u"数学"_s);
    const QStringList before = shown(app::dm().ADODS_dkmc);
    QCOMPARE(before, (QStringList{u"1|S2|乙|一班|85.5"_s, u"2|S1|甲|一班|80.5"_s}));
    // A write that fails in the middle of the next build.
    for (const QString &sql : testsupport::plantFailure(u"单科成绩名次表"_s, u"INSERT"_s,
                                                        u"NEW.[学籍号]='S3'"_s, u"写入失败"_s))
      env.exec(sql);
    buildRanking(w, false);
    QCOMPARE(env.takeMessages().size(), 1);
    QCOMPARE(shown(app::dm().ADODS_dkmc), before);
  }

  // "开始统计" shows the progress notice with the hourglass while it builds,
  // and takes both away again however the build ends.
  void progressNoticeDuringBuild_data() {
    QTest::addColumn<bool>("total");
    QTest::addColumn<bool>("fails");
    QTest::newRow("subject") << false << false;
    QTest::newRow("subject, failed write") << false << true;
    QTest::newRow("total, failed write") << true << true;
  }
  // A build that takes a while shows its stages in the progress dialog, the
  // share of the rows written, and the notice gives way to the dialog.
  void progressDialogDuringBuild_data() {
    QTest::addColumn<bool>("total");
    QTest::addColumn<QStringList>("stages");
    QTest::newRow("subject") << false
                             << QStringList{u"正在读取成绩……"_s, u"正在排列名次……"_s,
                                            u"正在保存 5 条名次……"_s};
    QTest::newRow("total") << true
                           << QStringList{u"正在读取成绩……"_s, u"正在读取学生……"_s,
                                          u"正在排列名次……"_s, u"正在保存 6 条名次……"_s};
  }
  void progressDialogDuringBuild() {
    QFETCH(bool, total);
    QFETCH(QStringList, stages);
    GradeEnv env;
    QVERIFY(env.start());
    load(env, kTies);
    TdkmcForm *w = openRanking(env, total);
    gradetest::chooseClasses(env, w, {u"一班"_s});
    QStringList seen;
    int savedShare = 0;
    bool noticeOverDialog = false;
    const testsupport::WatchProgress watch([&](dialogs::Progress &p) {
      QCOMPARE(p.title(), u"统计数据"_s);
      if (seen.isEmpty() || seen.last() != p.stage())
        seen << p.stage();
      if (p.stage().startsWith(u"正在保存"_s))
        savedShare = std::max(savedShare, p.percent());
      noticeOverDialog |= p.dialog() && p.dialog()->isVisible() &&
                          app::window<TysgcForm>()->isVisible();
    });
    buildRanking(w, false);
    QVERIFY(env.takeMessages().isEmpty());
    QCOMPARE(seen, stages);
    QCOMPARE(savedShare, 100);
    QVERIFY(!noticeOverDialog);
    QVERIFY(!app::window<TysgcForm>()->isVisible());
    QCOMPARE(shown(total ? app::dm().ADODS_zfmc : app::dm().ADODS_dkmc).size(), total ? 6 : 5);
  }

  void progressNoticeDuringBuild() {
    QFETCH(bool, total);
    QFETCH(bool, fails);
    GradeEnv env;
    QVERIFY(env.start());
    load(env, kTies);
    TdkmcForm *w = openRanking(env, total);
    gradetest::chooseClasses(env, w, {u"一班"_s});
    if (fails)
      for (const QString &sql :
           testsupport::plantFailure(total ? u"总分成绩名次表"_s : u"单科成绩名次表"_s, u"INSERT"_s,
                                     u"NEW.[学籍号]='S3'"_s, u"写入失败"_s))
        env.exec(sql);
    auto *notice = app::window<TysgcForm>();
    QVERIFY(notice && !notice->isVisible());
    NoticeWatch watch(notice);
    buildRanking(w, false);
    QCOMPARE(env.takeMessages().size(), fails ? 1 : 0);
    QCOMPARE(watch.shown, QStringList{u"统计数据|正在统计，请稍候......|wait"_s});
    QVERIFY(!notice->isVisible());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(shown(app::dm().ADODS_dkmc).isEmpty() && shown(app::dm().ADODS_zfmc).isEmpty(), fails);
  }

  void subjectReportNamesTheSubject() {
    GradeEnv env;
    QVERIFY(env.start());
    load(env, kTies);
    TdkmcForm *w = openRanking(env, false);
    gradetest::chooseClasses(env, w, {u"一班"_s});
    buildRanking(w, true, u"数学"_s);
    report::PageStore pages;
    env.fixture.dialogs.onModal = [&](QDialog *d) {
      if (auto *p = qobject_cast<TQuonPreview *>(d))
        pages = *p->pages();
      return 0;
    };
    w->BitBtn2->click();
    QCOMPARE(pages.pageCount(), 1);
    const QStringList texts = pages.texts(0);
    for (const QString &t :
         {u"学生单科〔数学〕名次表"_s, u"姓  名"_s, u"乙"_s, u"85.5"_s, u"第 1 页"_s})
      QVERIFY2(texts.contains(t), qPrintable(t));
  }
};

SCHOOLMS_TEST(TestRanking)
#include "ranking.moc"
