// The windows of the basic subsystem made at start-up, and its functions.
#include "basic/registration.h"

#include "app/context.h"
#include "browse/registerlist.h"
#include "basic/lists.h"
#include "basic/bjcx.h"
#include "basic/bjdjreport.h"
#include "basic/bjdjsingle.h"
#include "basic/bjsz.h"
#include "basic/bmcx.h"
#include "basic/bmdjreport.h"
#include "basic/bmdjsingle.h"
#include "basic/kccx.h"
#include "basic/kcdjreport.h"
#include "basic/kcdjsingle.h"
#include "basic/qtdj.h"
#include "basic/sscx.h"
#include "basic/ssdjreport.h"
#include "basic/ssdjsingle.h"

using F = app::Function;

namespace basic {

// The two setting windows are added singly, since they edit their grids without a list table. The
// four lists go through registerList() instead, which ties three windows to one declaration.
void registerWindows(app::WindowRegistry &registry) {
  registry.add<TqtdjForm>();
  registry.add<TbjszForm>();
  // The type order is entry, query, report, and the table must be the one these windows were built
  // on.
  browse::registerList<TbjdjsingleForm, TbjcxForm, TbjdjreportForm>(registry, classList());
  browse::registerList<TkcdjsingleForm, TkccxForm, TkcdjreportForm>(registry, courseList());
  browse::registerList<TssdjsingleForm, TsscxForm, TssdjreportForm>(registry, dormitoryList());
  browse::registerList<TbmdjsingleForm, TbmcxForm, TbmdjreportForm>(registry, departmentList());
  // The window is looked up when the function runs, not while it is being registered.
  registry.setFunction(app::functionName(F::qtdj), [] { app::window<TqtdjForm>()->run(); });
}

} // namespace basic
