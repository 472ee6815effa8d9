#pragma once
// The event-record tables as declared for the browse machinery, and the
// registration of their windows and functions.
#include "browse/listtable.h"

namespace app {
class WindowRegistry;
}

namespace events {

browse::ListTable &staffChanges();      // [员工变动], "员工变动管理"
browse::ListTable &studentChanges();    // [学生变动], "学生变动管理"
browse::ListTable &staffAttendance();   // [员工考勤], "员工考勤管理"
browse::ListTable &studentAttendance(); // [学生考勤], "学生考勤管理"

// The entry, query and report windows of every event table, and their
// functions, in the order of the start-up table.
void registerWindows(app::WindowRegistry &registry);

} // namespace events
