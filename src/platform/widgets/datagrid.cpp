/*
 * Draws and edits the cells of a table over a database query and gives the keyboard its ways
 * through it. The delegate marks the current row or cells itself, from the view's current index
 * and selection, so a change of the current cell repaints the whole viewport. An edit passes from
 * the editor through setModelData() to the model, whose answer in m_stored decides whether Enter
 * or Ctrl+Tab may close the editor and move on. The sort is kept in the query, and the heading's
 * arrow is read back from it.
 */
#include "platform/widgets/datagrid.h"

#include "platform/db/datasetmodel.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace widgets {

GridDelegate::GridDelegate(QTableView *view) : QStyledItemDelegate(view), m_view(view) {}

bool GridDelegate::isSelectedCell(const QModelIndex &index) const {
  const QModelIndex current = m_view->currentIndex();
  if (!current.isValid())
    return false;
  // With row selection the current cell's whole row counts as selected, whatever the selection
  // model holds; further selected rows count in extended mode alone.
  if (m_view->selectionBehavior() == QAbstractItemView::SelectRows)
    return index.row() == current.row() ||
           (m_view->selectionMode() == QAbstractItemView::ExtendedSelection &&
            m_view->selectionModel()->isRowSelected(index.row(), index.parent()));
  // Grids that select a range of cells show the range as selected too.
  return index == current || m_view->selectionModel()->isSelected(index);
}

void GridDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const {
  QStyleOptionViewItem opt(option);
  // Cleared so that the base class adds no highlight or focus frame of the style's own; the mark
  // is painted further down.
  opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  const bool selected = isSelectedCell(index);
  const QRect r = option.rect;
  // The edit role keeps the value's type, which is how a bool is told from text; the drawn text
  // comes from the display role.
  const QVariant value = index.data(Qt::EditRole);
  const bool checkCell = painting.boolAsCheckBox && value.typeId() == QMetaType::Bool;

  auto drawCheck = [&] {
    QStyleOptionButton box;
    box.rect = r;
    box.state = QStyle::State_Enabled | (value.toBool() ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawControl(QStyle::CE_PushButton, &box, p);
    QStyleOptionButton tick;
    tick.state = box.state;
    // The tick shrinks with the row: a cell 30 high gets the full 13, one 14 high gets 10.
    const int s = qMin(r.height() - 4, 13);
    tick.rect = QRect(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &tick, p);
  };

  if (!selected) {
    const bool face = painting.buttonFaceColumns.contains(index.column());
    if (face)
      p->fillRect(r, opt.palette.button());
    if (checkCell) {
      if (!face)
        p->fillRect(r, opt.palette.base());
      drawCheck();
    } else {
      QStyledItemDelegate::paint(p, opt, index);
    }
    // The edges go on last, since the fills and the cell's content cover the same rectangle.
    p->save();
    p->setPen(GridPainting::edgeColour());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->drawLine(r.topRight(), r.bottomRight());
    p->restore();
    return;
  }
  p->save();
  // The selected fill replaces the button face too, so a face column shows the mark like its
  // neighbours.
  p->fillRect(r, painting.selectedFill);
  if (checkCell) {
    drawCheck();
  } else {
    p->setPen(GridPainting::selectedText());
    p->setFont(opt.font);
    p->drawText(r.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                index.data(Qt::DisplayRole).toString());
  }
  p->restore();
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const {
  // Numbers are typed as text, as in any other cell: a spin box would clamp
  // them and round them to its own decimals. The model converts the text.
  const int type = index.data(Qt::EditRole).typeId();
  if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int) {
    auto *e = new QLineEdit(parent);
    e->setFrame(false);
    // Remembered so that setEditorData() can recognise the editor made here.
    m_editor = e;
  } else {
    m_editor = QStyledItemDelegate::createEditor(parent, option, index);
  }
  return m_editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
  if (auto *e = qobject_cast<QLineEdit *>(editor); e && editor == m_editor) {
    // The edit starts from the text the cell shows, not from the raw value of the edit role.
    e->setText(index.data(Qt::DisplayRole).toString());
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const {
  if (auto *e = qobject_cast<QLineEdit *>(editor)) {
    // The model gets the text as typed and may refuse it; its answer is kept for eventFilter().
    m_stored = model->setData(index, e->text(), Qt::EditRole);
    return;
  }
  // The base class reports no result, so an editor that is not a line edit counts as stored.
  m_stored = true;
  QStyledItemDelegate::setModelData(editor, model, index);
}

namespace {
bool isEnter(const QEvent *event) {
  if (event->type() != QEvent::KeyPress)
    return false;
  const auto *key = static_cast<const QKeyEvent *>(event);
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
         !(key->modifiers() & ~Qt::KeypadModifier);
}

// Ctrl+Tab: 1 (on to the next control), Ctrl+Shift+Tab: -1, else 0.
int leavingKey(const QEvent *event) {
  if (event->type() != QEvent::KeyPress)
    return 0;
  const auto *key = static_cast<const QKeyEvent *>(event);
  // Qt usually reports Shift+Tab as Key_Backtab, so both keys are taken; Ctrl+Backtab gives -1
  // even without looking at Shift.
  if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
      !(key->modifiers() & Qt::ControlModifier))
    return 0;
  return key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier) ? 1 : -1;
}
} // namespace

// Takes Enter and Ctrl+Tab from an open editor: the value is stored, the editor closed, and then
// the grid moves. Other keys, and views that are not a DataGrid, keep the base class's handling.
bool GridDelegate::eventFilter(QObject *object, QEvent *event) {
  auto *editor = qobject_cast<QWidget *>(object);
  auto *grid = qobject_cast<DataGrid *>(m_view);
  const int leaving = leavingKey(event);
  if (!editor || !grid || (!isEnter(event) && !leaving))
    return QStyledItemDelegate::eventFilter(object, event);
  // This must come first: the view answers the signal by calling setModelData(), which sets the
  // m_stored tested next.
  Q_EMIT commitData(editor);
  // A refused value leaves the editor open with its text, and the key goes no further.
  if (!m_stored)
    return true;
  // NoHint keeps the view from choosing a next cell itself; the move is made below.
  Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
  if (leaving)
    grid->leave(leaving > 0);
  else
    grid->nextRow();
  return true;
}

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent), m_delegate(new GridDelegate(this)), m_model(new db::DatasetModel(this)) {
  setItemDelegate(m_delegate);
  m_model->attachView(this);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  // The row indicator: a narrow fixed header on the left.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setFixedWidth(12);
  verticalHeader()->setHighlightSections(false);
  setShowGrid(true);
  setTabKeyNavigation(true);
  setWordWrap(false);
  setRowSelect(true);
  setCellEditing(false);
  // The connection belongs to the selection model in use now. A later setModel() would bring a new
  // one, and neither the repaint nor the column check would run; setDataset() keeps the model and
  // so the connection.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &) {
            viewport()->update();
            // The hidden key column never holds the current cell.
            leaveHiddenColumn();
          });
}

