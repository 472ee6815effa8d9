#pragma once
// The keys of the browse window, as an office operator expects them:
// Insert or Ctrl+N adds, Enter or F2 modifies the current row, Delete deletes
// it (with the usual question), Ctrl+F queries, Ctrl+P prints, Ctrl+E
// exports, F5 reads the list again (under its filter and order). A key
// presses its button only while the button is enabled. The grid also takes
// several selected rows, orders the rows by a clicked heading and copies the
// selected rows with Ctrl+C.
class TbjdjForm;

namespace browse {

void installListKeys(TbjdjForm *window);

// F5: the bound list read again, its filter and order kept, the grid set up.
void reloadList(TbjdjForm *window);

} // namespace browse
