/*
 * Sends stored pages to a printer or a PDF file through one drawing loop, renderPages. print works
 * out the range and the copies before calling it, while writePdf renders into memory, passes the
 * bytes through mendTextMaps and only then writes the file. print does not set the paper itself,
 * so setUpPrinter has to run on the printer first. Failures come back as false with a reason, and
 * the error pointer may be null throughout.
 */
#include "platform/report/output.h"

#include "platform/report/pdftext.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>

namespace report {

namespace {
QPageLayout layoutOf(const PageStore &pages) {
  return QPageLayout(QPageSize(QPageSize::A4), pages.orientation, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}
} // namespace

void setUpPrinter(QPrinter *printer, const PageStore &pages) {
  // Item positions count from the paper's corner; without full page the origin would be the corner
  // of the printable area and everything would shift by the printer's margins.
  printer->setFullPage(true);
  printer->setPageLayout(layoutOf(pages));
  printer->setDocName(pages.title);
}

// The range is clamped to the store before the device is touched, so an empty one starts no
// output. A stop by the progress callback also returns false, but with the reason cleared, which
// lets a caller tell it from a failure.
bool renderPages(const PageStore &pages, QPagedPaintDevice *device, int first, int last, int copies,
                 bool collate, QString *error, const PageProgress &progress) {
  first = std::max(first, 1);
  last = std::min(last, pages.pageCount());
  if (first > last) {
    if (error)
      *error = QStringLiteral("没有可输出的页面。");
    return false;
  }
  QPainter painter;
  if (!painter.begin(device)) {
    if (error)
      *error = QStringLiteral("无法开始输出，请检查打印机或文件。");
    return false;
  }
  // Device pixels per millimetre of paper.
  const double s = device->logicalDpiX() / 25.4;
  copies = std::max(copies, 1);
  // Two copies of pages 1 to 3 come out as 1 2 3 1 2 3 when collated (outer 2, inner 1) and as 1 1
  // 2 2 3 3 when not; both make 6 sheets.
  const int outer = collate ? copies : 1;
  const int inner = collate ? 1 : copies;
  bool firstSheet = true;
  const int sheets = (last - first + 1) * copies;
  int drawn = 0;
  for (int c = 0; c < outer; ++c)
    for (int p = first; p <= last; ++p)
      for (int k = 0; k < inner; ++k) {
        // Beginning to paint already opened the first sheet, so a new page is asked for only
        // before the later ones; otherwise the output would start with a blank sheet.
        if (!firstSheet && !device->newPage()) {
          painter.end();
          if (error)
            *error = QStringLiteral("输出新页面失败。");
          return false;
        }
        firstSheet = false;
        pages.paint(&painter, p - 1, s);
        if (progress && !progress(++drawn, sheets)) {
          painter.end();
          if (error)
            error->clear();
          return false;
        }
      }
  if (!painter.end()) {
    if (error)
      *error = QStringLiteral("输出未能完成。");
    return false;
  }
  return true;
}

std::pair<int, int> printRange(const PageStore &pages, const QPrinter *printer) {
  int first = 1, last = pages.pageCount();
  // In a store of 5 pages, 4 to 9 becomes 4 to 5, and 7 to 9 becomes 7 to 5, which callers read as
  // empty. An end of 0 means up to the last page.
  if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
    first = std::max(first, printer->fromPage());
    last = std::min(last, printer->toPage() > 0 ? printer->toPage() : last);
  }
  return {first, last};
}

bool print(const PageStore &pages, QPrinter *printer, QString *error,
           const PageProgress &progress) {
  const auto [first, last] = printRange(pages, printer);
  if (first > last) {
    if (error)
      *error = QStringLiteral("所选页码范围内没有页面。");
    return false;
  }
  // Copies the printer makes itself are not drawn twice.
  const int copies = printer->supportsMultipleCopies() ? 1 : printer->copyCount();
  return renderPages(pages, printer, first, last, copies, printer->collateCopies(), error,
                     progress);
}

bool writePdf(const PageStore &pages, const QString &path, QString *error,
              const PageProgress &progress) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error)
      *error = file.errorString();
    return false;
  }
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the writer before the buffer is read, so the bytes taken below are
    // the finished document.
    QPdfWriter pdf(&buffer);
    pdf.setResolution(600);
    pdf.setPageLayout(layoutOf(pages));
    pdf.setTitle(pages.title);
    pdf.setCreator(QCoreApplication::applicationName());
    if (!renderPages(pages, &pdf, 1, pages.pageCount(), 1, true, error, progress)) {
      file.cancelWriting();
      return false;
    }
  }
  QByteArray bytes = buffer.data();
  mendTextMaps(bytes);
  // A short write counts as a failure and skips the commit, so the temporary file never replaces
  // the one at the path.
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    if (error)
      *error = file.errorString();
    return false;
  }
  return true;
}

} // namespace report
