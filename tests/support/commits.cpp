#include "support/commits.h"

#include "platform/db/connection.h"

#include <sqlcipher/sqlite3.h>

namespace testsupport {

CommitCounter::CommitCounter(db::Connection &c) : m_conn(c) {
  sqlite3_commit_hook(c.handle(), &CommitCounter::onCommit, this);
}

CommitCounter::~CommitCounter() {
  if (m_conn.handle())
    sqlite3_commit_hook(m_conn.handle(), nullptr, nullptr);
}

int CommitCounter::onCommit(void *self) {
  ++static_cast<CommitCounter *>(self)->m_commits;
  return 0; // let the commit go ahead
}

} // namespace testsupport
