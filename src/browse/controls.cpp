/*
 * Moves text between input widgets and their callers, choosing the access by the widget's type at
 * run time. A pick-only combo box may hold one extra entry for a stored value its list lacks: the
 * entry shows a marked text and keeps the plain value as item data, which controlText reads back.
 * Setting or emptying such a box removes that entry first, so they never pile up.
 */
#include "browse/controls.h"

#include "platform/dialogs/dialogs.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

namespace browse {

namespace {

// The item data that marks the entry of a stored value no longer in the list.
constexpr int kStoredRole = Qt::UserRole + 41;

void dropStoredEntry(QComboBox *box) {
  // Runs backwards because removing an entry shifts the ones after it.
  for (int i = box->count() - 1; i >= 0; --i)
    if (box->itemData(i, kStoredRole).isValid())
      box->removeItem(i);
}

} // namespace

void showStoredValue(QComboBox *box, const QString &value) {
  // Also removes the extra entry of an earlier value; an index of 0 or more afterwards means the
  // list has this one.
  setControlText(box, value);
  if (box->currentIndex() >= 0 || value.trimmed().isEmpty())
    return;
  // A stored “一班” appears as “一班（已不在列表中）”, while controlText still returns “一班”.
  box->insertItem(0, value + QStringLiteral(u"（已不在列表中）"));
  box->setItemData(0, value, kStoredRole);
  box->setItemData(0, QColor(Qt::darkGray), Qt::ForegroundRole);
  box->setCurrentIndex(0);
}

bool showsStoredValue(const QComboBox *box) {
  return box->currentIndex() >= 0 && box->itemData(box->currentIndex(), kStoredRole).isValid();
}

QString controlText(const QWidget *control) {
  if (auto *e = qobject_cast<const QLineEdit *>(control))
    return e->text();
  if (auto *c = qobject_cast<const QComboBox *>(control)) {
    if (c->isEditable())
      return c->currentText();
    if (showsStoredValue(c))
      return c->itemData(c->currentIndex(), kStoredRole).toString();
    return c->currentIndex() >= 0 ? c->itemText(c->currentIndex()) : QString();
  }
  if (auto *m = qobject_cast<const QPlainTextEdit *>(control))
    return m->toPlainText();
  if (auto *t = qobject_cast<const QTextEdit *>(control))
    return t->toPlainText();
  if (auto *n = qobject_cast<const QSpinBox *>(control))
    return QString::number(n->value());
  // Other widgets, check boxes among them, give an empty text whatever their state.
  return {};
}

void setControlText(QWidget *control, const QString &text) {
  if (auto *e = qobject_cast<QLineEdit *>(control)) {
    e->setText(text);
  } else if (auto *c = qobject_cast<QComboBox *>(control)) {
    if (c->isEditable()) {
      c->setEditText(text);
    } else {
      dropStoredEntry(c);
      c->setCurrentIndex(c->findText(text, Qt::MatchFixedString)); // case ignored; -1 if none
    }
  } else if (auto *m = qobject_cast<QPlainTextEdit *>(control)) {
    m->setPlainText(text);
  } else if (auto *t = qobject_cast<QTextEdit *>(control)) {
    t->setPlainText(text);
  } else if (auto *n = qobject_cast<QSpinBox *>(control)) {
    // Text that is no integer becomes 0, and the spin box then limits it to its range: with a
    // range of 1 to 12, "abc" shows 1.
    n->setValue(text.toInt());
  }
}

void missingControl(const QWidget *window, const QString &name) {
  // qFatal ends the program, so callers of declared need not test for null.
  qFatal("%s: the list declaration names the control %s, which the window lacks or which is "
         "of another type",
         window->metaObject()->className(), qPrintable(name));
}

bool refuse(QWidget *window, const QString &control, const QString &message) {
  dialogs::error(window, message);
  // Focus is set after the message, once the dialog no longer holds it.
  if (auto *c = window->findChild<QWidget *>(control))
    c->setFocus();
  return false;
}

QString notAValue(const QString &column, const QString &text, const QString &kind) {
  // All three are filled in by one call, so a "%1" typed by the operator stays as typed.
  return QStringLiteral(u"%1：“%2”不是有效的%3！").arg(column, text, kind);
}

std::pair<QPushButton *, QPushButton *> plainButtons(QWidget *window) {
  for (QPushButton *b : window->findChildren<QPushButton *>()) {
    // Both flags are cleared because a dialog can make an auto-default button its default by
    // itself.
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  return {window->findChild<QPushButton *>(QStringLiteral("BitBtn1")),
          window->findChild<QPushButton *>(QStringLiteral("BitBtn2"))};
}

void emptyControl(QWidget *control) {
  if (auto *c = qobject_cast<QComboBox *>(control)) {
    if (c->isEditable()) {
      c->clearEditText();
    } else {
      dropStoredEntry(c);
      // Set directly, because searching for an empty text could select a blank entry of the list.
      c->setCurrentIndex(-1);
    }
  } else if (auto *b = qobject_cast<QCheckBox *>(control)) {
    b->setChecked(false);
  } else {
    setControlText(control, QString());
  }
}

} // namespace browse
