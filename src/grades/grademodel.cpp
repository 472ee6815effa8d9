/*
 * Holds the rules for marks, rounding and score checks, and the SQL that reads grades under them.
 * Figures pass through roundScore before rateText prints them, and checkScores sorts scores into
 * refusals and unusually high ones with scoreProblem and the subject's marks. slipSql and
 * storedRows both build on oneRowPerSubject, so they choose the same kind of row for a student who
 * changed class. The queries run on cursors local to their functions.
 */
#include "grades/grademodel.h"

#include "app/context.h"
#include "app/ownedcursor.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace grades {

// An excellence mark of 90 gives 135, so 150 applies; a mark of 120 gives 180.
double Marks::usualHighest() const { return std::max(150.0, excellent * 1.5); }

MarksTable MarksTable::read() {
  MarksTable t;
  db::Query q(app::dm().mainADOC, u"marks"_s);
  q.setSQL(u"select [科目],[及格分],[优秀分] from [及格分优秀分设置] order by [编号]"_s);
  q.open();
  for (q.first(); !q.eof(); q.next()) {
    const QString subject = db::Query::displayText(q.field(0));
    // Rows arrive by 编号, so skipping a subject already present keeps its first row.
    if (!t.m_marks.contains(subject))
      t.m_marks.insert(subject, Marks{q.field(1).toDouble(), q.field(2).toDouble()});
  }
  return t;
}

double roundScore(double v) {
  // Infinities and NaN have no decimal digits to round, and from 1e15 on the 15-digit text would
  // switch to exponent form.
  if (!std::isfinite(v) || std::fabs(v) >= 1e15)
    return v;
  // The decimal the figure stands for: 15 significant digits, as the grids
  // show it, without the binary tail (73.975 is 73.97499999999999 in binary).
  const QString text = QString::number(std::fabs(v), 'g', 15);
  if (text.contains(u'e'))
    return 0; // below 0.00001
  const qsizetype point = text.indexOf(u'.');
  const QString whole = point < 0 ? text : text.left(point);
  // Padding to three digits guarantees that fraction[2] exists: 72.5 becomes "500" and stays 7250
  // hundredths. 73.975 gives "975", so 7397 hundredths, and the final 5 lifts it to 7398, or
  // 73.98.
  const QString fraction = (point < 0 ? QString() : text.mid(point + 1)).leftJustified(3, u'0');
  qint64 hundredths = whole.toLongLong() * 100 + fraction.left(2).toLongLong();
  if (fraction[2] >= u'5')
    ++hundredths;
  const double out = double(hundredths) / 100.0;
  // The digits were taken from the absolute value, so a negative half rounds away from zero:
  // -73.975 gives -73.98.
  return v < 0 ? -out : out;
}

QString rateText(int count, int sat) {
  const double rate = sat > 0 ? count * 100.0 / sat : 0.0;
  return QString::number(roundScore(rate), 'f', 2) + u'%';
}

QString scoreText(double v) { return db::Query::displayText(v); }

QString scoreProblem(const QString &what, double score) {
  // This test must come first, because NaN < 0 is false and NaN would pass the check below.
  if (!std::isfinite(score))
    return u"%1“%2”不是有效的数字，不能保存。"_s.arg(what, QString::number(score));
  if (score < 0)
    return u"%1 %2 小于 0，成绩不能是负数。"_s.arg(what, scoreText(score));
  return {};
}

QString highScoresQuestion(const QStringList &lines, double usualHighest) {
  if (lines.isEmpty())
    return {};
  const int shown = 10;
  QString list = lines.mid(0, shown).join(u'\n');
  if (lines.size() > shown)
    list += u"\n……共 %1 个"_s.arg(lines.size());
  return u"以下成绩高于 %1 分：\n%2\n确实要保存吗？"_s.arg(scoreText(usualHighest), list);
}

ScoreCheck checkScores(const QList<GradeRow> &rows, Marks marks,
                       const std::function<QString(int)> &who) {
  ScoreCheck c;
  for (int i = 0; i < rows.size(); ++i)
    for (const auto &[column, v] :
         {std::pair{u"成绩"_s, rows[i].score}, std::pair{u"补考成绩"_s, rows[i].makeUp}}) {
      const QString what = who(i) + u"的"_s + column;
      // A refused score is never listed as high too, and a score equal to the usual highest raises
      // no question.
      if (const QString problem = scoreProblem(what, v); !problem.isEmpty())
        c.problems << problem;
      else if (v > marks.usualHighest())
        c.high << what + u' ' + scoreText(v);
    }
  return c;
}

