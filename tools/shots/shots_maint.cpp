// Shots of the data maintenance windows.
#include "shots.h"

#include "app/context.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "maintenance/selctdirectory.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "maintenance/ysgc.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

SCHOOLMS_SHOT(maint_backup, 530) {
  auto *w = app::window<TbackupForm>();
  w->Edit1->setText(QDir::toNativeSeparators(app::ctx().backupFolder()));
  shots::grab(session, w, QStringLiteral("TbackupForm"));
}

SCHOOLMS_SHOT(maint_selctdirectory, 560) {
  auto *w = app::window<TselctdirectoryForm>();
  w->selectFolder(QDir::homePath());
  shots::grab(session, w, QStringLiteral("TselctdirectoryForm"));
}

SCHOOLMS_SHOT(maint_restore, 520) {
  auto *w = app::window<TrestoreForm>();
  w->Edit1->setText(
      QDir::toNativeSeparators(app::ctx().backupFolder() + QStringLiteral("/school.vqb")));
  shots::grab(session, w, QStringLiteral("TrestoreForm"));
}

SCHOOLMS_SHOT(maint_ysgc, 540) {
  auto *w = app::window<TysgcForm>();
  w->setWindowTitle(QStringLiteral("压缩数据"));
  w->Panel1->setText(QStringLiteral("正在压缩，请稍候......"));
  shots::grab(session, w, QStringLiteral("TysgcForm"));
}

SCHOOLMS_SHOT(maint_sjys, 550) {
  shots::grab(session, app::window<TsjysForm>(), QStringLiteral("TsjysForm"));
}

SCHOOLMS_SHOT(maint_sjql, 730) {
  shots::grab(session, app::window<TsjqlForm>(), QStringLiteral("TsjqlForm"));
}
