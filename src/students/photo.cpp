/*
 * Shows one picture at a time in a modal window of fixed size. The constructor only lays out an
 * empty label that scales its content; showPicture() loads, measures, centres and shows.
 */
#include "students/photo.h"

#include "platform/dialogs/dialogs.h"
#include "platform/files/picture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

TphotoForm::TphotoForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral(u"学生照片"));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScaledContents(true);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Image1);
}

bool TphotoForm::showPicture(const QString &path) {
  // A picture that cannot be loaded whole is refused, as on choosing it,
  // rather than shown as an empty window.
  QString why;
  const QPixmap picture = QPixmap::fromImage(files::loadPicture(path, &why));
  if (picture.isNull()) {
    // This window is not shown yet at this point, so the message goes over its parent where there
    // is one.
    dialogs::error(parentWidget() ? parentWidget() : this, why);
    return false;
  }
  QSize size = picture.size();
  const QScreen *screen = QGuiApplication::primaryScreen();
  // The available area leaves out task bars; without a screen 1024 by 768 is assumed.
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  size = size.boundedTo(room.size());
  Image1->setPixmap(picture);
  setFixedSize(size);
  // In a room 1920 wide an 800 wide picture starts 560 from the room's left edge, which need not
  // be 0.
  move(room.x() + std::max(0, (room.width() - size.width()) / 2),
       room.y() + std::max(0, (room.height() - size.height()) / 2));
  dialogs::showModal(this);
  return true;
}
