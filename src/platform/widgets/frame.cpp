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
  if (window->isWindow() && fixed)
    closeBoxOnly(window);
}

} // namespace widgets
