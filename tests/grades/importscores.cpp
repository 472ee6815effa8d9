// The import of a grade set's scores through the import window: it writes
// only the columns the file has, asks before leaving rows out, refuses
// scores that are no finite number or below 0 and asks once about scores
// above the usual highest. What is stored is read back by the test's own
// statement.
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "gradeenv.h"
#include "maintenance/sjdr.h"
#include "platform/db/query.h"
#include "support/sheetfiles.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using gradetest::GradeEnv;

namespace {

// 一班's students S1 to S7; stored for 语文 2024上 期中: S1 91, S2 59 with a
// make-up 75, S3 absent.
struct ImportEnv {
  GradeEnv env;
  TsjdrForm *w = nullptr;

  bool start() {
    if (!env.start())
      return false;
    const QStringList names = {u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s, u"戊"_s, u"己"_s, u"庚"_s};
    for (int i = 0; i < names.size(); ++i)
      env.student(u"S%1"_s.arg(i + 1), names[i], u"一班"_s);
    env.grade(u"S1"_s, u"甲"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 91);
    env.grade(u"S2"_s, u"乙"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 59, 75);
    env.grade(u"S3"_s, u"丙"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 0, 0, true);
    w = app::window<TsjdrForm>();
    w->prepare();
    w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(u"学生成绩"_s));
    w->ComboBox1Change();
    const QStringList set = {u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s};
    for (int i = 0; i < 4; ++i)
      w->choiceBoxes[i]->setCurrentIndex(w->choiceBoxes[i]->findText(set[i]));
    return w->choiceBoxes[3]->currentText() == set[3];
  }
  // The file written and previewed.
  void preview(const QList<QStringList> &rows) {
    const QString path = env.fixture.folder() + u"scores.csv"_s;
    QVERIFY(testsupport::writeCsv(path, rows, testsupport::CsvEncoding::Utf8));
    w->Edit1->setText(path);
    w->BitBtn2->click();
    env.takeMessages();
  }
  // "导入" pressed with the answers given; the messages shown.
  QStringList import(std::initializer_list<dialogs::Answer> answers = {}) {
    for (dialogs::Answer a : answers)
      env.fixture.dialogs.answers.enqueue(a);
    w->BitBtn3->click();
    return env.takeMessages();
  }
  static QStringList stored() {
    db::Query q(app::dm().mainADOC, u"stored"_s);
    q.setSQL(u"select [学籍号],[成绩],[补考成绩],[缺考标志] from [学生成绩] where "
             u"[班级名称]='一班' and [科目]='语文' and [时间段]='2024上' and [考试类型]='期中' "
             u"order by [学籍号]"_s);
    q.open();
    return gradetest::rows(q);
  }
  static bool safetyCopyMade() {
    return QFileInfo::exists(app::ctx().databasePath() + u".before-import"_s);
  }
};

const QStringList kBefore = {u"S1|91|0|0"_s, u"S2|59|75|0"_s, u"S3|0|0|1"_s};

} // namespace

