#include "platform/ime/ime.h"

#include <QEvent>
#include <QObject>
#include <QVariant>
#include <QWidget>

namespace ime {

namespace {

class NoFramework : public Framework {
public:
  QStringList installed() override { return {}; }
  void activate(const QString &) override {}
};

Framework *g_installed = nullptr;

constexpr const char *kProperty = "schoolmsInputMethod";

class FocusSwitch : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::FocusIn) {
      const QString name = watched->property(kProperty).toString();
      if (!name.isEmpty())
        framework().activate(name);
    }
    return false;
  }
};

} // namespace

Framework *desktopFramework(); // imedesktop.cpp

Framework &framework() {
  if (g_installed)
    return *g_installed;
  if (Framework *f = desktopFramework())
    return *f;
  static NoFramework none;
  return none;
}

void install(Framework *f) { g_installed = f; }

void bindEdit(QWidget *edit, const QString &name) {
  if (!edit)
    return;
  edit->setProperty(kProperty, name);
  // One switch per edit. (FocusSwitch has no meta-object of its own, so a
  // findChild<FocusSwitch *> would match any child object, such as the line
  // control every QLineEdit owns.)
  constexpr const char *kHasSwitch = "schoolmsInputMethodSwitch";
  if (!edit->property(kHasSwitch).toBool()) {
    auto *filter = new FocusSwitch(edit);
    edit->installEventFilter(filter);
    edit->setProperty(kHasSwitch, true);
  }
}

QString boundName(const QWidget *edit) {
  return edit ? edit->property(kProperty).toString() : QString();
}

} // namespace ime
