#include "platform/dialogs/progress.h"

#include <QApplication>
#include <QProgressDialog>
#include <algorithm>

namespace dialogs {

namespace {
int g_delay = 500;
std::function<void(Progress &)> g_observer;
// The windows are painted again at most this often while a step runs.
constexpr int kPaintEveryMs = 50;
} // namespace

void Progress::setDelay(int ms) { g_delay = std::max(ms, 0); }

void Progress::setObserver(std::function<void(Progress &)> observer) {
  g_observer = std::move(observer);
}

Progress::Progress(QWidget *parent, const QString &title, bool cancellable)
    : m_parent(parent), m_title(title), m_cancellable(cancellable) {
  m_started.start();
  m_painted.start();
}

Progress::~Progress() { delete m_dialog; }

int Progress::percent() const {
  if (m_total <= 0)
    return 0;
  return int(std::clamp<qint64>(m_done * 100 / m_total, 0, 100));
}

void Progress::setStage(const QString &stage, qint64 total) {
  m_stage = stage;
  m_total = std::max<qint64>(total, 0);
  m_done = 0;
  refresh(true);
}

void Progress::busy(const QString &stage) {
  m_stage = stage;
  m_total = 0;
  m_done = 0;
  m_showNow = true;
  refresh(true);
}

bool Progress::advance(qint64 done) {
  m_done = done;
  refresh(false);
  return !m_cancelled;
}

void Progress::cancel() {
  if (m_cancellable)
    m_cancelled = true;
}

void Progress::finish() {
  m_finished = true;
  delete m_dialog;
  m_dialog = nullptr;
}

void Progress::refresh(bool force) {
  if (!m_dialog && !m_finished && (m_showNow || m_started.elapsed() >= g_delay)) {
    m_dialog = new QProgressDialog(m_parent ? m_parent->window() : nullptr);
    m_dialog->setObjectName(QStringLiteral("ProgressDialog"));
    m_dialog->setWindowTitle(m_title);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setMinimumWidth(360);
    m_dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (m_cancellable) {
      m_dialog->setCancelButtonText(QStringLiteral("取消"));
      QObject::connect(m_dialog, &QProgressDialog::canceled, m_dialog, [this] { cancel(); });
    } else {
      m_dialog->setCancelButton(nullptr);
    }
    if (m_onShow)
      m_onShow();
    force = true;
  }
  // The dialog is brought up to date, and the windows painted, at most every
  // few hundredths of a second: a step may report every row.
  if (m_dialog && (force || m_painted.elapsed() >= kPaintEveryMs)) {
    m_painted.restart();
    if (!m_dialog->isVisible() && !m_cancelled)
      m_dialog->show(); // Esc on a step that cannot stop closes nothing
    m_dialog->setLabelText(m_stage);
    if (m_total > 0) {
      m_dialog->setRange(0, 100);
      m_dialog->setValue(percent());
    } else {
      m_dialog->setRange(0, 0);
    }
    m_dialog->setAccessibleDescription(
        m_total > 0 ? QStringLiteral("%1，已完成 %2%").arg(m_stage).arg(percent()) : m_stage);
    // The dialog is application-modal: only its own button takes input, so
    // nothing else starts while the step runs.
    QApplication::processEvents();
  }
  if (g_observer)
    g_observer(*this);
}

} // namespace dialogs
