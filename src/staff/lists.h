#pragma once
// The staff file [员工档案] as declared for the browse machinery (its
// windows are made in registration.cpp).
#include "browse/importing.h"
#include "browse/listtable.h"

#include <memory>

namespace staff {

browse::ListTable &staffList(); // [员工档案], "员工档案基本信息"

// The import of staff from a file: every field of the entry window; each
// accepted row is a new member of staff.
std::unique_ptr<browse::ImportTarget> staffImport();

} // namespace staff
