// Shots of the event records, filled from the demo database: for changes and
// attendance of staff and students the browse list, the entry window (Modify
// on the first row), the query window and the report's first pages.
#include "listshots.h"
#include "shots.h"

#include "app/context.h"
#include "events/lists.h"
#include "events/xsbdreport.h"
#include "events/xskqreport.h"
#include "events/ygbdreport.h"
#include "events/ygkqreport.h"

SCHOOLMS_SHOT(events_staff_changes, 70) {
  shots::listShots(session, events::staffChanges(), QStringLiteral("ygbd"));
  shots::writeReport(session, app::window<TygbdreportForm>(), QStringLiteral("report_ygbd"));
}

SCHOOLMS_SHOT(events_student_changes, 71) {
  shots::listShots(session, events::studentChanges(), QStringLiteral("xsbd"));
  shots::writeReport(session, app::window<TxsbdreportForm>(), QStringLiteral("report_xsbd"));
}

SCHOOLMS_SHOT(events_staff_attendance, 72) {
  shots::listShots(session, events::staffAttendance(), QStringLiteral("ygkq"));
  shots::writeReport(session, app::window<TygkqreportForm>(), QStringLiteral("report_ygkq"));
}

SCHOOLMS_SHOT(events_student_attendance, 73) {
  shots::listShots(session, events::studentAttendance(), QStringLiteral("xskq"));
  shots::writeReport(session, app::window<TxskqreportForm>(), QStringLiteral("report_xskq"));
}
