#include "browse/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace browse {

QString controlText(const QWidget *control) {
  if (auto *e = qobject_cast<const QLineEdit *>(control))
    return e->text();
  if (auto *c = qobject_cast<const QComboBox *>(control)) {
    if (c->isEditable())
      return c->currentText();
    return c->currentIndex() >= 0 ? c->itemText(c->currentIndex()) : QString();
  }
  if (auto *m = qobject_cast<const QPlainTextEdit *>(control))
    return m->toPlainText();
  if (auto *t = qobject_cast<const QTextEdit *>(control))
    return t->toPlainText();
  return {};
}

void setControlText(QWidget *control, const QString &text) {
  if (auto *e = qobject_cast<QLineEdit *>(control)) {
    e->setText(text);
  } else if (auto *c = qobject_cast<QComboBox *>(control)) {
    if (c->isEditable())
      c->setEditText(text);
    else
      c->setCurrentIndex(c->findText(text, Qt::MatchFixedString)); // case ignored; -1 if none
  } else if (auto *m = qobject_cast<QPlainTextEdit *>(control)) {
    m->setPlainText(text);
  } else if (auto *t = qobject_cast<QTextEdit *>(control)) {
    t->setPlainText(text);
  }
}

void emptyControl(QWidget *control) {
  if (auto *c = qobject_cast<QComboBox *>(control)) {
    if (c->isEditable())
      c->clearEditText();
    else
      c->setCurrentIndex(-1);
  } else if (auto *b = qobject_cast<QCheckBox *>(control)) {
    b->setChecked(false);
  } else {
    setControlText(control, QString());
  }
}

} // namespace browse
