/*
 * Builds the small dialog windows out of named widgets and lays them out. The factory functions
 * create one widget each under the given parent and set the object name by which it can be found
 * later; the layout functions then put such widgets into grids and rows. A complete window runs
 * from okCancelWindow, which makes the two buttons, through rowsWindow, which stacks the rows, to
 * buttonRow. Ownership rests on Qt parents, and no signals are connected here.
 */
#include "browse/formparts.h"

#include "platform/widgets/combobox.h"
#include "platform/widgets/dateedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace browse::parts {

QLineEdit *edit(QWidget *parent, const char *name) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  return e;
}

widgets::ComboBox *combo(QWidget *parent, const char *name, bool editable) {
  auto *c = new widgets::ComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->setEditable(editable);
  // Starts with nothing chosen, so that an untouched box can be told from one set to its first
  // entry.
  c->setCurrentIndex(-1);
  return c;
}

widgets::DateEdit *date(QWidget *parent, const char *name) {
  auto *d = new widgets::DateEdit(parent);
  d->setObjectName(QLatin1String(name));
  return d;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption) {
  auto *c = new QCheckBox(caption, parent);
  c->setObjectName(QLatin1String(name));
  return c;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption) {
  auto *b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  // In a QDialog, a push button is auto-default unless told otherwise, and Enter could then press
  // it.
  b->setAutoDefault(false);
  b->setMinimumWidth(70);
  return b;
}

void labelled(QGridLayout *grid, int row, int pair, const QString &label, QWidget *control,
              int span) {
  auto *l = new QLabel(label);
  l->setBuddy(control);
  // Each pair takes two grid columns, label then control. Pair 1 with span 2 puts the label in
  // column 2 and the control over columns 3 to 5 (2 * 2 - 1 = 3), so the next free pair is 3.
  grid->addWidget(l, row, pair * 2, Qt::AlignRight);
  grid->addWidget(control, row, pair * 2 + 1, 1, span * 2 - 1);
}

QWidget *label(const QString &text) { return new QLabel(text); }

void rowsWindow(QWidget *window, std::initializer_list<std::pair<QWidget *, QWidget *>> rows,
                std::initializer_list<QPushButton *> buttons) {
  auto *panel = new QWidget(window);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto *grid = new QGridLayout(panel);
  int row = 0;
  for (const auto &[left, control] : rows) {
    grid->addWidget(left, row, 0);
    grid->addWidget(control, row, 1);
    // A check box on the left fails the cast and gets no buddy; it takes the focus itself.
    if (auto *l = qobject_cast<QLabel *>(left))
      l->setBuddy(control);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  auto *layout = new QVBoxLayout(window);
  layout->addWidget(panel);
  layout->addStretch();
  layout->addWidget(buttonRow(window, buttons));
}

void okCancelWindow(QWidget *window, const QString &caption, QSize size,
                    std::initializer_list<std::pair<QWidget *, QWidget *>> rows) {
  window->setWindowTitle(caption);
  window->setFixedSize(size);
  rowsWindow(window, rows,
             {button(window, "BitBtn1", QStringLiteral(u"确定")),
              button(window, "BitBtn2", QStringLiteral(u"取消"))});
}

QWidget *buttonRow(QWidget *parent, std::initializer_list<QPushButton *> buttons) {
  auto *row = new QWidget(parent);
  auto *h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  h->addStretch();
  bool first = true;
  for (QPushButton *b : buttons) {
    if (!first)
      h->addSpacing(10);
    first = false;
    // The buttons arrive parented to the window; from here the row owns them.
    b->setParent(row);
    h->addWidget(b);
  }
  h->addStretch();
  return row;
}

} // namespace browse::parts
