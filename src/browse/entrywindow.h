#pragma once
// The entry window of a list table, built from its declaration: a labelled
// control per field (widget and key filter by kind), "确定" and "取消". It
// publishes addMode and editKey, which the browse window sets; it prepares
// Add and Modify and saves: required fields, empty numbers as 0, every value
// converted before anything is touched, the insert or update derived from the
// declaration through ADOQ_change, the list reopened under its filter and set
// up again, the success message and the emptied fields. A named window
// derives from it and overrides only what it does differently.
#include "browse/listwindow.h"

#include <QHash>
#include <QVariant>

namespace db {
class Query;
}

namespace browse {

class EntryWindow : public ListWindow {
  Q_OBJECT
public:
  explicit EntryWindow(ListTable &list, QWidget *parent = nullptr);

  bool addMode = true;
  int editKey = 0;

  // Before Add and Modify: the pick lists refilled from their statements.
  virtual void fillPickLists();
  // Add: the fields emptied (set to no selection) or given their defaults.
  virtual void prepareAdd();
  // Modify: the current row of the dataset copied into the controls.
  virtual void copyRow(const db::Query &row);

  void BitBtn1Click() override;

  using Params = QList<std::pair<QString, QVariant>>;

protected:
  // Checks of the window's own after the required fields; false stops the
  // save (the check has shown its message).
  virtual bool validate() { return true; }
  // The value of one field for the statement; false stops the save after
  // a message (the focus is on the field).
  virtual bool fieldValue(const Field &field, QVariant &value);
  // The row's own write, in the save's transaction: the list closed, then
  // the insert or the update by the list's key. A window whose rows have no
  // key of their own writes through the list's current row instead; the
  // list is closed afterwards, also when the write fails.
  virtual void write(const Params &params);
  // Further writes of the same save, after the row's statement and in its
  // transaction: a failure (a db::Error) undoes the row as well.
  virtual void writeAlso() {}
  // After the statement ran and the list was reopened.
  virtual void saved() {}
  // The key of the row Modify updates (the list's key parameter).
  virtual QVariant keyValue() const { return qint64(editKey); }
  // A failed statement: true when the window has reported it in its own
  // terms, else the engine's message is shown.
  virtual bool reportFailure(const QString &) { return false; }

private:
  void buildLookups();
  // A look-up number of the row that names no master row (typed, or changed
  // since Modify showed it): asked once for all of them; false on 取消.
  bool confirmUnknownNumbers();
  bool collectParams(Params &params);
  void reopenList();

  // The look-up numbers as Modify showed them, by control.
  QHash<QString, QString> m_shownNumbers;
};

} // namespace browse
