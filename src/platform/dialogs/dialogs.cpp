/*
 * Sends message boxes, file choosers, the printer dialog and modal windows through one replaceable
 * provider, and implements the provider that uses Qt. The free functions ask provider() anew on
 * each call, so install() takes effect from the next call on. The three file methods of QtProvider
 * differ in mode and direction and share chooseFile(). The dialogs built here live on the stack
 * and run with exec(), so the caller waits until they close.
 */
#include "platform/dialogs/dialogs.h"

#include "platform/widgets/frame.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeView>

namespace dialogs {

namespace {
// Not owned: whoever installs a provider must call install(nullptr) before destroying it, or
// provider() would return a dangling reference.
Provider *g_installed = nullptr;

QMessageBox::Icon qtIcon(Icon i) {
  switch (i) {
  case Icon::Information:
    return QMessageBox::Information;
  case Icon::Warning:
    return QMessageBox::Warning;
  case Icon::Error:
    return QMessageBox::Critical;
  case Icon::Question:
    return QMessageBox::Question;
  case Icon::None:
    break;
  }
  return QMessageBox::NoIcon;
}
// The file chooser's dates in the program's (Chinese) locale: the file
// system model writes them in the desktop's.
class DatesInTheProgramsLocale : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex &index, int role) const override {
    // Column 3 of the file system model is the modification time. The index belongs to the proxy
    // and has to be mapped before the source model can use it; other columns and roles pass
    // through unchanged.
    if (role == Qt::DisplayRole && index.column() == 3)
      if (auto *files = qobject_cast<QFileSystemModel *>(sourceModel()))
        return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
    return QIdentityProxyModel::data(index, role);
  }
};

// Qt's own file chooser in its list of details, the columns after the name
// as wide as what they show, the name taking the rest.
QString chooseFile(QWidget *parent, const QString &caption, const QString &where,
                   const QString &filters, QFileDialog::FileMode mode, bool saving) {
  QFileDialog d(parent, caption, where, filters);
  // The proxy model and the tree view adjusted below exist only in Qt's own widget dialog, so the
  // native chooser is switched off first.
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(mode);
  d.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (mode == QFileDialog::Directory)
    d.setOption(QFileDialog::ShowDirsOnly);
  d.setViewMode(QFileDialog::Detail);
  // The dialog is the proxy's parent and deletes it.
  d.setProxyModel(new DatesInTheProgramsLocale(&d));
  // This is the object name of a widget inside Qt's dialog, not a public interface; if the lookup
  // finds nothing, the chooser still works with its default column widths.
  if (auto *details = d.findChild<QTreeView *>(QStringLiteral("treeView"))) {
    QHeaderView *h = details->header();
    // A stretched last section would override the resize mode set for that column and take space
    // meant for the name.
    h->setStretchLastSection(false);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < h->count(); ++c)
      h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  }
  if (d.exec() != QDialog::Accepted)
    return {};
  return d.selectedFiles().value(0);
}

} // namespace

Answer QtProvider::message(QWidget *parent, const QString &text, const QString &title, Icon icon,
                           Buttons buttons, Answer defaultAnswer) {
  QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, parent);
  widgets::closeBoxOnly(&box);
  // Indexed by the Answer value, so the size has to cover every enumerator. Entries of buttons the
  // box does not have stay null.
  QPushButton *byAnswer[4] = {};
  const auto add = [&](const QString &caption, QMessageBox::ButtonRole role, Answer answer) {
    byAnswer[int(answer)] = box.addButton(caption, role);
    return byAnswer[int(answer)];
  };
  switch (buttons) {
  case Buttons::Ok:
    add(QStringLiteral("确定"), QMessageBox::AcceptRole, Answer::Ok);
    break;
  case Buttons::OkCancel:
    add(QStringLiteral("确定"), QMessageBox::AcceptRole, Answer::Ok);
    box.setEscapeButton(add(QStringLiteral("取消"), QMessageBox::RejectRole, Answer::Cancel));
    break;
  case Buttons::YesNo:
    add(QStringLiteral("是"), QMessageBox::YesRole, Answer::Yes);
    add(QStringLiteral("否"), QMessageBox::NoRole, Answer::No);
    break;
  case Buttons::YesNoCancel:
    add(QStringLiteral("是"), QMessageBox::YesRole, Answer::Yes);
    add(QStringLiteral("否"), QMessageBox::NoRole, Answer::No);
    box.setEscapeButton(add(QStringLiteral("取消"), QMessageBox::RejectRole, Answer::Cancel));
    break;
  }
  // An answer without a button in this box, such as Ok in a YesNo box, finds null here and leaves
  // the choice of default button to Qt.
  if (QPushButton *d = byAnswer[int(defaultAnswer)])
    box.setDefaultButton(d);
  box.exec();
  const auto role = box.buttonRole(box.clickedButton());
  switch (role) {
  case QMessageBox::AcceptRole:
    return Answer::Ok;
  case QMessageBox::YesRole:
    return Answer::Yes;
  case QMessageBox::NoRole:
    return Answer::No;
  default:
    // Reached by the Cancel button and when no button counts as clicked. A box with OK alone
    // reports Ok even then, so its callers never see a Cancel they did not offer.
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
  }
}

int QtProvider::showModal(QDialog *window) { return window->exec(); }

QString QtProvider::openFile(QWidget *parent, const QString &caption, const QString &folder,
                             const QString &filters) {
  return chooseFile(parent, caption, folder, filters, QFileDialog::ExistingFile, false);
}

QString QtProvider::saveFile(QWidget *parent, const QString &caption, const QString &path,
                             const QString &filters) {
  // AnyFile admits a name that does not exist yet. In save mode Qt's dialog itself asks before it
  // accepts an existing file.
  return chooseFile(parent, caption, path, filters, QFileDialog::AnyFile, true);
}

QString QtProvider::chooseFolder(QWidget *parent, const QString &caption, const QString &folder) {
  return chooseFile(parent, caption, folder, {}, QFileDialog::Directory, false);
}

bool QtProvider::printerSetup(QWidget *parent, QPrinter *printer, int pageCount) {
  // The dialog works on the caller's printer object, so accepted settings are found there and the
  // result only says whether to go on.
  QPrintDialog d(printer, parent);
  if (pageCount > 0)
    d.setMinMax(1, pageCount);
  return d.exec() == QDialog::Accepted;
}

void install(Provider *p) { g_installed = p; }

Provider &provider() {
  static QtProvider real;
  return g_installed ? *g_installed : real;
}

Answer message(QWidget *parent, const QString &text, const QString &title, Icon icon,
               Buttons buttons, Answer defaultAnswer) {
  return provider().message(parent, text, title, icon, buttons, defaultAnswer);
}

void error(QWidget *parent, const QString &text) {
  message(parent, text, QStringLiteral("提示信息"), Icon::Error);
}

void notice(QWidget *parent, const QString &text) {
  message(parent, text, QStringLiteral("提示信息"), Icon::Warning);
}

int showModal(QDialog *window) { return provider().showModal(window); }

} // namespace dialogs
