/*
 * Connects a list table to its entry, query and report windows and to its main-window function. No
 * window is made here: the list receives getters that look a window up in the running registry,
 * and hooks under the same keys bind the input-method edits once a window exists. The getters and
 * hooks hold the table by reference, so it must outlive them.
 */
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

// An explicit list replaces the derived one, even when it is empty. Otherwise a criterion counts
// only if the window has an edit for it and it is not a date range.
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

void registerListWindows(app::WindowRegistry &registry, ListTable &list, bool hasReport) {
  // Reached through the registry of the run at the time, which makes each
  // window at its first reach.
  const auto reach = [&list](app::WindowRegistry::Key (*key)(const ListTable &)) {
    // The key function is copied because the getter runs after reach has returned. Without a
    // context the getter gives null.
    return [&list, key]() -> QWidget * {
      return app::hasContext() ? app::ctx().windows().adopted(key(list)) : nullptr;
    };
  };
  const auto entry = reach(entryKey);
  const auto query = reach(queryKey);
  const auto report = reach(reportKey);
  // The casts are unchecked, so the widget registered under each key must derive from the class
  // named here.
  list.setWindows([entry] { return static_cast<EntryWindow *>(entry()); },
                  [query] { return static_cast<QueryWindow *>(query()); },
                  hasReport ? std::function<TreportForm *()>(
                                  [report] { return static_cast<TreportForm *>(report()); })
                            : nullptr);
  registry.whenMade(entryKey(list), [&list](QWidget *w) { bindEdits(w, entryEdits(list)); });
  registry.whenMade(queryKey(list), [&list](QWidget *w) {
    bindEdits(w, queryEdits(list, static_cast<QueryWindow *>(w)));
  });
  if (!list.print)
    list.print = [&list] { list.printReport(); };
  // A list with its own open function ends here and is not added to the browse window.
  if (list.open) {
    registry.setFunction(list.function, list.open);
    return;
  }
  registry.setFunction(list.function, [&list] { openList(list); });
  registry.whenMade<TbjdjForm>([&list](TbjdjForm *browser) { browser->addList(&list); });
}

} // namespace browse
