#include "platform/widgets/enternext.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace widgets {

namespace {

bool isEnter(const QKeyEvent *key) {
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
         !(key->modifiers() & ~Qt::KeypadModifier);
}

class EnterToNext : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::KeyPress)
      return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isEnter(key))
      return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // An open drop-down list takes Enter as its choice.
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->view()->isVisible())
      return false;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &tab);
    return true;
  }
};

class ButtonEnter : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent *>(event)))
      return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button)))
      return false;
    // Keys go to the widget that has the focus: the button is that one.
    if (!button->isEnabled() || !button->isVisible())
      return false;
    button->click();
    return true;
  }
};

bool takesEnter(QWidget *w) {
  if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
    return true;
  // Check boxes and radio buttons: Space ticks them, Enter goes on.
  if (auto *b = qobject_cast<QAbstractButton *>(w))
    return b->isCheckable() && !qobject_cast<QPushButton *>(w) && !qobject_cast<QToolButton *>(w);
  // The line edit inside a combo box or spin box is handled by its owner.
  if (qobject_cast<QLineEdit *>(w))
    return !qobject_cast<QComboBox *>(w->parentWidget()) &&
           !qobject_cast<QAbstractSpinBox *>(w->parentWidget());
  return false;
}

class EnterPresses : public QObject {
public:
  EnterPresses(QWidget *field, QAbstractButton *button) : QObject(field), m_button(button) {}

  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent *>(event)))
      return false;
    if (m_button && m_button->isEnabled() && m_button->isVisible())
      m_button->click();
    return true;
  }

private:
  QPointer<QAbstractButton> m_button;
};

} // namespace

void enterPresses(QWidget *field, QAbstractButton *button) {
  field->installEventFilter(new EnterPresses(field, button));
}

void installEnterToNext(QWidget *window) {
  auto *filter = new EnterToNext(window);
  for (QWidget *w : window->findChildren<QWidget *>())
    if (takesEnter(w)) {
      w->installEventFilter(filter);
      // An editable combo box hands its keys to its line edit.
      if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
    }
}

} // namespace widgets

namespace widgets {

void installButtonEnter(QCoreApplication *application) {
  application->installEventFilter(new ButtonEnter(application));
}

} // namespace widgets
