#pragma once
// A connection to one database: an encrypted file, or a server that several
// seats share. The connection text of a file has the form
// "Provider=...;Jet OLEDB:Database Password=<pw>;Data Source=<path>;...": only
// "Data Source" and "Jet OLEDB:Database Password" are used. A server's text is
// "Engine=postgresql;Server=<libpq connection string>". A value may be
// enclosed in double quotes (embedded quotes doubled) so that ";" and "=" in a
// password or a path survive.
#include "platform/db/error.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>

namespace db {

class Engine;

// What a connection tells the datasets made on it (Query is one): that it
// closed, so they close too without touching the engine, and that it is gone.
class ConnectionUser {
public:
  virtual void connectionClosed() = 0;
  virtual void connectionGone() = 0;

protected:
  ~ConnectionUser() = default;
};

// The parsed form of a connection text.
struct ConnectionText {
  QString dataSource;
  QString password;
  QString engine; // "postgresql" for the server, empty for the file
  QString server; // the server's libpq connection string
  bool isServer() const { return engine == u"postgresql"; }
  static ConnectionText parse(const QString &text);
  // The connection text that opens the file at path with the password.
  static QString build(const QString &path, const QString &password);
  // The connection text that opens the server database a libpq connection
  // string names.
  static QString buildServer(const QString &conninfo);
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

  // The create statements of the scratch and result tables, which belong to
  // one seat: on the server every opened connection makes them as temporary
  // tables of its own; the file holds them itself.
  void setScratchTables(const QStringList &createStatements) { m_scratch = createStatements; }
  bool isOpen() const { return m_engine != nullptr; }

  // Runs statements without parameters (schema, pragmas). Throws db::Error.
  void execute(const QString &sql);
  // The engine behind the open connection (throws when it is closed, and
  // while a read that shows its progress runs: see Reading).
  Engine &engine() const;

  // While it lives, a read runs on the connection that lets the program's
  // windows paint (a long read shows its progress): any other statement on
  // the connection, and closing it, are refused with db::Error until it
  // ends, so nothing that runs while the windows paint can step into the
  // read (the server's answer is still arriving).
  class Reading {
  public:
    explicit Reading(Connection &c) : m_c(c) { ++m_c.m_reading; }
    ~Reading() { --m_c.m_reading; }
    Reading(const Reading &) = delete;
    Reading &operator=(const Reading &) = delete;

  private:
    Connection &m_c;
  };
  bool isReading() const { return m_reading > 0; }

  // Creates a new, empty encrypted database file (fails if it exists); the
  // file engine's unit does it (sqlitefile.cpp).
  static void createFile(const QString &path, const QString &password);

  // Depth of the transaction guards open on this connection.
  int transactionDepth() const { return m_txDepth; }
  void setTransactionDepth(int d) { m_txDepth = d; }

  // Datasets register themselves so that closing the connection closes them.
  void attach(ConnectionUser *u) { m_users.insert(u); }
  void detach(ConnectionUser *u) { m_users.remove(u); }

private:
  void dropPending();

  // The engine the connection text names, opened (engines.cpp, the one unit
  // that knows every engine).
  static std::unique_ptr<Engine> openEngine(const QString &connectionText);

  QString m_connectionString;
  std::unique_ptr<Engine> m_engine;
  std::future<std::unique_ptr<Engine>> m_pending;
  QString m_pendingText;
  QSet<ConnectionUser *> m_users;
  QStringList m_scratch;
  int m_txDepth = 0;
  int m_reading = 0;
};

// Rewrites the database named by sourceText compactly into the file named by
// targetText, encrypted with the target text's password. The target must not
// exist. On any failure the partial target is removed, the source is untouched
// and db::Error is thrown. While the rows are copied, `progress` (when set)
// hears now and then the bytes written so far of about as many bytes as the
// source holds in pages in use; it is told done == total once the copy is
// complete.
void compactDatabase(const QString &sourceText, const QString &targetText,
                     const std::function<void(qint64 done, qint64 total)> &progress = {});

} // namespace db
