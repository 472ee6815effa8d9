#pragma once
// The table model every data grid shows: the visible rows of a dataset, the
// field names as column titles, display text as the grid writes it. The
// grid's current row and the dataset's current row are one: moving either
// moves the other.
#include "platform/db/query.h"

#include <QAbstractTableModel>
#include <QPointer>

class QAbstractItemView;

namespace db {

class DatasetModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit DatasetModel(QObject *parent = nullptr);

  // Binds the model to a dataset (or to none); the grid follows it.
  void setDataset(Query *dataset);
  Query *dataset() const { return m_dataset; }

  // Cells may be edited in place; an edit goes into the dataset's row.
  void setEditable(bool on) { m_editable = on; }
  bool editable() const { return m_editable; }

  // Keeps the view's current row and the dataset's current row together.
  void attachView(QAbstractItemView *view);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  // Text typed into a number column is converted (blank is 0); text that is
  // no number is refused: nothing changes and refused() tells the window.
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

  // The number a text stands for in a column of this kind (blank is 0);
  // false when the text is no number.
  static bool toNumber(FieldKind kind, const QString &text, QVariant &out);

Q_SIGNALS:
  void refused(const QModelIndex &index, const QString &text);

private:
  void reset();
  void syncViewToDataset(int row);

  QPointer<Query> m_dataset;
  QPointer<QAbstractItemView> m_view;
  QMetaObject::Connection m_resetConn, m_rowConn, m_currentConn;
  int m_rows = 0;
  int m_columns = 0;
  bool m_editable = false;
  bool m_syncing = false;
};

} // namespace db
