#pragma once
// The work tables of the grade functions: the scratch copy of a grade set
// being entered and the result tables the functions rebuild. They belong to
// the function that fills them; every emptying goes through here.
#include <QString>

namespace grades {

// Empties the work table (a delete without a where clause).
void emptyWorkTable(const QString &table);

} // namespace grades
