#pragma once
// The base of every entry window of a list table: the fields addMode and
// editKey that the browse window sets, what Add and Modify prepare, and the
// save "确定": required fields, empty numbers as 0, every value converted
// before anything is touched, the parameterised insert or update through
// ADOQ_change, the list reopened under its filter and set up again, the
// success message and the emptied fields. A window adds its controls (named
// as its descriptor says) and overrides only what it does differently.
#include "browse/listdescriptor.h"

#include <QDialog>
#include <QVariant>

class QPushButton;

namespace browse {

class EntryWindow : public QDialog {
  Q_OBJECT
public:
  EntryWindow(ListDescriptor &list, QWidget *parent = nullptr);

  bool addMode = true;
  int editKey = 0;

  ListDescriptor &list() const { return m_list; }
  QWidget *control(const QString &name) const;

  // Before Add and Modify: the pick lists refilled from their statements.
  virtual void fillPickLists();
  // Add: the listed controls emptied, set to no selection or defaulted.
  virtual void prepareAdd();
  // Modify: the current row of the dataset copied into the controls.
  virtual void copyRow(const db::Query &row);

  // "确定" and "取消".
  void BitBtn1Click();
  void BitBtn2Click() { close(); }

  using Params = QList<std::pair<QString, QVariant>>;

protected:
  // Call at the end of the derived constructor: buttons, Enter-to-next.
  void finishSetup();
  // Checks of the window's own after the required fields; false stops the
  // save (the check has shown its message).
  virtual bool validate() { return true; }
  // The value of one field for the statement; false stops the save after
  // a message (the focus is on the field).
  virtual bool fieldValue(const EntryField &field, QVariant &value);
  // After the statement ran and the list was reopened.
  virtual void saved() {}

  QPushButton *BitBtn1 = nullptr; // "确定"
  QPushButton *BitBtn2 = nullptr; // "取消"

private:
  bool collectParams(Params &params);
  void reopenList();

  ListDescriptor &m_list;
};

} // namespace browse
