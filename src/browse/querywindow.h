#pragma once
// The base of every query window of a list table. Typing into a criterion
// ticks its check box; "模糊查询" and "严格查询" exclude each other; combo boxes
// refill themselves when dropped down; "确定" builds the filter of AND-joined
// conditions from the ticked criteria, every value a quoted literal. The
// simple kind narrows the open list; the full kind closes it, filters,
// reopens and sets the grid up again. A window adds its controls (named as its
// descriptor says) and overrides only what it does differently.
#include "browse/listdescriptor.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace browse {

class QueryWindow : public QDialog {
  Q_OBJECT
public:
  QueryWindow(ListDescriptor &list, QWidget *parent = nullptr);

  ListDescriptor &list() const { return m_list; }
  QWidget *control(const QString &name) const;
  QCheckBox *check(const QString &name) const;

  // What the browse window does before each showing: criteria emptied and
  // unticked, "模糊查询" checked, "严格查询" cleared, "等于" selected.
  virtual void reset();

  // The filter text of the ticked criteria, empty when none is ticked.
  // False (after a message, focus on the field) when a date or a number of a
  // ticked criterion is not one.
  bool buildFilter(QString &filter);

  // "确定" and "取消".
  void BitBtn1Click();
  void BitBtn2Click() { close(); }

protected:
  // Call at the end of the derived constructor.
  void finishSetup();
  // The condition of one ticked criterion (empty adds nothing); false stops.
  virtual bool condition(const Criterion &c, QStringList &out);

  QPushButton *BitBtn1 = nullptr;
  QPushButton *BitBtn2 = nullptr;

private:
  ListDescriptor &m_list;
};

} // namespace browse
