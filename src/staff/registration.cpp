// The windows of the staff subsystem made at start-up, and its functions.
#include "staff/registration.h"

#include "app/context.h"
#include "browse/registerlist.h"
#include "staff/lists.h"
#include "staff/ygda.h"
#include "staff/ygdacx.h"
#include "staff/ygdareport.h"

namespace staff {

void registerWindows(app::WindowRegistry &registry) {
  browse::registerList<TygdaForm, TygdacxForm, TygdareportForm>(registry, staffList());
}

} // namespace staff
