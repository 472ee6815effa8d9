#pragma once
// Counts the transactions the file engine commits on a connection while the
// counter lives: a group of writes the user starts as one action must commit
// once, not once a statement.
namespace db {
class Connection;
}

namespace testsupport {

class CommitCounter {
public:
  explicit CommitCounter(db::Connection &c);
  ~CommitCounter();
  CommitCounter(const CommitCounter &) = delete;
  CommitCounter &operator=(const CommitCounter &) = delete;
  int commits() const { return m_commits; }

private:
  static int onCommit(void *self);
  db::Connection &m_conn;
  int m_commits = 0;
};

} // namespace testsupport
