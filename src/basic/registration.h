#pragma once
// What the start-up asks of the basic subsystem: its windows and functions.
namespace app {
class WindowRegistry;
}

namespace basic {

// Every window of the basic information, in the order of the start-up
// table, the four list functions and "其它".
void registerWindows(app::WindowRegistry &registry);

} // namespace basic
