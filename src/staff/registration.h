#pragma once
// What the start-up asks of the staff subsystem: its windows and functions.
namespace app {
class WindowRegistry;
}

namespace staff {

// The entry, query and report windows of the staff file and its function.
void registerWindows(app::WindowRegistry &registry);

} // namespace staff
