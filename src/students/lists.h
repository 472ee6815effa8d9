#pragma once
// The student file [学生档案] as declared for the list machinery (the entry,
// query and report windows of the archive window), and the registration of
// the student windows and the function "学生档案基本信息".
#include "browse/listtable.h"

namespace app {
class WindowRegistry;
}

namespace students {

browse::ListTable &studentList(); // [学生档案], keyed by [学籍号]

// The archive grid's widths, columns 0 ([学籍号]) to 18; [照片] is hidden.
const QList<int> &archiveWidths();

void registerWindows(app::WindowRegistry &registry);

} // namespace students
