#pragma once
// The one way the windows connect their buttons and handlers: the handler
// runs inside app::guarded, so an error it throws (the engine's db::Error, a
// failed conversion) ends that handler and is shown through the dialogs seam
// with its own text; it never unwinds through Qt's signal or event frames.
#include "app/application.h"

#include <QObject>
#include <functional>
#include <utility>

namespace app {

// connect(sender, signal, context, handler), the handler guarded. The
// signal's arguments are not passed on: handlers read their window's state.
template <class Sender, class Signal>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, const QObject *context,
                                       std::function<void()> handler) {
  return QObject::connect(sender, signal, context, [h = std::move(handler)] { guarded(h); });
}

} // namespace app
