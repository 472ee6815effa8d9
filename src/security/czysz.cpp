/*
 * Edits operators and their permissions through two grids over cursors shared in the data module:
 * ADODS_gzry lists the operators, ADOQ_czqx the permission rows of one of them. run() opens the
 * first and loads the second from its current row; pressing an operator loads the second again.
 * Toggles stay pending in ADOQ_czqx until writeToggles(), which therefore has to run before
 * reloadPermissions() closes that query. Closing the window by its frame or through done() ends in
 * storeAndClose().
 */
#include "security/czysz.h"

#include "app/context.h"
#include "app/guarded.h"
#include "app/schoolmsDM.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/cellpress.h"
#include "platform/widgets/datagrid.h"
#include "security/gzrysingle.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Counted from 0 and used both as the grid's column and as the query's field index, so the two
// orders must agree.
constexpr int kPermissionColumn = 3; // [操作权限]

QToolButton *tallButton(QWidget *parent, const char *name, const QString &caption,
                        QStyle::StandardPixmap icon) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setText(caption);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setIconSize({32, 32});
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setFixedSize(60, 72);
  return b;
}

widgets::DataGrid *grid(QWidget *parent, const char *name) {
  auto *g = new widgets::DataGrid(parent);
  g->setObjectName(QLatin1String(name));
  g->setRowSelect(false);
  g->painting().selectedFill = widgets::GridPainting::strongFill();
  return g;
}

} // namespace

TczszForm::TczszForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral(u"操作人员权限设置"));
  DBGrid1 = grid(this, "DBGrid1");
  DBGrid1->setFixedWidth(120);
  DBGrid2 = grid(this, "DBGrid2");
  DBGrid2->painting().boolAsCheckBox = true;
  DS_gzry = DBGrid1->source();
  DS_gzry->setObjectName(QStringLiteral("DS_gzry"));
  DS_czsz = DBGrid2->source();
  DS_czsz->setObjectName(QStringLiteral("DS_czsz"));
  BitBtn1 = tallButton(this, "BitBtn1", QStringLiteral(u"增加"), QStyle::SP_FileIcon);
  BitBtn2 = tallButton(this, "BitBtn2", QStringLiteral(u"删除"), QStyle::SP_TrashIcon);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto *left = new QVBoxLayout;
  left->addWidget(DBGrid1, 1);
  left->addLayout(buttons);
  auto *all = new QHBoxLayout(this);
  all->addLayout(left);
  all->addWidget(DBGrid2, 1);
  resize(560, 460);

  // The handlers work on the current row or cell and take no index, which lets the mouse and the
  // keys share them.
  app::connectGuarded(DBGrid1, &QAbstractItemView::clicked, this, [this] { DBGrid1CellClick(); });
  app::connectGuarded(DBGrid2, &QAbstractItemView::clicked, this, [this] { DBGrid2CellClick(); });
  // Enter or Space does what a click does: on an operator it shows that
  // operator's permissions, on a permission it toggles it.
  widgets::pressCellsByKeys(DBGrid1, [this](const QModelIndex &) {
    app::guarded([this] { DBGrid1CellClick(); });
    return true;
  });
  widgets::pressCellsByKeys(DBGrid2, [this](const QModelIndex &) {
    app::guarded([this] { DBGrid2CellClick(); });
    return true;
  });
  app::connectGuarded(BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
  app::connectGuarded(BitBtn2, &QToolButton::clicked, this, [this] { BitBtn2Click(); });
}

void TczszForm::run() {
  TschoolmsDMForm &dm = app::dm();
  dm.ADOQ_czqx->close();
  dm.ADODS_gzry->close();
  dm.ADODS_gzry->open();
  DBGrid1->setDataset(dm.ADODS_gzry);
  DBGrid2->setDataset(dm.ADOQ_czqx);
  // Without operators there is no name to query for: ADOQ_czqx stays closed and only the columns
  // are set.
  if (!dm.ADODS_gzry->isEmpty())
    reloadPermissions();
  else
    setupGrids();
  // The last close left this true; still set, it would make the next close skip both the write and
  // the closing of the cursors.
  m_closing = false;
  dialogs::showModal(this);
}

void TczszForm::setupGrids() {
  DBGrid2->setupColumns({120, 150, 80});
  DBGrid1->setupColumns({}, false);
  DBGrid1->setColumnWidth(0, 80);
}

