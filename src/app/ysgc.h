#pragma once
// The small progress notice shown (not modally) while a long step runs (a
// compaction, a cleanup, a ranking): borderless, 292 x 46, centred on the
// screen, one panel whose text the caller sets. The panel keeps its own look
// (left out of the skin).
#include <QDialog>

class QLabel;

class TysgcForm : public QDialog {
  Q_OBJECT
public:
  explicit TysgcForm(QWidget *parent = nullptr);

  QLabel *Panel1;

  // Sets caption and panel text, shows the window and paints it at once.
  void showProgress(const QString &caption, const QString &text);

protected:
  void showEvent(QShowEvent *e) override;
};

namespace app {

// The hourglass cursor for as long as the guard lives.
class WaitCursor {
public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor &) = delete;
  WaitCursor &operator=(const WaitCursor &) = delete;
};

// The progress notice over one step: shown at once with its caption and text
// and the hourglass cursor; the cursor restored and the notice hidden again
// when the step ends, however it ends (or earlier, by finish()).
class ProgressNotice {
public:
  ProgressNotice(const QString &caption, const QString &text);
  ~ProgressNotice();
  ProgressNotice(const ProgressNotice &) = delete;
  ProgressNotice &operator=(const ProgressNotice &) = delete;

  void finish();

private:
  TysgcForm *m_form = nullptr;
  bool m_cursor = false;
};

} // namespace app
