#pragma once
// The one way the windows connect their buttons and handlers: the handler
// runs inside app::guarded, so an error it throws (the engine's db::Error, a
// failed conversion) ends that handler and is shown through the dialogs seam
// with its own text; it never unwinds through Qt's signal or event frames.
// The build's `guards` test refuses a raw connect of a handler outside
// platform/ (cmake/check_guards.cmake lists the pure widget wiring it allows).
#include "app/application.h"

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

namespace app {

// connect(sender, signal, context, handler), the handler guarded. The handler
// is a callable or a member function of the context; it takes the signal's
// arguments or none of them.
template <class Sender, class SignalClass, class... Args, class Context, class Handler>
QMetaObject::Connection connectGuarded(Sender *sender, void (SignalClass::*signal)(Args...),
                                       Context *context, Handler handler) {
  return QObject::connect(sender, signal, context, [context, h = std::move(handler)](Args... args) {
    guarded([&] {
      if constexpr (std::is_member_function_pointer_v<Handler>) {
        if constexpr (std::is_invocable_v<const Handler &, Context *, Args...>)
          std::invoke(h, context, args...);
        else
          std::invoke(h, context);
      } else if constexpr (std::is_invocable_v<const Handler &, Args...>) {
        std::invoke(h, args...);
      } else {
        std::invoke(h);
      }
    });
  });
}

} // namespace app
