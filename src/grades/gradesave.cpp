/*
 * Replaces the stored scores of the listed students in one grade set, and offers an import that
 * ends in the same save. In the import, check goes over the plan first: it matches accepted rows
 * to current students, fills in stored values for columns the file lacks, and moves failing rows
 * to the refused list. write then turns what is left into GradeRow values for saveGradeSet.
 * Because that save deletes before it inserts, write relies on the values check has put into the
 * plan.
 */
#include "grades/gradesave.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "grades/gradewindow.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sheet/cells.h"
#include "platform/text/width.h"

#include <QHash>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace grades {

void saveGradeSet(const GradeSet &set, const QList<GradeRow> &rows) {
  TschoolmsDMForm &dm = app::dm();
  const QList<std::pair<QString, QVariant>> setParams = {{u"bjmc"_s, set.className},
                                                         {u"km"_s, set.subject},
                                                         {u"sjd"_s, set.period},
                                                         {u"kslx"_s, set.examType}};
  // Opened before the first delete and committed after the last insert, so an error in between
  // cannot leave students with their old rows gone and the new ones missing.
  db::Transaction t(*dm.mainADOC);
  // The listed students' rows of the set go first, all of them, so that
  // students sharing a number (an empty one) keep every row written below.
  QSet<QString> deleted;
  for (const GradeRow &r : rows) {
    // For the numbers A, B, A the delete runs twice, and all three rows are inserted afterwards.
    if (deleted.contains(r.number))
      continue;
    deleted.insert(r.number);
    auto params = setParams;
    params.push_back({u"xjh"_s, r.number});
    dm.change(u"delete from [学生成绩] where [班级名称]=:bjmc and [科目]=:km and [时间段]=:sjd "
              u"and [考试类型]=:kslx and [学籍号]=:xjh"_s,
              params);
  }
  for (const GradeRow &r : rows) {
    auto params = setParams;
    params.append({{u"xjh"_s, r.number},
                   {u"xm"_s, r.name},
                   {u"cj"_s, r.score},
                   {u"bkcj"_s, r.makeUp},
                   {u"qkbz"_s, r.absent}});
    dm.change(
        u"insert into [学生成绩] ([学籍号],[姓名],[班级名称],[科目],[时间段],[考试类型],"
        u"[成绩],[补考成绩],[缺考标志]) values(:xjh,:xm,:bjmc,:km,:sjd,:kslx,:cj,:bkcj,:qkbz)"_s,
        params);
  }
  t.commit();
}

namespace {

using browse::ImportColumn;
using browse::Kind;

// Positions both in m_columns and in the values of a planned row. A column that is added or moved
// must change here and in the constructor together.
enum { kNumber, kName, kScore, kMakeUp, kAbsent };

class GradeImport : public browse::ImportTarget {
public:
  GradeImport() {
    m_columns = {
        {u"学籍号"_s, Kind::Text, true, u"学籍号不能为空！"_s, {}, {}, nullptr},
        {u"姓名"_s, Kind::Text, false, {}, {}, {}, nullptr},
        {u"成绩"_s, Kind::Decimal, true, u"成绩不能为空！"_s, {}, {}, nullptr},
        {u"补考成绩"_s, Kind::Decimal, false, {}, {}, {}, nullptr},
        {u"缺考标志"_s, Kind::Bool, false, {}, {}, {}, nullptr},
    };
  }
  QString name() const override { return u"学生成绩"_s; }
  const QList<ImportColumn> &columns() const override { return m_columns; }
  QList<browse::ImportChoice> choices() const override {
    return {{u"班级名称："_s, kClassesSql, u"班级名称不能为空！"_s},
            {u"考试科目："_s, kCoursesSql, u"考试科目不能为空！"_s},
            {u"时 间 段："_s, kPeriodsSql, u"时间段不能为空！"_s},
            {u"考试类型："_s, kExamTypesSql, u"考试类型不能为空！"_s}};
  }

  // Reads the choices by position, in the order choices() lists them: class, course, period, exam
  // type. An index past the end of `chosen` gives an empty string.
  static GradeSet setOf(const QStringList &chosen) {
    return {chosen.value(0), chosen.value(1), chosen.value(2), chosen.value(3)};
  }

