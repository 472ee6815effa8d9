/*
 * Lays out two fixed-size dialogs that leave their work to derived classes, and reconnects the
 * program's database. Each constructor creates its widgets under Qt's parent ownership and routes
 * the clicks to pure virtual handlers, which a derived class must supply. The reconnecting
 * function stands apart from both dialogs: it turns a refused connection into a message and a
 * false result, so a caller can branch on it without catching db::Error.
 */
#include "maintenance/formparts.h"

#include "app/context.h"
#include "app/guarded.h"
#include "platform/db/error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/enternext.h"
#include "platform/widgets/named.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace maint {

using widgets::button;

PathForm::PathForm(const QString &title, const QString &fieldLabel, const QString &chooseText,
                   const QString &actionText, QWidget *parent)
    : QDialog(parent) {
  setWindowTitle(title);
  setFixedSize(440, 230);
  auto *heading = new QLabel(title, this);
  heading->setObjectName(QStringLiteral("Label1"));
  QFont f = heading->font();
  f.setPixelSize(28);
  f.setBold(true);
  heading->setFont(f);
  heading->setAlignment(Qt::AlignCenter);
  auto *label = new QLabel(fieldLabel, this);
  label->setObjectName(QStringLiteral("Label2"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  label->setBuddy(Edit1);
  BitBtn2 = button(this, "BitBtn2", chooseText);
  BitBtn1 = button(this, "BitBtn1", actionText);
  BitBtn3 = button(this, "BitBtn3", QStringLiteral("取消"));
  BitBtn1->setMinimumWidth(90);
  BitBtn3->setMinimumWidth(90);

  auto *grid = new QGridLayout;
  grid->addWidget(label, 0, 0, 1, 2);
  grid->addWidget(Edit1, 1, 0);
  grid->addWidget(BitBtn2, 1, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addSpacing(24);
  buttons->addWidget(BitBtn3);
  buttons->addStretch();
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(24, 16, 24, 18);
  v->addWidget(heading);
  v->addSpacing(8);
  v->addLayout(grid);
  v->addStretch();
  v->addLayout(buttons);
  // The lambdas put off the virtual call until a click, when the derived object is complete;
  // calling the pure virtual handler directly from this constructor would be undefined behaviour.
  // Cancel needs no handler and goes straight to QDialog::reject.
  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  app::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  app::connectGuarded(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  // The path is all the window asks for: Enter in it does the window's work.
  widgets::enterPresses(Edit1, BitBtn1);
}

MemoForm::MemoForm(const QString &caption, const QString &buttonText, const QStringList &lines,
                   QWidget *parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  setFixedSize(400, 300);
  BitBtn1 = button(this, "BitBtn1", buttonText);
  BitBtn1->setMinimumHeight(56);
  QFont f = BitBtn1->font();
  f.setPixelSize(22);
  f.setBold(true);
  BitBtn1->setFont(f);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  // One list entry becomes one line of the memo; an empty list leaves it blank.
  Memo1->setPlainText(lines.join(u'\n'));
  QFont mf = Memo1->font();
  mf.setPixelSize(15);
  Memo1->setFont(mf);
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(20, 18, 20, 18);
  v->addWidget(BitBtn1);
  v->addSpacing(10);
  // The stretch factor of 1 gives the memo the height that the button, spacing and margins leave.
  v->addWidget(Memo1, 1);
  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

bool reopenDatabase(QWidget *parent) {
  // Only db::Error is handled here; an exception of another type passes on to the caller.
  try {
    app::ctx().reconnect();
    return true;
  } catch (const db::Error &e) {
    dialogs::error(parent, db::operatorText(e.message()));
    return false;
  }
}

} // namespace maint
