#pragma once
// The progress of one long step the operator started (an export, a PDF, a
// restore): a dialog in Chinese with the step's title, its stage, the share
// done and, where stopping half-way is safe, 取消. It appears once the step
// has run for a moment (short steps show nothing), keeps the program's
// windows painted while the step runs, blocks input to every other window
// (no second step can start on the same connection meanwhile), and closes
// when the object goes.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>

class QProgressDialog;
class QWidget;

namespace dialogs {

class Progress {
public:
  Progress(QWidget *parent, const QString &title, bool cancellable = false);
  ~Progress();
  Progress(const Progress &) = delete;
  Progress &operator=(const Progress &) = delete;

  // A new stage of the step, with the amount of work it has (0: unknown, a
  // busy bar).
  void setStage(const QString &stage, qint64 total = 0);
  // A stage that runs as one piece, without reporting (a check, a reopen):
  // the dialog shows at once, before the piece starts.
  void busy(const QString &stage);
  // Reports `done` of the stage's total; false once the operator pressed 取消
  // (the caller then stops and undoes what it wrote).
  bool advance(qint64 done);
  bool wasCancelled() const { return m_cancelled; }

  QString title() const { return m_title; }
  QString stage() const { return m_stage; }
  // The share done of the stage, 0 to 100 (0 while the total is unknown).
  int percent() const;
  bool cancellable() const { return m_cancellable; }
  // The dialog once it is shown (nullptr before).
  QProgressDialog *dialog() const { return m_dialog; }
  // Presses 取消 (what the button does).
  void cancel();
  // Closes the dialog before the object goes (before the step's message is
  // shown); nothing more is shown after it.
  void finish();

  // Called once, just before the dialog first shows (a notice of the step
  // that gives way to it).
  void onShow(std::function<void()> showing) { m_onShow = std::move(showing); }

  // How long a step runs before its dialog shows (milliseconds).
  static void setDelay(int ms);
  // Called at every stage and advance, after the dialog is updated: the seam
  // through which tests watch a step (and slow it, or press 取消).
  static void setObserver(std::function<void(Progress &)> observer);

private:
  void refresh(bool force);

  QPointer<QWidget> m_parent;
  QString m_title;
  QString m_stage;
  bool m_cancellable;
  bool m_cancelled = false;
  bool m_finished = false;
  bool m_showNow = false;
  qint64 m_total = 0;
  qint64 m_done = 0;
  QElapsedTimer m_started;
  QElapsedTimer m_painted;
  QProgressDialog *m_dialog = nullptr;
  std::function<void()> m_onShow;
};

} // namespace dialogs
