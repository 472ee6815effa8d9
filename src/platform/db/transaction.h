#pragma once
// A scoped transaction: commit() makes the work permanent; leaving the scope
// without commit (an error, an exception, an early return) rolls it back.
// Nested guards become savepoints of the outer one.
#include "platform/db/connection.h"

namespace db {

class Transaction {
public:
  explicit Transaction(Connection &c);
  ~Transaction();
  Transaction(const Transaction &) = delete;
  Transaction &operator=(const Transaction &) = delete;
  void commit();

private:
  Connection &m_conn;
  QString m_name;
  bool m_done = false;
};

} // namespace db
