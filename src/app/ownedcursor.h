#pragma once
// A cursor of the reader's own over the statement of one of the data
// module's queries. The statement stays declared once, in the data module
// under its name; a window that only reads rows for its own work (a look-up,
// the rows a computation walks) reads them here instead of on the data
// module's cursor, so that it never closes or moves a cursor that a grid or
// a report may be showing, and a read started meanwhile (by a handler run
// from within the first) cannot take the rows from under it.
#include "platform/db/query.h"

namespace app {

class OwnedCursor : public db::Query {
public:
  // Closed, on the same connection, with the declared statement and no
  // parameters set; named as the declared query, so that an engine's message
  // about it reads the same.
  explicit OwnedCursor(const db::Query &declared, QObject *parent = nullptr);
};

} // namespace app
