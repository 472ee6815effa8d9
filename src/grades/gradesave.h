#pragma once
// The save of a grade set, shared by grade entry and the import of scores:
// in one transaction, the set's rows of the given students are replaced by
// the given rows; the set's rows of other students stay.
#include "browse/importing.h"
#include "grades/grademodel.h"

#include <QList>
#include <memory>

namespace grades {

void saveGradeSet(const GradeSet &set, const QList<GradeRow> &rows);

// The import of a grade set's scores (学籍号, 姓名, 成绩, 补考成绩, 缺考标志)
// after the four choices of grade entry: each row must be a current student
// of the class, once, under the name the student file has; the rows are
// written through saveGradeSet.
std::unique_ptr<browse::ImportTarget> gradeImport();

} // namespace grades
