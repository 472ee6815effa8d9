#include "support/commits.h"

#include "platform/db/connection.h"
#include "platform/db/pgengine.h"
#include "platform/db/sqliteengine.h"

#include <sqlcipher/sqlite3.h>

namespace testsupport {
namespace {

const db::PgEngine *serverEngine(db::Connection &c) {
  return c.isOpen() ? dynamic_cast<const db::PgEngine *>(&c.engine()) : nullptr;
}

} // namespace

// The file engine reports each commit through its hook; the server's engine
// counts the commits it makes, and the counter takes the difference.
CommitCounter::CommitCounter(db::Connection &c) : m_conn(c) {
  if (const db::PgEngine *e = serverEngine(c))
    m_serverStart = e->commitCount();
  else if (db::SqliteEngine::fileHandle(c))
    sqlite3_commit_hook(db::SqliteEngine::fileHandle(c), &CommitCounter::onCommit, this);
}

CommitCounter::~CommitCounter() {
  if (!serverEngine(m_conn) && db::SqliteEngine::fileHandle(m_conn))
    sqlite3_commit_hook(db::SqliteEngine::fileHandle(m_conn), nullptr, nullptr);
}

int CommitCounter::commits() const {
  if (const db::PgEngine *e = serverEngine(m_conn))
    return e->commitCount() - m_serverStart;
  return m_commits;
}

bool CommitCounter::counting() const { return serverEngine(m_conn) || db::SqliteEngine::fileHandle(m_conn) != nullptr; }

int CommitCounter::onCommit(void *self) {
  ++static_cast<CommitCounter *>(self)->m_commits;
  return 0; // let the commit go ahead
}

} // namespace testsupport
