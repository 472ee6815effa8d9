// The class statistics: the rules of a subject's figures over small grade
// sets, the run through the statistics window, the marks window and the
// score-band chart on screen and in the report.
#include "grades/statistics.h"
#include "app/schoolmsDM.h"
#include "browse/quonpreview.h"
#include "gradeenv.h"
#include "grades/bjcjtjreport.h"
#include "grades/fzsz.h"
#include "grades/xscjtj.h"
#include "platform/db/query.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "support/progresswatch.h"
#include "support/testsupport.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using gradetest::choose;
using gradetest::GradeEnv;

namespace {

// "58,60,75,90,95" with "a" for an absent row.
QList<grades::Score> scores(const QString &text) {
  QList<grades::Score> out;
  // Skipping empty parts makes an empty string an empty list, the "nobody sat" case. An absent row
  // still carries a score of 77, so a figure that wrongly counted absences would show it as
  // highest, lowest or average.
  for (const QString &s : text.split(u',', Qt::SkipEmptyParts))
    out.push_back(s == u"a"_s ? grades::Score{77, true} : grades::Score{s.toDouble(), false});
  return out;
}

// The figures are joined in the order of the "figures" column. The rates arrive as text with their
// own percent sign; in the pattern a '|' or the end follows each one, so the chained arg() calls
// never see that sign as a new place marker.
QString statsText(const grades::SubjectStats &s) {
  return u"%1|%2|%3|%4|%5|%6|%7|%8|%9"_s.arg(s.sat)
      .arg(s.absent)
      .arg(s.highest)
      .arg(s.lowest)
      .arg(s.average)
      .arg(s.failing)
      .arg(s.failingRate)
      .arg(s.excellent)
      .arg(s.excellentRate);
}

TxscjtjForm *openStatistics(GradeEnv &env) {
  return gradetest::openWindow<TxscjtjForm>(env, u"成绩统计"_s);
}

// The default period and type are those of the main set in gradeSets, so most callers name just
// the class. The click runs the statistics before it returns, and callers read results and
// messages right after.
void runFor(TxscjtjForm *w, const QString &cls, const QString &period = u"2024上"_s,
            const QString &type = u"期中"_s) {
  gradetest::chooseClassSet(w->ComboBox1, w->ComboBox2, w->ComboBox3, cls, period, type);
  w->BitBtn1->click();
}

// Reads the dataset of the shared data module that the window's run fills. Each row is the subject
// followed by nine figures in the order of statsText.
QStringList resultRows() { return gradetest::rows(*app::dm().ADODS_cjtj); }

// 一班 语文: 58 60 75 90 95 and one absent; 数学: nothing; 二班 语文: 40.
void gradeSets(GradeEnv &env) {
  const double chinese[] = {58, 60, 75, 90, 95};
  for (int i = 0; i < 5; ++i)
    env.grade(u"S%1"_s.arg(i), u"生%1"_s.arg(i), u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s,
              chinese[i]);
  // The stored 12 lies below every score that counts: were the absence counted, the lowest would
  // read 12 instead of 58.
  env.grade(u"S9"_s, u"缺考生"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 12, 0, true);
  // Same student, class, subject and period, but the final exam: a run that ignored the exam type
  // would get 10 as its lowest score.
  env.grade(u"S0"_s, u"生0"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期末"_s, 10);
  env.grade(u"T1"_s, u"二班生"_s, u"二班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 40);
}

} // namespace

// The figure and band tests call the functions in grades directly on small lists, with no
// database. The window tests each start a GradeEnv of their own and go through the buttons.
class TestStatistics : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void subjectFigures_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<double>("pass");
    QTest::addColumn<double>("excellent");
    QTest::addColumn<QString>("figures"); // sat|absent|high|low|avg|fail|rate|exc|rate
    // Both marks belong to the better side: 60 passes, leaving 58 as the one failing score of five
    // (20.00%), and 90 is excellent along with 95 (40.00%). The average is 378 / 5 = 75.6.
    QTest::newRow("marks 60 and 90")
        << u"58,60,75,90,95"_s << 60.0 << 90.0 << u"5|0|95|58|75.6|1|20.00%|2|40.00%"_s;
    // With nobody present there is nothing to divide by; every figure must come out as zero, and
    // the rates still as "0.00%".
    QTest::newRow("nobody sat") << QString() << 60.0 << 90.0 << u"0|0|0|0|0|0|0.00%|0|0.00%"_s;
    QTest::newRow("all absent") << u"a,a,a"_s << 60.0 << 90.0 << u"0|3|0|0|0|0|0.00%|0|0.00%"_s;
    // Rates and average are taken over those who sat: one failing of two is 50.00%, not 25.00% of
    // the four rows, and 120 / 2 = 60.
    QTest::newRow("absent apart") << u"a,70,a,50"_s << 60.0 << 90.0
                                  << u"2|2|70|50|60|1|50.00%|0|0.00%"_s;
    // A score of 0 is a real score, not an absence: it counts as sat, as the lowest and as
    // failing. The average 2 / 3 rounds to 0.67.
    QTest::newRow("two thirds") << u"1,1,0"_s << 60.0 << 90.0
                                << u"3|0|1|0|0.67|3|100.00%|0|0.00%"_s;
    // Decimal, half up: 72.125 is exact in binary, 73.975 is not.
    QTest::newRow("half up") << u"72.125"_s << 60.0 << 90.0
                             << u"1|0|72.13|72.13|72.13|0|0.00%|0|0.00%"_s;
    // Together with the row above this pins the rule: rounding half to even would turn 72.125 into
    // 72.12, and rounding half down would turn 72.375 into 72.37.
    QTest::newRow("half up, odd") << u"72.375"_s << 60.0 << 90.0
                                  << u"1|0|72.38|72.38|72.38|0|0.00%|0|0.00%"_s;
    QTest::newRow("decimal half") << u"73.95,74"_s << 60.0 << 90.0
                                  << u"2|0|74|73.95|73.98|0|0.00%|0|0.00%"_s;
    // One failing of 32 is 3.125%, a half in the third decimal of the rate, which must go up to
    // 3.13%. The average, 2171 / 32 = 67.84375, rounds down.
    QTest::newRow("rate half up") << u"1,70,70,70,70,70,70,70,70,70,70,70,70,70,70,70,70,70,70,70,"
                                     u"70,70,70,70,70,70,70,70,70,70,70,70"_s
                                  << 60.0 << 90.0 << u"32|0|70|1|67.84|1|3.13%|0|0.00%"_s;
    // Rates keep two decimals (3 / 8 gives "37.50%"), while an average drops its trailing zeros
    // (500 / 8 gives "62.5").
    QTest::newRow("rate 37.50%") << u"50,50,50,70,70,70,70,70"_s << 60.0 << 90.0
                                 << u"8|0|70|50|62.5|3|37.50%|0|0.00%"_s;
    QTest::newRow("own marks") << u"64,65,85,86"_s << 65.0 << 85.0
                               << u"4|0|86|64|75|1|25.00%|2|50.00%"_s;
  }
  void subjectFigures() {
    QFETCH(QString, rows);
    QFETCH(double, pass);
    QFETCH(double, excellent);
    QFETCH(QString, figures);
    QCOMPARE(statsText(grades::subjectStats(scores(rows), {pass, excellent})), figures);
  }

