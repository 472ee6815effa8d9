#pragma once
// What the start-up asks of the students subsystem: its windows and functions.
namespace app {
class WindowRegistry;
}

namespace students {

void registerWindows(app::WindowRegistry &registry);

} // namespace students
