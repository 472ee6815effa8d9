// What a list table does with the windows that show it: the browse window's
// grid and the report. Apart from the declaration itself (listtable.cpp),
// which the windows build on.
#include "app/context.h"
#include "browse/bjdj.h"
#include "browse/listtable.h"
#include "browse/reportform.h"

namespace browse {

void ListTable::setUpShownGrid() const {
  if (setUpGrid)
    setUpGrid();
  else if (auto *browser = app::window<TbjdjForm>())
    browser->SetupBrowseGrid(widths);
}

void ListTable::printReport() {
  if (TreportForm *form = reportForm()) {
    form->preview(bound());
    return;
  }
  // No form of its own: one made for this run from the declaration.
  TreportForm form(*this);
  form.preview(bound());
}

} // namespace browse
