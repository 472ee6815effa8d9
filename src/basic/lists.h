#pragma once
// The list tables of the basic information (classes, courses, dormitories,
// departments) as declared for the browse machinery (their windows are made
// in registration.cpp).
#include "browse/listtable.h"

namespace basic {

browse::ListTable &classList();      // [班级], "班级登记"
browse::ListTable &courseList();     // [课程], "课程登记"
browse::ListTable &dormitoryList();  // [宿舍], "宿舍登记"
browse::ListTable &departmentList(); // [部门], "部门登记"
} // namespace basic
