// Grade notification slips: the roster of a class's current students, the
// slip of a pressed student, its report, and the slips of a whole class in
// one preview and one PDF, two to a sheet where they fit.
#include "app/schoolmsDM.h"
#include "browse/quonpreview.h"
#include "gradeenv.h"
#include "grades/cjtjd.h"
#include "platform/db/query.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/stringgrid.h"
#include "support/pdftext.h"
#include "support/testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using gradetest::choose;
using gradetest::GradeEnv;

namespace {

TcjtzdForm *openSlips(GradeEnv &env) {
  return gradetest::openWindow<TcjtzdForm>(env, u"成绩通知单"_s);
}

void listClass(TcjtzdForm *w, const QString &className) {
  gradetest::chooseClassSet(w->ComboBox1, w->ComboBox2, w->ComboBox3, className);
  w->BitBtn1->click();
}

// The filled cells of the roster, column by column.
QStringList rosterCells(const TcjtzdForm *w) {
  QStringList out;
  for (int c = 0; c < w->StringGrid1->columnCount(); ++c)
    for (int r = 0; r < w->StringGrid1->rowCount(); ++r)
      if (!w->StringGrid1->cell(c, r).isEmpty())
        out << QString::number(c) + u':' + QString::number(r) + u' ' + w->StringGrid1->cell(c, r);
  return out;
}

QStringList sorted(QStringList l) {
  l.sort();
  return l;
}

// The pages of the next preview run, and what the preview then does.
report::PageStore previewed(GradeEnv &env, QPushButton *button,
                            const std::function<void(TQuonPreview *)> &then = {}) {
  report::PageStore pages;
  env.fixture.dialogs.onModal = [&](QDialog *d) {
    if (auto *p = qobject_cast<TQuonPreview *>(d)) {
      pages = *p->pages();
      if (then)
        then(p);
    }
    return 0;
  };
  button->click();
  env.fixture.dialogs.onModal = nullptr;
  return pages;
}

// The page (0-based) on which a text stands, -1 when on none; and whether it
// stands in the lower half of that page.
std::pair<int, bool> placeOf(const report::PageStore &pages, const QString &text) {
  for (int p = 0; p < pages.pageCount(); ++p)
    if (const auto found = pages.find(p, text); !found.isEmpty())
      return {p, found.first().rect.top() > pages.paperSize.height() / 2};
  return {-1, false};
}

} // namespace

