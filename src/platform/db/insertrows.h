#pragma once
// Many rows written into one table with few statements: multi-row inserts
// ("insert into [t] ([a],[b]) values (:p0,:p1),(:p2,:p3)...") of a bounded
// number of bound values each, which both engines accept. Each statement
// text is one of a few fixed sizes, so the engine's prepared statements are
// reused from one call to the next. Run it inside the caller's transaction:
// a failing row fails the statement and the caller rolls back.
#include "platform/db/rowstore.h"

#include <QStringList>
#include <QVariantList>
#include <span>

namespace db {

class Connection;

// `values` holds the rows one after the other, each the values of `columns`
// in their order. Returns the number of rows written. Throws db::Error.
int insertRows(Connection &connection, const QString &table, const QStringList &columns,
               const QVariantList &values);
// The same with the values as cells: texts (UTF-8) and blobs are bound from
// where the caller keeps them, numbers as they stand, no value made for any.
int insertRows(Connection &connection, const QString &table, const QStringList &columns,
               std::span<const Cell> values);

} // namespace db
