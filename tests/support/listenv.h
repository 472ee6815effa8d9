#pragma once
// A started program on a fresh database with the super user signed in and
// the small choice lists emptied, and
// the helpers the list tests share.
#include "app/schoolmsDM.h"
#include "browse/bjdj.h"
#include "browse/listtable.h"
#include "support/appfixture.h"

#include <QStringList>

namespace testsupport {

struct ListEnv {
  AppFixture fixture;
  TbjdjForm *browser = nullptr;

  bool start();
  // Opens the function's list in the browse window (the modal showing returns
  // at once) and leaves it bound.
  void open(const QString &function);
  // Opens the function's list and runs its query window ("查询") with the
  // controls set from "Control=value" assignments (see type()).
  void query(const QString &function, const QStringList &typed);
  // Runs a statement directly (fixture rows).
  void exec(const QString &sql) { app::dm().change(sql); }
  // The rows of the bound dataset, columns 1.. joined by '|'.
  QStringList shownRows() const;
  // Every row of a table, columns 1.. joined by '|', in key order.
  static QStringList tableRows(const QString &table);
  // The registered list table of a function ("班级登记"), or null.
  static browse::ListTable *list(const QString &function);
  // Sets a control of a window as the operator would, from "Control=value":
  // a pick-only combo box picks the entry, an editable one takes the text, a
  // check box is ticked by "on" (cleared otherwise), a radio button is
  // selected, a spin box takes the number, an edit or memo takes the text.
  static void type(QWidget *window, const QString &assignment);
};

} // namespace testsupport
