/*
 * Finds what other tables in the main database still hold under a student number. underNumber()
 * writes the condition and prepared() binds its parameter, and both branch on whether the number
 * is empty. The check for many numbers narrows its list with one query, then asks the single check
 * about each one left, so the rule for refusing a number stays in one place.
 */
#include "app/studentrecords.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"

#include <QSet>

namespace app {

namespace {

// The rows under a number: an empty one also matches a number never given.
QString underNumber(const QString &number) {
  return number.isEmpty() ? QStringLiteral(u"([学籍号] is null or [学籍号]='')")
                          : QStringLiteral(u"[学籍号]=:xjh");
}

// Binds xjh only when underNumber() has put :xjh into the text, so the two emptiness tests must
// stay alike. It returns the caller's own query, already opened, for chaining.
db::Query &prepared(db::Query &q, const QString &sql, const QString &number) {
  q.setSQL(sql);
  if (!number.isEmpty())
    q.setParam(QStringLiteral("xjh"), number);
  q.open();
  return q;
}

// The table name goes into the SQL as text, so pass fixed names only; the number travels as a
// parameter.
int countUnder(const QString &table, const QString &number) {
  db::Query q(dm().mainADOC, QStringLiteral("countUnder"));
  return prepared(q,
                  QStringLiteral(u"select count(*) from [%1] where %2").arg(table, underNumber(number)),
                  number)
      .field(0)
      .toInt();
}

} // namespace

QString numberTakenByGrades(const QString &number) {
  // The grades first, through their index: most numbers have none.
  db::Query q(dm().mainADOC, QStringLiteral("gradesUnder"));
  // One row comes back per stored name, the name with the most grades first. The loop adds the
  // counts: 12 and 3 rows under two names are reported as 15.
  prepared(q,
           QStringLiteral(u"select [姓名], count(*) from [学生成绩] where %1 group by [姓名] "
                          u"order by count(*) desc, [姓名]")
               .arg(underNumber(number)),
           number);
  int rows = 0;
  QStringList names;
  for (q.first(); !q.eof(); q.next()) {
    rows += q.field(1).toInt();
    const QString name = q.field(0).toString().trimmed();
    // Rows with a blank name still count in the total; they only add no name to the message.
    if (!name.isEmpty())
      names << QStringLiteral(u"“%1”").arg(name);
  }
  // The student file is queried only when grades exist.
  if (rows == 0 || countUnder(QStringLiteral(u"学生档案"), number) > 0)
    return {}; // none, or a student on file has them
  const QString whose = names.isEmpty() ? QStringLiteral(u"已删除学生")
                                        : QStringLiteral(u"已删除学生") + names.join(u"、");
  return number.isEmpty()
             ? QStringLiteral(u"空学籍号下仍有%1的 %2 条成绩记录，新学生不能使用空学籍号！")
                   .arg(whose)
                   .arg(rows)
             : QStringLiteral(u"学籍号“%1”下仍有%2的 %3 条成绩记录，不能用于新学生！")
                   .arg(number, whose)
                   .arg(rows);
}

QHash<QString, QString> numbersTakenByGrades(const QStringList &numbers) {
  QHash<QString, QString> out;
  if (numbers.isEmpty())
    return out;
  // The numbers that have grades at all, read once from the index over them;
  // only those are looked at one by one.
  QSet<QString> graded;
  db::Query q(dm().mainADOC, QStringLiteral("gradedNumbers"));
  q.setSQL(QStringLiteral(u"select distinct [学籍号] from [学生成绩]"));
  q.open();
  for (q.first(); !q.eof(); q.next())
    graded.insert(q.field(0).toString());
  // A repeated number that was already refused is not looked up again.
  for (const QString &n : numbers)
    if (graded.contains(n) && !out.contains(n)) {
      const QString why = numberTakenByGrades(n);
      if (!why.isEmpty())
        out.insert(n, why);
    }
  return out;
}

QList<std::pair<QString, int>> recordsUnderNumber(const QString &number) {
  static const char16_t *const kinds[][2] = {
      {u"学生成绩", u"成绩"}, {u"学生变动", u"变动"}, {u"学生考勤", u"考勤"},
      {u"学生体检", u"体检"}, {u"学生奖惩", u"奖惩"},
  };
  QList<std::pair<QString, int>> out;
  // Each kind costs one count query, and a count of 0 adds nothing: 15 grades and 2 attendance
  // rows give two pairs.
  for (const auto &k : kinds)
    if (const int n = countUnder(QString::fromUtf16(k[0]), number))
      out.push_back({QString::fromUtf16(k[1]), n});
  return out;
}

} // namespace app
