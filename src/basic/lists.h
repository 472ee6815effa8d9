#pragma once
// The list tables of the basic information (classes, courses, dormitories,
// departments) as the browse machinery reads them, and the five functions of
// the basic information.
#include "browse/listdescriptor.h"

namespace basic {

browse::ListDescriptor &classList();      // [班级], "班级登记"
browse::ListDescriptor &courseList();     // [课程], "课程登记"
browse::ListDescriptor &dormitoryList();  // [宿舍], "宿舍登记"
browse::ListDescriptor &departmentList(); // [部门], "部门登记"

// The four list functions and "其它", and the lists made known to the browse
// window. Called by the window registry after the windows exist.
void registerFunctions(app::WindowRegistry &registry);

} // namespace basic
