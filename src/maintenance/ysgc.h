#pragma once
// The small progress notice shown (not modally) while a compaction or a
// cleanup runs: borderless, 292 x 46, centred on the screen, one panel whose
// text the caller sets. The panel keeps its own look (left out of the skin).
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
