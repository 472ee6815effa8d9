#include "shell/formparts.h"

#include "platform/widgets/passwordedit.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

QLabel *label(QWidget *parent, const char *name, const QString &text) {
  auto *l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

QLineEdit *edit(QWidget *parent, const char *name, bool password) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  if (password)
    widgets::maskWithStars(e);
  return e;
}

QComboBox *dropDownList(QWidget *parent, const char *name, int minimumWidth) {
  auto *c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(false);
  c->setMinimumWidth(minimumWidth);
  return c;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, bool isDefault) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  // Enter presses the button that has the focus (in every window of the
  // program); elsewhere only the default one, where the window has one: a
  // button that is not the default never becomes it when the window shows.
  b->setAutoDefault(isDefault);
  b->setDefault(isDefault);
  return b;
}

QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons) {
  auto *row = new QHBoxLayout;
  row->addStretch(1);
  for (QWidget *b : buttons)
    row->addWidget(b);
  row->addStretch(1);
  return row;
}

void frameSmallDialog(QDialog *dialog, QLayout *fields, QLayout *buttons) {
  auto *top = new QVBoxLayout(dialog);
  top->setContentsMargins(24, 20, 24, 16);
  top->setSpacing(16);
  top->addLayout(fields);
  top->addLayout(buttons);
  dialog->setFixedSize(dialog->sizeHint());
}

} // namespace shell
