// Shots of the reports: each list report of the basic information as a PDF
// and as PNG pages on the demo database, and the print preview over one.
#include "shots.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "basic/bjdjreport.h"
#include "basic/bmdjreport.h"
#include "basic/kcdjreport.h"
#include "basic/ssdjreport.h"
#include "browse/quonpreview.h"
#include "platform/db/query.h"
#include "platform/report/output.h"

#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <cstdio>

namespace shots {

void writeReport(Session &s, TreportForm *form, const QString &name) {
  db::Query *ds = form->boundDataset();
  ds->close();
  ds->setFiltered(false);
  ds->open();
  const report::PageStore pages = form->prepare(ds);
  QString why;
  if (!report::writePdf(pages, s.outFolder + name + QStringLiteral(".pdf"), &why))
    std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(why));
  else
    std::printf("%s.pdf (%d pages)\n", qPrintable(name), pages.pageCount());
  const double perMm = 120 / 25.4;
  for (int p = 0; p < pages.pageCount() && p < 3; ++p) {
    QImage img((pages.paperSize * perMm).toSize(), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(120 / 0.0254));
    img.setDotsPerMeterY(int(120 / 0.0254));
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    pages.paint(&painter, p, perMm);
    painter.end();
    const QString file = QStringLiteral("%1-page%2.png").arg(name).arg(p + 1);
    img.save(s.outFolder + file);
    std::printf("%s\n", qPrintable(file));
  }
}

} // namespace shots

using shots::writeReport;

SCHOOLMS_SHOT(reports, 300) {
  writeReport(session, app::window<TbjdjreportForm>(), QStringLiteral("report_bjdj"));
  writeReport(session, app::window<TkcdjreportForm>(), QStringLiteral("report_kcdj"));
  writeReport(session, app::window<TssdjreportForm>(), QStringLiteral("report_ssdj"));
  writeReport(session, app::window<TbmdjreportForm>(), QStringLiteral("report_bmdj"));
}

SCHOOLMS_SHOT(preview, 301) {
  auto *form = app::window<TbjdjreportForm>();
  db::Query *ds = form->boundDataset();
  ds->close();
  ds->open();
  TQuonPreview preview;
  preview.setPages(std::make_shared<const report::PageStore>(form->prepare(ds)));
  preview.setWindowState(Qt::WindowNoState);
  preview.resize(1100, 800);
  shots::grab(session, &preview, QStringLiteral("preview"));
  preview.resize(1100, 800);
  preview.ToolButton2->click();
  shots::grab(session, &preview, QStringLiteral("preview_width"));
}
