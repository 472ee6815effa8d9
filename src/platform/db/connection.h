#pragma once
// A connection to one encrypted database file. The connection text has the
// form "Provider=...;Jet OLEDB:Database Password=<pw>;Data Source=<path>;...":
// only "Data Source" and "Jet OLEDB:Database Password" are used. A value may be
// enclosed in double quotes (embedded quotes doubled) so that ";" and "=" in a
// password or a path survive.
#include "platform/db/error.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <future>
#include <memory>

struct sqlite3;

namespace db {

class Engine;
class Query;

// The parsed form of a connection text.
struct ConnectionText {
  QString dataSource;
  QString password;
  static ConnectionText parse(const QString &text);
  // The connection text that opens the file at path with the password.
  static QString build(const QString &path, const QString &password);
  // The value quoted as the connection-text grammar requires, or unchanged
  // when it needs no quotes.
  static QString quoteValue(const QString &value);
};

class Connection : public QObject {
  Q_OBJECT
public:
  explicit Connection(QObject *parent = nullptr);
  ~Connection() override;

  void setConnectionString(const QString &text) { m_connectionString = text; }
  const QString &connectionString() const { return m_connectionString; }

  // Opens the file named by the connection text with its password as the key.
  // Throws db::Error with the engine's message when the file is missing, is not
  // a database, or the password is wrong.
  void open();
  // Starts opening the file named by the connection text on a helper thread:
  // deriving the key from the password takes a noticeable time, which the
  // caller can spend on other work. The next open() with the same text waits
  // for it and reports its failure as open() would.
  void openInBackground();
  // Closes every dataset made on this connection, then the file.
  void close();
  bool isOpen() const { return m_engine != nullptr; }

  // Runs statements without parameters (schema, pragmas). Throws db::Error.
  void execute(const QString &sql);
  // The engine behind the open connection (throws when it is closed).
  Engine &engine() const;
  // The raw handle of the file engine, for the tools that write a whole file
  // at once; nullptr when closed.
  sqlite3 *handle() const;

  // Creates a new, empty encrypted database file (fails if it exists).
  static void createFile(const QString &path, const QString &password);

  // Depth of the transaction guards open on this connection.
  int transactionDepth() const { return m_txDepth; }
  void setTransactionDepth(int d) { m_txDepth = d; }

  // Datasets register themselves so that closing the connection closes them.
  void attach(Query *q) { m_queries.insert(q); }
  void detach(Query *q) { m_queries.remove(q); }

  // Opens a raw engine handle on a file with a key (the compaction service and
  // the tools use it). Throws db::Error with the engine's message.
  static sqlite3 *openHandle(const QString &path, const QString &password, bool create);
  // The page size of the open database of a handle, in bytes.
  static int pageSize(sqlite3 *h);

private:
  void dropPending();

  static std::unique_ptr<Engine> openEngine(const QString &connectionText);

  QString m_connectionString;
  std::unique_ptr<Engine> m_engine;
  std::future<std::unique_ptr<Engine>> m_pending;
  QString m_pendingText;
  QSet<Query *> m_queries;
  int m_txDepth = 0;
};

// Rewrites the database named by sourceText compactly into the file named by
// targetText, encrypted with the target text's password. The target must not
// exist. On any failure the partial target is removed, the source is untouched
// and db::Error is thrown.
void compactDatabase(const QString &sourceText, const QString &targetText);

} // namespace db