  // The four bands are below the pass mark, from there to the middle of the two marks, from the
  // middle to the excellence mark, and from that mark up. A score on an edge belongs to the band
  // above it, and absences fall in none.
  void bandCountsSplitEveryScoreOnce_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<double>("pass");
    QTest::addColumn<double>("excellent");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QStringList>("names");
    const QStringList standard = {u"60以下"_s, u"60-75"_s, u"75-90"_s, u"90以上"_s};
    // The middle is (60 + 90) / 2 = 75. The scores fall as 59.5, then 60 and 74.9, then 75 and
    // 89.9, then 90 and 100: seven counted of eight rows.
    QTest::newRow("edges") << u"59.5,60,74.9,75,89.9,90,100,a"_s << 60.0 << 90.0
                           << QList<int>{1, 2, 2, 2} << standard;
    QTest::newRow("none") << u"a"_s << 60.0 << 90.0 << QList<int>{0, 0, 0, 0} << standard;
    QTest::newRow("own marks") << u"70,74,75,85"_s << 75.0 << 85.0 << QList<int>{2, 1, 0, 1}
                               << QStringList{u"75以下"_s, u"75-80"_s, u"80-85"_s, u"85以上"_s};
    // No band "70-70" that nothing can fall in.
    QTest::newRow("pass 70") << u"69,70,79.5,80,90"_s << 70.0 << 90.0 << QList<int>{1, 2, 1, 1}
                             << QStringList{u"70以下"_s, u"70-80"_s, u"80-90"_s, u"90以上"_s};
    // The middle need not be whole: (60 + 85) / 2 = 72.5, so 72.4 stays in the second band and
    // 72.5 opens the third.
    QTest::newRow("half middle") << u"72.5,72.4"_s << 60.0 << 85.0 << QList<int>{0, 1, 1, 0}
                                 << QStringList{u"60以下"_s, u"60-72.5"_s, u"72.5-85"_s,
                                                u"85以上"_s};
  }
  void bandCountsSplitEveryScoreOnce() {
    QFETCH(QString, rows);
    QFETCH(double, pass);
    QFETCH(double, excellent);
    QFETCH(QList<int>, counts);
    QFETCH(QStringList, names);
    QCOMPARE(grades::bandCounts(scores(rows), {pass, excellent}), counts);
    QCOMPARE(grades::bandNames({pass, excellent}), names);
  }

  // A run that takes a while shows its stages and the share of the subjects
  // counted; the dialog is gone when the results show.
  void runShowsItsProgress() {
    GradeEnv env;
    QVERIFY(env.start());
    gradeSets(env);
    TxscjtjForm *w = openStatistics(env);
    QStringList seen;
    QList<int> shares;
    bool shown = false;
    // The callback writes to the three locals above, so they are declared before the watch and
    // outlive it.
    const testsupport::WatchProgress watch([&](dialogs::Progress &p) {
      QCOMPARE(p.title(), u"成绩统计"_s);
      // Repeated reports of one stage are folded into one entry, so the list holds just the
      // changes of stage.
      if (seen.isEmpty() || seen.last() != p.stage())
        seen << p.stage();
      if (p.stage() == u"正在统计 2 门科目……"_s)
        shares << p.percent();
      shown |= p.dialog() && p.dialog()->isVisible();
    });
    runFor(w, u"一班"_s);
    QCOMPARE(env.takeMessages(), QStringList());
    QCOMPARE(seen, (QStringList{u"正在读取成绩……"_s, u"正在统计 2 门科目……"_s}));
    QCOMPARE(shares, (QList<int>{0, 50, 100}));
    QVERIFY(shown);
    QVERIFY(!w->findChild<QProgressDialog *>());
    QCOMPARE(resultRows().size(), 2);
  }

  void runWritesOneRowPerSubject() {
    GradeEnv env;
    QVERIFY(env.start());
    gradeSets(env);
    // A row left by an earlier run: the window must open with an empty result, not with this one.
    env.exec(u"insert into [班级成绩统计表] ([科目]) values('旧结果')"_s);
    TxscjtjForm *w = openStatistics(env);
    QCOMPARE(w->windowTitle(), u"学生成绩统计"_s);
    QCOMPARE(resultRows(), QStringList());
    QCOMPARE(w->DBGrid1->columnWidth(0), 120);
    QCOMPARE(w->DBGrid1->columnWidth(9), 80);
    runFor(w, u"一班"_s);
    QCOMPARE(env.takeMessages(), QStringList());
    QCOMPARE(w->Edit1->text() + w->Edit2->text() + w->Edit3->text(), u"一班2024上期中"_s);
    // 数学 has no grades in this class and still gets its row of zeros.
    QCOMPARE(resultRows(), (QStringList{u"语文|5|1|95|58|75.6|1|20.00%|2|40.00%"_s,
                                        u"数学|0|0|0|0|0|0|0.00%|0|0.00%"_s}));
    // Judged against 60 and 90 without a marks row being made.
    QCOMPARE(app::dm().listValues(u"select [科目] from [及格分优秀分设置]"_s), QStringList());
    // A marks row of the subject counts; the next run shows only its class.
    // The first marks row of the subject counts, a later one does not.
    env.exec(u"insert into [及格分优秀分设置] ([科目],[及格分],[优秀分]) values('语文',30,40),"
             u"('数学',10,20),('语文',99,100)"_s);
    // The one score of 二班 is 40. Against the first marks row (30 and 40) it passes and is
    // excellent; against 60 and 90, or the later row with 99 and 100, it would be failing.
    runFor(w, u"二班"_s);
    QCOMPARE(resultRows(), (QStringList{u"语文|1|0|40|40|40|0|0.00%|1|100.00%"_s,
                                        u"数学|0|0|0|0|0|0|0.00%|0|0.00%"_s}));
  }

  void missingChoiceKeepsResults_data() { gradetest::classSetRefusals(); }
  void missingChoiceKeepsResults() {
    QFETCH(int, choice);
    QFETCH(QString, message);
    GradeEnv env;
    QVERIFY(env.start());
    gradeSets(env);
    TxscjtjForm *w = openStatistics(env);
    runFor(w, u"一班"_s);
    const QStringList before = resultRows();
    // The choice from the data row is an index into this array, so its order must match that of
    // the shared refusal rows.
    widgets::ComboBox *boxes[] = {w->ComboBox1, w->ComboBox2, w->ComboBox3};
    choose(boxes[choice], QString());
    w->BitBtn1->click();
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{message});
    QCOMPARE(w->focusWidget(), boxes[choice]);
    QCOMPARE(resultRows(), before);
  }

  void marksWindowWritesDefaultsForSubjectsWithout() {
    GradeEnv env;
    QVERIFY(env.start());
    env.exec(u"insert into [及格分优秀分设置] ([科目],[及格分],[优秀分]) values('数学',50,80)"_s);
    TxscjtjForm *w = openStatistics(env);
    // The window is fetched before the click so that the modal handler can tell it from any other
    // dialog.
    auto *marks = app::window<TfzszForm>();
    bool checked = false;
    env.fixture.dialogs.onModal = [&](QDialog *d) {
      if (d != marks)
        return 0;
      checked = true;
      auto *g = marks->DBGrid1;
      // QVERIFY and QCOMPARE leave the enclosing function with a plain return, which the handler,
      // returning an int, cannot have. In a lambda of their own they compile, and a failed check
      // still lets the window be closed below.
      [&] {
        QVERIFY(g->isColumnHidden(0));
        QCOMPARE(g->columnWidth(1), 150);
        QCOMPARE(g->columnWidth(3), 80);
        // 科目 is not entered: the focus goes on to 及格分.
        g->setCurrentIndex(g->model()->index(1, 1));
        QCOMPARE(g->currentIndex().column(), 2);
        gradetest::typeIntoCell(g, u"六十"_s);
        QCOMPARE(env.fixture.dialogs.lastText(), u"第2行的及格分“六十”不是数字，请输入数字！"_s);
        gradetest::typeIntoCell(g, u"55"_s);
      }();
      marks->close();
      return 0;
    };
    w->BitBtn3->click();
    // The checks above run just when the handler meets the marks window; without this line the
    // test could go on though it never opened.
    QVERIFY(checked);
    QVERIFY(!app::dm().ADODS_fzsz->isOpen());
    // 数学 keeps its row; 语文 gets 60 and 90, then the typed pass mark.
    db::Query q(app::dm().mainADOC, u"marks"_s);
    // Ordered by 编号, the row inserted by the test comes first and the one made for 语文 second.
    q.setSQL(u"select [科目],[及格分],[优秀分] from [及格分优秀分设置] order by [编号]"_s);
    q.open();
    QStringList stored;
    for (q.first(); !q.eof(); q.next())
      stored << q.fieldText(u"科目"_s) + u'|' + QString::number(q.field(1).toDouble(), 'f', 1) +
                    u'|' + QString::number(q.field(2).toDouble(), 'f', 1);
    QCOMPARE(stored, (QStringList{u"数学|50.0|80.0"_s, u"语文|55.0|90.0"_s}));
  }

  void chartCountsBandsOfChosenSubject() {
    GradeEnv env;
    QVERIFY(env.start());
    gradeSets(env);
    TxscjtjForm *w = openStatistics(env);
    QVERIFY(w->chart().isEmpty());
    runFor(w, u"一班"_s);
    QCOMPARE(w->ComboBox4->currentText(), u"语文"_s);
    // 58, 60 and 75 fall one to a band, 90 and 95 together in the last; the absent student's 12 is
    // not in the first.
    QCOMPARE(w->chart().counts, (QList<int>{1, 1, 1, 2}));
    QCOMPARE(w->chart().bands, (QStringList{u"60以下"_s, u"60-75"_s, u"75-90"_s, u"90以上"_s}));
    // What the view draws is those counts.
    auto *series = qobject_cast<QBarSeries *>(w->ChartView1->chart()->series().value(0));
    QVERIFY(series);
    QBarSet *set = series->barSets().value(0);
    QList<int> drawn;
    for (int i = 0; i < set->count(); ++i)
      drawn << int(set->at(i));
    QCOMPARE(drawn, (QList<int>{1, 1, 1, 2}));
    choose(w->ComboBox4, u"数学"_s);
    QCOMPARE(w->chart().counts, (QList<int>{0, 0, 0, 0}));
    // Back to 语文, because the report is expected to carry the chart of the subject chosen now.
    choose(w->ComboBox4, u"语文"_s);

    // The report: the shown class, period and type, a line per subject, and
    // the chart with its counts after the lines.
    const report::PageStore *pages = nullptr;
    report::PageStore kept;
    env.fixture.dialogs.onModal = [&](QDialog *d) {
      if (auto *p = qobject_cast<TQuonPreview *>(d)) {
        // The pages are copied so that they can be examined after the click has returned; the
        // pointer stays null if no preview came up.
        kept = *p->pages();
        pages = &kept;
      }
      return 0;
    };
    w->BitBtn2->click();
    QVERIFY(pages);
    QCOMPARE(pages->pageCount(), 1);
    const QStringList texts = pages->texts(0);
    for (const QString &t :
         {u"班级成绩统计表"_s, u"班级名称："_s, u"一班"_s, u"时间段："_s, u"2024上"_s,
          u"考试类型："_s, u"期中"_s, u"不及格人数"_s, u"75.6"_s, u"40.00%"_s, u"90以上"_s})
      QVERIFY2(texts.contains(t), qPrintable(t));
    int pictures = 0;
    for (const report::Item &i : pages->pages[0].items)
      pictures += i.kind == report::Item::Kind::Picture;
    QCOMPARE(pictures, 1);
    QVERIFY(!pages->pictures[0].boundingRect().isEmpty());
    // The counts follow the band names, in order.
    const qsizetype first = texts.indexOf(u"60以下"_s);
    // Eight texts from the first band name on: four names, each followed by its count.
    QCOMPARE(texts.mid(first, 8), (QStringList{u"60以下"_s, u"1"_s, u"60-75"_s, u"1"_s, u"75-90"_s,
                                               u"1"_s, u"90以上"_s, u"2"_s}));
  }
};

SCHOOLMS_TEST(TestStatistics)
#include "statistics.moc"
