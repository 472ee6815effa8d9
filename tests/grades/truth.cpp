// Grades that stay true, over one small class made here: a leaver with a row
// of the class, a student who moved in from 一班 with an old row there (and
// one of the class), one who moved in with only the old row, an absence, a
// tie and averages that land on a decimal half. Every figure the windows
// show is recomputed by a statement of the test's own.
#include "app/schoolmsDM.h"
#include "browse/quonpreview.h"
#include "gradeenv.h"
#include "grades/bjgmd.h"
#include "grades/cjlr.h"
#include "platform/dialogs/dialogs.h"
#include "grades/cjtjd.h"
#include "grades/dkmc.h"
#include "grades/gradegrid.h"
#include "grades/grademodel.h"
#include "grades/xscjcx.h"
#include "grades/xscjtj.h"
#include "platform/db/query.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/stringgrid.h"
#include "support/planted.h"
#include "support/testsupport.h"

#include <QChartView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using gradetest::choose;
using gradetest::GradeEnv;

namespace {

const QString kClass = u"测试班"_s;

// 2024上 期中. 测试班: T01 甲, T02 乙, T03 丙, T04 丁 (moved in from 一班, an old
// 语文 row there written first), T05 戊 (absent in 数学, a make-up score in
// 语文), T06 己 (moved in from 一班 with only the old row); T09 离 has left the
// school with a row of the class. 语文 85 is a tie; 甲's average and the
// class's 数学 average land on a decimal half (73.975).
void fixture(GradeEnv &env) {
  env.exec(u"insert into [班级] ([班级名称]) values('测试班')"_s);
  for (const auto &[n, name] : {std::pair{u"T01"_s, u"甲"_s}, {u"T02"_s, u"乙"_s},
                                {u"T03"_s, u"丙"_s}, {u"T04"_s, u"丁"_s}, {u"T05"_s, u"戊"_s},
                                {u"T06"_s, u"己"_s}})
    env.student(n, name, kClass);
  env.student(u"T09"_s, u"离"_s, kClass, u"离校"_s);
  const auto g = [&](const QString &n, const QString &name, const QString &cls,
                     const QString &subject, double score, double makeUp = 0,
                     bool absent = false) {
    env.grade(n, name, cls, subject, u"2024上"_s, u"期中"_s, score, makeUp, absent);
  };
  g(u"T04"_s, u"丁"_s, u"一班"_s, u"语文"_s, 88);
  g(u"T06"_s, u"己"_s, u"一班"_s, u"语文"_s, 66);
  g(u"T01"_s, u"甲"_s, kClass, u"语文"_s, 73.95);
  g(u"T02"_s, u"乙"_s, kClass, u"语文"_s, 85);
  g(u"T03"_s, u"丙"_s, kClass, u"语文"_s, 85);
  g(u"T04"_s, u"丁"_s, kClass, u"语文"_s, 77);
  g(u"T05"_s, u"戊"_s, kClass, u"语文"_s, 52, 75);
  g(u"T09"_s, u"离"_s, kClass, u"语文"_s, 95);
  g(u"T01"_s, u"甲"_s, kClass, u"数学"_s, 74);
  g(u"T02"_s, u"乙"_s, kClass, u"数学"_s, 61.9);
  g(u"T03"_s, u"丙"_s, kClass, u"数学"_s, 59.5);
  g(u"T04"_s, u"丁"_s, kClass, u"数学"_s, 100.5);
  g(u"T05"_s, u"戊"_s, kClass, u"数学"_s, 45, 0, true);
}

// The rows of a statement of the test, fields joined by '|'.
QStringList select(const QString &sql) {
  db::Query q(app::dm().mainADOC, u"independent"_s);
  q.setSQL(sql);
  q.open();
  return gradetest::rows(q);
}

// Hundredths of a value as the windows round it, from its text.
qint64 hundredths(const QString &text) { return std::llround(text.toDouble() * 100); }

// A sum of scores in thousandths (the fixture's scores have at most three
// decimals), and a quotient of it rounded half up to hundredths, both in
// whole numbers: (2s + 10c) div 20c is s / 1000c to two places, half up.
const QString kThousandths = u"cast(round(sum(case when g.[缺考标志] then 0 else g.[成绩] end)"
                             u"*1000) as integer)"_s;
QString halfUp(const QString &sum, const QString &count) {
  return u"case when %2=0 then 0 else (2*%1+10*%2)/(20*%2) end"_s.arg(sum, count);
}

// The row of a student's subject that counts, said another way: the row of
// the current class where it has one, else the one under the least class
// name.
QString countingRow(const QString &current) {
  return u"g.[班级名称]=coalesce((select max(k.[班级名称]) from [学生成绩] k where "
         u"k.[学籍号]=g.[学籍号] and k.[科目]=g.[科目] and k.[时间段]=g.[时间段] and "
         u"k.[考试类型]=g.[考试类型] and k.[班级名称]=%1),(select min(k.[班级名称]) from "
         u"[学生成绩] k where k.[学籍号]=g.[学籍号] and k.[科目]=g.[科目] and "
         u"k.[时间段]=g.[时间段] and k.[考试类型]=g.[考试类型]))"_s.arg(current);
}

// The statistics of the class, run.
TxscjtjForm *classStatistics(GradeEnv &env) {
  auto *w = gradetest::openWindow<TxscjtjForm>(env, u"成绩统计"_s);
  gradetest::chooseClassSet(w->ComboBox1, w->ComboBox2, w->ComboBox3, kClass);
  w->BitBtn1->click();
  return w;
}

// The texts of the next preview's first page.
QStringList previewTexts(GradeEnv &env, QPushButton *button) {
  QStringList texts;
  env.fixture.dialogs.onModal = [&](QDialog *d) {
    if (auto *p = qobject_cast<TQuonPreview *>(d))
      texts = p->pages()->texts(0);
    return 0;
  };
  button->click();
  env.fixture.dialogs.onModal = nullptr;
  return texts;
}

// Grade entry with a grade set of the class loaded.
TcjlrForm *loadEntry(GradeEnv &env, const QString &subject) {
  auto *w = app::window<TcjlrForm>();
  if (!w->isVisible() && !w->loaded())
    w = gradetest::openWindow<TcjlrForm>(env, u"成绩录入"_s);
  choose(w->ComboBox1, kClass);
  choose(w->ComboBox2, subject);
  choose(w->ComboBox3, u"2024上"_s);
  choose(w->ComboBox4, u"期中"_s);
  w->BitBtn1->click();
  return w;
}

// Types into the 成绩 (or 补考成绩) cell of a student's row.
void typeScore(TcjlrForm *w, const QString &number, const QString &text, int column = 4) {
  const QStringList rows = gradetest::rows(*app::dm().ADODS_tmpxscj);
  for (int r = 0; r < rows.size(); ++r)
    if (rows[r].section(u'|', 0, 0) == number) {
      w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(r, column));
      gradetest::typeIntoCell(w->DBGrid1, text);
      return;
    }
  QFAIL("no such student");
}

