#pragma once
// Start-up: splash, data module, connection, windows, input method.
#include "app/context.h"

namespace app {

// Runs the start-up steps on the given context. When the connection cannot be
// opened the engine's message is shown in an error box, nothing else is
// created, and false is returned (the program then exits with a failure).
bool startup(Context &c);

} // namespace app
