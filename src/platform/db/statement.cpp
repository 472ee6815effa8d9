/*
 * Finds statement parameters by name and splits a plain select from one bracketed table into its
 * table, column and tail texts. The split is purely textual: a statement that fails one of the
 * checks is refused and leaves the output untouched.
 */
#include "platform/db/statement.h"

#include <QRegularExpression>

namespace db {

const QVariant *findParam(const Params &params, QStringView name) {
  for (const Param &p : params)
    if (p.name == name)
      return &p.value;
  return nullptr;
}

const QVariant *findParam(const Params &params, QStringView name, qsizetype hint) {
  if (hint >= 0 && hint < params.size() && params[hint].name == name)
    return &params[hint].value;
  return findParam(params, name);
}

bool singleTableSelect(const QString &sql, SingleTableSelect &out) {
  static const QRegularExpression single(
      QStringLiteral(R"(^\s*select\s+(.+?)\s+from\s+\[([^\]]+)\](.*)$)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  // Tested against the text after the table. The first branch is anchored, so a comma directly
  // after the table means a second one, while the comma in "order by [a],[b]" passes.
  static const QRegularExpression notSingle(
      QStringLiteral(
          R"(^\s*(,|join\b|inner\b|left\b|right\b|cross\b|union\b)|\bgroup\s+by\b|\bunion\b|\bjoin\b)"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = single.match(sql);
  if (!m.hasMatch() || m.captured(3).contains(notSingle) ||
      m.captured(1).trimmed().startsWith(QStringLiteral("distinct"), Qt::CaseInsensitive) ||
      m.captured(1).contains(u'('))
    return false;
  out.table = m.captured(2);
  out.columns = m.captured(1);
  out.rest = m.captured(3);
  return true;
}

QString bracket(const QString &name) { return u'[' + name + u']'; }

} // namespace db
