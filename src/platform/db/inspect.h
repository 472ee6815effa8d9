#pragma once
// A database file looked at where it lies, without changing it: opened
// read-only with its key, its schema listed and its pages checked. Nothing
// is written to the file or beside it, and nothing stored in it is run.
#include "platform/db/error.h"

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace db {

// One entry of a database's schema.
struct SchemaObject {
  QString type; // "table", "index", "view" or "trigger"
  QString name;
  QString table; // the table an index or trigger belongs to
  QString sql;   // the statement that made it; empty for the engine's own indexes
  bool operator==(const SchemaObject &) const = default;
};

// True when the file starts as an unencrypted database file does: readable
// without a key, so certainly none of this program's.
bool isUnencryptedDatabase(const QString &path);

// The objects that the statements create, made in a scratch database in memory.
QList<SchemaObject> schemaObjectsOf(const QStringList &statements);

class ReadOnlyFile {
public:
  // Opens the file with the key. Throws db::Error with the engine's message
  // when it is not a database, the key is wrong or it cannot be read. A file
  // that opens but whose schema pages are damaged is kept open with damage()
  // set.

  ReadOnlyFile(const QString &path, const QString &password);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile &) = delete;
  ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

  // The engine's message when the file's schema could not be read because
  // it is damaged; empty otherwise.
  const QString &damage() const { return m_damage; }

  // Every object of the file's schema, in stored order.
  QList<SchemaObject> objects();
  // The engine's integrity check with cell-size checking on: {"ok"} for a
  // whole file, otherwise one line per problem found.
  QStringList integrityCheck();

private:
  sqlite3 *m_db = nullptr;
  QString m_damage;
};

// Every object of the schema of an open connection's file.
QList<SchemaObject> schemaObjects(sqlite3 *h);

} // namespace db
