// Shots of the staff file and of the permission window, filled from the demo
// database: the browse list, the entry and query windows, the record sheets.
#include "listshots.h"
#include "shots.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"
#include "platform/widgets/datagrid.h"
#include "security/czysz.h"
#include "security/gzrysingle.h"
#include "staff/lists.h"
#include "staff/ygdareport.h"

#include <QLineEdit>

SCHOOLMS_SHOT(staff, 50) {
  shots::listShots(session, staff::staffList(), QStringLiteral("staff"));
  shots::writeReport(session, app::window<TygdareportForm>(), QStringLiteral("report_ygda"));
}

SCHOOLMS_SHOT(permissions, 60) {
  // Two operators besides the super user, the first with a few functions.
  TschoolmsDMForm &dm = app::dm();
  dm.ADODS_gzry->close();
  dm.ADODS_gzry->open();
  if (dm.ADODS_gzry->recordCount() < 2) {
    security::addOperator(QStringLiteral(u"王老师"), QStringLiteral("pw"));
    security::addOperator(QStringLiteral(u"李会计"), QStringLiteral("pw"));
    dm.change(QStringLiteral(u"update [工作人员操作权限] set [操作权限]=:yes where "
                             u"[操作人员]='李会计' and [系统功能类别] in ('基本信息','档案管理')"),
              {{QStringLiteral("yes"), true}});
  }
  auto *w = app::window<TczszForm>();
  dm.ADODS_gzry->close();
  dm.ADODS_gzry->open();
  w->DBGrid1->setDataset(dm.ADODS_gzry);
  w->DBGrid2->setDataset(dm.ADOQ_czqx);
  w->reloadPermissions();
  shots::grab(session, w, QStringLiteral("permissions"));
  auto *e = app::window<TgzrysingleForm>();
  e->prepare();
  e->Edit1->setText(QStringLiteral(u"张老师"));
  e->Edit2->setText(QStringLiteral("secret"));
  shots::grab(session, e, QStringLiteral("operator_entry"));
  dm.ADOQ_czqx->close();
  dm.ADODS_gzry->close();
}
