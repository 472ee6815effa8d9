#include "maintenance/sjys.h"

#include "maintenance/serverdb.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "maintenance/databasefile.h"
#include "maintenance/ysgc.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QFile>
#include <QFileInfo>

TsjysForm::TsjysForm(QWidget *parent)
    : MemoForm(QStringLiteral("数据压缩"), QStringLiteral("开始压缩"),
               {QString(), QStringLiteral("    随着输入数据的增多，数据库文件"),
                QStringLiteral("自然会相应加大。本系统具有数据压缩"),
                QStringLiteral("功能，以便于更快地搜索数据。用户在"),
                QStringLiteral("使用本功能前必须关闭主窗口以外的其"),
                QStringLiteral("它所有窗口。"), QString()},
               parent) {}

void TsjysForm::BitBtn1Click() {
  app::Context &c = app::ctx();
  if (maint::onServer()) {
    auto *wait = app::window<TysgcForm>();
    if (wait)
      wait->showProgress(QStringLiteral("压缩数据"), QStringLiteral("正在压缩，请稍候......"));
    QString error;
    const bool done = maint::compactServer(&error);
    if (wait)
      wait->hide();
    if (!done) {
      qWarning("Compaction failed: %s", qPrintable(error));
      dialogs::notice(
          this, QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。"));
      return;
    }
    dialogs::notice(this, QStringLiteral("恭喜，您已经压缩数据成功！"));
    accept();
    return;
  }
  c.dm().mainADOC->close();
  auto *progress = app::window<TysgcForm>();
  if (progress)
    progress->showProgress(QStringLiteral("压缩数据"), QStringLiteral("正在压缩，请稍候......"));

  const QString live = c.databasePath();
  const QString target = QFileInfo(live).absolutePath() + QStringLiteral("/school1.vqd");
  const QString password = c.config().databasePassword();
  // A target left by an earlier failure goes first; the live file is only
  // ever replaced by a complete compacted copy, by rename.
  bool ok = true;
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
    QFile::remove(target);
  try {
    db::compactDatabase(db::ConnectionText::build(live, password),
                        db::ConnectionText::build(target, password));
  } catch (const db::Error &e) {
    qWarning("Compaction failed: %s", qPrintable(e.message()));
    ok = false;
  }
  // The new file must open and hold the whole system before it takes the
  // place of the live one.
  if (ok) {
    const QString reason = maint::checkSystemDatabase(target, password);
    if (!reason.isEmpty()) {
      qWarning("Compacted file refused: %s", qPrintable(reason));
      ok = false;
    }
  }
  if (ok && !files::replaceFile(target, live))
    ok = false;
  if (!ok && QFileInfo(target).isFile())
    QFile::remove(target);
  if (progress)
    progress->hide();
  const bool reopened = maint::reopenDatabase(this);
  if (!ok) {
    dialogs::notice(
        this, QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。"));
    return;
  }
  if (!reopened)
    return;
  dialogs::notice(this, QStringLiteral("恭喜，您已经压缩数据成功！"));
  accept();
}
