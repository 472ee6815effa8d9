#include "grades/gradewindow.h"

#include "platform/widgets/datagrid.h"

namespace grades {

void setColumnWidths(widgets::DataGrid *grid, const QList<int> &widths) {
  grid->setupColumns({}, false);
  for (int c = 0; c < widths.size(); ++c)
    grid->setColumnWidth(c, widths[c]);
}

} // namespace grades