  // Sorts the accepted rows into refused ones, each with its reason, and kept ones, which get
  // their final number and name, their `existing` flag and a place in the counts. The lookups are
  // read once, before the loop, so a long file costs no query per row here.
  void check(browse::Plan &plan, const browse::Mapping &mapping, const QStringList &chosen,
             browse::Existing) const override {
    const GradeSet set = setOf(chosen);
    TschoolmsDMForm &dm = app::dm();
    // The class's current students, as grade entry lists them.
    QHash<QString, QString> names;
    for (const Student &s : currentStudents(set.className))
      names.insert(s.number.toString().trimmed(), s.name.toString());
    // The students who have a score in the set already.
    QSet<QString> scored;
    db::Query q(dm.mainADOC, u"importscored"_s);
    q.setSQL(u"select [学籍号] from [学生成绩] where [班级名称]=:bjmc and [科目]=:km and "
             u"[时间段]=:sjd and [考试类型]=:kslx"_s);
    q.setParam(u"bjmc"_s, set.className);
    q.setParam(u"km"_s, set.subject);
    q.setParam(u"sjd"_s, set.period);
    q.setParam(u"kslx"_s, set.examType);
    q.open();
    for (q.first(); !q.eof(); q.next())
      scored.insert(q.field(0).toString().trimmed());
    // A column the file lacks keeps what grade entry shows for the student.
    const bool makeUpKept = mapping.headingFor(kMakeUp) < 0,
               absentKept = mapping.headingFor(kAbsent) < 0;
    if (makeUpKept)
      plan.kept << m_columns[kMakeUp].column;
    if (absentKept)
      plan.kept << m_columns[kAbsent].column;
    const QHash<QString, GradeRow> stored = storedRows(set);
    const Marks marks = MarksTable::read().of(set.subject);
    QStringList high;

    QHash<QString, int> seen;
    QList<browse::PlannedRow> kept;
    for (browse::PlannedRow &r : plan.accepted) {
      // This form of the number serves the lookups below and is written back into a kept row, so
      // what is saved is what was checked.
      const QString number = text::foldWidth(r.values[kNumber].toString()).trimmed();
      const auto student = names.constFind(number);
      // The order of the tests matters: the name comparison dereferences `student`, so an unknown
      // number has to be caught before it. An empty name in the file is accepted.
      QString reason;
      if (student == names.constEnd())
        reason = u"学籍号“%1”不是%2的在校学生"_s.arg(number, set.className);
      else if (seen.contains(number))
        reason = u"学籍号“%1”与第 %2 行重复"_s.arg(number).arg(seen.value(number));
      else if (const QString typed = r.values[kName].toString();
               !typed.isEmpty() && typed != student->trimmed())
        reason = u"姓名“%1”与学生档案中的“%2”不符"_s.arg(typed, *student);
      const auto onFile = stored.constFind(number);
      // Done before the score check, so that the check sees the make-up score and absence mark
      // that will be saved. Without it, the save would replace the stored ones with whatever the
      // row holds for a column the file lacks.
      if (reason.isEmpty() && onFile != stored.constEnd()) {
        if (makeUpKept)
          r.values[kMakeUp] = onFile->makeUp;
        if (absentKept)
          r.values[kAbsent] = onFile->absent;
      }
      const QString who =
          u"第%1行（%2）"_s.arg(r.row).arg(student == names.constEnd() ? QString() : *student);
      ScoreCheck scores;
      if (reason.isEmpty()) {
        // One row is passed at a time, so the function that names a row can ignore its index and
        // return `who`.
        scores = checkScores({rowOf(r)}, marks, [&who](int) { return who; });
        reason = scores.problems.join(u"；"_s);
      }
      if (!reason.isEmpty()) {
        plan.refused.push_back({r.row, reason, {reason}});
        continue;
      }
      // Refused rows have left the loop by now, so the question put in plan.confirm covers only
      // scores that would be written.
      high << scores.high;
      // A number is noted only once its row is kept. If rows 2 and 5 share a number, row 5 is
      // refused as a repeat of row 2; if row 2 was itself refused, row 5 is judged on its own.
      seen.insert(number, r.row);
      r.values[kNumber] = number;
      r.values[kName] = *student;
      r.existing = scored.contains(number);
      // Counted before the move below, after which `r` must not be read.
      ++(r.existing ? plan.counts.updated : plan.counts.added);
      kept.push_back(std::move(r));
    }
    plan.accepted = std::move(kept);
    plan.confirm = highScoresQuestion(high, marks.usualHighest());
  }

  // Used by both check and write, so the scores checked and the scores saved are converted alike;
  // an empty value becomes 0 or false.
  static GradeRow rowOf(const browse::PlannedRow &r) {
    return {r.values[kNumber].toString(), r.values[kName], r.values[kScore].toDouble(),
            r.values[kMakeUp].toDouble(), r.values[kAbsent].toBool()};
  }

  void write(const browse::Plan &plan, const browse::Mapping &, const QStringList &chosen,
             browse::Existing) const override {
    QList<GradeRow> rows;
    rows.reserve(plan.accepted.size());
    for (const browse::PlannedRow &r : plan.accepted)
      rows.push_back(rowOf(r));
    saveGradeSet(setOf(chosen), rows);
  }

private:
  QList<ImportColumn> m_columns;
};

} // namespace

std::unique_ptr<browse::ImportTarget> gradeImport() { return std::make_unique<GradeImport>(); }

} // namespace grades
