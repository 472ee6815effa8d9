/*
 * Edits several lists in a tabbed window and stores their pending rows in one transaction on
 * closing. Pages, grids and tabs share one index, so a tab number also finds its grid and dataset.
 * The exit button, closeEvent() and done() all reach storeAndClose(), and one closing can pass
 * through it more than once; after a successful pass no dataset is open, so the next does nothing.
 */
#include "browse/settingwindow.h"

#include "app/context.h"
#include "app/guarded.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/named.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace browse {

SettingWindow::SettingWindow(const QString &caption, QSize size, QList<SettingPage> pages,
                             Buttons names, int valueWidth, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_pages(std::move(pages)), m_valueWidth(valueWidth) {
  setWindowTitle(caption);
  setFixedSize(size);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  for (const SettingPage &p : m_pages) {
    // The grid is made without a parent because addTab() hands it to the tab widget.
    auto *grid = new widgets::DataGrid;
    grid->setObjectName(QLatin1String(p.grid));
    grid->source()->setObjectName(QLatin1String(p.source));
    grid->setRowSelect(false);
    grid->setCellEditing(true);
    PageControl1->addTab(grid, p.tab);
    grids << grid;
  }
  QPushButton *add = widgets::button(this, names.add, QStringLiteral(u"增加"));
  QPushButton *remove = widgets::button(this, names.remove, QStringLiteral(u"删除"));
  QPushButton *exit = widgets::button(this, names.exit, QStringLiteral(u"退出"));
  app::connectGuarded(add, &QPushButton::clicked, this, [this] { addClick(); });
  app::connectGuarded(remove, &QPushButton::clicked, this, [this] { deleteClick(); });
  app::connectGuarded(exit, &QPushButton::clicked, this, [this] { exitClick(); });
  for (QPushButton *b : {add, remove, exit})
    b->setFixedWidth(72);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(widgets::buttonRow({add, remove, exit}, 10));
}

db::Query *SettingWindow::dataset(int page) const { return app::dm().*(m_pages[page].dataset); }

void SettingWindow::openLists() {
  for (int i = 0; i < m_pages.size(); ++i) {
    db::Query *ds = dataset(i);
    ds->open();
    grids[i]->setDataset(ds);
    grids[i]->setupColumns({m_valueWidth});
    // Column 0 is hidden, so the selection goes to column 1; an empty list has no cell to select.
    if (!ds->isEmpty())
      grids[i]->setCurrentIndex(grids[i]->model()->index(0, 1));
  }
  PageControl1->setCurrentIndex(0);
}

void SettingWindow::run() {
  openLists();
  dialogs::showModal(this);
}

// Any field with display text keeps the row, including a value the operator did not type. Rows in
// other states are left alone.
void SettingWindow::dropUntypedRow(db::Query *ds) {
  // A new row that nothing was typed into is dropped, not stored empty.
  if (ds->state() != db::Query::State::Insert)
    return;
  for (int c = 0; c < ds->fieldCount(); ++c)
    if (!db::Query::displayText(ds->field(c)).isEmpty())
      return;
  ds->cancel();
}

void SettingWindow::addClick() {
  const int page = PageControl1->currentIndex();
  widgets::DataGrid *grid = grids[page];
  // Text still in the cell editor must reach the dataset first, or dropUntypedRow() could take the
  // row for an empty one and cancel it.
  grid->commitEditing();
  db::Query *ds = dataset(page);
  // "增加" twice gives one new row, not an empty one stored before it.
  dropUntypedRow(ds);
  ds->append();
  // The model row is taken straight from recNo(), so this must follow append(), which makes the
  // new row current.
  const QModelIndex cell = grid->model()->index(ds->recNo(), 1);
  grid->setCurrentIndex(cell);
  grid->setFocus();
  grid->edit(cell);
}

void SettingWindow::deleteClick() {
  const int page = PageControl1->currentIndex();
  grids[page]->commitEditing();
  db::Query *ds = dataset(page);
  if (ds->isOpen() && !ds->isEmpty())
    ds->deleteRecord();
}

// If storing throws, close() is not reached and the window stays open.
void SettingWindow::exitClick() {
  storeAndClose();
  close();
}

void SettingWindow::storeAndClose() {
  for (widgets::DataGrid *grid : std::as_const(grids))
    grid->commitEditing();
  QList<db::Query *> open;
  for (int i = 0; i < m_pages.size(); ++i)
    if (dataset(i)->isOpen())
      open << dataset(i);
  // The transaction takes its connection from the first open dataset, so there must be one, and
  // all pages must share that connection.
  if (open.isEmpty())
    return;
  // The pending rows of every page are stored together or not at all.
  db::Transaction t(*open.first()->connection());
  for (db::Query *ds : std::as_const(open)) {
    dropUntypedRow(ds);
    ds->post();
  }
  // The lists are closed only after the commit; a post() that throws skips both and leaves them
  // open.
  t.commit();
  for (db::Query *ds : std::as_const(open))
    ds->close();
}

void SettingWindow::closeEvent(QCloseEvent *event) {
  storeAndClose();
  QDialog::closeEvent(event);
}

// Escape comes here through reject() without passing closeEvent() first, so the rows are stored
// here too, before the base call ends the dialog.
void SettingWindow::done(int result) {
  storeAndClose();
  QDialog::done(result);
}

} // namespace browse
