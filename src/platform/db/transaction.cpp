#include "platform/db/transaction.h"

#include "platform/db/engine.h"

namespace db {

Transaction::Transaction(Connection &c) : m_conn(c) {
  const int depth = c.transactionDepth();
  if (depth == 0) {
    c.engine().begin();
  } else {
    m_name = QStringLiteral("guard%1").arg(depth);
    c.engine().savepoint(m_name);
  }
  c.setTransactionDepth(depth + 1);
}

void Transaction::commit() {
  if (m_done)
    return;
  if (m_name.isEmpty())
    m_conn.engine().commit();
  else
    m_conn.engine().releaseSavepoint(m_name);
  m_done = true;
  m_conn.setTransactionDepth(m_conn.transactionDepth() - 1);
}

Transaction::~Transaction() {
  if (m_done || !m_conn.isOpen())
    return;
  try {
    if (m_name.isEmpty()) {
      m_conn.engine().rollback();
    } else {
      m_conn.engine().rollbackToSavepoint(m_name);
      m_conn.engine().releaseSavepoint(m_name);
    }
  } catch (const Error &) {
    // The engine already ended the transaction (for example after a failed
    // commit); there is nothing left to undo.
  }
  m_conn.setTransactionDepth(m_conn.transactionDepth() - 1);
}

} // namespace db
