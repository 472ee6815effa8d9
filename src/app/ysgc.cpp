/*
 * Shows a small notice and the wait cursor while a long step keeps the program busy.
 * ProgressNotice borrows the TysgcForm from app::window(), fills and shows it, and hides it again
 * in finish(), which its destructor also calls.
 */
#include "app/ysgc.h"

#include "app/application.h"
#include "app/context.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TysgcForm::TysgcForm(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setWindowTitle(QStringLiteral("压缩数据"));
  setFixedSize(292, 46);
  Panel1 = new QLabel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(2);
  Panel1->setAutoFillBackground(true);
  QFont f = Panel1->font();
  f.setPixelSize(15);
  Panel1->setFont(f);
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(Panel1);
  // The window and its panel keep their own look, out of the program's skin.
  app::leaveUnskinned(this);
  app::leaveUnskinned(Panel1);
}

void TysgcForm::showProgress(const QString &caption, const QString &text) {
  setWindowTitle(caption);
  Panel1->setText(text);
  show();
  // Painted now, since the caller's step may not return to the event loop for a while.
  repaint();
  // User input is held back, so no click or key can start another action in the middle of the
  // step.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TysgcForm::showEvent(QShowEvent *e) {
  // Centre minus half size gives the top left corner: on a 1920 x 1080 screen at the origin,
  // (959,539) - (145,22) = (814,517).
  if (const QScreen *s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - rect().center());
  QDialog::showEvent(e);
}

namespace app {

// Qt stacks override cursors, so guards may be nested; each set needs exactly one restore.
WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

ProgressNotice::ProgressNotice(const QString &caption, const QString &text)
    : m_form(app::window<TysgcForm>()) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  m_cursor = true;
  if (m_form)
    m_form->showProgress(caption, text);
}

ProgressNotice::~ProgressNotice() { finish(); }

void ProgressNotice::finish() {
  // The flag makes a second call harmless: after an early finish(), the destructor must not take
  // an outer guard's cursor off the stack.
  if (m_cursor)
    QGuiApplication::restoreOverrideCursor();
  m_cursor = false;
  if (m_form)
    m_form->hide();
  m_form = nullptr;
}

} // namespace app
