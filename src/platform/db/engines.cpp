// The one unit that knows every engine: a connection text names the engine
// that opens it.
#include "platform/db/connection.h"

#include "platform/db/pgengine.h"
#include "platform/db/sqliteengine.h"

namespace db {

std::unique_ptr<Engine> Connection::openEngine(const QString &connectionText) {
  const ConnectionText t = ConnectionText::parse(connectionText);
  if (t.isServer())
    return std::make_unique<PgEngine>(t.server);
  if (!t.engine.isEmpty())
    throw Error(QStringLiteral("Unknown database engine: ") + t.engine);
  return std::make_unique<SqliteEngine>(SqliteEngine::openHandle(t.dataSource, t.password, false));
}

} // namespace db
