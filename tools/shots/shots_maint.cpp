// Shots of the data maintenance windows.
#include "shots.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "maintenance/selctdirectory.h"
#include "maintenance/sjdr.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "app/ysgc.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

// Each block gets one maintenance window from app::window, fills in what the picture should show
// and hands it to shots::grab under the form's name. Most need a line of text at most. The import
// block does real work: it writes a CSV into the output folder, has the window read it, grabs the
// result and deletes the file.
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
  // No compression is started here, so the title and the progress text are set by hand.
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

// The import window after the preview of a class list with mistakes: the
// mapping, the refused rows with their reasons, the counts.
SCHOOLMS_SHOT(maint_sjdr, 735) {
  auto *w = app::window<TsjdrForm>();
  w->prepare();
  w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QStringLiteral(u"学生档案")));
  const QString klass =
      app::dm().listValues(QStringLiteral(u"select [班级名称] from [班级]")).value(0);
  // A number already in the archive, for the row that must clash with it. On an empty table
  // value(0) gives an empty string, and that row then just lacks a number.
  const QString existing =
      app::dm().listValues(QStringLiteral(u"select [学籍号] from [学生档案]")).value(0);
  // The name is appended without a separator, so outFolder has to end in one.
  const QString path = session.outFolder + QStringLiteral(u"新生名单.csv");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return;
  // Row one is well formed; later rows vary one or more things: date style, full-width digits, a
  // missing name, 30 February, a number repeated in lower case.
  f.write(QStringLiteral(u"学籍号,姓名,性别,出生日期,年龄,所在班级,家长姓名,QQ号\r\n"
                         u"X2024001,陈晓明,男,2012-03-05,12,%1,陈建国,1234567\r\n"
                         u"X2024002,林小红,女,2012/10/1,１２,%1,林伟,\r\n"
                         u"X2024003,,女,2012年5月8日,12,%1,王芳,\r\n"
                         u"X2024004,赵子龙,男生,2012-02-30,十二,%1,赵云,\r\n"
                         u"x2024001,孙悟空,男,2012-06-01,12,%1,孙父,\r\n"
                         u"%2,周杰,男,2011-12-12,13,%1,周父,\r\n"
                         u",吴敏,女,2012-01-01,12,%1,吴母,\r\n"
                         u"X2024008,郑爽,女,41000,12,初九(9)班,郑父,\r\n")
              .arg(klass, existing)
              .toUtf8());
  // Closing flushes the buffered rows, which must be on disk before the click below.
  f.close();
  w->Edit1->setText(QDir::toNativeSeparators(path));
  w->BitBtn2Click();
  shots::grab(session, w, QStringLiteral("TsjdrForm"));
  QFile::remove(path);
}
