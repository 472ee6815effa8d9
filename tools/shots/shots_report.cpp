// Shots of the reports: each list report of the basic information as a PDF
// and as PNG pages on the demo database, and the print preview over one.
#include "listshots.h"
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

SCHOOLMS_SHOT(reports, 300) {
  shots::writeReport(session, app::window<TbjdjreportForm>(), QStringLiteral("report_bjdj"));
  shots::writeReport(session, app::window<TkcdjreportForm>(), QStringLiteral("report_kcdj"));
  shots::writeReport(session, app::window<TssdjreportForm>(), QStringLiteral("report_ssdj"));
  shots::writeReport(session, app::window<TbmdjreportForm>(), QStringLiteral("report_bmdj"));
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