// Moves the current cell to the first shown column of the same row: (5, 0) becomes (5, 1) when
// column 0 alone is hidden. Setting the index signals currentChanged and so calls this again,
// which ends at once because the new column is shown. With all columns hidden the cell stays.
void DataGrid::leaveHiddenColumn() {
  const QModelIndex now = currentIndex();
  if (!now.isValid() || !isColumnHidden(now.column()))
    return;
  for (int c = 0; c < m_model->columnCount(); ++c)
    if (!isColumnHidden(c)) {
      setCurrentIndex(m_model->index(now.row(), c));
      return;
    }
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // A column hidden after the current cell was set (the grid set-up hides
  // the key column of a reopened list) leaves the cell there.
  leaveHiddenColumn();
  return QTableView::moveCursor(action, modifiers);
}

// This also sets single selection, so it has to come before setListBehaviour(true), whose extended
// selection it would undo.
void DataGrid::setRowSelect(bool on) {
  setSelectionBehavior(on ? SelectRows : SelectItems);
  setSelectionMode(SingleSelection);
}

// The model's flag and the view's triggers change together, as a cell opens only when both allow
// it. The flag kept here also lets Enter move down in keyPressEvent().
void DataGrid::setCellEditing(bool on) {
  m_cellEditing = on;
  m_model->setEditable(on);
  setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                     : QAbstractItemView::NoEditTriggers);
}

void DataGrid::commitEditing() {
  // Qt deletes a closed editor later, not at once, so the view's state is asked as well as the
  // pointer.
  if (QWidget *editor = m_delegate->openEditor(); editor && state() == EditingState) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void DataGrid::setDataset(db::Query *dataset) { m_model->setDataset(dataset); }

void DataGrid::setListBehaviour(bool on) {
  setSelectionMode(on ? ExtendedSelection : SingleSelection);
  QHeaderView *h = horizontalHeader();
  h->setSectionsClickable(on);
  h->setSortIndicatorShown(on);
  // Dropped before connecting again: with two connections one click would sort ascending and at
  // once descending.
  disconnect(h, &QHeaderView::sectionClicked, this, nullptr);
  disconnect(m_model, &QAbstractItemModel::modelReset, this, nullptr);
  if (!on)
    return;
  connect(h, &QHeaderView::sectionClicked, this, &DataGrid::headingClicked);
  connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::showSortIndicator);
  showSortIndicator();
}

