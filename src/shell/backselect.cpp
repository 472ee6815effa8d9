/*
 * Lets the user pick a picture, previews it in proportion to the main window, and on confirmation
 * sets it as the background. BitBtn3Click() loads the file, remembers its path in picturePath and
 * places the preview; BitBtn1Click() hands that path to the main window and stores it in the
 * database only when the main window accepted it.
 */
#include "shell/backselect.h"

#include "app/application.h"
#include "app/context.h"
#include "app/guarded.h"
#include "app/schoolmsDM.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/picture.h"
#include "shell/formparts.h"
#include "shell/mainwindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

QRect backgroundPreviewRect(int W, int H, int w, int h) {
  // A main window of no height would divide by zero; it counts as one pixel.
  W = std::max(W, 1);
  H = std::max(H, 1);
  // The picture's sides are divisors in the first case below, so they too are raised to at least
  // 1.
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (W < w || H < h) {
    // Whole-number ratios choose the side to fill. For a 1000 × 650 window (ratio 1), a 3000 ×
    // 1000 picture (ratio 3) fills the width: height 1000 * 515 / 3000 = 171, top (340 - 171) / 2
    // = 84. A 1600 × 1200 picture (ratio 1) fills the height: width 453, left 31.
    if (W / H < w / h) {
      const int height = h * 515 / w;
      return QRect(0, (340 - height) / 2, 515, height);
    }
    const int width = w * 340 / h;
    return QRect((515 - width) / 2, 0, width, 340);
  }
  // The picture fits, so both sides shrink by 340 / H and the margins are halved by 257 and 170,
  // half the preview area. A 450 × 300 picture in a 1000 × 650 window gives left 141, top 91, size
  // 235 × 156.
  return QRect((W - w) * 257 / W, (H - h) * 170 / H, w * 340 / H, h * 340 / H);
}

} // namespace shell

TBackSelectForm::TBackSelectForm(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(u"软件主界面背景图片选择"));
  Label1 = shell::label(this, "Label1", QStringLiteral(u"图片宽度"));
  Edit1 = shell::edit(this, "Edit1");
  Edit1->setText(QStringLiteral("450"));
  Edit1->setFixedWidth(60);
  Label2 = shell::label(this, "Label2", QStringLiteral(u"图片高度"));
  Edit2 = shell::edit(this, "Edit2");
  Edit2->setText(QStringLiteral("300"));
  Edit2->setFixedWidth(60);
  BitBtn3 = shell::button(this, "BitBtn3", QStringLiteral(u"选择背景图片"));
  BitBtn3->setMinimumWidth(BitBtn3->sizeHint().width() + 16);
  BitBtn1 = shell::button(this, "BitBtn1", QStringLiteral(u"确定"), true);
  BitBtn2 = shell::button(this, "BitBtn2", QStringLiteral(u"取消"));

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setFixedSize(523, 340);
  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScaledContents(true);
  // The 515 × 340 area is the one backgroundPreviewRect() calculates with; change them together.
  // Since the contents are scaled, the label's geometry alone sets the size of the preview.
  Image1->setGeometry(0, 0, 515, 340);

  auto *bar = new QHBoxLayout;
  bar->addWidget(Label1);
  bar->addWidget(Edit1);
  bar->addSpacing(8);
  bar->addWidget(Label2);
  bar->addWidget(Edit2);
  bar->addStretch(1);
  bar->addWidget(BitBtn3);
  bar->addWidget(BitBtn1);
  bar->addWidget(BitBtn2);
  auto *top = new QVBoxLayout(this);
  top->addLayout(bar);
  top->addWidget(Panel1);
  setFixedSize(sizeHint());

  app::connectGuarded(BitBtn3, &QPushButton::clicked, this, &TBackSelectForm::BitBtn3Click);
  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TBackSelectForm::BitBtn1Click);
  app::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TBackSelectForm::BitBtn2Click);
}

QString TBackSelectForm::pictureFilters() {
  return QStringLiteral("*.bmp;*.dib;*.ico;*.jpg;*.gif (*.bmp *.dib *.ico *.jpg *.gif);;"
                        "*.bmp;*.dib (*.bmp *.dib);;*.ico (*.ico);;*.jpg (*.jpg);;*.gif (*.gif)");
}

namespace {

// The picture, or an error shown the way the program shows unreadable files.
QPixmap loadPicture(const QString &path) {
  QString why;
  const QImage image = files::loadPicture(path, &why);
  if (image.isNull()) {
    app::Application::showError(why);
    return {};
  }
  return QPixmap::fromImage(image);
}

} // namespace

void TBackSelectForm::BitBtn3Click() {
  const QString file = dialogs::provider().openFile(this, windowTitle(),
                                                    app::ctx().picturesFolder(), pictureFilters());
  if (file.isEmpty())
    return;
  const QPixmap picture = loadPicture(file);
  if (picture.isNull())
    return;
  // Set only once the picture has loaded, so a cancelled dialog or an unreadable file leaves the
  // earlier choice and its preview in place.
  picturePath = file;
  Image1->setPixmap(picture);
  Edit1->setText(QString::number(picture.width()));
  Edit2->setText(QString::number(picture.height()));

  shell::MainWindow *shown = shell::mainWindow();
  const QWidget *main = shown ? shown->widget() : nullptr;
  // Without a main window both sizes are 0, which leads to the first branch below;
  // backgroundPreviewRect() then raises them to 1.
  const int W = main ? main->width() : 0;
  const int H = main ? main->height() - 50 : 0;
  const int w = picture.width(), h = picture.height();
  if (W < w || H < h)
    Image1->setGeometry(shell::backgroundPreviewRect(W, H, w, h));
  else
    Image1->setGeometry(
        shell::backgroundPreviewRect(W, H, Edit1->text().toInt(), Edit2->text().toInt()));
}

void TBackSelectForm::BitBtn1Click() {
  // Nothing has been chosen since the window was made, so the present background stays. A path
  // from an earlier showing is still held and is applied again.
  if (picturePath.isEmpty()) {
    accept();
    return;
  }
  accept();
  shell::MainWindow *main = shell::mainWindow();
  if (!main)
    return;
  if (!main->setBackgroundPicture(picturePath)) {
    loadPicture(picturePath); // shows why the picture cannot be used
    return;
  }
  // Only the path is stored, not the picture, and only after the main window took it, so a file it
  // refused does not replace the stored one.
  app::dm().change(QStringLiteral(u"update [用户信息] set [图片路径]=:filename"),
                   {{QStringLiteral("filename"), picturePath}});
}

void TBackSelectForm::BitBtn2Click() { reject(); }
