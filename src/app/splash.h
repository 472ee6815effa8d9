#pragma once
// The splash picture shown from the start until the first successful login.
#include <QWidget>

class TsplashForm : public QWidget {
  Q_OBJECT
public:
  explicit TsplashForm(QWidget *parent = nullptr);

protected:
  void paintEvent(QPaintEvent *) override;
};
