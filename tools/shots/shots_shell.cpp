// Shots of the shell: sign-in, the main window after a login on the demo
// database, and its small windows.
#include "shots.h"

#include "app/context.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/outlookbar.h"
#include "shell/backselect.h"
#include "shell/bqxx.h"
#include "shell/changemm.h"
#include "shell/login.h"
#include "shell/main.h"
#include "shell/relogin.h"
#include "shell/srf.h"
#include "shell/userinfo.h"
#include "shell/xtjs.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>

namespace {

// Answers the picture dialog with a file of our own; everything else as usual.
class PictureChooser : public dialogs::QtProvider {
public:
  // Path handed out by the next openFile call; changing it between clicks lets one chooser serve
  // several pictures.
  QString picture;
  // Ignores its arguments and returns at once, so no modal dialog halts the run.
  QString openFile(QWidget *, const QString &, const QString &, const QString &) override {
    return picture;
  }
};

// A picture for the background shots: a soft sky over a green field.
QString makePicture(const QSize &size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(0x7e, 0xb6, 0xe8));
  sky.setColorAt(0.65, QColor(0xd9, 0xec, 0xfa));
  // The stops at 0.65 and 0.66 almost touch, which draws a horizon instead of a blend: at height
  // 720 blue turns to green between about y 468 and 475.
  sky.setColorAt(0.66, QColor(0x7c, 0xb3, 0x42));
  sky.setColorAt(1, QColor(0x4e, 0x8a, 0x2a));
  p.fillRect(image.rect(), sky);
  // The painter has to let go of the image before it is saved.
  p.end();
  // The size is part of the name, so pictures of different sizes don't overwrite each other, e.g.
  // schoolms-shot-640x400.bmp.
  const QString path = QDir::temp().filePath(
      QStringLiteral("schoolms-shot-%1x%2.bmp").arg(size.width()).arg(size.height()));
  image.save(path);
  return path;
}

// Signs in by calling the button's handler directly, with no need for a visible window or a mouse
// event.
void login() {
  auto *w = app::window<TLoginForm>();
  w->Edit1->setText(QStringLiteral("9742"));
  w->BitBtn1Click();
}

} // namespace

// Fills the field but doesn't press the button, so the window is caught before any sign-in.
SCHOOLMS_SHOT(shell_login, 10) {
  auto *w = app::window<TLoginForm>();
  w->Edit1->setText(QStringLiteral("9742"));
  shots::grab(session, w, QStringLiteral("shell_login"));
}

SCHOOLMS_SHOT(shell_main, 11) {
  login();
  auto *main = app::window<TmainForm>();
  // Leaves a maximized state first, so that the fixed size below can take effect.
  main->showNormal();
  main->resize(1280, 800);
  main->setBackgroundPicture(makePicture(QSize(1200, 720)));
  shots::grab(session, main, QStringLiteral("shell_main"));
  main->fcOutlookBar1->setCurrentSection(3);
  shots::grab(session, main, QStringLiteral("shell_main_grades"));
  main->fcOutlookBar1->setCurrentSection(6);
  // The picture is dropped only now, so the two earlier shots have it and the maintenance one is
  // taken without it.
  main->setBackgroundPicture(QString());
  shots::grab(session, main, QStringLiteral("shell_main_maintenance"));
  // Puts the bar back on its first section for later users of the window.
  main->fcOutlookBar1->setCurrentSection(0);
}

SCHOOLMS_SHOT(shell_relogin, 12) {
  auto *w = app::window<TreloginForm>();
  w->prepare();
  shots::grab(session, w, QStringLiteral("shell_relogin"));
}

SCHOOLMS_SHOT(shell_changemm, 13) {
  auto *w = app::window<TchangemmForm>();
  // The operator comes from the application context; this block doesn't call login() itself.
  w->prepare(app::ctx().currentOperator());
  w->Edit1->setText(QStringLiteral("9742"));
  shots::grab(session, w, QStringLiteral("shell_changemm"));
}

SCHOOLMS_SHOT(shell_userinfo, 14) {
  auto *w = app::window<TuserinfoForm>();
  w->loadFields(shell::readSchoolInfo());
  shots::grab(session, w, QStringLiteral("shell_userinfo"));
}

SCHOOLMS_SHOT(shell_backselect, 15) {
  auto *w = app::window<TBackSelectForm>();
  // Taken before any picture is chosen.
  shots::grab(session, w, QStringLiteral("shell_backselect_empty"));
  PictureChooser chooser;
  dialogs::install(&chooser);
  chooser.picture = makePicture(QSize(640, 400));
  w->BitBtn3Click();
  shots::grab(session, w, QStringLiteral("shell_backselect_small"));
  // A 5:1 strip, against 8:5 for the picture before, to show how the window copes with a very wide
  // image.
  chooser.picture = makePicture(QSize(3000, 600));
  w->BitBtn3Click();
  shots::grab(session, w, QStringLiteral("shell_backselect_panorama"));
  // The chooser lives on this block's stack, so it must be uninstalled before the block ends, or a
  // dangling pointer would stay behind.
  dialogs::install(nullptr);
}

SCHOOLMS_SHOT(shell_srf, 16) {
  auto *w = app::window<TsrfForm>();
  shots::grab(session, w, QStringLiteral("shell_srf"));
}

SCHOOLMS_SHOT(shell_bqxx, 17) {
  shots::grab(session, app::window<TbqxxForm>(), QStringLiteral("shell_bqxx"));
}

SCHOOLMS_SHOT(shell_xtjs, 18) {
  shots::grab(session, app::window<TxtjsForm>(), QStringLiteral("shell_xtjs"));
}
