#pragma once
// The grades model: the things every grade window, the save and the import
// speak of, and the rules they all follow.
//
// - A grade set: the rows of [学生成绩] sharing class, subject, time period
//   and exam type; a grade row of it.
// - The marks of a subject and the one pass and excellence rule: a score
//   below the pass mark fails, one at or above the excellence mark excels.
// - Rounding: computed figures (averages, totals, rates) are rounded in
//   decimal, half up at two places: the figure is taken as the decimal it
//   stands for (the shortest of 15 significant digits, so 2959/40 is
//   73.975), and a 5 in the third place goes up (73.975 to 73.98, 72.125 to
//   72.13). Half up is what a teacher does by hand and what a spreadsheet's
//   ROUND does, so the printed figures agree with theirs.
// - Scores: every score stored is a finite number, never below 0; a score
//   above the subject's usual highest (150, or one and a half times the
//   excellence mark where that is more) is stored only after a question.
// - One row per subject: a student who changed class can have a row of the
//   same subject, period and exam type under the former class too. Where a
//   student's rows are read subject by subject (grade entry, the total
//   ranking, the slip), the row of the student's current class counts, else
//   the one under the first class name.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace grades {

struct GradeSet {
  QString className, subject, period, examType;
  bool operator==(const GradeSet &) const = default;
};

struct GradeRow {
  QString number; // 学籍号
  QVariant name;  // 姓名
  double score = 0, makeUp = 0;
  bool absent = false;
  bool operator==(const GradeRow &) const = default;
};

struct Marks {
  double pass = 60;      // a score below it fails
  double excellent = 90; // a score at or above it is excellent
  bool fails(double score) const { return score < pass; }
  bool excels(double score) const { return score >= excellent; }
  // The highest score stored without a question.
  double usualHighest() const;
};

// The marks of every subject: each subject's first row of [及格分优秀分设置]
// (by 编号); 60 and 90 for a subject without one.
class MarksTable {
public:
  static MarksTable read();
  Marks of(const QString &subject) const { return m_marks.value(subject, Marks{}); }
  bool has(const QString &subject) const { return m_marks.contains(subject); }

private:
  QHash<QString, Marks> m_marks;
};

// Decimal, half up at two places (see above).
double roundScore(double v);
// count of sat in per cent, two decimals and "%"; "0.00%" when none sat.
QString rateText(int count, int sat);
// A score as the grids show it.
QString scoreText(double v);

// Why a score cannot be stored (not finite, below 0), empty when it can.
// `what` names it: "第3行（张三）的成绩".
QString scoreProblem(const QString &what, double score);
// The question asked once before storing scores above their subject's
// usual highest: one line per score ("第3行（张三）的成绩 1000"); empty when
// there are none.
QString highScoresQuestion(const QStringList &lines, double usualHighest);

// The scores (成绩, 补考成绩) of rows about to be stored, checked: why some
// cannot be stored, and those above the usual highest. `who` names a row
// by its index: "第3行（张三）".
struct ScoreCheck {
  QStringList problems, high;
};
ScoreCheck checkScores(const QList<GradeRow> &rows, Marks marks,
                       const std::function<QString(int)> &who);

// The condition on a grade row `g` that keeps one row per student,
// subject, period and exam type: no row `h` of the same comes before it,
// the row under `currentClass` (an SQL expression) first, then by class
// name.
QString oneRowPerSubject(const QString &g, const QString &currentClass);

// A student's slip for a time period and exam type (:xjh, :sjd, :kslx):
// 科目, 成绩, 补考成绩 (empty where none is stored) and 备注 ("缺考" for an
// absence, whose 成绩 is empty), one row per subject.
QString slipSql();
// Every grade of a student (:xjh) by time period, with the class it was
// entered for: 时间段, 科目, 考试类型, 班级名称, then as on the slip.
QString studentGradesSql();

// A current student of a class: in the class and 在校.
struct Student {
  QVariant number, name; // 学籍号, 姓名 as stored
};
// The current students of a class, by the data module's statement of them
// (ADOQ_xsmd) read on a cursor of the caller's own, so that no window's
// cursor is closed or moved under it.
QList<Student> currentStudents(const QString &className);

// The stored rows grade entry shows for the current students of the set's
// class, by student number: the row of the set's class first, else (a
// student who moved) the row under another class.
QHash<QString, GradeRow> storedRows(const GradeSet &set);

} // namespace grades
