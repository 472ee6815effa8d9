#pragma once
// Statement texts as the code above the engine layer writes them: bracketed
// identifiers, :name parameters, text literals in single quotes. What every
// engine needs to know about such a text before it runs it.
#include <QString>
#include <QVariant>
#include <QVector>

namespace db {

// A parameter value by name (without the colon). A null QVariant binds NULL.
struct Param {
  QString name;
  QVariant value;
};
using Params = QVector<Param>;

// The row identity of a table as a statement's text names it: "order by"
// it lists a table's rows in the order they were stored. Every engine reads
// it as its own (the file's rowid, the server's hidden row number).
inline QString rowIdentity() { return QStringLiteral("_rowid_"); }

// Parameters are few, so they are kept in a list and found by comparing names.
const QVariant *findParam(const Params &params, QStringView name);
// The same, looking at position `hint` first: a caller that binds the values
// in the order they were given finds each at once, however many there are.
const QVariant *findParam(const Params &params, QStringView name, qsizetype hint);

// A select of columns from one table, without joins, grouping, distinct or
// expressions: the rows it returns are rows of that table, so a dataset over
// it can change and delete them.
struct SingleTableSelect {
  QString table;   // the table, without brackets
  QString columns; // the column list as written ("*", "[a],[b]")
  QString rest;    // whatever follows the table (where, order by)
};
bool singleTableSelect(const QString &sql, SingleTableSelect &out);

QString bracket(const QString &name);

} // namespace db
