// The windows of the events subsystem made at start-up, and its functions.
#include "events/registration.h"

#include "app/context.h"
#include "browse/registerlist.h"
#include "events/lists.h"
#include "events/family.h"
#include "events/rkgl.h"
#include "events/rkglcx.h"
#include "events/rkglreport.h"
#include "events/xsbd.h"
#include "events/xsbdcx.h"
#include "events/xsbdreport.h"
#include "events/xsbm.h"
#include "events/xsbmcx.h"
#include "events/xsbmreport.h"
#include "events/xsjc.h"
#include "events/xsjccx.h"
#include "events/xsjcreport.h"
#include "events/xskq.h"
#include "events/xskqcx.h"
#include "events/xskqreport.h"
#include "events/xstj.h"
#include "events/xstjcx.h"
#include "events/xstjreport.h"
#include "events/ygbd.h"
#include "events/ygbdcx.h"
#include "events/ygbdreport.h"
#include "events/ygjc.h"
#include "events/ygjccx.h"
#include "events/ygjcreport.h"
#include "events/ygkq.h"
#include "events/ygkqcx.h"
#include "events/ygkqreport.h"
#include "events/ygpx.h"
#include "events/ygpxcx.h"
#include "events/ygpxreport.h"
#include "events/zcfy.h"
#include "events/zcfycx.h"
#include "events/zcfyreport.h"

namespace events {

// Each call ties one table's entry, query and report classes, in that template order, to its list
// declaration. The three window constructors pass the same declaration to their base classes, so
// the function named here has to match them: TrkglForm, TrkglcxForm and TrkglreportForm, for
// example, are all built on events::teaching().
void registerWindows(app::WindowRegistry &registry) {
  browse::registerList<TygbdForm, TygbdcxForm, TygbdreportForm>(registry, staffChanges());
  browse::registerList<TxsbdForm, TxsbdcxForm, TxsbdreportForm>(registry, studentChanges());
  browse::registerList<TygkqForm, TygkqcxForm, TygkqreportForm>(registry, staffAttendance());
  browse::registerList<TxskqForm, TxskqcxForm, TxskqreportForm>(registry, studentAttendance());
  browse::registerList<TygpxForm, TygpxcxForm, TygpxreportForm>(registry, staffTraining());
  browse::registerList<TxstjForm, TxstjcxForm, TxstjreportForm>(registry, medicalChecks());
  browse::registerList<TrkglForm, TrkglcxForm, TrkglreportForm>(registry, teaching());
  browse::registerList<TygjcForm, TygjccxForm, TygjcreportForm>(registry, staffRewards());
  browse::registerList<TxsjcForm, TxsjccxForm, TxsjcreportForm>(registry, studentRewards());
}

// These two tables stand in a function of their own so that the start-up can place them later in
// its order. Each table is registered by one of the two functions, not by both.
void registerMoneyWindows(app::WindowRegistry &registry) {
  // TxsbmForm is the one entry window in these two functions with steps of its own: its validate
  // and writeAlso can add a [学生档案] row beside the registration.
  browse::registerList<TxsbmForm, TxsbmcxForm, TxsbmreportForm>(registry, registrations());
  browse::registerList<TzcfyForm, TzcfycxForm, TzcfyreportForm>(registry, expenses());
}

} // namespace events
