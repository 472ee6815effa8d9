// The desktop's input-method framework. Filled in by the input-method layer;
// until one is detected the program behaves as if none were installed.
#include "platform/ime/ime.h"

namespace ime {

Framework *desktopFramework() { return nullptr; }

} // namespace ime
