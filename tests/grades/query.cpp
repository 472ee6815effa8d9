// The grade query: the roster of a class, a student's details and grades.
#include "platform/db/query.h"
#include "app/schoolmsDM.h"
#include "gradeenv.h"
#include "grades/xscjcx.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/stringgrid.h"
#include "support/testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using gradetest::choose;
using gradetest::GradeEnv;

namespace {

TxscjcxForm *openQuery(GradeEnv &env) {
  return gradetest::openWindow<TxscjcxForm>(env, u"成绩查询"_s);
}

// Empty boxes still leave their separators, so a cleared form reads "|||" and a student with a
// name alone "|name||".
QString details(TxscjcxForm *w) {
  return QStringList{w->Edit2->text(), w->Edit3->text(), w->Edit4->text(), w->Edit5->text()}.join(
      u'|');
}

// Read from the shared data module's dataset, not from the grid's cells; the window must have been
// opened first.
QStringList shownGrades() { return gradetest::rows(*app::dm().ADOQ_xscjxx); }

// Takes column before row, as cell() does, while the model's index() wants row first. The click
// lands at the centre of the cell's rectangle in viewport coordinates, so the window has to be
// shown beforehand.
void press(TxscjcxForm *w, int column, int row) {
  const QRect r = w->StringGrid1->visualRect(w->StringGrid1->model()->index(row, column));
  QTest::mousePress(w->StringGrid1->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseRelease(w->StringGrid1->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

// Each test starts its own GradeEnv, so no students, grades or messages carry over from one to the
// next.
class TestGradeQuery : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void openingShowsEmptyRosterAndGradeColumns() {
    GradeEnv env;
    QVERIFY(env.start());
    TxscjcxForm *w = openQuery(env);
    QCOMPARE(w->windowTitle(), u"学生成绩查询"_s);
    QCOMPARE(w->ComboBox1->currentIndex(), -1);
    QCOMPARE(w->StringGrid1->columnCount(), 1);
    QCOMPARE(w->StringGrid1->rowCount(), 8);
    QCOMPARE(w->DBGrid1->model()->columnCount(), 7);
    QCOMPARE(w->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), u"时间段"_s);
    QCOMPARE(w->DBGrid1->model()->headerData(3, Qt::Horizontal).toString(), u"班级名称"_s);
    QCOMPARE(w->DBGrid1->model()->headerData(6, Qt::Horizontal).toString(), u"备注"_s);
    QCOMPARE(w->DBGrid1->columnWidth(0), 160);
    QCOMPARE(w->DBGrid1->columnWidth(3), 120);
    QCOMPARE(shownGrades(), QStringList());
    // No class is chosen yet (index -1), so the button must answer with the refusal alone.
    w->BitBtn1->click();
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{u"班级名称不能为空！"_s});
  }

  void rosterFillsColumnByColumn() {
    GradeEnv env;
    QVERIFY(env.start());
    // Eight rows make a column: students 1 to 8 fill column 0, and the ninth, the one without a
    // number, opens column 1 at row 0.
    for (int i = 1; i <= 9; ++i)
      env.student(i == 9 ? QString() : u"N%1"_s.arg(i), u"生%1"_s.arg(i), u"一班"_s);
    // Were this student listed, the cells checked below would shift or (1, 1) would be filled.
    env.student(u"L1"_s, u"离校生"_s, u"一班"_s, u"离校"_s);
    TxscjcxForm *w = openQuery(env);
    choose(w->ComboBox1, u"一班"_s);
    w->BitBtn1->click();
    QCOMPARE(w->StringGrid1->columnCount(), 2);
    QCOMPARE(w->StringGrid1->cell(0, 0), u"[N1]生1"_s);
    QCOMPARE(w->StringGrid1->cell(0, 7), u"[N8]生8"_s);
    // A student without a number is shown by the name alone.
    QCOMPARE(w->StringGrid1->cell(1, 0), u"生9"_s);
    QCOMPARE(w->StringGrid1->cell(1, 1), QString());
    // A class without current students leaves the roster empty, no message.
    choose(w->ComboBox1, u"二班"_s);
    w->BitBtn1->click();
    QCOMPARE(w->StringGrid1->cell(0, 0), QString());
    // The messages are never taken in between, so this covers both classes' rosters.
    QCOMPARE(env.fixture.dialogs.texts(), QStringList());
  }

  void pressingStudentShowsDetailsAndGrades() {
    GradeEnv env;
    QVERIFY(env.start());
    env.student(u"N1"_s, u"张一"_s, u"一班"_s, u"在校"_s, u"女"_s);
    env.student(u"N2"_s, u"张二"_s, u"一班"_s);
    env.student(QString(), u"无号生"_s, u"一班"_s);
    // Stored before the 2024上 row but expected after it, which checks the order by period. The
    // make-up score of 0 must show as an empty column.
    env.grade(u"N1"_s, u"张一"_s, u"一班"_s, u"语文"_s, u"2024下"_s, u"期中"_s, 81, 0);
    // Stored under a former class: still the student's grade.
    env.grade(u"N1"_s, u"张一"_s, u"二班"_s, u"数学"_s, u"2024上"_s, u"期末"_s, 55, 62);
    // Another student's grade, which must stay out of N1's list.
    env.grade(u"N2"_s, u"张二"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 90);
    TxscjcxForm *w = openQuery(env);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    choose(w->ComboBox1, u"一班"_s);
    w->BitBtn1->click();
    press(w, 0, 0);
    QCOMPARE(details(w), u"N1|张一|女|在校"_s);
    QCOMPARE(shownGrades(),
             (QStringList{u"2024上|数学|期末|二班|55|62|"_s, u"2024下|语文|期中|一班|81||"_s}));
    // A student without a number: the name, nothing looked up.
    press(w, 0, 2);
    // Sex and status stay blank although the student is stored with 男 and 在校.
    QCOMPARE(details(w), u"|无号生||"_s);
    QCOMPARE(shownGrades(), QStringList());
    // An empty cell clears the details and the grades.
    press(w, 0, 0);
    // Three students fill rows 0 to 2, so row 5 is empty; N1 is pressed first so that there is
    // something to clear.
    press(w, 0, 5);
    QCOMPARE(details(w), u"|||"_s);
    QCOMPARE(shownGrades(), QStringList());
  }
};

SCHOOLMS_TEST(TestGradeQuery)
#include "query.moc"
