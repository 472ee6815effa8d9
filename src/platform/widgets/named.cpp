#include "platform/widgets/named.h"

#include "platform/widgets/combobox.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/passwordedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace widgets {

QLabel *label(QWidget *parent, const char *name, const QString &text) {
  auto *l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

QLineEdit *edit(QWidget *parent, const QString &name, bool password) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(name);
  if (password) {
    maskWithStars(e);
  }
  return e;
}

QLineEdit *display(QWidget *parent, const QString &name) {
  QLineEdit *e = edit(parent, name);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::ClickFocus);
  return e;
}

QComboBox *dropDownList(QWidget *parent, const char *name, int minimumWidth) {
  auto *c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(false);
  c->setMinimumWidth(minimumWidth);
  return c;
}

ComboBox *combo(QWidget *parent, const QString &name, bool editable) {
  auto *c = new ComboBox(parent);
  c->setObjectName(name);
  // The edit is handed in directly: QComboBox::setEditable() would first
  // build the drop-down list's popup frame for the style of a fixed list and
  // then set it up again for an editable one, which makes every editable box
  // several times dearer to create. The list is built when first dropped
  // down, already in its editable form.
  if (editable)
    c->setLineEdit(new QLineEdit(c));
  c->setCurrentIndex(-1);
  return c;
}

DateEdit *dateEdit(QWidget *parent, const QString &name) {
  auto *d = new DateEdit(parent);
  d->setObjectName(name);
  return d;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption) {
  auto *c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, Enter enter) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(enter != Enter::Click);
  b->setDefault(enter == Enter::Default);
  return b;
}

QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons, int spacing) {
  auto *row = new QHBoxLayout;
  if (spacing >= 0)
    row->setSpacing(spacing);
  row->addStretch(1);
  for (QWidget *b : buttons)
    row->addWidget(b);
  row->addStretch(1);
  return row;
}

QWidget *buttonPanel(QWidget *parent, std::initializer_list<QWidget *> buttons, int spacing) {
  auto *panel = new QWidget(parent);
  QHBoxLayout *row = buttonRow(buttons, spacing);
  row->setContentsMargins(0, 0, 0, 0);
  panel->setLayout(row);
  for (QWidget *b : buttons)
    b->setParent(panel);
  return panel;
}

void labelled(QGridLayout *grid, int row, int pair, const QString &label, QWidget *control,
              int span) {
  auto *l = new QLabel(label);
  l->setBuddy(control);
  grid->addWidget(l, row, pair * 2, Qt::AlignRight);
  grid->addWidget(control, row, pair * 2 + 1, 1, span * 2 - 1);
}

} // namespace widgets
