#pragma once
// The background-picture window: previews a picture in proportion to the
// main window and makes it the main window's background.
#include <QDialog>
#include <QRect>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

// Where the preview of a w × h picture goes inside the 523 × 340 panel, for
// a main window W wide and H high (its height less 50). Integer divisions
// drop the fraction.
QRect backgroundPreviewRect(int W, int H, int w, int h);

} // namespace shell

class TBackSelectForm : public QDialog {
  Q_OBJECT
public:
  explicit TBackSelectForm(QWidget *parent = nullptr);

  // The last picture chosen here; kept across showings.
  QString picturePath;

  static QString pictureFilters();

  QLabel *Label1;
  QLabel *Label2;
  QLineEdit *Edit1;
  QLineEdit *Edit2;
  QPushButton *BitBtn3;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QFrame *Panel1;
  QLabel *Image1;

public Q_SLOTS:
  void BitBtn3Click();
  void BitBtn1Click();
  void BitBtn2Click();
};
