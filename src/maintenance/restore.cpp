#include "maintenance/restore.h"

#include "maintenance/serverdb.h"

#include "app/application.h"
#include "app/context.h"
#include "app/schema.h"
#include "app/schoolmsDM.h"
#include "maintenance/databasefile.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/progress.h"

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
  const QString unchangedData = QStringLiteral("\n当前的数据没有任何改动。");
  if (maint::onServer()) {
    const QString why = maint::checkServerDump(file);
    if (!why.isEmpty()) {
      dialogs::error(this,
                     QStringLiteral("恢复失败！所选文件不是本系统的数据备份，或已经损坏，不能恢复。"
                                    "\n（%1）")
                             .arg(why) +
                         unchangedData);
      return;
    }
    QString error;
    const bool restored = maint::restoreServer(file, &error);
    const bool back = maint::reopenDatabase(this);
    if (!restored) {
      dialogs::error(this, QStringLiteral("恢复失败！%1").arg(error) + unchangedData);
      return;
    }
    if (!back)
      return;
    dialogs::notice(this, QStringLiteral("恭喜，您已经恢复数据成功！"));
    accept();
    return;
  }
  const QString live = c.databasePath();
  const QString unchanged = QStringLiteral("\n当前的数据没有任何改动。");

  // The chosen file is looked at where it lies, read-only, before anything
  // is copied: the live file is replaced only by a whole database of this
  // system that opens with the configured password.
  dialogs::Progress progress(this, QStringLiteral("数据恢复"));
  progress.busy(QStringLiteral("正在检查备份文件……"));
  const maint::FileCheck check =
      maint::checkDatabaseFile(file, c.config().databasePassword(), maint::checkLogPath(live));
  if (!check.accepted()) {
    progress.finish();
    dialogs::error(this, QStringLiteral("恢复失败！所选文件不是本系统的数据备份，"
                                        "或已经损坏，或数据库密码不同，不能恢复。（%1）")
                                 .arg(check.reason) +
                             unchanged);
    return;
  }

  // The live file is kept as a safety copy, then the backup is copied over
  // it (over the file it points to, when it is a link); the connection is
  // reopened whatever happened.
  c.dm().mainADOC->close();
  QString error;
  const auto copied = [&progress](qint64 done, qint64) { progress.advance(done); };
  progress.setStage(QStringLiteral("正在保存当前数据……"), QFileInfo(live).size());
  bool replaced =
      files::copyFileSafely(live, live + QStringLiteral(".before-restore"), &error, copied);
  if (replaced) {
    progress.setStage(QStringLiteral("正在恢复数据……"), QFileInfo(file).size());
    replaced = files::copyFileSafely(file, live, &error, copied);
  }
  progress.busy(QStringLiteral("正在打开数据库……"));
  const bool reopened = maint::reopenDatabase(this);
  progress.finish();
  if (!replaced) {
    dialogs::error(this, QStringLiteral("恢复失败！%1").arg(error) + unchanged);
    return;
  }
  if (!reopened)
    return;
  // A backup written by an earlier version gets the indexes added since.
  if (!app::guarded([&] { schema::upgrade(*c.dm().mainADOC); }))
    return;
  dialogs::notice(this, QStringLiteral("恭喜，您已经恢复数据成功！"));
  accept();
}
