#pragma once
// The student file [学生档案] as declared for the list machinery (the entry,
// query and report windows of the archive window; they are made in
// registration.cpp).
#include "browse/importing.h"
#include "browse/listtable.h"

#include <memory>

namespace students {

browse::ListTable &studentList(); // [学生档案], keyed by [学籍号]

// The archive grid's widths, columns 0 ([学籍号]) to 18; [照片] is hidden.
const QList<int> &archiveWidths();

// The import of students from a file: the basic-information window's fields
// but the photo; a student number on file is skipped or updated.
std::unique_ptr<browse::ImportTarget> studentImport();

} // namespace students