// A stored score, read by the test.
QString storedScore(const QString &number, const QString &subject) {
  return select(u"select [成绩] from [学生成绩] where [学籍号]='"_s + number +
                u"' and [班级名称]='测试班' and [科目]='"_s + subject +
                u"' and [时间段]='2024上' and [考试类型]='期中'"_s)
      .value(0);
}

} // namespace

class TestGradeTruth : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Decimal, half up at two places, whatever the binary form of the value.
  void rounding_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("rounded");
    QTest::newRow("2959/40") << 2959.0 / 40 << u"73.98"_s;
    QTest::newRow("72.125 exact half") << 72.125 << u"72.13"_s;
    QTest::newRow("2/3") << 2.0 / 3 << u"0.67"_s;
    QTest::newRow("1.005") << 1.005 << u"1.01"_s;
    QTest::newRow("2.675") << 2.675 << u"2.68"_s;
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << u"0.3"_s;
    QTest::newRow("below half") << 73.97499 << u"73.97"_s;
    QTest::newRow("negative") << -72.125 << u"-72.13"_s;
    QTest::newRow("whole") << 150.0 << u"150"_s;
    QTest::newRow("tiny") << 1e-7 << u"0"_s;
  }
  void rounding() {
    QFETCH(double, value);
    QFETCH(QString, rounded);
    QCOMPARE(grades::scoreText(grades::roundScore(value)), rounded);
  }

  // The statistics of the class: every figure of every subject against a
  // statement of the test (the leaver's row counts, as it is stored under
  // the class; the old row under 一班 does not).
  void statisticsAgreeWithIndependentSql() {
    GradeEnv env;
    QVERIFY(env.start());
    fixture(env);
    classStatistics(env);
    QCOMPARE(env.takeMessages(), QStringList());
    const QString sat = u"sum(case when g.[缺考标志] then 0 else 1 end)"_s;
    const QStringList expected = select(
        u"select x.[科目],x.c,x.a,x.hi,x.lo,"_s + halfUp(u"x.s"_s, u"x.c"_s) +
        u",x.f,"_s + halfUp(u"x.f*100000"_s, u"x.c"_s) + u",x.e,"_s +
        halfUp(u"x.e*100000"_s, u"x.c"_s) +
        u" from (select g.[科目],"_s + sat +
        u" as c,sum(case when g.[缺考标志] then 1 else 0 end) as a,"
        u"coalesce(max(case when g.[缺考标志] then null else g.[成绩] end),0) as hi,"
        u"coalesce(min(case when g.[缺考标志] then null else g.[成绩] end),0) as lo,"_s +
        kThousandths +
        u" as s,sum(case when not g.[缺考标志] and g.[成绩]<60 then 1 else 0 end) as f,"
        u"sum(case when not g.[缺考标志] and g.[成绩]>=90 then 1 else 0 end) as e "
        u"from [学生成绩] g where g.[班级名称]='测试班' and g.[时间段]='2024上' and "
        u"g.[考试类型]='期中' group by g.[科目]) x order by x.[科目]"_s);
    QCOMPARE(expected.size(), 2);
    QStringList shown;
    for (const QString &row : gradetest::rows(*app::dm().ADODS_cjtj)) {
      const QStringList f = row.split(u'|');
      shown << QStringList{f[0],
                           f[1],
                           f[2],
                           f[3],
                           f[4],
                           QString::number(hundredths(f[5])),
                           f[6],
                           QString::number(hundredths(QString(f[7]).remove(u'%'))),
                           f[8],
                           QString::number(hundredths(QString(f[9]).remove(u'%')))}
                   .join(u'|');
    }
    shown.sort();
    QStringList want = expected;
    want.sort();
    QCOMPARE(shown, want);
    // The decimal half itself: 数学 sat 4, (74+61.9+59.5+100.5)/4 = 73.975.
    QVERIFY2(gradetest::rows(*app::dm().ADODS_cjtj).join(u'\n').contains(u"|73.98|"_s),
             qPrintable(gradetest::rows(*app::dm().ADODS_cjtj).join(u'\n')));
  }

  // Grade entry shows and saves a student's row of the class first: 丁's 77,
  // never the 88 of his old class, and his old row stays as it is.
  void entryReadsAndWritesTheClassRow() {
    GradeEnv env;
    QVERIFY(env.start());
    fixture(env);
    auto *w = gradetest::openWindow<TcjlrForm>(env, u"成绩录入"_s);
    choose(w->ComboBox1, kClass);
    choose(w->ComboBox2, u"语文"_s);
    choose(w->ComboBox3, u"2024上"_s);
    choose(w->ComboBox4, u"期中"_s);
    const QString shownSql =
        u"select s.[学籍号],coalesce((select g.[成绩] from [学生成绩] g where "
        u"g.[学籍号]=s.[学籍号] and g.[科目]='语文' and g.[时间段]='2024上' and "
        u"g.[考试类型]='期中' and "_s +
        countingRow(u"'测试班'"_s) +
        u"),0) from [学生档案] s where s.[所在班级]='测试班' and s.[当前状态]='在校' "
        u"order by s.[学籍号]"_s;
    for (int round = 0; round < 2; ++round) {
      w->BitBtn1->click();
      QStringList shown;
      for (const QString &r : gradetest::rows(*app::dm().ADODS_tmpxscj))
        shown << r.section(u'|', 0, 0) + u'|' + r.section(u'|', 4, 4);
      shown.sort();
      QCOMPARE(shown, select(shownSql));
      QVERIFY(shown.contains(u"T04|77"_s));
      // 己 has only the old row: it shows, and the save writes it under the
      // class.
      QVERIFY(shown.contains(u"T06|66"_s));
      w->BitBtn2->click();
      QCOMPARE(env.takeMessages(), QStringList{u"学生成绩保存成功！"_s});
    }
    QCOMPARE(select(u"select [班级名称],[成绩] from [学生成绩] where [学籍号]='T04' and "
                    u"[科目]='语文' order by [班级名称]"_s),
             (QStringList{u"一班|88"_s, u"测试班|77"_s}));
  }

  // The total ranking counts each subject once per student: the row of the
  // current class, else the old one; totals and averages half up.
  void totalRankingCountsEachSubjectOnce() {
    GradeEnv env;
    QVERIFY(env.start());
    fixture(env);
    auto *w = gradetest::openWindow<TdkmcForm>(env, u"学生总分名次"_s);
    gradetest::chooseClasses(env, w, {kClass});
    choose(w->ComboBox1, u"2024上"_s);
    choose(w->ComboBox2, u"期中"_s);
    w->BitBtn1->click();
    QCOMPARE(env.takeMessages(), QStringList());
    const QStringList expected =
        select(u"select s.[学籍号],coalesce(x.s,0),"_s + halfUp(u"coalesce(x.s,0)"_s,
                                                               u"coalesce(x.c,0)"_s) +
               u" from [学生档案] s left join (select g.[学籍号],"_s + kThousandths +
               u" as s,sum(case when g.[缺考标志] then 0 else 1 end) as c from [学生成绩] g "
               u"join [学生档案] t on t.[学籍号]=g.[学籍号] where g.[时间段]='2024上' and "
               u"g.[考试类型]='期中' and "_s +
               countingRow(u"t.[所在班级]"_s) +
               u" group by g.[学籍号]) x on x.[学籍号]=s.[学籍号] where s.[所在班级]='测试班' "
               u"and s.[当前状态]='在校' order by s.[学籍号]"_s);
    QStringList shown;
    for (const QString &row : gradetest::rows(*app::dm().ADODS_zfmc)) {
      const QStringList f = row.split(u'|');
      shown << f[1] + u'|' + QString::number(std::llround(f[4].toDouble() * 1000)) + u'|' +
                   QString::number(hundredths(f[5]));
    }
    shown.sort();
    QCOMPARE(shown, expected);
    // 丁: 77 + 100.5, not 88 + 77 + 100.5; 甲: 147.95 / 2 = 73.975.
    QVERIFY(shown.contains(u"T04|177500|8875"_s));
    QVERIFY(shown.contains(u"T01|147950|7398"_s));
  }

  // The slip and the grade query: one row per subject on the slip, the
  // absence as "缺考" with no score, a make-up score beside the score; the
  // query lists every row with the class it was entered for.
  void slipAndQueryShowWhatIsTrue_data() {
    QTest::addColumn<QString>("number");
    QTest::newRow("moved in, two rows") << u"T04"_s;
    QTest::newRow("absent, make-up") << u"T05"_s;
    QTest::newRow("old row only") << u"T06"_s;
  }
  void slipAndQueryShowWhatIsTrue() {
    QFETCH(QString, number);
    GradeEnv env;
    QVERIFY(env.start());
    fixture(env);
    const QString shown =
        u"case when g.[缺考标志] then '' else cast(g.[成绩] as text) end,"
        u"case when g.[补考成绩]=0 then '' else cast(g.[补考成绩] as text) end,"
        u"case when g.[缺考标志] then '缺考' else '' end"_s;
    const auto normal = [](QStringList rows) {
      for (QString &r : rows) {
        QStringList f = r.split(u'|');
        for (QString &v : f)
          if (bool ok = false; v.toDouble(&ok), ok)
            v = QString::number(v.toDouble());
        r = f.join(u'|');
      }
      rows.sort();
      return rows;
    };

    auto *slips = gradetest::openWindow<TcjtzdForm>(env, u"成绩通知单"_s);
    gradetest::chooseClassSet(slips->ComboBox1, slips->ComboBox2, slips->ComboBox3, kClass);
    slips->BitBtn1->click();
    const QList<std::pair<QString, QString>> &listed = slips->listed();
    int at = -1;
    for (int i = 0; i < listed.size(); ++i)
      if (listed[i].first == number)
        at = i;
    QVERIFY(at >= 0);
    slips->StringGrid1MouseDown(at / 8, at % 8);
    QCOMPARE(normal(gradetest::rows(*app::dm().ADOQ_cjtzd)),
             normal(select(u"select g.[科目],"_s + shown + u" from [学生成绩] g where g.[学籍号]='"_s +
                           number + u"' and g.[时间段]='2024上' and g.[考试类型]='期中' and "_s +
                           countingRow(u"'测试班'"_s))));
    const QStringList printed = previewTexts(env, slips->BitBtn3);
    if (number == u"T05"_s)
      for (const QString &t : {u"缺考"_s, u"75"_s, u"52"_s})
        QVERIFY2(printed.contains(t), qPrintable(t));

    auto *query = gradetest::openWindow<TxscjcxForm>(env, u"成绩查询"_s);
    choose(query->ComboBox1, kClass);
    query->BitBtn1->click();
    query->StringGrid1MouseDown(at / 8, at % 8);
    QCOMPARE(query->Edit2->text(), number);
    QCOMPARE(normal(gradetest::rows(*app::dm().ADOQ_xscjxx)),
             normal(select(u"select g.[时间段],g.[科目],g.[考试类型],g.[班级名称],"_s + shown +
                           u" from [学生成绩] g where g.[学籍号]='"_s + number + u"'"_s)));
  }

  // Printed headings come from the selection that built the rows below them.
  void headingsFollowTheRows() {
    GradeEnv env;
    QVERIFY(env.start());
    fixture(env);
    auto *failing = gradetest::openWindow<TbjgmdForm>(env, u"不及格名单"_s);
    gradetest::chooseClassSet(failing->ComboBox1, failing->ComboBox2, failing->ComboBox3, kClass);
    failing->BitBtn1->click();
    QCOMPARE(gradetest::rows(*app::dm().ADODS_bjgmd).size(), 2); // 戊's 52, 丙's 59.5
    gradetest::chooseClassSet(failing->ComboBox1, failing->ComboBox2, failing->ComboBox3,
                              u"一班"_s, u"2024下"_s, u"期末"_s);
    QStringList texts = previewTexts(env, failing->BitBtn2);
    for (const QString &t : {kClass, u"2024上"_s, u"期中"_s, u"丙"_s})
      QVERIFY2(texts.contains(t), qPrintable(t));
    for (const QString &t : {u"一班"_s, u"2024下"_s, u"期末"_s})
      QVERIFY2(!texts.contains(t), qPrintable(t));

    auto *ranking = gradetest::openWindow<TdkmcForm>(env, u"学生单科名次"_s);
    gradetest::chooseClasses(env, ranking, {kClass});
    choose(ranking->ComboBox1, u"2024上"_s);
    choose(ranking->ComboBox2, u"期中"_s);
    choose(ranking->ComboBox3, u"数学"_s);
    ranking->BitBtn1->click();
    choose(ranking->ComboBox3, u"语文"_s);
    texts = previewTexts(env, ranking->BitBtn2);
    QVERIFY2(texts.contains(u"学生单科〔数学〕名次表"_s), qPrintable(texts.join(u' ')));
    QVERIFY(texts.contains(u"100.5"_s));
  }

  // A build that fails leaves the fields, the rows and the printed heading
  // with the selection before: the statistics and the failing list of the
  // class stay under "测试班 2024上 期中" when 一班's build fails midway.
  void failedBuildKeepsItsHeading_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("table");
    QTest::newRow("statistics") << u"成绩统计"_s << u"班级成绩统计表"_s;
    QTest::newRow("failing list") << u"不及格名单"_s << u"不及格名单"_s;
  }
  void failedBuildKeepsItsHeading() {
    QFETCH(QString, function);
    QFETCH(QString, table);
    GradeEnv env;
    QVERIFY(env.start());
    fixture(env);
    // A failing score of 一班 in another period: the failing list has a row
    // to write.
    env.grade(u"T04"_s, u"丁"_s, u"一班"_s, u"语文"_s, u"2024下"_s, u"期末"_s, 30);
    const bool statistics = function == u"成绩统计"_s;
    grades::ClassSetDialog *w = nullptr;
    db::Query *rows = nullptr;
    QPushButton *build = nullptr, *print = nullptr;
    if (statistics) {
      auto *s = gradetest::openWindow<TxscjtjForm>(env, function);
      w = s, rows = app::dm().ADODS_cjtj, build = s->BitBtn1, print = s->BitBtn2;
    } else {
      auto *f = gradetest::openWindow<TbjgmdForm>(env, function);
      w = f, rows = app::dm().ADODS_bjgmd, build = f->BitBtn1, print = f->BitBtn2;
    }
    gradetest::chooseClassSet(w->ComboBox1, w->ComboBox2, w->ComboBox3, kClass);
    build->click();
    QCOMPARE(env.takeMessages(), QStringList());
    const QStringList before = gradetest::rows(*rows);
    QVERIFY(!before.isEmpty());
    for (const QString &sql :
         testsupport::plantFailure(table, u"INSERT"_s, u"NEW.[科目]='语文'"_s, u"写入失败"_s))
      env.exec(sql);
    gradetest::chooseClassSet(w->ComboBox1, w->ComboBox2, w->ComboBox3, u"一班"_s, u"2024下"_s,
                              u"期末"_s);
    build->click();
    QCOMPARE(env.takeMessages().size(), 1);
    QCOMPARE((QStringList{w->Edit1->text(), w->Edit2->text(), w->Edit3->text()}),
             (QStringList{kClass, u"2024上"_s, u"期中"_s}));
    QCOMPARE(gradetest::rows(*rows), before);
    const QStringList texts = previewTexts(env, print);
    for (const QString &t : {kClass, u"2024上"_s, u"期中"_s})
      QVERIFY2(texts.contains(t), qPrintable(t));
    for (const QString &t : {u"一班"_s, u"2024下"_s, u"期末"_s})
      QVERIFY2(!texts.contains(t), qPrintable(t));
  }

  // A save stores finite scores not below 0 only, and asks once about
  // scores above the subject's usual highest (150, or one and a half times
  // its excellence mark where that is more), listing them; 取消 writes
  // nothing.
  void entryScoresAreChecked_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("excellent"); // 语文's excellence mark, 0: none set
    QTest::addColumn<QString>("message");  // refused, or asked ("?")
    QTest::addColumn<QString>("stored");
    QTest::newRow("below 0") << u"-5"_s << 4 << 0.0
                             << u"第%1行（甲）的成绩 -5 小于 0，成绩不能是负数。\n没有保存任何成绩。"_s
                             << u"73.95"_s;
    QTest::newRow("make-up below 0")
        << u"-0.5"_s << 5 << 0.0
        << u"第%1行（甲）的补考成绩 -0.5 小于 0，成绩不能是负数。\n没有保存任何成绩。"_s
        << u"73.95"_s;
    QTest::newRow("1e3") << u"1e3"_s << 4 << 0.0
                         << u"?以下成绩高于 150 分：\n第%1行（甲）的成绩 1000\n确实要保存吗？"_s
                         << u"1000"_s;
    QTest::newRow("150") << u"150"_s << 4 << 0.0 << QString() << u"150"_s;
    QTest::newRow("180, excellence 120") << u"180"_s << 4 << 120.0 << QString() << u"180"_s;
    QTest::newRow("180.5, excellence 120")
        << u"180.5"_s << 4 << 120.0
        << u"?以下成绩高于 180 分：\n第%1行（甲）的成绩 180.5\n确实要保存吗？"_s << u"180.5"_s;
    QTest::newRow("151, excellence 80")
        << u"151"_s << 4 << 80.0
        << u"?以下成绩高于 150 分：\n第%1行（甲）的成绩 151\n确实要保存吗？"_s << u"151"_s;
  }
  void entryScoresAreChecked() {
    QFETCH(QString, typed);
    QFETCH(int, column);
    QFETCH(double, excellent);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    GradeEnv env;
    QVERIFY(env.start());
    fixture(env);
    if (excellent > 0)
      env.exec(u"insert into [及格分优秀分设置] ([科目],[及格分],[优秀分]) values('语文',60,:yxf)"_s,
               {{u"yxf"_s, excellent}});
    TcjlrForm *w = loadEntry(env, u"语文"_s);
    typeScore(w, u"T01"_s, typed, column);
    if (message.contains(u"%1"_s))
      message = message.arg(w->DBGrid1->currentIndex().row() + 1);
    const bool asked = message.startsWith(u'?');
    if (asked) {
      env.fixture.dialogs.answers.enqueue(dialogs::Answer::Cancel);
      w->BitBtn2->click();
      QCOMPARE(env.takeMessages(), QStringList{message.mid(1)});
      QCOMPARE(storedScore(u"T01"_s, u"语文"_s), u"73.95"_s);
    }
    w->BitBtn2->click();
    const QStringList shown = env.takeMessages();
    if (asked)
      QCOMPARE(shown, (QStringList{message.mid(1), u"学生成绩保存成功！"_s}));
    else if (message.isEmpty())
      QCOMPARE(shown, QStringList{u"学生成绩保存成功！"_s});
    else
      QCOMPARE(shown, QStringList{message});
    QCOMPARE(storedScore(u"T01"_s, u"语文"_s), stored);
  }

  // A paste refuses a score below 0 as a whole.
  void pasteBelowZeroIsRefused() {
    GradeEnv env;
    QVERIFY(env.start());
    fixture(env);
    TcjlrForm *w = loadEntry(env, u"语文"_s);
    const QStringList before = gradetest::rows(*app::dm().ADODS_tmpxscj);
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 4));
    QVERIFY(!w->gridKeys->paste(u"80\n-1\n"_s));
    QVERIFY2(env.takeMessages().value(0).contains(u"-1 小于 0"_s), "no refusal");
    QCOMPARE(gradetest::rows(*app::dm().ADODS_tmpxscj), before);
  }

  // "确定录入" over entries not yet saved asks whether to save them: 取消
  // keeps the grid, 否 loads without saving, 是 saves the loaded set first.
  void reloadAsksToSave_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("loaded"); // the subject in the grid afterwards
    QTest::addColumn<QString>("stored"); // 甲's 语文 afterwards
    QTest::newRow("取消") << int(dialogs::Answer::Cancel) << u"语文"_s << u"73.95"_s;
    QTest::newRow("否") << int(dialogs::Answer::No) << u"数学"_s << u"73.95"_s;
    QTest::newRow("是") << int(dialogs::Answer::Yes) << u"数学"_s << u"66"_s;
  }
  void reloadAsksToSave() {
    QFETCH(int, answer);
    QFETCH(QString, loaded);
    QFETCH(QString, stored);
    GradeEnv env;
    QVERIFY(env.start());
    fixture(env);
    TcjlrForm *w = loadEntry(env, u"语文"_s);
    // Nothing typed: no question.
    w->BitBtn1->click();
    QCOMPARE(env.takeMessages(), QStringList());
    typeScore(w, u"T01"_s, u"66"_s);
    env.fixture.dialogs.answers.enqueue(dialogs::Answer(answer));
    loadEntry(env, u"数学"_s);
    QCOMPARE(env.takeMessages(),
             QStringList{u"测试班 语文 2024上 期中 的成绩已修改，还没有保存。载入前是否保存？"_s});
    QCOMPARE(w->loaded()->subject, loaded);
    QCOMPARE(storedScore(u"T01"_s, u"语文"_s), stored);
    if (loaded == u"语文"_s)
      QVERIFY(gradetest::rows(*app::dm().ADODS_tmpxscj).join(u'\n').contains(u"T01|甲|语文|期中|66|"_s));
  }

  // At 1366 x 768 the statistics window shows all ten columns beside the
  // chart, at its own size and at the least it can be made.
  void statisticsFitTheScreen() {
    GradeEnv env;
    QVERIFY(env.start());
    fixture(env);
    auto *w = classStatistics(env);
    for (const QSize size : {w->size(), w->minimumSizeHint()}) {
      QVERIFY2(size.width() <= 1366 - 16 && size.height() <= 768 - 80,
               qPrintable(u"%1 x %2"_s.arg(size.width()).arg(size.height())));
      w->resize(size);
      w->show();
      QVERIFY(QTest::qWaitForWindowExposed(w));
      QCOMPARE(w->DBGrid1->horizontalScrollBar()->maximum(), 0);
      const int last = w->DBGrid1->model()->columnCount() - 1;
      QCOMPARE(last, 9);
      QVERIFY(w->DBGrid1->columnViewportPosition(last) + w->DBGrid1->columnWidth(last) <=
              w->DBGrid1->viewport()->width());
      QVERIFY(w->ChartView1->width() >= 300);
      w->hide();
    }
  }
};

SCHOOLMS_TEST(TestGradeTruth)
#include "truth.moc"
