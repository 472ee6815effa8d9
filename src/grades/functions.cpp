#include "grades/functions.h"

#include "app/context.h"
#include "grades/cjlr.h"
#include "grades/xscjcx.h"
#include "grades/xscjtj.h"

namespace grades {

void registerFunctions(app::WindowRegistry &registry) {
  registry.setFunction(QStringLiteral(u"成绩录入"), [] { app::window<TcjlrForm>()->run(); });
  registry.setFunction(QStringLiteral(u"成绩查询"), [] { app::window<TxscjcxForm>()->run(); });
  registry.setFunction(QStringLiteral(u"成绩统计"), [] { app::window<TxscjtjForm>()->run(); });
}

} // namespace grades
