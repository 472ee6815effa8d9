#include "platform/db/transaction.h"

namespace db {

Transaction::Transaction(Connection &c) : m_conn(c) {
  const int depth = c.transactionDepth();
  if (depth == 0) {
    c.execute(QStringLiteral("BEGIN IMMEDIATE"));
  } else {
    m_name = QStringLiteral("guard%1").arg(depth);
    c.execute(QStringLiteral("SAVEPOINT ") + m_name);
  }
  c.setTransactionDepth(depth + 1);
}

void Transaction::commit() {
  if (m_done)
    return;
  m_conn.execute(m_name.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_name);
  m_done = true;
  m_conn.setTransactionDepth(m_conn.transactionDepth() - 1);
}

Transaction::~Transaction() {
  if (m_done || !m_conn.isOpen())
    return;
  try {
    if (m_name.isEmpty()) {
      m_conn.execute(QStringLiteral("ROLLBACK"));
    } else {
      m_conn.execute(QStringLiteral("ROLLBACK TO ") + m_name);
      m_conn.execute(QStringLiteral("RELEASE ") + m_name);
    }
  } catch (const Error &) {
    // The engine already ended the transaction (for example after a failed
    // commit); there is nothing left to undo.
  }
  m_conn.setTransactionDepth(m_conn.transactionDepth() - 1);
}

} // namespace db
