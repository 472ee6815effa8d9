/*
 * Takes a new operator's name and twice-typed password, checks them, and stores the operator with
 * its permission rows. BitBtn1Click() leaves the shared lists alone until its checks have passed;
 * then it writes the permission window's pending toggles, closes both shared cursors, calls
 * security::addOperator() and opens the operator list again, whether or not the addition
 * succeeded. The permission window is reached only through the two callbacks, which may be unset.
 */
#include "security/gzrysingle.h"

#include "app/context.h"
#include "app/guarded.h"
#include "app/ownedcursor.h"
#include "app/password.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/enternext.h"
#include "platform/widgets/named.h"
#include "platform/widgets/passwordedit.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace security {

void addOperator(const QString &name, const QString &password) {
  TschoolmsDMForm &dm = app::dm();
  // Hashed before the transaction begins, so the deliberately slow hash does not hold it open.
  const QString hash = hashPassword(password);
  db::Transaction tx(*dm.mainADOC);
  dm.change(QStringLiteral(u"insert into [操作人员] ([操作人员],[操作密码]) values(:zyxm,:czmm)"),
            {{QStringLiteral("zyxm"), name}, {QStringLiteral("czmm"), hash}});
  app::OwnedCursor own(*dm.ADODS_gzqx);
  db::Query *catalogue = &own;
  catalogue->open();
  // One insert per catalogue row: 30 functions make 31 inserts with the operator's own. An
  // exception in any of them skips the commit below, so neither the operator nor a part of its
  // rows remains. An empty catalogue stores the operator without permission rows.
  for (catalogue->first(); !catalogue->eof(); catalogue->next())
    dm.change(QStringLiteral(u"insert into [工作人员操作权限] "
                             u"([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                             u"values(:czry,:gnlb,:gnmc,:czqx)"),
              {{QStringLiteral("czry"), name},
               {QStringLiteral("gnlb"), catalogue->field(QStringLiteral(u"系统功能类别"))},
               {QStringLiteral("gnmc"), catalogue->field(QStringLiteral(u"系统功能名称"))},
               {QStringLiteral("czqx"), false}});
  catalogue->close();
  tx.commit();
}

} // namespace security

TgzrysingleForm::TgzrysingleForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral(u"操作人员"));
  Edit1 = widgets::edit(this, QStringLiteral("Edit1"));
  Edit2 = widgets::edit(this, QStringLiteral("Edit2"));
  Edit3 = widgets::edit(this, QStringLiteral("Edit3"));
  widgets::maskWithStars(Edit2);
  widgets::maskWithStars(Edit3);
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(12);
  int row = 0;
  for (auto [text, field] :
       {std::pair{u"操作人员：", Edit1}, {u"操作密码：", Edit2}, {u"重复密码：", Edit3}}) {
    auto *label = new QLabel(QString::fromUtf16(text), this);
    label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
    label->setBuddy(field);
    field->setMinimumWidth(160);
    field->installEventFilter(this);
    grid->addWidget(label, row, 0, Qt::AlignRight);
    grid->addWidget(field, row++, 1);
  }
  BitBtn1 = widgets::button(this, "BitBtn1", QStringLiteral(u"确定"));
  BitBtn2 = widgets::button(this, "BitBtn2", QStringLiteral(u"取消"));
  auto *all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addWidget(widgets::buttonPanel(this, {BitBtn1, BitBtn2}));
  all->setSizeConstraint(QLayout::SetFixedSize);
  // No focus event has come yet, so the filter is called by hand with a null event to give the
  // fields their unfocused colours.
  for (QLineEdit *e : {Edit1, Edit2, Edit3})
    eventFilter(e, nullptr);

  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  app::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  widgets::installEnterToNext(this);
}

// The field that has the focus is aqua with blue text, the others white
// with black text.
bool TgzrysingleForm::eventFilter(QObject *watched, QEvent *event) {
  auto *e = qobject_cast<QLineEdit *>(watched);
  if (e && (!event || event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    const bool focused = event && event->type() == QEvent::FocusIn;
    QPalette p = e->palette();
    p.setColor(QPalette::Base, focused ? QColor(0, 255, 255) : QColor(Qt::white));
    p.setColor(QPalette::Text, focused ? QColor(Qt::blue) : QColor(Qt::black));
    e->setPalette(p);
  }
  // Focus events are passed on after colouring, so the fields still react to them; the null event
  // from the constructor must not reach the base class.
  return event ? QDialog::eventFilter(watched, event) : false;
}

// The window object is used again for later additions, so without this the last name and password
// would still stand in the fields. A refused duplicate name clears them the same way.
void TgzrysingleForm::prepare() {
  Edit1->clear();
  Edit2->clear();
  Edit3->clear();
}

void TgzrysingleForm::BitBtn1Click() {
  // Surrounding blanks do not count: " ab " is stored as "ab", and a name of blanks alone is
  // refused as empty.
  const QString name = Edit1->text().trimmed();
  const QString password = Edit2->text().trimmed();
  if (name.isEmpty()) {
    dialogs::error(this, QStringLiteral(u"操作人员不能为空！"));
    Edit1->setFocus();
    return;
  }
  if (password.isEmpty()) {
    dialogs::error(this, QStringLiteral(u"操作密码不能为空！"));
    Edit2->setFocus();
    return;
  }
  // Any operator of that name, the super user included.
  TschoolmsDMForm &dm = app::dm();
  app::OwnedCursor own(*dm.ADOQ_findsamery);
  db::Query *same = &own;
  same->setParam(QStringLiteral("czry"), name);
  same->open();
  const bool taken = !same->isEmpty();
  same->close();
  if (taken) {
    dialogs::error(this, QStringLiteral(u"请输入不同的操作人员！"));
    prepare();
    Edit1->setFocus();
    return;
  }
  if (security::refuseDifferentPasswords(this, Edit2, Edit3))
    return;
  // The toggles held in the permission window are written first, so that a
  // failed addition loses none of them.
  if (writeToggles)
    writeToggles();
  // Both shared cursors stay closed during the addition; each way out below opens the operator
  // list again, since the permission window still shows it.
  dm.ADOQ_czqx->close();
  dm.ADODS_gzry->close();
  try {
    security::addOperator(name, password);
  } catch (...) {
    dm.ADODS_gzry->open();
    // Permissions are loaded for the current operator, so an empty list has none to load. The
    // callback is tested because calling an empty std::function throws.
    if (!dm.ADODS_gzry->isEmpty() && reloadPermissions)
      reloadPermissions();
    // Passed on after the lists are restored; accept() is not reached, so the dialog stays open
    // with its entries.
    throw;
  }
  // The new operator is listed in table order; the first row is current.
  dm.ADODS_gzry->open();
  // The operator is stored by now, so the dialog ends before the reload: a reload that fails
  // cannot leave it open for adding the same name again.
  accept();
  if (reloadPermissions)
    reloadPermissions();
}

void TgzrysingleForm::BitBtn2Click() { reject(); }
