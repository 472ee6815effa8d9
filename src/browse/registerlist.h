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

// The non-template part: windows noted in the table, edits bound, function
// set, table listed in the browse window.
void registerListWindows(app::WindowRegistry &registry, ListTable &list, EntryWindow *entry,
                         QueryWindow *query, TreportForm *report);

template <class Entry = EntryWindow, class Query = QueryWindow, class Report = void>
void registerList(app::WindowRegistry &registry, ListTable &list) {
  Entry *entry;
  if constexpr (std::is_same_v<Entry, EntryWindow>) {
    entry = new EntryWindow(list);
    registry.adopt(entry);
  } else {
    entry = registry.add(new Entry);
  }
  Query *query;
  if constexpr (std::is_same_v<Query, QueryWindow>) {
    query = new QueryWindow(list);
    registry.adopt(query);
  } else {
    query = registry.add(new Query);
  }
  TreportForm *report = nullptr;
  if constexpr (!std::is_void_v<Report>)
    report = registry.add(new Report);
  registerListWindows(registry, list, entry, query, report);
}

} // namespace browse
