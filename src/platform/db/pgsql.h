#pragma once
// The statements of the code above the engine layer, as the server engine
// runs them: bracketed identifiers become quoted ones, :name parameters
// numbered ones ($1, $2, ...; a name used twice is one parameter), the few
// file-engine spellings the code base uses become the server's. String
// literals are copied as they stand; nothing of a value ever enters the text.
#include <QString>
#include <QStringList>

namespace db::pg {

struct Translated {
  QString text;
  QStringList params; // parameter names by number, $1 first
};

Translated translate(const QString &sql);

// The quoted form of an identifier: "name" with embedded quotes doubled.
QString quoteIdent(const QString &name);

// The name of the hidden row identity a table without a key gets on the
// server; a select never shows it. The file engine's spelling of the row
// identity, _rowid_, becomes this name (an order by the rows' table order).
inline QString hiddenRowid() { return QStringLiteral("_rowid"); }

} // namespace db::pg