class TestSlips : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void roster_data() {
    QTest::addColumn<int>("students");
    QTest::addColumn<int>("columns");
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("16, two full columns") << 16 << 2;
    QTest::newRow("17, three columns") << 17 << 3;
  }
  void roster() {
    QFETCH(int, students);
    QFETCH(int, columns);
    GradeEnv env;
    QVERIFY(env.start());
    QStringList expected;
    for (int i = 0; i < students; ++i) {
      const QString number = u"S%1"_s.arg(i + 10);
      env.student(number, u"学生%1"_s.arg(i), u"一班"_s);
      expected << u"%1:%2 [%3]学生%4"_s.arg(i / 8).arg(i % 8).arg(number).arg(i);
    }
    // Neither a student who left the school (though with grades) nor one of
    // another class is listed.
    env.student(u"L1"_s, u"离校生"_s, u"一班"_s, u"离校"_s);
    env.grade(u"L1"_s, u"离校生"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 80);
    env.student(u"T1"_s, u"二班生"_s, u"二班"_s);
    TcjtzdForm *w = openSlips(env);
    QCOMPARE(w->windowTitle(), u"成绩通知单"_s);
    choose(w->ComboBox1, u"一班"_s);
    w->BitBtn1->click();
    QCOMPARE(env.takeMessages(), QStringList{u"时间段不能为空！"_s});
    listClass(w, u"一班"_s);
    QCOMPARE(env.takeMessages(), QStringList());
    QCOMPARE(w->StringGrid1->columnCount(), columns);
    QCOMPARE(w->StringGrid1->rowCount(), 8);
    // All 8 rows stand in view: there is no vertical scrolling.
    w->show();
    const QRect last = w->StringGrid1->visualRect(w->StringGrid1->model()->index(7, 0));
    QVERIFY2(
        last.bottom() < w->StringGrid1->viewport()->height(),
        qPrintable(u"%1 of %2"_s.arg(last.bottom()).arg(w->StringGrid1->viewport()->height())));
    QCOMPARE(rosterCells(w), expected);
    QCOMPARE(int(w->listed().size()), students);
    // The roster table holds the listed students.
    app::dm().ADODS_tzdmd->open();
    QCOMPARE(gradetest::rows(*app::dm().ADODS_tzdmd).size(), students);
    app::dm().ADODS_tzdmd->close();
  }

  void missingChoiceKeepsRoster_data() { gradetest::classSetRefusals(); }
  void missingChoiceKeepsRoster() {
    QFETCH(int, choice);
    QFETCH(QString, message);
    GradeEnv env;
    QVERIFY(env.start());
    env.student(u"S1"_s, u"甲"_s, u"一班"_s);
    env.student(u"S2"_s, u"乙"_s, u"二班"_s);
    TcjtzdForm *w = openSlips(env);
    w->show();
    listClass(w, u"一班"_s);
    const QStringList before = rosterCells(w);
    QCOMPARE(before, QStringList{u"0:0 [S1]甲"_s});
    gradetest::chooseClassSet(w->ComboBox1, w->ComboBox2, w->ComboBox3, u"二班"_s);
    widgets::ComboBox *boxes[] = {w->ComboBox1, w->ComboBox2, w->ComboBox3};
    choose(boxes[choice], QString());
    w->BitBtn1->click();
    QCOMPARE(env.takeMessages(), QStringList{message});
    QCOMPARE(env.fixture.dialogs.messages.size(), 0);
    QCOMPARE(w->focusWidget(), boxes[choice]);
    QCOMPARE(rosterCells(w), before);
    QCOMPARE(w->listedClass(), u"一班"_s);
  }

  // The slip of a pressed student: every subject of the period and exam
  // type with its score (an absence as "缺考", a make-up score beside), no
  // refresh on a changed period until pressed again, and the printed slip
  // headed with what its rows were read for.
  void slipOfStudent() {
    GradeEnv env;
    QVERIFY(env.start());
    env.student(u"S1"_s, u"甲"_s, u"一班"_s);
    env.student(u"S2"_s, u"乙"_s, u"一班"_s);
    env.grade(u"S1"_s, u"甲"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 88.5, 95);
    env.grade(u"S1"_s, u"甲"_s, u"一班"_s, u"数学"_s, u"2024上"_s, u"期中"_s, 45, 0, true);
    env.grade(u"S1"_s, u"甲"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期末"_s, 70);
    env.grade(u"S1"_s, u"甲"_s, u"一班"_s, u"语文"_s, u"2024下"_s, u"期中"_s, 60);
    TcjtzdForm *w = openSlips(env);
    listClass(w, u"一班"_s);
    QTest::mouseClick(w->StringGrid1->viewport(), Qt::LeftButton, {},
                      w->StringGrid1->visualRect(w->StringGrid1->model()->index(0, 0)).center());
    QCOMPARE(w->Edit1->text(), u"S1"_s);
    QCOMPARE(w->Edit2->text(), u"甲"_s);
    // The absence reads "缺考" without its stored score; the make-up score
    // stands beside the score.
    const QStringList rows = {u"数学|||缺考"_s, u"语文|88.5|95|"_s};
    QCOMPARE(sorted(gradetest::rows(*app::dm().ADOQ_cjtzd)), rows);
    // By keys: Enter or Space on the current cell presses it; an arrow only
    // moves.
    QTest::keyClick(w->StringGrid1, Qt::Key_Down);
    QCOMPARE(w->Edit1->text(), u"S1"_s);
    QTest::keyClick(w->StringGrid1, Qt::Key_Return);
    QCOMPARE(w->Edit1->text(), u"S2"_s);
    QCOMPARE(gradetest::rows(*app::dm().ADOQ_cjtzd), QStringList());
    QTest::keyClick(w->StringGrid1, Qt::Key_Up);
    QTest::keyClick(w->StringGrid1, Qt::Key_Space);
    QCOMPARE(w->Edit1->text(), u"S1"_s);
    QCOMPARE(sorted(gradetest::rows(*app::dm().ADOQ_cjtzd)), rows);

    // A changed period does not refresh the slip, and the printed heading
    // stays that of the rows.
    choose(w->ComboBox1, u"二班"_s);
    choose(w->ComboBox2, u"2024下"_s);
    QCOMPARE(sorted(gradetest::rows(*app::dm().ADOQ_cjtzd)), rows);
    const report::PageStore slip = previewed(env, w->BitBtn3);
    QCOMPARE(slip.pageCount(), 1);
    const QStringList texts = slip.texts(0);
    for (const QString &t : {u"成绩通知单"_s, u"班级名称："_s, u"一班"_s, u"时间段："_s,
                             u"2024上"_s, u"考试类型："_s, u"期中"_s, u"学籍号："_s, u"S1"_s,
                             u"姓名："_s, u"甲"_s, u"科    目"_s, u"成    绩"_s, u"88.5"_s,
                             u"95"_s, u"缺考"_s})
      QVERIFY2(texts.contains(t), qPrintable(t));
    for (const QString &t : {u"2024下"_s, u"二班"_s, u"45"_s})
      QVERIFY2(!texts.contains(t), qPrintable(t));

    w->StringGrid1MouseDown(0, 0);
    QCOMPARE(gradetest::rows(*app::dm().ADOQ_cjtzd), QStringList{u"语文|60||"_s});
    // An empty cell clears the selection and the slip.
    w->StringGrid1MouseDown(0, 5);
    QCOMPARE(w->Edit1->text(), QString());
    QCOMPARE(w->Edit2->text(), QString());
    QCOMPARE(gradetest::rows(*app::dm().ADOQ_cjtzd), QStringList());
    const report::PageStore empty = previewed(env, w->BitBtn3);
    QVERIFY(empty.texts(0).contains(u"科    目"_s));
    QVERIFY(!empty.texts(0).contains(u"语文"_s));
  }

  // "打印全班": every listed student's slip in one preview, in roster order,
  // a slip of one page sharing its sheet with the next one that fits; the
  // saved PDF reads back with the same pages.
  void wholeClass() {
    GradeEnv env;
    QVERIFY(env.start());
    const QStringList names = {u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s, u"戊"_s};
    for (int i = 0; i < names.size(); ++i)
      env.student(u"S%1"_s.arg(i + 1), names[i], u"一班"_s);
    env.student(u"S9"_s, u"离"_s, u"一班"_s, u"离校"_s);
    const auto add = [&](int student, const QString &subject, double score) {
      env.grade(u"S%1"_s.arg(student), names[student - 1], u"一班"_s, subject, u"2024上"_s,
                u"期中"_s, score);
    };
    add(1, u"语文"_s, 81);
    add(1, u"数学"_s, 72.5);
    // 乙 has 20 subjects: a slip too long for half a sheet.
    for (int k = 0; k < 20; ++k)
      add(2, u"科目%1"_s.arg(k), 60 + k);
    add(3, u"语文"_s, 93);
    // 丁 has no grade rows: a slip of headings only.
    add(5, u"数学"_s, 58.5);
    env.grade(u"S9"_s, u"离"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 99);

    TcjtzdForm *w = openSlips(env);
    w->BitBtn4->click();
    QCOMPARE(env.takeMessages(), QStringList{u"时间段不能为空！"_s});
    choose(w->ComboBox2, u"2024上"_s);
    choose(w->ComboBox3, u"期中"_s);
    w->BitBtn4->click();
    QCOMPARE(env.takeMessages(), QStringList{u"名单中没有学生，请先查看班级名单！"_s});

    listClass(w, u"一班"_s);
    // The choice of class may change after listing: the slips are those of
    // the listed class.
    choose(w->ComboBox1, u"二班"_s);
    const QString pdf = env.fixture.folder() + u"slips.pdf"_s;
    env.fixture.dialogs.files.enqueue(pdf);
    const report::PageStore pages = previewed(env, w->BitBtn4, [](TQuonPreview *p) {
      QVERIFY(p->ToolButton12->isEnabled());
      p->ToolButton12->click();
    });
    QCOMPARE(env.takeMessages().size(), 1); // the PDF was saved
    // Sheets: 甲 | 乙 | 丙 over 丁 | 戊.
    QCOMPARE(pages.pageCount(), 4);
    QCOMPARE(pages.title, u"成绩通知单"_s);
    const QList<std::tuple<QString, int, bool>> where = {
        {u"S1"_s, 0, false}, {u"S2"_s, 1, false}, {u"S3"_s, 2, false},
        {u"S4"_s, 2, true},  {u"S5"_s, 3, false},
    };
    for (const auto &[number, page, lower] : where)
      QCOMPARE(placeOf(pages, number), std::make_pair(page, lower));
    QCOMPARE(placeOf(pages, u"S9"_s).first, -1);
    QCOMPARE(placeOf(pages, u"二班"_s).first, -1);
    QCOMPARE(pages.find(2, u"一班"_s).size(), 2);
    // 乙's subjects come in the order the engine returns them: the last one
    // is on 乙's sheet, upper or lower half.
    QCOMPARE(placeOf(pages, u"79"_s).first, 1);
    QCOMPARE(placeOf(pages, u"93"_s), std::make_pair(2, false));
    QCOMPARE(placeOf(pages, u"58.5"_s), std::make_pair(3, false));

    if (!testsupport::havePdfToText())
      QSKIP("pdftotext (poppler-utils) is not installed");
    const QStringList text = testsupport::pdfPages(pdf);
    QCOMPARE(text.size(), 4);
    const QList<QStringList> expected = {
        {u"甲"_s, u"S1"_s, u"语文"_s, u"81"_s, u"数学"_s, u"72.5"_s},
        {u"乙"_s, u"S2"_s, u"科目0"_s, u"60"_s, u"科目19"_s, u"79"_s},
        {u"丙"_s, u"S3"_s, u"93"_s, u"丁"_s, u"S4"_s},
        {u"戊"_s, u"S5"_s, u"数学"_s, u"58.5"_s}};
    for (int p = 0; p < 4; ++p) {
      QVERIFY2(text[p].contains(u"成绩通知单"_s), qPrintable(text[p]));
      for (const QString &t : expected[p])
        QVERIFY2(text[p].contains(t), qPrintable(u"page %1: %2"_s.arg(p + 1).arg(t)));
    }
    QVERIFY(!text.join(u'\n').contains(u"离"_s));
  }
};

SCHOOLMS_TEST(TestSlips)
#include "slips.moc"