void TczszForm::reloadPermissions() {
  TschoolmsDMForm &dm = app::dm();
  db::Query *perms = dm.ADOQ_czqx;
  // Closing drops toggles that are still pending, so callers that want to keep them write them
  // first. Field 0 of the current operator row is the name the permission rows are looked up by.
  perms->close();
  perms->setParam(QStringLiteral("czry"), dm.ADODS_gzry->field(0));
  perms->open();
  setupGrids();
}

void TczszForm::writeToggles() {
  db::Query *perms = app::dm().ADOQ_czqx;
  // A closed query, or one without changes, is left alone, so callers need not check first.
  if (perms->isOpen() && perms->hasPendingUpdates())
    perms->updateBatch();
}

void TczszForm::DBGrid1CellClick() {
  db::Query *ops = app::dm().ADODS_gzry;
  if (!ops->isOpen() || ops->isEmpty())
    return;
  writeToggles();
  reloadPermissions();
}

void TczszForm::DBGrid2CellClick() {
  db::Query *perms = app::dm().ADOQ_czqx;
  if (DBGrid2->currentIndex().column() != kPermissionColumn || !perms->isOpen() || perms->isEmpty())
    return;
  const QVariant v = perms->field(kPermissionColumn);
  perms->edit();
  // Null, invalid and 0 count as refused: null or 0 becomes true, 1 becomes false.
  perms->setField(kPermissionColumn, !(v.isValid() && !v.isNull() && v.toDouble() != 0.0));
  perms->post();
}

// The entry window writes the toggles and reloads the permissions itself through its callbacks, so
// nothing is left to do here after it closes.
void TczszForm::BitBtn1Click() {
  auto *entry = app::window<TgzrysingleForm>();
  entry->prepare();
  dialogs::showModal(entry);
}

void TczszForm::BitBtn2Click() {
  TschoolmsDMForm &dm = app::dm();
  db::Query *ops = dm.ADODS_gzry;
  if (!ops->isOpen() || ops->isEmpty())
    return;
  if (dialogs::message(this, QStringLiteral(u"确定删除本记录吗？"), QStringLiteral(u"删除"),
                       dialogs::Icon::Question, dialogs::Buttons::OkCancel) != dialogs::Answer::Ok)
    return;
  // The operator and its permission rows go together or not at all. What was
  // toggled for it is dropped; toggles of the operator shown (when the
  // keyboard moved to another row) are written first.
  const QString name = ops->field(0).toString();
  // The parameter still names the operator whose rows are loaded. With A's list shown and the
  // current row moved to B, deleting B writes A's toggles; deleting A lets them go with the close
  // below.
  if (dm.ADOQ_czqx->isOpen() && dm.ADOQ_czqx->param(QStringLiteral("czry")).toString() != name)
    writeToggles();
  dm.ADOQ_czqx->close();
  try {
    // On an exception tx is destroyed before the catch block runs, so the lists reopened there are
    // read after the transaction has ended.
    db::Transaction tx(*dm.mainADOC);
    dm.change(QStringLiteral(u"delete from [工作人员操作权限] where [操作人员]=:czry"),
              {{QStringLiteral("czry"), name}});
    ops->deleteRecord();
    tx.commit();
  } catch (...) {
    // The list shows the table as it is again.
    ops->close();
    ops->open();
    reloadPermissions();
    throw;
  }
  if (ops->isEmpty()) {
    ops->close();
    // close() comes back through storeAndClose(), which finds the permission query closed and
    // writes nothing.
    close();
    return;
  }
  reloadPermissions();
}

void TczszForm::storeAndClose() {
  // QDialog::closeEvent() rejects a visible dialog, which calls done(); the flag turns that second
  // pass into a no-op.
  if (m_closing)
    return;
  m_closing = true;
  TschoolmsDMForm &dm = app::dm();
  app::guarded([this] { writeToggles(); });
  dm.ADOQ_czqx->close();
  dm.ADODS_gzry->close();
}

void TczszForm::closeEvent(QCloseEvent *event) {
  storeAndClose();
  QDialog::closeEvent(event);
}

void TczszForm::done(int result) {
  storeAndClose();
  QDialog::done(result);
}
