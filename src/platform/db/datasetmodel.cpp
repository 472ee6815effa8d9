/*
 * Presents a Query's rows to an item view and keeps the current row of both in step. Signals of
 * the dataset drive reset(), dataChanged and syncViewToDataset(), while the view's selection model
 * drives setRecNo(). Both directions share m_syncing, which stops one move from echoing back as
 * another. Edits pass through setData(), which converts typed numbers before it touches the
 * dataset.
 */
#include "platform/db/datasetmodel.h"

#include "platform/text/width.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLocale>

namespace db {

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Query *dataset) {
  if (m_dataset == dataset)
    return;
  if (m_dataset) {
    disconnect(m_resetConn);
    disconnect(m_rowConn);
    disconnect(m_currentConn);
  }
  m_dataset = dataset;
  if (dataset) {
    m_resetConn = connect(dataset, &Query::rowsReset, this, &DatasetModel::reset);
    m_rowConn = connect(dataset, &Query::rowChanged, this, [this](int row) {
      if (row >= 0 && row < m_rows)
        Q_EMIT dataChanged(index(row, 0), index(row, m_columns - 1));
    });
    m_currentConn =
        connect(dataset, &Query::currentChanged, this, &DatasetModel::syncViewToDataset);
  }
  reset();
}

void DatasetModel::reset() {
  beginResetModel();
  // The counts are kept as of the last reset, so views see them change only between
  // beginResetModel() and endResetModel().
  m_rows = m_dataset ? m_dataset->recordCount() : 0;
  m_columns = m_dataset && m_dataset->isOpen() ? m_dataset->fieldCount() : 0;
  endResetModel();
  // A model reset clears the view's current index, so it is set again from the dataset.
  if (m_dataset)
    syncViewToDataset(m_dataset->recNo());
}

void DatasetModel::attachView(QAbstractItemView *view) {
  m_view = view;
  view->setModel(this);
  // setModel() gives the view a new selection model, so the connection must be made after it.
  connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) {
            if (m_syncing || !m_dataset || !current.isValid())
              return;
            m_syncing = true;
            m_dataset->setRecNo(current.row());
            m_syncing = false;
          });
  if (m_dataset)
    syncViewToDataset(m_dataset->recNo());
}

void DatasetModel::syncViewToDataset(int row) {
  if (m_syncing || !m_view || !m_view->selectionModel() || row < 0 || row >= m_rows)
    return;
  m_syncing = true;
  // With no current cell the column is -1, which becomes 0; otherwise the user's column is kept.
  const int column = qMax(0, m_view->currentIndex().column());
  // NoUpdate moves the current cell and leaves the selection as it is.
  m_view->selectionModel()->setCurrentIndex(index(row, column), QItemSelectionModel::NoUpdate);
  m_syncing = false;
}

int DatasetModel::rowCount(const QModelIndex &parent) const {
  // A table has no child rows, so a valid parent gets 0.
  return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : m_columns;
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const {
  if (!m_dataset || !index.isValid())
    return {};
  switch (role) {
  case Qt::DisplayRole:
    return Query::displayText(m_dataset->value(index.row(), index.column()));
  case Qt::EditRole:
    return m_dataset->value(index.row(), index.column());
  case Qt::TextAlignmentRole: {
    const FieldKind k = m_dataset->fields().value(index.column()).kind;
    if (k == FieldKind::Integer || k == FieldKind::Number)
      return int(Qt::AlignRight | Qt::AlignVCenter);
    return int(Qt::AlignLeft | Qt::AlignVCenter);
  }
  default:
    return {};
  }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || !m_dataset)
    return QAbstractTableModel::headerData(section, o, role);
  if (o == Qt::Horizontal)
    return m_dataset->fieldName(section);
  // Row headers stay blank; the base class would number them.
  return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (m_editable && index.isValid())
    f |= Qt::ItemIsEditable;
  return f;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!m_editable || !m_dataset || role != Qt::EditRole || !index.isValid())
    return false;
  QVariant v = value;
  const FieldKind kind = m_dataset->fields().value(index.column()).kind;
  // Only text is converted; a value that already arrives as a number passes unchanged.
  if ((kind == FieldKind::Number || kind == FieldKind::Integer) &&
      value.typeId() == QMetaType::QString && !toNumber(kind, value.toString(), v)) {
    Q_EMIT refused(index, value.toString());
    return false;
  }
  // setField() takes no row, so the edited row must be made current first. No dataChanged is
  // emitted here: views hear of the edit through the dataset's rowChanged.
  m_dataset->setRecNo(index.row());
  m_dataset->setField(index.column(), v);
  return true;
}

bool DatasetModel::toNumber(FieldKind kind, const QString &text, QVariant &out) {
  const QString t = text::numberText(text);
  bool ok = true;
  if (kind == FieldKind::Integer)
    out = t.isEmpty() ? qint64(0) : QLocale::c().toLongLong(t, &ok);
  else
    out = t.isEmpty() ? 0.0 : QLocale::c().toDouble(t, &ok);
  // "1.5" fails for an Integer column at toLongLong. For other kinds "inf" and "nan" parse
  // successfully, so the finite check refuses them. On failure out has already been overwritten,
  // so callers must look at the result first.
  return ok && (kind == FieldKind::Integer || qIsFinite(out.toDouble()));
}

} // namespace db
