#include "maintenance/restore.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "maintenance/databasefile.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

TrestoreForm::TrestoreForm(QWidget *parent)
    : PathForm(QStringLiteral("数据恢复"), QStringLiteral("恢复文件"), QStringLiteral("选择文件"),
               QStringLiteral("恢复"), parent) {}

void TrestoreForm::BitBtn2Click() {
  // OpenDialog1: the backup folder, "*.vqb" files only.
  const QString file = dialogs::provider().openFile(
      this, QStringLiteral("打开"), app::ctx().backupFolder(), QStringLiteral("*.vqb (*.vqb)"));
  if (!file.isEmpty())
    Edit1->setText(QDir::toNativeSeparators(file));
}

void TrestoreForm::BitBtn1Click() {
  const QString file = Edit1->text().trimmed();
  if (file.isEmpty()) {
    dialogs::error(this, QStringLiteral("恢复文件名称不能为空！"));
    Edit1->setFocus();
    return;
  }
  if (!QFileInfo(file).isFile()) {
    dialogs::error(this, QStringLiteral("恢复失败！找不到备份文件：%1\n"
                                        "请点击“选择文件”选出要恢复的备份文件。")
                             .arg(QDir::toNativeSeparators(file)));
    Edit1->setFocus();
    return;
  }
  app::Context &c = app::ctx();
  const QString live = c.databasePath();
  const QString staged = live + QStringLiteral(".restore");
  const QString unchanged = QStringLiteral("\n当前的数据没有任何改动。");

  // A private copy of the backup beside the live file is checked first: the
  // live file is replaced only by a complete database of this system that
  // opens with the configured password.
  QString error;
  if (!files::copyFileSafely(file, staged, &error)) {
    dialogs::error(this, QStringLiteral("恢复失败！%1").arg(error) + unchanged);
    return;
  }
  const QString reason = maint::checkSystemDatabase(staged, c.config().databasePassword());
  if (!reason.isEmpty()) {
    QFile::remove(staged);
    dialogs::error(this, QStringLiteral("恢复失败！所选文件不是本系统的数据备份，"
                                        "或已经损坏，或数据库密码不同，不能恢复。\n（%1）")
                                 .arg(reason) +
                             unchanged);
    return;
  }

  // The live file is kept as a safety copy, then the checked copy is renamed
  // over it; the connection is reopened whatever happened.
  c.dm().mainADOC->close();
  const bool replaced =
      files::copyFileSafely(live, live + QStringLiteral(".before-restore"), &error) &&
      files::replaceFile(staged, live, &error);
  if (!replaced)
    QFile::remove(staged);
  const bool reopened = maint::reopenDatabase(this);
  if (!replaced) {
    dialogs::error(this, QStringLiteral("恢复失败！%1").arg(error) + unchanged);
    return;
  }
  if (!reopened)
    return;
  dialogs::notice(this, QStringLiteral("恭喜，您已经恢复数据成功！"));
  accept();
}
