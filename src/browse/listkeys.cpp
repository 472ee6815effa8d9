#include "browse/listkeys.h"

#include "browse/bjdj.h"
#include "platform/db/query.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keymap.h"

#include <QToolButton>

namespace browse {

void installListKeys(TbjdjForm *w) {
  auto *keys = new widgets::KeyMap(w);
  // Keys pressed in the grid are seen before the grid handles them.
  keys->watch(w->DBGrid1);
  keys->press(Qt::Key_Insert, w->SpeedButton1);
  keys->press(Qt::CTRL | Qt::Key_N, w->SpeedButton1);
  keys->press(Qt::Key_Return, w->SpeedButton2);
  keys->press(Qt::Key_Enter, w->SpeedButton2);
  keys->press(Qt::Key_F2, w->SpeedButton2);
  keys->press(Qt::Key_Delete, w->SpeedButton3);
  keys->press(Qt::CTRL | Qt::Key_F, w->SpeedButton4);
  keys->press(Qt::CTRL | Qt::Key_P, w->SpeedButton5);
  keys->press(Qt::CTRL | Qt::Key_E, w->SpeedButton7);
  keys->add(Qt::Key_F5, [w] { reloadList(w); });
  w->DBGrid1->setListBehaviour(true);
}

void reloadList(TbjdjForm *window) {
  db::Query *ds = window->bound();
  ListTable *list = window->boundList();
  if (!ds || !list)
    return;
  ds->close();
  ds->open();
  window->SetupBrowseGrid(list->widths);
}

} // namespace browse
