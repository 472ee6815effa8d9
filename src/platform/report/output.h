#pragma once
// Replaying a page store onto paper: a printer (the pages of a range, the
// copies the printer cannot make itself) and PDF files.
#include "platform/report/pagestore.h"

#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace report {

// Told after each page drawn (pages done, pages in all); returning false
// stops the output there.
using PageProgress = std::function<bool(int done, int total)>;

// Prepares a printer for the store's paper: A4 in the store's orientation,
// full page (the items carry their own margins).
void setUpPrinter(QPrinter *printer, const PageStore &pages);

// Draws pages first..last (1-based, inclusive) onto a paged device that
// painting has not begun on; false with a reason when the device refuses.
bool renderPages(const PageStore &pages, QPagedPaintDevice *device, int first, int last,
                 int copies = 1, bool collate = true, QString *error = nullptr,
                 const PageProgress &progress = {});

// Prints the range the printer's settings name (all pages, or from..to
// within 1..page count) with its copies.
bool print(const PageStore &pages, QPrinter *printer, QString *error = nullptr,
           const PageProgress &progress = {});

// The page range a printer's settings name, limited to the store's pages;
// first > last when nothing of the range exists.
std::pair<int, int> printRange(const PageStore &pages, const QPrinter *printer);

// Writes every page to a PDF file: to a temporary file beside it, renamed
// into place once complete, so a failure leaves any earlier file intact.
// Stopped by `progress`, it writes nothing and returns false with an empty
// reason.
bool writePdf(const PageStore &pages, const QString &path, QString *error = nullptr,
              const PageProgress &progress = {});

} // namespace report
