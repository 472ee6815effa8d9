// Shots of the browse window and the basic-information windows, filled from
// the demo database.
#include "listshots.h"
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

// The stem decides the file names: "classes" gives browse_classes.png, classes_entry.png and
// classes_query.png. Unlike the event shots, these four lists write no report.
SCHOOLMS_SHOT(basic_classes, 40) {
  shots::listShots(session, basic::classList(), QStringLiteral("classes"));
}
SCHOOLMS_SHOT(basic_courses, 41) {
  shots::listShots(session, basic::courseList(), QStringLiteral("courses"));
}
SCHOOLMS_SHOT(basic_dormitories, 42) {
  shots::listShots(session, basic::dormitoryList(), QStringLiteral("dormitories"));
}
SCHOOLMS_SHOT(basic_departments, 43) {
  shots::listShots(session, basic::departmentList(), QStringLiteral("departments"));
}

SCHOOLMS_SHOT(basic_settings, 44) {
  // The lists are opened by hand because grab() only shows the window and does not go through the
  // program's own way of opening it.
  auto *sz = app::window<TbjszForm>();
  sz->openLists();
  shots::grab(session, sz, QStringLiteral("class_settings"));
  // The second tab is taken from the same open window, so its lists need no reloading. reject()
  // then dismisses the window as Cancel would.
  sz->PageControl1->setCurrentIndex(1);
  shots::grab(session, sz, QStringLiteral("class_settings_groups"));
  sz->reject();
  auto *qt = app::window<TqtdjForm>();
  qt->openLists();
  shots::grab(session, qt, QStringLiteral("other_settings"));
  qt->reject();
}
