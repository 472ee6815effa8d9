#pragma once
// The staff file [员工档案] as declared for the browse machinery, and the
// registration of the staff windows and the function "员工档案基本信息".
#include "browse/listtable.h"

namespace app {
class WindowRegistry;
}

namespace staff {

browse::ListTable &staffList(); // [员工档案], "员工档案基本信息"

// The entry, query and report windows of the staff file and its function.
void registerWindows(app::WindowRegistry &registry);

} // namespace staff
