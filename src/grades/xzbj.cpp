/*
 * Lets the operator split the classes into two lists by moving them one at a time between two
 * tables, each shown in its own grid. startChoice resets both tables and has to run before the
 * window is of use; after that, clicks and key presses in either grid end in move, which differs
 * only in its direction. The choice lives in the tables and not in the form, so it outlasts the
 * closing of the window. Both datasets are closed before the tables are written, and showBoth
 * opens them again.
 */
#include "grades/xzbj.h"

#include "app/application.h"
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "grades/gradewindow.h"
#include "grades/scratch.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/widgets/cellpress.h"
#include "platform/widgets/datagrid.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

TxzbjForm::TxzbjForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(u"选择班级"_s);
  setFixedSize(440, 360);
  DBGrid1 = new widgets::DataGrid(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  DBGrid1->source()->setObjectName(u"DS_bjmc1"_s);
  DBGrid2 = new widgets::DataGrid(this);
  DBGrid2->setObjectName(u"DBGrid2"_s);
  DBGrid2->source()->setObjectName(u"DS_bjmc2"_s);
  auto *layout = new QHBoxLayout(this);
  layout->addWidget(DBGrid1, 1);
  layout->addWidget(new QLabel(u"添加到"_s, this));
  layout->addWidget(DBGrid2, 1);
  app::connectGuarded(DBGrid1, &QAbstractItemView::clicked, this,
                      [this](const QModelIndex &i) { DBGrid1CellClick(i); });
  app::connectGuarded(DBGrid2, &QAbstractItemView::clicked, this,
                      [this](const QModelIndex &i) { DBGrid2CellClick(i); });
  // Enter or Space moves the current row's class, as a click on it does.
  widgets::pressCellsByKeys(DBGrid1, [this](const QModelIndex &i) {
    // The key callback is not connected through connectGuarded, so it wraps the handler in
    // app::guarded itself.
    app::guarded([&] { DBGrid1CellClick(i); });
    return true;
  });
  widgets::pressCellsByKeys(DBGrid2, [this](const QModelIndex &i) {
    app::guarded([&] { DBGrid2CellClick(i); });
    return true;
  });
}

// Emptying both tables and refilling the first share one transaction, so a failure cannot leave
// half a list. Choices from an earlier use are dropped. The window itself is shown by the caller.
void TxzbjForm::startChoice() {
  TschoolmsDMForm &dm = app::dm();
  dm.ADODS_bjmc1->close();
  dm.ADODS_bjmc2->close();
  db::Transaction t(*dm.mainADOC);
  grades::emptyWorkTable(u"选择班级1"_s);
  grades::emptyWorkTable(u"选择班级2"_s);
  for (const QString &c : dm.listValues(grades::kClassesSql))
    dm.change(u"insert into [选择班级1] ([班级名称]) values(:bjmc)"_s, {{u"bjmc"_s, c}});
  t.commit();
  showBoth();
}

void TxzbjForm::showBoth() {
  TschoolmsDMForm &dm = app::dm();
  dm.ADODS_bjmc1->open();
  dm.ADODS_bjmc2->open();
  DBGrid1->setDataset(dm.ADODS_bjmc1);
  DBGrid2->setDataset(dm.ADODS_bjmc2);
  grades::setColumnWidths(DBGrid1, {150});
  grades::setColumnWidths(DBGrid2, {150});
}

void TxzbjForm::move(widgets::DataGrid *from, int row, const QString &fromTable,
                     const QString &toTable) {
  db::Query *ds = from->source()->dataset();
  // An invalid index arrives as row -1 and ends here, as does a row past the end of the dataset.
  if (!ds || !ds->isOpen() || row < 0 || row >= ds->recordCount())
    return;
  // The name is read before the datasets are closed, as the row cannot be read afterwards.
  const QString name = db::Query::displayText(ds->value(row, 0));
  TschoolmsDMForm &dm = app::dm();
  dm.ADODS_bjmc1->close();
  dm.ADODS_bjmc2->close();
  {
    // Insert and delete are committed together, so a class does not end up in both tables or in
    // neither. The table name is put into the text because SQL parameters can stand only for
    // values; the names come from the two click handlers.
    db::Transaction t(*dm.mainADOC);
    dm.change(u"insert into [%1] ([班级名称]) values(:bjmc)"_s.arg(toTable), {{u"bjmc"_s, name}});
    dm.change(u"delete from [%1] where [班级名称]=:bjmc"_s.arg(fromTable), {{u"bjmc"_s, name}});
    t.commit();
  }
  showBoth();
  // The current row stays where it was, on the class that moved up into
  // it, so that the next key press takes the next class.
  if (db::Query *left = from->source()->dataset(); left && left->recordCount() > 0)
    from->setCurrentIndex(from->model()->index(std::min(row, left->recordCount() - 1), 0));
}

void TxzbjForm::DBGrid1CellClick(const QModelIndex &index) {
  move(DBGrid1, index.isValid() ? index.row() : -1, u"选择班级1"_s, u"选择班级2"_s);
}

void TxzbjForm::DBGrid2CellClick(const QModelIndex &index) {
  move(DBGrid2, index.isValid() ? index.row() : -1, u"选择班级2"_s, u"选择班级1"_s);
}

void TxzbjForm::done(int result) {
  app::dm().ADODS_bjmc1->close();
  app::dm().ADODS_bjmc2->close();
  QDialog::done(result);
}
