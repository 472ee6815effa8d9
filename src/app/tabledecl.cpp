/*
 * Builds the column and table values of the schema from short literals, so that a declaration
 * reads as a list of kinds and names.
 */
#include "app/tabledecl.h"

namespace schema {

namespace {
// Kept out of the columns namespace: keyed() adds the autonumber itself, so callers should not
// list [编号].
Column a(const char16_t *name) { return {QString::fromUtf16(name), Kind::AutoNumber}; }
} // namespace

namespace columns {
Column t(const char16_t *name) { return {QString::fromUtf16(name), Kind::Text}; }
Column i(const char16_t *name) { return {QString::fromUtf16(name), Kind::Integer}; }
Column n(const char16_t *name) { return {QString::fromUtf16(name), Kind::Number}; }
Column d(const char16_t *name) { return {QString::fromUtf16(name), Kind::Date}; }
Column b(const char16_t *name) { return {QString::fromUtf16(name), Kind::Bool}; }
} // namespace columns

Table keyed(const char16_t *name, QList<Column> columns) {
  // The list is taken by value, so the caller's own stays unchanged; {t(x), i(y)} is stored as 编号,
  // x, y.
  columns.prepend(a(u"编号"));
  return {QString::fromUtf16(name), std::move(columns)};
}
Table plain(const char16_t *name, QList<Column> columns) {
  return {QString::fromUtf16(name), std::move(columns)};
}
Table scratch(const char16_t *name, QList<Column> columns) {
  return {QString::fromUtf16(name), std::move(columns), true};
}

} // namespace schema
