#pragma once
// The enlarged student photo "学生照片": the picture at its own size (at most
// the screen's), centred on the screen; it closes by its system button.
#include <QDialog>

class QLabel;

class TphotoForm : public QDialog {
  Q_OBJECT
public:
  explicit TphotoForm(QWidget *parent = nullptr);

  // Loads the picture, sizes and centres the window, shows it modally; a
  // picture the loader refuses is told as an error instead (false).
  bool showPicture(const QString &path);

  QLabel *Image1;
};
