// Shots of the browse window and the basic-information windows, filled from
// the demo database.
#include "shots.h"

#include "app/context.h"
#include "basic/bjcx.h"
#include "basic/bjsz.h"
#include "basic/lists.h"
#include "basic/qtdj.h"
#include "browse/bjdj.h"
#include "browse/entrywindow.h"
#include "browse/querywindow.h"
#include "platform/db/query.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {

// The browse window as a list function leaves it, without the modal loop.
void showList(browse::ListTable &list) {
  auto *w = app::window<TbjdjForm>();
  db::Query *ds = list.bound();
  ds->close();
  ds->setFiltered(false);
  ds->open();
  w->bind(ds);
  w->SetupBrowseGrid(list.widths);
  w->setWindowTitle(list.function);
}

void listShots(shots::Session &session, browse::ListTable &list, const QString &stem) {
  showList(list);
  auto *w = app::window<TbjdjForm>();
  shots::grab(session, w, QStringLiteral("browse_") + stem);
  // Modify on the first row.
  browse::EntryWindow *e = list.entry();
  e->fillPickLists();
  e->copyRow(*list.bound());
  shots::grab(session, e, stem + QStringLiteral("_entry"));
  browse::QueryWindow *q = list.query();
  q->reset();
  if (auto *first = q->findChild<QLineEdit *>(QStringLiteral("Edit2")))
    first->setText(db::Query::displayText(list.bound()->field(2)));
  shots::grab(session, q, stem + QStringLiteral("_query"));
  list.bound()->close();
}

} // namespace

SCHOOLMS_SHOT(basic_classes, 40) {
  listShots(session, basic::classList(), QStringLiteral("classes"));
}
SCHOOLMS_SHOT(basic_courses, 41) {
  listShots(session, basic::courseList(), QStringLiteral("courses"));
}
SCHOOLMS_SHOT(basic_dormitories, 42) {
  listShots(session, basic::dormitoryList(), QStringLiteral("dormitories"));
}
SCHOOLMS_SHOT(basic_departments, 43) {
  listShots(session, basic::departmentList(), QStringLiteral("departments"));
}

SCHOOLMS_SHOT(basic_settings, 44) {
  auto *sz = app::window<TbjszForm>();
  sz->openLists();
  shots::grab(session, sz, QStringLiteral("class_settings"));
  sz->PageControl1->setCurrentIndex(1);
  shots::grab(session, sz, QStringLiteral("class_settings_groups"));
  sz->reject();
  auto *qt = app::window<TqtdjForm>();
  qt->openLists();
  shots::grab(session, qt, QStringLiteral("other_settings"));
  qt->reject();
}
