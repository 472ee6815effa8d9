#pragma once
// Counts the transactions that wrote which a connection commits while the
// counter lives (on either engine): a group of writes the user starts as one action must commit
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
  int commits() const;
  // Whether the connection's engine can be counted (an open connection).
  bool counting() const;

private:
  static int onCommit(void *self);
  db::Connection &m_conn;
  int m_commits = 0;
  int m_serverStart = 0;
};

} // namespace testsupport
