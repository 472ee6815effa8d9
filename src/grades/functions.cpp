#include "grades/functions.h"

#include "app/context.h"
#include "app/functions.h"
#include "grades/bjcjtjreport.h"
#include "grades/cjlr.h"
#include "grades/fzsz.h"
#include "grades/xscjcx.h"
#include "grades/xscjtj.h"

namespace grades {

void registerWindows(app::WindowRegistry &registry) {
  using app::Function;
  auto *entry = registry.add(new TcjlrForm);
  auto *query = registry.add(new TxscjcxForm);
  auto *statistics = registry.add(new TxscjtjForm);
  registry.add(new TbjcjtjreportForm);
  registry.add(new TfzszForm);
  registry.setFunction(app::functionName(Function::cjlr), [entry] { entry->run(); });
  registry.setFunction(app::functionName(Function::xscjcx), [query] { query->run(); });
  registry.setFunction(app::functionName(Function::xscjtj), [statistics] { statistics->run(); });
}

} // namespace grades
