/*
 * Makes the grade windows known to the registry and ties the grade functions to actions that fetch
 * a window and run it. The windows are registered by type first; a function's action looks its
 * window up through app::window only when it is called, so no window pointer is captured here.
 */
#include "grades/functions.h"

#include "app/context.h"
#include "app/functions.h"
#include "grades/bjcjtjreport.h"
#include "grades/bjgmd.h"
#include "grades/bjgmdreport.h"
#include "grades/cjlr.h"
#include "grades/cjtjd.h"
#include "grades/cjtzdreport.h"
#include "grades/dkmc.h"
#include "grades/dkmcreport.h"
#include "grades/fzsz.h"
#include "grades/xscjcx.h"
#include "grades/xscjtj.h"
#include "grades/xzbj.h"
#include "grades/zfmcreport.h"

namespace grades {

void registerWindows(app::WindowRegistry &registry) {
  using app::Function;
  registry.add<TcjlrForm>();
  registry.add<TxscjcxForm>();
  registry.add<TxscjtjForm>();
  registry.add<TbjcjtjreportForm>();
  // No function is bound to this window here; editMarks fetches it through app::window and shows
  // it modally.
  registry.add<TfzszForm>();
  registry.add<TbjgmdForm>();
  registry.add<TbjgmdreportForm>();
  registry.add<TdkmcForm>();
  registry.add<TxzbjForm>();
  registry.add<TdkmcreportForm>();
  registry.add<TzfmcreportForm>();
  registry.add<TcjtzdForm>();
  registry.add<TcjtzdreportForm>();
  registry.setFunction(app::functionName(Function::cjlr), [] { app::window<TcjlrForm>()->run(); });
  registry.setFunction(app::functionName(Function::xscjcx),
                       [] { app::window<TxscjcxForm>()->run(); });
  registry.setFunction(app::functionName(Function::xscjtj),
                       [] { app::window<TxscjtjForm>()->run(); });
  registry.setFunction(app::functionName(Function::bjgmd),
                       [] { app::window<TbjgmdForm>()->run(); });
  // Both rankings share the one TdkmcForm type; the mode passed to run selects the subject ranking
  // here and the total ranking in the next function.
  registry.setFunction(app::functionName(Function::dkmc),
                       [] { app::window<TdkmcForm>()->run(TdkmcForm::Mode::Subject); });
  registry.setFunction(app::functionName(Function::zfmc),
                       [] { app::window<TdkmcForm>()->run(TdkmcForm::Mode::Total); });
  registry.setFunction(app::functionName(Function::cjtzd),
                       [] { app::window<TcjtzdForm>()->run(); });
}

} // namespace grades
