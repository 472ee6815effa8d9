#pragma once
// Typing into a data grid's cell as an operator would.
#include <QString>

namespace widgets {
class DataGrid;
}

namespace testsupport {

// Opens the current cell's editor when none is open, replaces its text with
// the typed text (empty: the text deleted); the cell editor stays open.
void typeIntoCell(widgets::DataGrid *grid, const QString &text);

} // namespace testsupport
