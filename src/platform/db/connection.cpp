/*
 * Translates connection texts to and from their parts, and governs the life of the one engine a
 * Connection owns. An engine comes either from a helper thread started by openInBackground() or
 * directly in open(), which then creates the scratch tables. Closing tells the registered datasets
 * first and releases the engine last. While m_reading is above zero, engine() and close() throw
 * instead.
 */
#include "platform/db/connection.h"

#include "platform/db/engine.h"

#include <QHash>

namespace db {

namespace {

// Splits "key=value;key=value;" honouring double-quoted values.
QHash<QString, QString> splitPairs(const QString &text) {
  // Keys are stored in lower case, so lookups must use lower case too; a repeated key keeps its
  // last value.
  QHash<QString, QString> out;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    while (i < n && (text[i] == u';' || text[i].isSpace()))
      ++i;
    qsizetype eq = text.indexOf(u'=', i);
    if (eq < 0)
      break;
    const QString key = text.mid(i, eq - i).trimmed().toLower();
    i = eq + 1;
    QString value;
    if (i < n && text[i] == u'"') {
      ++i;
      while (i < n) {
        if (text[i] == u'"') {
          // Two quotes in a row stand for one literal quote, and a single one ends the value:
          // "a;""b" reads as a;"b.
          if (i + 1 < n && text[i + 1] == u'"') {
            value += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += text[i++];
      }
      while (i < n && text[i] != u';')
        ++i;
    } else {
      qsizetype semi = text.indexOf(u';', i);
      if (semi < 0)
        semi = n;
      value = text.mid(i, semi - i);
      i = semi;
    }
    out.insert(key, value);
  }
  return out;
}

// What a statement started during a read that shows its progress hears.
QString readingMessage() { return QStringLiteral("数据库正在读取记录，请在读取完成后再试。"); }

} // namespace

ConnectionText ConnectionText::parse(const QString &text) {
  const auto pairs = splitPairs(text);
  ConnectionText t;
  t.dataSource = pairs.value(QStringLiteral("data source"));
  t.password = pairs.value(QStringLiteral("jet oledb:database password"));
  t.engine = pairs.value(QStringLiteral("engine")).trimmed().toLower();
  t.server = pairs.value(QStringLiteral("server"));
  return t;
}

QString ConnectionText::build(const QString &path, const QString &password) {
  return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=") +
         quoteValue(password) + QStringLiteral(";Data Source=") + quoteValue(path) +
         QStringLiteral(";Persist Security Info=False;");
}

QString ConnectionText::buildServer(const QString &conninfo) {
  return QStringLiteral("Engine=postgresql;Server=") + quoteValue(conninfo) + u';';
}

QString ConnectionText::quoteValue(const QString &value) {
  // An equals sign alone needs no quotes, because splitPairs ends the key at the first one and
  // reads the value up to the semicolon.
  const bool needs = value.contains(u';') || value.contains(u'"') || value.startsWith(u'"') ||
                     value != value.trimmed();
  if (!needs)
    return value;
  QString q = value;
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

Connection::Connection(QObject *parent) : QObject(parent) {}

Connection::~Connection() {
  dropPending();
  // close() throws while a read is counted, and an exception leaving a destructor would end the
  // program.
  m_reading = 0;
  close();
  for (ConnectionUser *u : std::as_const(m_users))
    u->connectionGone();
}

void Connection::open() {
  if (m_engine)
    return;
  if (m_pending.valid()) {
    if (m_pendingText == m_connectionString) {
      // Cleared before get(), which may throw; get() also uses up the future, so a later open()
      // starts afresh.
      m_pendingText.clear();
      m_engine = m_pending.get(); // rethrows the engine's error
    } else {
      dropPending();
    }
  }
  if (!m_engine)
    m_engine = openEngine(m_connectionString);
  try {
    m_engine->createScratchTables(m_scratch);
  } catch (...) {
    // Without this reset isOpen() would report true for a connection that lacks its scratch
    // tables.
    m_engine.reset();
    throw;
  }
}

void Connection::openInBackground() {
  if (m_engine || m_pending.valid())
    return;
  m_pendingText = m_connectionString;
  // The thread gets its own copy of the text, so setConnectionString() can be called meanwhile;
  // open() notices the change through m_pendingText.
  m_pending =
      std::async(std::launch::async, [text = m_connectionString] { return openEngine(text); });
}

void Connection::dropPending() {
  if (!m_pending.valid())
    return;
  try {
    // This blocks until the helper thread has finished opening.
    m_pending.get(); // nobody waits for this attempt any more; it closes here
  } catch (const Error &) {
  }
  m_pendingText.clear();
}

void Connection::close() {
  if (m_reading)
    throw Error(readingMessage());
  dropPending();
  // A copy is walked, so a dataset that detaches itself when told cannot disturb the loop.
  const auto users = m_users;
  for (ConnectionUser *u : users)
    u->connectionClosed();
  m_txDepth = 0;
  m_engine.reset();
}

Engine &Connection::engine() const {
  if (!m_engine)
    throw Error(QStringLiteral("Connection is not open"));
  if (m_reading)
    throw Error(readingMessage());
  return *m_engine;
}

void Connection::execute(const QString &sql) { engine().execute(sql); }

} // namespace db
