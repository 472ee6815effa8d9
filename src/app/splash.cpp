/*
 * Paints the start-up picture with QPainter in a window of fixed size, back to front: gradient,
 * band, frame, then text. No image or child widget is involved, so one repaint() from startup()
 * shows it whole.
 */
#include "app/splash.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TsplashForm::TsplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("TsplashForm"));
  setFixedSize(500, 228);
  setAccessibleName(QStringLiteral("禾鸣学校管理系统"));
  setAccessibleDescription(QStringLiteral("正在启动，请稍候……"));
  // Centres the window; without a screen it is not moved. On a 1920 by 1080 screen at the origin,
  // (959, 539) minus (249, 113) puts the corner at (710, 426).
  if (const QScreen *s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - rect().center());
}

void TsplashForm::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(0x1d, 0x5f, 0x9e));
  g.setColorAt(1, QColor(0x0b, 0x2f, 0x55));
  p.fillRect(rect(), g);
  // A band of light along the bottom and a thin frame.
  p.fillRect(QRect(0, height() - 46, width(), 46), QColor(255, 255, 255, 28));
  p.setPen(QColor(255, 255, 255, 90));
  // One pixel smaller each way, because drawRect() draws its right and bottom lines just outside
  // the given size.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  QFont title(QStringLiteral("Noto Serif CJK SC"));
  title.setPixelSize(38);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 50, width(), 60), Qt::AlignCenter, QStringLiteral("禾鸣学校管理系统"));
  QFont sub(QStringLiteral("Noto Sans CJK SC"));
  sub.setPixelSize(16);
  p.setFont(sub);
  p.setPen(QColor(0xd8, 0xe6, 0xf5));
  p.drawText(QRect(0, 112, width(), 30), Qt::AlignCenter,
             QStringLiteral("学籍 · 人事 · 考勤 · 成绩 · 报表"));
  p.drawText(QRect(0, height() - 46, width(), 46), Qt::AlignCenter,
             QStringLiteral("正在启动，请稍候……"));
}
