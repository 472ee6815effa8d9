#include "browse/registerlist.h"

#include "browse/bjdj.h"
#include "browse/kinds.h"
#include "platform/ime/ime.h"

#include <QLineEdit>

namespace browse {

namespace {

void bindEdits(QWidget *window, const QStringList &edits) {
  const QString name = app::ctx().inputMethodName();
  for (const QString &edit : edits)
    ime::bindEdit(window->findChild<QWidget *>(edit), name);
}

QStringList entryEdits(const ListTable &list) {
  if (list.entryImeEdits)
    return *list.entryImeEdits;
  QStringList out;
  for (const Field &f : list.fields)
    if (f.behaviour().isEdit())
      out << f.control;
  return out;
}

QStringList queryEdits(const ListTable &list, const QueryWindow *query) {
  if (list.queryImeEdits)
    return *list.queryImeEdits;
  QStringList out;
  for (const Criterion &c : list.criteria)
    if (query->edit(c.control) && c.match != Match::DateRange)
      out << c.control;
  return out;
}

} // namespace

void registerListWindows(app::WindowRegistry &registry, ListTable &list, EntryWindow *entry,
                         QueryWindow *query, TreportForm *report) {
  list.setWindows(entry, query, report);
  bindEdits(entry, entryEdits(list));
  bindEdits(query, queryEdits(list, query));
  if (!list.print)
    list.print = [&list] { list.printReport(); };
  if (list.open) {
    registry.setFunction(list.function, list.open);
    return;
  }
  registry.setFunction(list.function, [&list] { openList(list); });
  registry.get<TbjdjForm>()->addList(&list);
}

} // namespace browse
