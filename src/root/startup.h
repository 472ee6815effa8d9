#pragma once
// Start-up: splash, data module, connection, windows, input method.
#include "app/context.h"

namespace app {

// Runs the start-up steps on the given context. When the connection cannot be
// opened the engine's message is shown in an error box, nothing else is
// created, and false is returned (the program then exits with a failure).
bool startup(Context &c);

// Start-up cannot go on: the splash goes first (it stays on top of every
// other window and would hide the box), then the error box shows the text.
// Returns false, for `return startupFailed(c, text);`.
bool startupFailed(Context &c, const QString &text);

// The message of a connection that could not be opened: a missing or
// unreadable database file is named in words, followed by the engine's own
// text; any other failure is the engine's text.
QString connectionFailure(const Context &c, const QString &engineText);

// Brings the open database of the context up to date when it was written by
// an earlier release (schema::upgrade), after keeping a copy of the file as it
// was beside it ("school.vqd.before-upgrade"). False, with the message in
// `error`, when the copy or the upgrade failed; the database is then as it was.
bool upgradeDatabase(Context &c, QString *error);

} // namespace app
