/*
 * A text grid on QTableWidget whose own methods take the column before the row, the reverse of
 * Qt's order. A cell gets an item when setCell first writes to it; until then it reads as empty.
 * The column width and row height are remembered in members, so setSize can apply them to new
 * columns and rows. Mouse presses and the callback given to pressCellsByKeys both end in the
 * mouseDown signal.
 */
#include "platform/widgets/stringgrid.h"

#include "platform/widgets/cellpress.h"
#include "platform/widgets/datagrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace widgets {

namespace {
class EdgeDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter *p, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    // The cell is painted first, so that its background does not cover the edges and the focus
    // mark.
    QStyledItemDelegate::paint(p, option, index);
    p->save();
    p->setPen(GridPainting::edgeColour());
    // The right and bottom of a QRect are its last pixels inside, so both lines stay within the
    // cell: a rect 64 wide and 20 high at 0, 0 is edged at x 63 and y 19.
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    p->drawLine(option.rect.topRight(), option.rect.bottomRight());
    p->restore();
    drawCellFocus(p, qobject_cast<const QAbstractItemView *>(option.widget), option.rect, index);
  }
};
} // namespace

StringGrid::StringGrid(QWidget *parent) : QTableWidget(parent) {
  setItemDelegate(new EdgeDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setShowGrid(false);
  setEditTriggers(NoEditTriggers);
  setSelectionMode(SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWordWrap(false);
  // The arrows walk the cells; Tab goes on to the next control.
  setTabKeyNavigation(false);
  pressCellsByKeys(this, [this](const QModelIndex &at) {
    Q_EMIT mouseDown(at.column(), at.row());
    return true;
  });
}

void StringGrid::setSize(int columns, int rows) {
  setColumnCount(columns);
  setRowCount(rows);
  setColumnWidths(m_columnWidth);
  applyRowHeights();
}

void StringGrid::clearCells() {
  for (int c = 0; c < columnCount(); ++c)
    for (int r = 0; r < rowCount(); ++r)
      if (QTableWidgetItem *i = item(r, c))
        i->setText(QString());
}

QString StringGrid::cell(int column, int row) const {
  const QTableWidgetItem *i = item(row, column);
  return i ? i->text() : QString();
}

void StringGrid::setCell(int column, int row, const QString &text) {
  if (QTableWidgetItem *i = item(row, column))
    i->setText(text);
  else
    setItem(row, column, new QTableWidgetItem(text));
}

void StringGrid::setColumnWidths(int width) {
  m_columnWidth = width;
  // The default size serves columns added later; the loop resizes those already there.
  horizontalHeader()->setDefaultSectionSize(width);
  for (int c = 0; c < columnCount(); ++c)
    setColumnWidth(c, width);
}

void StringGrid::setRowHeights(int height) {
  m_rowHeight = height;
  verticalHeader()->setMinimumSectionSize(height);
  applyRowHeights();
}

// The header takes its default row height from the style when the style
// reaches it, after the rows were sized: they are sized again on showing.
void StringGrid::applyRowHeights() {
  if (m_rowHeight <= 0)
    return;
  verticalHeader()->setDefaultSectionSize(m_rowHeight);
  for (int r = 0; r < rowCount(); ++r)
    setRowHeight(r, m_rowHeight);
}

void StringGrid::showEvent(QShowEvent *event) {
  applyRowHeights();
  QTableWidget::showEvent(event);
}

void StringGrid::mousePressEvent(QMouseEvent *event) {
  // The base class goes first, so the current cell and the selection are already updated when
  // mouseDown is emitted.
  QTableWidget::mousePressEvent(event);
  // A scroll area's mouse events come in viewport coordinates, which is what indexAt expects, so
  // scrolling needs no correction here.
  const QModelIndex at = indexAt(event->position().toPoint());
  Q_EMIT mouseDown(at.isValid() ? at.column() : -1, at.isValid() ? at.row() : -1);
}

} // namespace widgets
