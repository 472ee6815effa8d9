// Shots of the event records, filled from the demo database: for every
// member the browse list, the entry window (Modify on the first row), the
// query window and the report's first pages (and its last, with the totals).
#include "listshots.h"
#include "shots.h"

#include "app/context.h"
#include "events/lists.h"
#include "events/rkglreport.h"
#include "events/xsbdreport.h"
#include "events/xsbmreport.h"
#include "events/xsjcreport.h"
#include "events/xskqreport.h"
#include "events/xstjreport.h"
#include "events/ygbdreport.h"
#include "events/ygjcreport.h"
#include "events/ygkqreport.h"
#include "events/ygpxreport.h"
#include "events/zcfyreport.h"

// The list comes first and closes its dataset at the end; writeReport then closes, unfilters and
// reopens the dataset of the report form, so the report does not depend on the row or filter the
// list left behind.
SCHOOLMS_SHOT(events_staff_changes, 70) {
  shots::listShots(session, events::staffChanges(), QStringLiteral("ygbd"));
  shots::writeReport(session, app::window<TygbdreportForm>(), QStringLiteral("report_ygbd"));
}

// The number sets the place in the run, since main sorts by it: 71 follows the staff changes at
// 70, wherever the shot stands in the source.
SCHOOLMS_SHOT(events_student_changes, 71) {
  shots::listShots(session, events::studentChanges(), QStringLiteral("xsbd"));
  shots::writeReport(session, app::window<TxsbdreportForm>(), QStringLiteral("report_xsbd"));
}

// The name in the macro becomes part of a function and a variable name, so it has to be a valid
// identifier and unique in this file.
SCHOOLMS_SHOT(events_staff_attendance, 72) {
  shots::listShots(session, events::staffAttendance(), QStringLiteral("ygkq"));
  shots::writeReport(session, app::window<TygkqreportForm>(), QStringLiteral("report_ygkq"));
}

// However long the report grows, it yields at most four PNG pages; the PDF holds them all.
SCHOOLMS_SHOT(events_student_attendance, 73) {
  shots::listShots(session, events::studentAttendance(), QStringLiteral("xskq"));
  shots::writeReport(session, app::window<TxskqreportForm>(), QStringLiteral("report_xskq"));
}

SCHOOLMS_SHOT(events_staff_training, 74) {
  shots::listShots(session, events::staffTraining(), QStringLiteral("ygpx"));
  shots::writeReport(session, app::window<TygpxreportForm>(), QStringLiteral("report_ygpx"));
}

// Stems must differ between shots, because all pictures go into one folder and a repeated name
// would overwrite the earlier file.
SCHOOLMS_SHOT(events_medical_checks, 75) {
  shots::listShots(session, events::medicalChecks(), QStringLiteral("xstj"));
  shots::writeReport(session, app::window<TxstjreportForm>(), QStringLiteral("report_xstj"));
}

SCHOOLMS_SHOT(events_teaching, 76) {
  shots::listShots(session, events::teaching(), QStringLiteral("rkgl"));
  shots::writeReport(session, app::window<TrkglreportForm>(), QStringLiteral("report_rkgl"));
}

// The browse window is the same object for every list. Each call binds it to another dataset and
// sets its columns and title anew.
SCHOOLMS_SHOT(events_staff_rewards, 77) {
  shots::listShots(session, events::staffRewards(), QStringLiteral("ygjc"));
  shots::writeReport(session, app::window<TygjcreportForm>(), QStringLiteral("report_ygjc"));
}

SCHOOLMS_SHOT(events_student_rewards, 78) {
  shots::listShots(session, events::studentRewards(), QStringLiteral("xsjc"));
  shots::writeReport(session, app::window<TxsjcreportForm>(), QStringLiteral("report_xsjc"));
}

SCHOOLMS_SHOT(events_registrations, 79) {
  shots::listShots(session, events::registrations(), QStringLiteral("xsbm"));
  shots::writeReport(session, app::window<TxsbmreportForm>(), QStringLiteral("report_xsbm"));
}

// Shares order 80 with the grade entry shot, so which of the two runs first depends on the order
// of registration. Neither needs the other, as each opens its own data.
SCHOOLMS_SHOT(events_expenses, 80) {
  shots::listShots(session, events::expenses(), QStringLiteral("zcfy"));
  shots::writeReport(session, app::window<TzcfyreportForm>(), QStringLiteral("report_zcfy"));
}