// The alias passed as g must not be h, which the subquery uses itself. If a student has rows under
// classes A and B and B is current, B ranks 0 and A ranks 1, so A is dropped; if neither is
// current, both rank 1 and A wins by name. Two rows under the same class would both remain.
QString oneRowPerSubject(const QString &g, const QString &currentClass) {
  const auto rank = [&](const QString &row) {
    return u"(case when %1.[班级名称]=%2 then 0 else 1 end)"_s.arg(row, currentClass);
  };
  return u"not exists (select 1 from [学生成绩] h where h.[学籍号]=%1.[学籍号] and "
         u"h.[科目]=%1.[科目] and h.[时间段]=%1.[时间段] and h.[考试类型]=%1.[考试类型] and "
         u"(%2<%3 or (%2=%3 and h.[班级名称]<%1.[班级名称])))"_s.arg(g, rank(u"h"_s), rank(g));
}

namespace {
// A grade row's score, make-up score and absence as a paper shows them.
QString shownScores(const QString &g) {
  return u"case when %1.[缺考标志] then null else %1.[成绩] end as [成绩],"
         u"case when %1.[补考成绩]<>0 then %1.[补考成绩] end as [补考成绩],"
         u"case when %1.[缺考标志] then '缺考' else '' end as [备注]"_s.arg(g);
}
} // namespace

QString slipSql() {
  // max makes the subquery yield a single class name even if several records match the student
  // number.
  return u"select g.[科目],"_s + shownScores(u"g"_s) +
         u" from [学生成绩] g where g.[学籍号]=:xjh and g.[时间段]=:sjd and g.[考试类型]=:kslx "
         u"and "_s +
         oneRowPerSubject(u"g"_s, u"(select max(s.[所在班级]) from [学生档案] s where "
                                  u"s.[学籍号]=g.[学籍号])"_s);
}

QString studentGradesSql() {
  // No oneRowPerSubject here: rows entered under a former class are listed too.
  return u"select g.[时间段],g.[科目],g.[考试类型],g.[班级名称],"_s + shownScores(u"g"_s) +
         u" from [学生成绩] g where g.[学籍号]=:xjh order by g.[时间段]"_s;
}

QList<Student> currentStudents(const QString &className) {
  app::OwnedCursor q(*app::dm().ADOQ_xsmd);
  q.setParam(u"szbj"_s, className);
  q.open();
  QList<Student> out;
  for (q.first(); !q.eof(); q.next())
    out.append({q.field(0), q.field(1)});
  return out;
}

// The class filter applies to the student's own record, not to the grade row, so a grade stored
// under a former class is still found.
QHash<QString, GradeRow> storedRows(const GradeSet &set) {
  QHash<QString, GradeRow> out;
  db::Query q(app::dm().mainADOC, u"storedrows"_s);
  q.setSQL(
      u"select g.[学籍号],g.[成绩],g.[补考成绩],g.[缺考标志] from [学生成绩] g where "
      u"g.[科目]=:km and g.[时间段]=:sjd and g.[考试类型]=:kslx and g.[学籍号] in "
      u"(select [学籍号] from [学生档案] where [所在班级]=:bjmc and [当前状态]='在校') and "_s +
      oneRowPerSubject(u"g"_s, u":bjmc"_s));
  q.setParam(u"bjmc"_s, set.className);
  q.setParam(u"km"_s, set.subject);
  q.setParam(u"sjd"_s, set.period);
  q.setParam(u"kslx"_s, set.examType);
  q.open();
  for (q.first(); !q.eof(); q.next()) {
    const QString number = db::Query::displayText(q.field(0));
    // Rows tied under the same class pass the SQL condition together; the first one read is kept.
    // The name is left empty.
    if (!out.contains(number))
      out.insert(number,
                 {number, {}, q.field(1).toDouble(), q.field(2).toDouble(), q.field(3).toBool()});
  }
  return out;
}

} // namespace grades
