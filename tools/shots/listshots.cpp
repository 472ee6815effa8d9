/*
 * Renders list windows and reports to image and PDF files without running any modal loop.
 * listShots opens a list's dataset unfiltered and leaves it open while the browse, entry and query
 * windows are grabbed, because the last two take their contents from its current row. Reports go
 * through writeReport, which reopens the form's dataset in the same way and hands the prepared
 * pages to writePages.
 */
#include "listshots.h"

#include "app/context.h"
#include "browse/bjdj.h"
#include "browse/entrywindow.h"
#include "browse/querywindow.h"
#include "browse/reportform.h"
#include "platform/db/query.h"
#include "platform/report/output.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <cstdio>

namespace shots {

namespace {

// The browse window as a list function leaves it, without the modal loop.
void showList(browse::ListTable &list) {
  auto *w = app::window<TbjdjForm>();
  db::Query *ds = list.bound();
  // The dataset is closed and reopened so that an earlier filter or position does not carry over
  // into the picture.
  ds->close();
  ds->setFiltered(false);
  ds->open();
  w->bind(ds);
  w->SetupBrowseGrid(list.widths);
  w->setWindowTitle(list.function);
}

} // namespace

void listShots(Session &session, browse::ListTable &list, const QString &stem) {
  showList(list);
  auto *w = app::window<TbjdjForm>();
  grab(session, w, QStringLiteral("browse_") + stem);
  // Modify on the first row.
  browse::EntryWindow *e = list.entry();
  e->fillPickLists();
  e->copyRow(*list.bound());
  grab(session, e, stem + QStringLiteral("_entry"));
  browse::QueryWindow *q = list.query();
  q->reset();
  // A criterion typed from the first row: its name, else the first edit.
  const browse::Criterion *typed = nullptr;
  // Date ranges and criteria without an edit are passed over. With criteria for class and then 姓名,
  // the class is taken first and 姓名 replaces it; once 姓名 is held, nothing replaces it.
  for (const browse::Criterion &c : list.criteria)
    if (c.match != browse::Match::DateRange && q->edit(c.control) &&
        (!typed || c.column == QStringLiteral(u"姓名")))
      if (!typed || typed->column != QStringLiteral(u"姓名"))
        typed = &c;
  if (typed)
    q->edit(typed->control)->setText(db::Query::displayText(list.bound()->field(typed->column)));
  grab(session, q, stem + QStringLiteral("_query"));
  // Closed only now, since the criterion's text above is read from the open row.
  list.bound()->close();
}

void writeReport(Session &s, TreportForm *form, const QString &name) {
  db::Query *ds = form->boundDataset();
  ds->close();
  ds->setFiltered(false);
  ds->open();
  writePages(s, form->prepare(ds), name);
}

void writePages(Session &s, const report::PageStore &pages, const QString &name) {
  QString why;
  // A PDF that cannot be written is reported, and the PNG pages are still attempted.
  if (!report::writePdf(pages, s.outFolder + name + QStringLiteral(".pdf"), &why))
    std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(why));
  else
    std::printf("%s.pdf (%d pages)\n", qPrintable(name), pages.pageCount());
  // Pages as PNG at 120 dots per inch: the first three, and the last, where
  // a summary prints.
  const double perMm = 120 / 25.4;
  for (int p = 0; p < pages.pageCount(); ++p) {
    // Pages count from 0 here and from 1 in the file names: a report of seven pages gives page1,
    // page2, page3 and page7.
    if (p >= 3 && p != pages.pageCount() - 1)
      continue;
    // At about 4.72 pixels per millimetre, a page of 210 by 297 mm becomes 992 by 1403 pixels.
    QImage img((pages.paperSize * perMm).toSize(), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(120 / 0.0254));
    img.setDotsPerMeterY(int(120 / 0.0254));
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    pages.paint(&painter, p, perMm);
    // Painting has to be finished before the image is saved.
    painter.end();
    const QString file = QStringLiteral("%1-page%2.png").arg(name).arg(p + 1);
    img.save(s.outFolder + file);
    std::printf("%s\n", qPrintable(file));
  }
}

} // namespace shots
