#pragma once
// The list tables of the basic information (classes, courses, dormitories,
// departments) as declared for the browse machinery, and the registration
// of the basic information's windows and functions.
#include "browse/listtable.h"

namespace app {
class WindowRegistry;
}

namespace basic {

browse::ListTable &classList();      // [班级], "班级登记"
browse::ListTable &courseList();     // [课程], "课程登记"
browse::ListTable &dormitoryList();  // [宿舍], "宿舍登记"
browse::ListTable &departmentList(); // [部门], "部门登记"

// Every window of the basic information, in the order of the start-up
// table, the four list functions and "其它".
void registerWindows(app::WindowRegistry &registry);

} // namespace basic
