#include "grades/gradewindow.h"

#include "platform/dialogs/dialogs.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/stringgrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>

namespace grades {

void setColumnWidths(widgets::DataGrid *grid, const QList<int> &widths) {
  grid->setupColumns({}, false);
  for (int c = 0; c < widths.size(); ++c)
    grid->setColumnWidth(c, widths[c]);
}

bool requireChoices(QWidget *window,
                    std::initializer_list<std::pair<QComboBox *, QString>> checks) {
  for (const auto &[box, message] : checks)
    if (box->currentText().trimmed().isEmpty()) {
      dialogs::error(window, message);
      box->setFocus();
      return false;
    }
  return true;
}

void setUpRoster(widgets::StringGrid *grid) {
  grid->setColumnWidths(150);
  grid->verticalHeader()->setDefaultSectionSize(16);
  grid->verticalHeader()->setMinimumSectionSize(16);
  grid->setFixedHeight(16 * kRosterRows + 2 * grid->frameWidth() +
                       grid->horizontalScrollBar()->sizeHint().height());
  grid->setSize(1, kRosterRows);
  grid->clearCells();
}

void fillRoster(widgets::StringGrid *grid, const QStringList &entries) {
  const int n = int(entries.size());
  grid->setSize(n == 0 ? 1 : n / kRosterRows + (n % kRosterRows ? 1 : 0), kRosterRows);
  grid->clearCells();
  for (int i = 0; i < n; ++i)
    grid->setCell(i / kRosterRows, i % kRosterRows, entries[i]);
}

QString rosterEntry(const QString &number, const QString &name) {
  return number.trimmed().isEmpty() ? name : u'[' + number.trimmed() + u']' + name;
}

std::pair<QString, QString> rosterStudent(const QString &entry) {
  if (!entry.contains(u'['))
    return {QString(), entry};
  const qsizetype close = entry.indexOf(u']');
  return {entry.mid(1, close - 1), entry.mid(close + 1)};
}

} // namespace grades
