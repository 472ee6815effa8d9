#pragma once
// One registration call per list table: its entry, query and report windows
// made for the run (the named window classes when given, else windows built
// from the declaration alone, and no report form: print then makes one per
// run), its main-window function, its input-method edits, and its place in
// the browse window's tables.
#include "app/context.h"
#include "browse/entrywindow.h"
#include "browse/querywindow.h"
#include "browse/reportform.h"

#include <type_traits>

namespace browse {

// The non-template part: the windows found through the registry when they
// are reached (each made at its first reach), edits bound as each is made,
// function set, table listed in the browse window. The list's windows are
// registered under the keys below.
void registerListWindows(app::WindowRegistry &registry, ListTable &list, bool hasReport);
inline app::WindowRegistry::Key entryKey(const ListTable &list) { return {&list, 0}; }
inline app::WindowRegistry::Key queryKey(const ListTable &list) { return {&list, 1}; }
inline app::WindowRegistry::Key reportKey(const ListTable &list) { return {&list, 2}; }

template <class Entry = EntryWindow, class Query = QueryWindow, class Report = void>
void registerList(app::WindowRegistry &registry, ListTable &list) {
  if constexpr (std::is_same_v<Entry, EntryWindow>)
    registry.adopt(entryKey(list), [&list] { return new EntryWindow(list); });
  else
    registry.add<Entry>([] { return new Entry; }, entryKey(list));
  if constexpr (std::is_same_v<Query, QueryWindow>)
    registry.adopt(queryKey(list), [&list] { return new QueryWindow(list); });
  else
    registry.add<Query>([] { return new Query; }, queryKey(list));
  if constexpr (!std::is_void_v<Report>)
    registry.add<Report>([] { return new Report; }, reportKey(list));
  registerListWindows(registry, list, !std::is_void_v<Report>);
}

} // namespace browse
