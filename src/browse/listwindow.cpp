/*
 * Lays out the frame that the entry and query windows share: a panel grid of labelled controls at
 * the top, a stretch, and a centred button row below. A deriving window fills the panel through
 * place() and then calls finish(), which makes the two standard buttons and installs the Enter
 * handling. place() still works after that and then also repairs the tab order.
 */
#include "browse/listwindow.h"

#include "app/guarded.h"
#include "browse/controls.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/enternext.h"
#include "platform/widgets/named.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace browse {

ListWindow::ListWindow(ListTable &list, const QString &caption, QSize size, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_list(list) {
  setWindowTitle(caption);
  // A default QSize is invalid and leaves the size to the layout.
  if (size.isValid())
    setFixedSize(size);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  m_grid = new QGridLayout(Panel1);
  m_layout = new QVBoxLayout(this);
  m_layout->addWidget(Panel1);
  m_layout->addStretch();
  auto *row = new QWidget(this);
  m_buttons = new QHBoxLayout(row);
  m_buttons->setContentsMargins(0, 0, 0, 0);
  m_buttons->setSpacing(10);
  // addButton() inserts before the last item, so the buttons gather between these two stretches
  // and stay centred.
  m_buttons->addStretch();
  m_buttons->addStretch();
  m_layout->addWidget(row);
}

QWidget *ListWindow::control(const QString &name) const { return findChild<QWidget *>(name); }
QLineEdit *ListWindow::edit(const QString &name) const { return findChild<QLineEdit *>(name); }
widgets::ComboBox *ListWindow::combo(const QString &name) const {
  return findChild<widgets::ComboBox *>(name);
}
widgets::DateEdit *ListWindow::dateEdit(const QString &name) const {
  return findChild<widgets::DateEdit *>(name);
}
QCheckBox *ListWindow::check(const QString &name) const {
  // findChild() with a null name returns any check box, so a window without the pair must get null
  // here.
  return name.isEmpty() ? nullptr : findChild<QCheckBox *>(name);
}

void ListWindow::place(int row, int pair, int span, QWidget *left, QWidget *control) {
  auto *label = qobject_cast<QLabel *>(left);
  if (label)
    label->setBuddy(control);
  m_grid->addWidget(left, row, pair * 2, Qt::AlignRight);
  // Each pair takes two grid columns: pair 1 with span 2 puts the left part in column 2 and the
  // control in columns 3 to 5 (2 * 2 - 1 = 3).
  m_grid->addWidget(control, row, pair * 2 + 1, 1, span * 2 - 1);
  m_grid->setColumnStretch(pair * 2 + 1, 1);
  // A control a window places after the buttons were made still comes
  // before them in the tab order, right after the control placed before it.
  if (BitBtn1) {
    // A label takes no focus, so only a check box on the left joins the chain; the stretches of
    // the button row have no widget and are skipped.
    QList<QWidget *> order;
    if (m_lastPlaced)
      order << m_lastPlaced;
    if (!label)
      order << left;
    order << control;
    for (int i = 0; i < m_buttons->count(); ++i)
      if (QWidget *b = m_buttons->itemAt(i)->widget())
        order << b;
    for (qsizetype i = 1; i < order.size(); ++i)
      setTabOrder(order[i - 1], order[i]);
  }
  m_lastPlaced = control;
}

QPushButton *ListWindow::addButton(const char *name, const QString &caption,
                                   std::function<void()> click) {
  QPushButton *b = widgets::button(m_buttons->parentWidget(), name, caption);
  b->setMinimumWidth(70);
  m_buttons->insertWidget(m_buttons->count() - 1, b);
  app::connectGuarded(b, &QPushButton::clicked, this, std::move(click));
  return b;
}

void ListWindow::finish() {
  // From here on BitBtn1 is set, which tells place() that the buttons exist.
  BitBtn1 = addButton("BitBtn1", QStringLiteral(u"确定"), [this] { BitBtn1Click(); });
  BitBtn2 = addButton("BitBtn2", QStringLiteral(u"取消"), [this] { BitBtn2Click(); });
  plainButtons(this);
  widgets::installEnterToNext(this);
}

} // namespace browse
