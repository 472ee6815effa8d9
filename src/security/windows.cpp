#include "security/windows.h"

#include "app/context.h"
#include "app/functions.h"
#include "security/czysz.h"
#include "security/gzrysingle.h"

namespace security {

void registerWindows(app::WindowRegistry &registry) {
  registry.add<TczszForm>();
  registry.add<TgzrysingleForm>();
  registry.setFunction(app::functionName(app::Function::czqx),
                       [] { app::window<TczszForm>()->run(); });
}

} // namespace security
