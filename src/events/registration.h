#pragma once
// What the start-up asks of the events subsystem: its windows and functions.
namespace app {
class WindowRegistry;
}

namespace events {

// The entry, query and report windows of every event table, and their
// functions, in the order of the start-up table: the records of people
// first, registration and expenses (the money) later.
void registerWindows(app::WindowRegistry &registry);
void registerMoneyWindows(app::WindowRegistry &registry);

} // namespace events