class TestImportScores : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The columns the file lacks keep their stored values; without 成绩 the
  // file is refused before anything is written.
  void writesOnlyTheFilesColumns_data() {
    QTest::addColumn<QList<QStringList>>("file");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("no 成绩") << QList<QStringList>{{u"学籍号"_s, u"姓名"_s, u"分数"_s},
                                                 {u"S1"_s, u"甲"_s, u"0"_s}}
                           << QString() << kBefore;
    QTest::newRow("成绩 only") << QList<QStringList>{{u"学籍号"_s, u"姓名"_s, u"成绩"_s},
                                                   {u"S2"_s, u"乙"_s, u"61"_s},
                                                   {u"S3"_s, u"丙"_s, u"40"_s},
                                                   {u"S4"_s, u"丁"_s, u"70"_s}}
                             << u"补考成绩、缺考标志"_s
                             << QStringList{u"S1|91|0|0"_s, u"S2|61|75|0"_s, u"S3|40|0|1"_s,
                                            u"S4|70|0|0"_s};
    QTest::newRow("with 缺考标志") << QList<QStringList>{{u"学籍号"_s, u"成绩"_s, u"缺考标志"_s},
                                                       {u"S2"_s, u"61"_s, QString()},
                                                       {u"S3"_s, u"40"_s, u"否"_s}}
                                 << u"补考成绩"_s
                                 << QStringList{u"S1|91|0|0"_s, u"S2|61|75|0"_s, u"S3|40|0|0"_s};
  }
  void writesOnlyTheFilesColumns() {
    QFETCH(QList<QStringList>, file);
    QFETCH(QString, kept);
    QFETCH(QStringList, after);
    ImportEnv e;
    QVERIFY(e.start());
    e.preview(file);
    if (kept.isEmpty()) {
      const QString refusal = u"文件中没有“成绩”列（第一行须是列名），无法导入。"_s;
      QCOMPARE(e.w->Label4->text(), refusal);
      QCOMPARE(e.import(), QStringList{refusal});
      QVERIFY(!ImportEnv::safetyCopyMade());
    } else {
      QVERIFY2(e.w->Label3->text().endsWith(u"文件中没有、保持原值的列："_s + kept),
               qPrintable(e.w->Label3->text()));
      QCOMPARE(e.import().size(), 1); // done
    }
    QCOMPARE(ImportEnv::stored(), after);
  }

  // Rows left out are asked about first; 取消 writes nothing.
  void asksBeforeLeavingRowsOut() {
    ImportEnv e;
    QVERIFY(e.start());
    e.preview({{u"学籍号"_s, u"成绩"_s},
               {u"S1"_s, u"95"_s},
               {u"S9"_s, u"80"_s},
               {u"S2"_s, u"abc"_s},
               {u"S4"_s, u"-5"_s}});
    QStringList shown = e.import({dialogs::Answer::Cancel});
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(u"可导入 1 行，不能导入 3 行：\n第 3 行：学籍号“S9”不是一班的在校学生"
                                 u"\n第 4 行："_s),
             qPrintable(shown[0]));
    QVERIFY2(shown[0].contains(u"第 5 行：第5行（丁）的成绩 -5 小于 0"_s), qPrintable(shown[0]));
    QCOMPARE(ImportEnv::stored(), kBefore);
    QVERIFY(!ImportEnv::safetyCopyMade());
    shown = e.import({dialogs::Answer::Ok});
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[1].startsWith(u"导入完成：新增 0 条，更新 1 条，跳过 0 条，不能导入 3 条。"_s),
             qPrintable(shown[1]));
    QCOMPARE(ImportEnv::stored(), (QStringList{u"S1|95|0|0"_s, u"S2|59|75|0"_s, u"S3|0|0|1"_s}));
  }

  // Scores that are no finite number or below 0 are refused; those above
  // 150 are asked about once, all of them in one question.
  void scoresAreFiniteAndAsked() {
    ImportEnv e;
    QVERIFY(e.start());
    e.preview({{u"学籍号"_s, u"成绩"_s, u"补考成绩"_s},
               {u"S1"_s, u"Inf"_s, QString()},
               {u"S2"_s, u"NaN"_s, QString()},
               {u"S3"_s, u"1.0e+308"_s, QString()},
               {u"S4"_s, u"150"_s, u"-0.5"_s},
               {u"S5"_s, u"150"_s, QString()},
               {u"S6"_s, u"151"_s, QString()},
               {u"S7"_s, u"-Inf"_s, QString()}});
    QCOMPARE(e.w->plan()->refused.size(), 4);
    const QString question = u"以下成绩高于 150 分：\n第4行（丙）的成绩 1e+308\n第7行（己）的成绩 151\n"
                             u"确实要保存吗？"_s;
    QStringList shown = e.import({dialogs::Answer::Ok, dialogs::Answer::Cancel});
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1], question);
    QCOMPARE(ImportEnv::stored(), kBefore);
    shown = e.import({dialogs::Answer::Ok, dialogs::Answer::Ok});
    QCOMPARE(shown.size(), 3);
    QCOMPARE(ImportEnv::stored(), (QStringList{u"S1|91|0|0"_s, u"S2|59|75|0"_s,
                                               u"S3|1e+308|0|1"_s, u"S5|150|0|0"_s,
                                               u"S6|151|0|0"_s}));
  }
};

SCHOOLMS_TEST(TestImportScores)
#include "importscores.moc"
