#pragma once
// Shots shared by the list tables of every subsystem: the browse window over
// a table with its entry window (Modify on the first row) and query window,
// and a report's pages as PNG with the whole report as PDF.
#include "shots.h"

class TreportForm;
namespace report {
class PageStore;
}
namespace browse {
class ListTable;
}

namespace shots {

// browse_<stem>.png, <stem>_entry.png, <stem>_query.png.
void listShots(Session &session, browse::ListTable &list, const QString &stem);
// <name>.pdf and <name>-page1.png.. (the first three pages and the last) of
// the report over its whole, unfiltered dataset.
void writeReport(Session &s, TreportForm *form, const QString &name);
// The same for the pages of a run as they stand.
void writePages(Session &s, const report::PageStore &pages, const QString &name);

} // namespace shots
