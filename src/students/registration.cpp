// The windows of the students subsystem made at start-up, and its functions.
#include "students/registration.h"

#include "app/context.h"
#include "browse/registerlist.h"
#include "students/lists.h"
#include "students/photo.h"
#include "students/plcz.h"
#include "students/xsdacx.h"
#include "students/xsdareport.h"
#include "students/xsdaxx.h"
#include "students/xsjbxx.h"

namespace students {

void registerWindows(app::WindowRegistry &registry) {
  registry.add<TxsdaxxForm>();
  // The student file shows in the archive window of its own, not in the
  // browse window: its function opens that window, and the entry and query
  // windows set up that window's grid after they reopened the list.
  browse::ListTable &list = studentList();
  list.open = [] { app::window<TxsdaxxForm>()->open(); };
  list.setUpGrid = [] {
    if (auto *w = app::window<TxsdaxxForm>())
      w->setUpGrid();
  };
  browse::registerList<TxsjbxxForm, TxsdacxForm, TxsdareportForm>(registry, list);
  registry.add<TplczForm>();
  registry.add<TphotoForm>();
}

} // namespace students
