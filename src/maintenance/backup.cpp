/*
 * Copies the database into a chosen folder as school.vqb, by one of two ways: through
 * maint::backupServer when the data is on a server, otherwise by closing the connection and
 * copying the file. BitBtn2Click only fills the path field; BitBtn1Click checks the path and makes
 * the backup. The window closes on success and stays open after an error, so that another folder
 * can be tried.
 */
#include "maintenance/backup.h"

#include "maintenance/serverdb.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "maintenance/databasefile.h"
#include "maintenance/selctdirectory.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/progress.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

TbackupForm::TbackupForm(QWidget *parent)
    : PathForm(QStringLiteral("数据备份"), QStringLiteral("备份路径"), QStringLiteral("选择路径"),
               QStringLiteral("备份"), parent) {}

void TbackupForm::BitBtn2Click() {
  auto *chooser = app::window<TselctdirectoryForm>();
  if (!chooser)
    return;
  chooser->selectFolder(Edit1->text().trimmed());
  // "确定" puts the folder chosen in the tree into the path field; 取消 leaves it.
  if (dialogs::showModal(chooser) != QDialog::Accepted)
    return;
  const QString folder = chooser->selectedFolder();
  if (!folder.isEmpty())
    Edit1->setText(folder);
}

void TbackupForm::BitBtn1Click() {
  const QString folder = Edit1->text().trimmed();
  if (folder.isEmpty()) {
    dialogs::error(this, QStringLiteral("备份路径不能为空！"));
    Edit1->setFocus();
    return;
  }
  if (!QFileInfo(folder).isDir()) {
    dialogs::error(this, QStringLiteral("备份失败！备份路径不存在：%1\n请重新选择备份路径。")
                             .arg(QDir::toNativeSeparators(folder)));
    Edit1->setFocus();
    return;
  }
  app::Context &c = app::ctx();
  // The server way leaves the connection open, since no local file is copied.
  if (maint::onServer()) {
    QString error;
    if (!maint::backupServer(QDir(folder).filePath(QStringLiteral("school.vqb")), &error)) {
      dialogs::error(this, QStringLiteral("备份失败！%1").arg(error));
      return;
    }
    dialogs::notice(this, QStringLiteral("恭喜，您已经备份数据成功！"));
    accept();
    return;
  }
  // The connection is closed for the copy: with the rollback journal the
  // closed file is the whole database.
  c.dm().mainADOC->close();
  QString error;
  bool copied = false;
  {
    dialogs::Progress progress(this, QStringLiteral("数据备份"));
    progress.setStage(QStringLiteral("正在备份数据……"), QFileInfo(c.databasePath()).size());
    copied = files::copyFileSafely(c.databasePath(),
                                   QDir(folder).filePath(QStringLiteral("school.vqb")), &error,
                                   [&progress](qint64 done, qint64) { progress.advance(done); });
  }
  // Reopened before the result is looked at, because the program needs its connection again
  // whether or not the copy succeeded.
  maint::reopenDatabase(this);
  if (!copied) {
    dialogs::error(this, QStringLiteral("备份失败！%1").arg(error));
    return;
  }
  dialogs::notice(this, QStringLiteral("恭喜，您已经备份数据成功！"));
  accept();
}
