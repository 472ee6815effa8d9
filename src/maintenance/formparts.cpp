#include "maintenance/formparts.h"

#include "app/context.h"
#include "platform/db/error.h"
#include "platform/dialogs/dialogs.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace maint {

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &text) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

} // namespace

PathFormParts buildPathForm(QDialog *w, const QString &title, const QString &fieldLabel,
                            const QString &chooseText, const QString &actionText) {
  w->setWindowTitle(title);
  w->setFixedSize(440, 230);
  PathFormParts p{};
  auto *heading = new QLabel(title, w);
  heading->setObjectName(QStringLiteral("Label1"));
  QFont f = heading->font();
  f.setPixelSize(28);
  f.setBold(true);
  heading->setFont(f);
  heading->setAlignment(Qt::AlignCenter);
  auto *label = new QLabel(fieldLabel, w);
  label->setObjectName(QStringLiteral("Label2"));
  p.Edit1 = new QLineEdit(w);
  p.Edit1->setObjectName(QStringLiteral("Edit1"));
  p.BitBtn2 = button(w, "BitBtn2", chooseText);
  p.BitBtn1 = button(w, "BitBtn1", actionText);
  p.BitBtn3 = button(w, "BitBtn3", QStringLiteral("取消"));
  p.BitBtn1->setMinimumWidth(90);
  p.BitBtn3->setMinimumWidth(90);

  auto *grid = new QGridLayout;
  grid->addWidget(label, 0, 0, 1, 2);
  grid->addWidget(p.Edit1, 1, 0);
  grid->addWidget(p.BitBtn2, 1, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(p.BitBtn1);
  buttons->addSpacing(24);
  buttons->addWidget(p.BitBtn3);
  buttons->addStretch();
  auto *v = new QVBoxLayout(w);
  v->setContentsMargins(24, 16, 24, 18);
  v->addWidget(heading);
  v->addSpacing(8);
  v->addLayout(grid);
  v->addStretch();
  v->addLayout(buttons);
  QObject::connect(p.BitBtn3, &QPushButton::clicked, w, &QDialog::reject);
  return p;
}

MemoFormParts buildMemoForm(QDialog *w, const QString &caption, const QString &buttonText,
                            const QStringList &lines) {
  w->setWindowTitle(caption);
  w->setFixedSize(400, 300);
  MemoFormParts p{};
  p.BitBtn1 = button(w, "BitBtn1", buttonText);
  p.BitBtn1->setMinimumHeight(56);
  QFont f = p.BitBtn1->font();
  f.setPixelSize(22);
  f.setBold(true);
  p.BitBtn1->setFont(f);
  p.Memo1 = new QPlainTextEdit(w);
  p.Memo1->setObjectName(QStringLiteral("Memo1"));
  p.Memo1->setReadOnly(true);
  p.Memo1->setPlainText(lines.join(u'\n'));
  QFont mf = p.Memo1->font();
  mf.setPixelSize(15);
  p.Memo1->setFont(mf);
  auto *v = new QVBoxLayout(w);
  v->setContentsMargins(20, 18, 20, 18);
  v->addWidget(p.BitBtn1);
  v->addSpacing(10);
  v->addWidget(p.Memo1, 1);
  return p;
}

bool reopenDatabase(QWidget *parent) {
  try {
    app::ctx().reconnect();
    return true;
  } catch (const db::Error &e) {
    dialogs::error(parent, e.message());
    return false;
  }
}

} // namespace maint
