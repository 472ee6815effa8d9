#include "maintenance/sjys.h"

#include "maintenance/serverdb.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "app/ysgc.h"
#include "maintenance/databasefile.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/progress.h"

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
  dialogs::Progress progress(this, QStringLiteral("压缩数据"));
  if (maint::onServer()) {
    // The server compacts its tables as one piece: the dialog shows at once
    // (in the place of the small notice).
    progress.busy(QStringLiteral("正在压缩数据……"));
    QString error;
    const bool done = maint::compactServer(&error);
    progress.finish();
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
  auto *notice = app::window<TysgcForm>();
  if (notice)
    notice->showProgress(QStringLiteral("压缩数据"), QStringLiteral("正在压缩，请稍候......"));
  // The small notice says that the compaction runs; once the progress dialog
  // shows the stage and the share, the notice gives way to it.
  progress.onShow([notice] {
    if (notice)
      notice->hide();
  });

  // The live file may be a link to the database elsewhere: the new file is
  // written beside the file it points to and renamed over that file.
  const QString live = files::resolvedTarget(c.databasePath());
  const QString target = QFileInfo(live).absolutePath() + QStringLiteral("/school1.vqd");
  const QString password = c.config().databasePassword();
  // A target left by an earlier failure goes first; the live file is only
  // ever replaced by a complete compacted copy, by rename.
  for (const QString &stale : {target, target + QStringLiteral("-journal")})
    if (QFileInfo::exists(stale) || QFileInfo(stale).isSymLink())
      QFile::remove(stale);
  QString refused;
  bool compacted = true;
  try {
    db::compactDatabase(db::ConnectionText::build(live, password),
                        db::ConnectionText::build(target, password),
                        [&](qint64 done, qint64 total) {
                          if (done == 0)
                            progress.setStage(QStringLiteral("正在压缩数据……"), total);
                          else
                            progress.advance(done);
                        });
  } catch (const db::Error &e) {
    qWarning("Compaction failed: %s", qPrintable(e.message()));
    compacted = false;
  }
  // The new file must hold exactly this system's schema before it takes the
  // place of the live one. Its pages are not read again: the engine wrote
  // them in one transaction from the pages in use of the live file, each of
  // which passed its check code as it was read (the rows with their overflow
  // and every index, whose entries are copied; an index left unread would be
  // built anew from the rows), so one damaged page fails the rewrite above
  // and nothing is replaced; free pages hold nothing and are not carried over.
  if (compacted) {
    progress.busy(QStringLiteral("正在检查压缩后的文件……"));
      const maint::FileCheck check = maint::checkDatabaseFile(
        target, password, maint::checkLogPath(live), maint::CheckDepth::Schema);
    if (!check.accepted())
      refused = QStringLiteral("压缩失败！压缩后的文件没有通过检查：%1。").arg(check.reason);
    else if (!files::replaceFile(target, live, &refused))
      refused = QStringLiteral("压缩失败！%1").arg(refused);
  }
  const bool ok = compacted && refused.isEmpty();
  if (!ok && QFileInfo(target).isFile())
    QFile::remove(target);
  progress.busy(QStringLiteral("正在打开数据库……"));
  const bool reopened = maint::reopenDatabase(this);
  progress.finish();
  if (notice)
    notice->hide();
  if (!compacted) {
    dialogs::notice(
        this, QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。"));
    return;
  }
  if (!ok) {
    dialogs::error(this, refused + QStringLiteral("\n当前的数据没有任何改动。"));
    return;
  }
  if (!reopened)
    return;
  dialogs::notice(this, QStringLiteral("恭喜，您已经压缩数据成功！"));
  accept();
}
