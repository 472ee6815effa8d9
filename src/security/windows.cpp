/*
 * Registers both windows and joins them: the entry window gets callbacks into the permission
 * window. Each callback looks that window up when it is called, not when the entry window is made.
 */
#include "security/windows.h"

#include "app/context.h"
#include "app/functions.h"
#include "security/czysz.h"
#include "security/gzrysingle.h"

namespace security {

void registerWindows(app::WindowRegistry &registry) {
  registry.add<TczszForm>();
  registry.add<TgzrysingleForm>();
  registry.whenMade<TgzrysingleForm>([](TgzrysingleForm *entry) {
    entry->writeToggles = [] { app::window<TczszForm>()->writeToggles(); };
    entry->reloadPermissions = [] { app::window<TczszForm>()->reloadPermissions(); };
  });
  registry.setFunction(app::functionName(app::Function::czqx),
                       [] { app::window<TczszForm>()->run(); });
}

} // namespace security
