#pragma once
// The staff file [员工档案] as declared for the browse machinery, and the
// registration of the staff windows and the function "员工档案基本信息".
#include "browse/importing.h"
#include "browse/listtable.h"

#include <memory>

namespace app {
class WindowRegistry;
}

namespace staff {

browse::ListTable &staffList(); // [员工档案], "员工档案基本信息"

// The entry, query and report windows of the staff file and its function.
void registerWindows(app::WindowRegistry &registry);

// The import of staff from a file: every field of the entry window; each
// accepted row is a new member of staff.
std::unique_ptr<browse::ImportTarget> staffImport();

} // namespace staff
