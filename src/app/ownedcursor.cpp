/*
 * Builds a separate query from another's connection, name and SQL, without its parameters.
 */
#include "app/ownedcursor.h"

namespace app {

OwnedCursor::OwnedCursor(const db::Query &declared, QObject *parent)
    : db::Query(declared.connection(), declared.objectName(), parent) {
  setSQL(declared.sql());
}

} // namespace app