void DataGrid::headingClicked(int column) {
  db::Query *ds = m_model->dataset();
  if (!ds || !ds->isOpen())
    return;
  // Clicks on one heading alternate: ascending, descending, ascending. A click on another column
  // starts with ascending.
  const bool again = ds->sortColumn() == column && ds->sortOrder() == Qt::AscendingOrder;
  ds->setSort(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
  showSortIndicator();
}

void DataGrid::showSortIndicator() {
  const db::Query *ds = m_model->dataset();
  // A negative sort column means no sort, and section -1 makes the header show no arrow.
  if (ds && ds->sortColumn() >= 0)
    horizontalHeader()->setSortIndicator(ds->sortColumn(), ds->sortOrder());
  else
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

// Builds tab-separated text, a line of headings and then one line a row. Columns follow their
// order on the screen, so moved ones are copied where they are seen, and hidden ones are left out.
QString DataGrid::selectedRowsText() const {
  QList<int> columns;
  const QHeaderView *h = horizontalHeader();
  for (int visual = 0; visual < h->count(); ++visual)
    if (const int logical = h->logicalIndex(visual); !isColumnHidden(logical))
      columns << logical;
  QList<int> rows;
  // selectedRows() lists rows selected across all their columns; when cells are selected singly it
  // can be empty, and the current row is taken instead.
  for (const QModelIndex &i : selectionModel()->selectedRows())
    rows << i.row();
  if (rows.isEmpty() && currentIndex().isValid())
    rows << currentIndex().row();
  // The selection keeps no order by row: rows 7, 2 and 5 are copied as 2, 5, 7.
  std::sort(rows.begin(), rows.end());
  // A tab or a line break inside a value would split the cell.
  const auto cell = [](QString t) {
    t.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
    return t;
  };
  QStringList lines;
  QStringList line;
  for (int c : columns)
    line << cell(m_model->headerData(c, Qt::Horizontal).toString());
  lines << line.join(u'\t');
  for (int r : rows) {
    line.clear();
    for (int c : columns)
      line << cell(m_model->index(r, c).data(Qt::DisplayRole).toString());
    lines << line.join(u'\t');
  }
  return lines.join(u'\n') + u'\n';
}

// In extended selection Qt takes Ctrl with a moving key as a move of the current cell that leaves
// the selection behind. For Ctrl+Home and Ctrl+End the row arrived at is selected instead;
// NoUpdate is zero and adds nothing to the flags.
QItemSelectionModel::SelectionFlags DataGrid::selectionCommand(const QModelIndex &index,
                                                               const QEvent *event) const {
  if (event && event->type() == QEvent::KeyPress && selectionMode() == ExtendedSelection) {
    const auto *key = static_cast<const QKeyEvent *>(event);
    if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier)
      return QItemSelectionModel::ClearAndSelect |
             (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
                                                : QItemSelectionModel::NoUpdate);
  }
  return QTableView::selectionCommand(index, event);
}

// QWidget's version is named on purpose: the item view's own turns the call back into a Tab key
// while Tab navigation is on, and the focus would stay in the grid.
void DataGrid::leave(bool forward) { QWidget::focusNextPrevChild(forward); }

void DataGrid::nextRow() {
  const QModelIndex now = currentIndex();
  // On the last row the sibling is invalid, so the current cell stays.
  const QModelIndex below = now.sibling(now.row() + 1, now.column());
  if (now.isValid() && below.isValid())
    setCurrentIndex(below);
}

void DataGrid::keyPressEvent(QKeyEvent *event) {
  // Tab moves from cell to cell; Ctrl+Tab (with Shift: backwards) leaves the
  // grid for the window's next control, as in any widget that takes Tab.
  if (int way = leavingKey(event)) {
    leave(way > 0);
    event->accept();
    return;
  }
  // This serves the grid with no editor open; Enter inside an editor is handled by the delegate's
  // eventFilter().
  if (m_cellEditing && isEnter(event) && state() != EditingState) {
    nextRow();
    event->accept();
    return;
  }
  // Whole rows are copied in place of the view's single cell; an empty grid leaves the clipboard
  // without a lone line of headings.
  if (event->matches(QKeySequence::Copy) && m_model->rowCount() > 0) {
    QGuiApplication::clipboard()->setText(selectedRowsText());
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void DataGrid::setupColumns(const QList<int> &widths, bool hideFirst) {
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // Hiding outlasts a change of columns, so what an earlier set-up hid is shown again first.
  for (int c = 0; c < m_model->columnCount(); ++c)
    setColumnHidden(c, false);
  if (hideFirst && m_model->columnCount() > 0)
    setColumnHidden(0, true);
  // The widths go to the shown columns from the first on: from column 1 when
  // column 0 is hidden, from column 0 when it shows.
  const int first = hideFirst ? 1 : 0;
  // Widths {80, 120} with the first column hidden go to columns 1 and 2; column 3 keeps its width,
  // and surplus widths are ignored.
  for (int i = 0; i < widths.size() && i + first < m_model->columnCount(); ++i)
    setColumnWidth(i + first, widths[i]);
}

} // namespace widgets
