#pragma once
// Start-up: splash, data module, connection, windows, input method.
#include "app/context.h"

namespace app {

// Runs the start-up steps on the given context. When the connection cannot be
// opened the engine's message is shown in an error box, nothing else is
// created, and false is returned (the program then exits with a failure).
bool startup(Context &c);

// Brings the open database of the context up to date when it was written by
// an earlier release (schema::upgrade), after keeping a copy of the file as it
// was beside it ("school.vqd.before-upgrade"). False, with the message in
// `error`, when the copy or the upgrade failed; the database is then as it was.
bool upgradeDatabase(Context &c, QString *error);

} // namespace app
