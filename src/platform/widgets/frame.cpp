#include "platform/widgets/frame.h"

#include <QLayout>
#include <QWidget>

namespace widgets {

void closeBoxOnly(QWidget *window) {
  const Qt::WindowFlags kind = window->windowFlags() & Qt::WindowType_Mask;
  window->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void closeBoxOnlyWhenFixed(QWidget *window) {
  const bool fixed =
      window->minimumSize() == window->maximumSize() ||
      (window->layout() && window->layout()->sizeConstraint() == QLayout::SetFixedSize);
  // A frameless window (a progress strip, the splash) has no buttons to trim.
  if (window->isWindow() && fixed && !window->windowFlags().testFlag(Qt::FramelessWindowHint))
    closeBoxOnly(window);
}

} // namespace widgets
