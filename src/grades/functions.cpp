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
  auto *entry = registry.add(new TcjlrForm);
  auto *query = registry.add(new TxscjcxForm);
  auto *statistics = registry.add(new TxscjtjForm);
  registry.add(new TbjcjtjreportForm);
  registry.add(new TfzszForm);
  auto *failing = registry.add(new TbjgmdForm);
  registry.add(new TbjgmdreportForm);
  auto *ranking = registry.add(new TdkmcForm);
  registry.add(new TxzbjForm);
  registry.add(new TdkmcreportForm);
  registry.add(new TzfmcreportForm);
  auto *slips = registry.add(new TcjtzdForm);
  registry.add(new TcjtzdreportForm);
  registry.setFunction(app::functionName(Function::cjlr), [entry] { entry->run(); });
  registry.setFunction(app::functionName(Function::xscjcx), [query] { query->run(); });
  registry.setFunction(app::functionName(Function::xscjtj), [statistics] { statistics->run(); });
  registry.setFunction(app::functionName(Function::bjgmd), [failing] { failing->run(); });
  registry.setFunction(app::functionName(Function::dkmc),
                       [ranking] { ranking->run(TdkmcForm::Mode::Subject); });
  registry.setFunction(app::functionName(Function::zfmc),
                       [ranking] { ranking->run(TdkmcForm::Mode::Total); });
  registry.setFunction(app::functionName(Function::cjtzd), [slips] { slips->run(); });
}

} // namespace grades
