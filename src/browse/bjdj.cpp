/*
 * Runs the list functions through TbjdjForm: openList opens a table's dataset, binds it to the
 * grid and shows the window. Each button then starts from the dataset bound at that moment.
 * Adding, changing, querying and printing look up its registered table, so addList must have run
 * for it, while deleting and exporting work on the dataset itself. Leaving the window closes the
 * datasets of all registered tables and resets their filters and sorts.
 */
#include "browse/bjdj.h"

#include "app/context.h"
#include "app/guarded.h"
#include "browse/entrywindow.h"
#include "browse/export.h"
#include "browse/listkeys.h"
#include "browse/querywindow.h"
#include "browse/reportform.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/datagrid.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

namespace browse {

void openList(ListTable &list) {
  auto *w = app::window<TbjdjForm>();
  db::Query *ds = list.bound();
  ds->open();
  w->bind(ds);
  w->SetupBrowseGrid(list.widths);
  w->setWindowTitle(list.function);
  // A screen reader names the grid by the list it shows.
  w->DBGrid1->setAccessibleName(list.function);
  dialogs::showModal(w);
}

namespace {

// F5: the bound list read again, its filter and order kept, the grid set up.
void reloadList(TbjdjForm *window) {
  db::Query *ds = window->bound();
  ListTable *list = window->boundList();
  if (!ds || !list)
    return;
  // Unlike closeLists, this touches neither filter nor sort before closing, which is how both
  // outlast the reload.
  ds->close();
  ds->open();
  window->SetupBrowseGrid(list->widths);
}

// The browse window's keys.
void installBrowseKeys(TbjdjForm *w) {
  ListKeyButtons b;
  b.add = w->SpeedButton1;
  b.modify = w->SpeedButton2;
  b.remove = w->SpeedButton3;
  b.query = w->SpeedButton4;
  b.print = w->SpeedButton5;
  b.exportTo = w->SpeedButton7;
  b.reload = [w] { reloadList(w); };
  installListKeys(w, w->DBGrid1, b);
  w->DBGrid1->setListBehaviour(true);
}

} // namespace

} // namespace browse

TbjdjForm::TbjdjForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral(u"班级信息"));
  setFont(QFont(QStringLiteral(u"宋体"), 9));
  setFixedSize(772, 506);

  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(56);
  Panel2->setFrameShape(QFrame::StyledPanel);
  struct Button {
    QToolButton **button;
    const char *name;
    const char16_t *caption;
    int x;
    void (TbjdjForm::*click)();
  };
  // Positions step by 96, a button of 85 and a gap of 11; the last one ends at 588 + 85 = 673,
  // within the width of 772.
  const Button buttons[] = {
      {&SpeedButton1, "SpeedButton1", u"增加", 12, &TbjdjForm::SpeedButton1Click},
      {&SpeedButton2, "SpeedButton2", u"修改", 108, &TbjdjForm::SpeedButton2Click},
      {&SpeedButton3, "SpeedButton3", u"删除", 204, &TbjdjForm::SpeedButton3Click},
      {&SpeedButton4, "SpeedButton4", u"查询", 300, &TbjdjForm::SpeedButton4Click},
      {&SpeedButton5, "SpeedButton5", u"打印", 396, &TbjdjForm::SpeedButton5Click},
      {&SpeedButton7, "SpeedButton7", u"导出", 492, &TbjdjForm::SpeedButton7Click},
      {&SpeedButton6, "SpeedButton6", u"退出", 588, &TbjdjForm::SpeedButton6Click},
  };
  for (const Button &b : buttons) {
    auto *tb = new QToolButton(Panel2);
    tb->setObjectName(QLatin1String(b.name));
    tb->setText(QString::fromUtf16(b.caption));
    tb->setAutoRaise(true);
    tb->setGeometry(b.x, 8, 85, 40);
    // Copied because the lambda runs long after the loop and its local table are gone.
    const auto click = b.click;
    app::connectGuarded(tb, &QToolButton::clicked, this, [this, click] { (this->*click)(); });
    *b.button = tb;
  }

  DBGrid1 = new widgets::DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // The source belongs to the grid, so binding a dataset to it is enough to change what the grid
  // shows.
  DS_sjb = DBGrid1->source();
  DS_sjb->setObjectName(QStringLiteral("DS_sjb"));
  app::connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this,
                      [this] { SpeedButton2Click(); });
  // This default ignores the dataset passed in and exports what the grid shows.
  exportHandler = [this](db::Query *) { exportGrid(this, DBGrid1); };

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel2);
  layout->addWidget(DBGrid1, 1);
  // Must follow the creation of the buttons and the grid, whose pointers it reads.
  browse::installBrowseKeys(this);
}

void TbjdjForm::addList(browse::ListTable *list) {
  // A dataset is shown as one table: a table registered again for the same
  // dataset or function takes the place of the one before.
  m_lists.removeIf([list](const browse::ListTable *l) {
    // A table also matches itself, so adding it twice leaves one entry, moved to the end. The
    // replaced table is only taken off the list, not deleted.
    return l->dataset == list->dataset || l->functionId == list->functionId;
  });
  m_lists.push_back(list);
}

browse::ListTable *TbjdjForm::boundList() const {
  // Tables are matched by dataset pointer; the null test keeps an unbound window from matching a
  // table that has no dataset either.
  db::Query *ds = bound();
  for (browse::ListTable *l : m_lists)
    if (ds && l->bound() == ds)
      return l;
  return nullptr;
}

void TbjdjForm::bind(db::Query *dataset) { DS_sjb->setDataset(dataset); }
db::Query *TbjdjForm::bound() const { return DS_sjb->dataset(); }

void TbjdjForm::SetupBrowseGrid(const QList<int> &widths) { DBGrid1->setupColumns(widths); }

void TbjdjForm::SpeedButton1Click() {
  browse::ListTable *list = boundList();
  if (!list)
    return;
  browse::EntryWindow *entry = list->entry();
  // Pick lists come first: refilling clears the combo boxes and would wipe out defaults set by
  // prepareAdd. An empty list is no obstacle here, as no current row is needed.
  entry->fillPickLists();
  entry->prepareAdd();
  entry->addMode = true;
  dialogs::showModal(entry);
}

void TbjdjForm::SpeedButton2Click() {
  db::Query *ds = bound();
  if (!ds || !ds->isOpen() || ds->isEmpty())
    return;
  browse::ListTable *list = boundList();
  if (!list)
    return;
  browse::EntryWindow *entry = list->entry();
  entry->fillPickLists();
  // Copied after the refill, so that stored values are looked for in the fresh entries. The flag
  // and key set next make the save an update of this row, even if the same window last served an
  // add.
  entry->copyRow(*ds);
  entry->addMode = false;
  entry->editKey = ds->field(QStringLiteral(u"编号")).toInt();
  dialogs::showModal(entry);
}

void TbjdjForm::SpeedButton3Click() {
  db::Query *ds = bound();
  if (!ds || !ds->isOpen() || ds->isEmpty())
    return;
  // Any answer other than Ok keeps the row.
  if (dialogs::message(this, QStringLiteral(u"您确定删除本记录吗？"), QStringLiteral(u"删除"),
                       dialogs::Icon::Question, dialogs::Buttons::OkCancel,
                       dialogs::Answer::Cancel) == dialogs::Answer::Ok)
    ds->deleteRecord();
}

void TbjdjForm::SpeedButton4Click() {
  browse::ListTable *list = boundList();
  // A table may have no query window; the button then does nothing.
  if (!list || !list->query())
    return;
  browse::QueryWindow *query = list->query();
  query->reset();
  dialogs::showModal(query);
}

void TbjdjForm::SpeedButton5Click() {
  browse::ListTable *list = boundList();
  if (list && list->print)
    list->print();
}

void TbjdjForm::SpeedButton7Click() {
  if (exportHandler && bound())
    exportHandler(bound());
}

void TbjdjForm::SpeedButton6Click() {
  // close() leads to closeLists again through closeEvent, so closeLists has to stand being
  // repeated.
  closeLists();
  close();
}

void TbjdjForm::closeLists() {
  for (browse::ListTable *list : m_lists) {
    db::Query *ds = list->bound();
    // Reset before closing, since openList merely opens the dataset and would otherwise show it
    // under the last filter and sort.
    ds->setFiltered(false);
    ds->setSort(-1);
    ds->close();
  }
}

void TbjdjForm::closeEvent(QCloseEvent *event) {
  closeLists();
  QDialog::closeEvent(event);
}

void TbjdjForm::done(int result) {
  // Accepting or rejecting the dialog arrives here without needing a close event, so the lists are
  // closed here too.
  closeLists();
  QDialog::done(result);
}
