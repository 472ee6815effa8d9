#pragma once
// The student basic-information window: adds a student to [学生档案] or
// changes one, with the photo. The student number must be new when adding
// (letter case and surrounding blanks ignored), may not be one under which
// a deleted student's grades remain, and cannot be changed once given; the
// photo is a file chosen by the operator whose full path is stored.
#include "browse/entrywindow.h"

class QLabel;
class QFrame;
class QMenu;

class TxsjbxxForm : public browse::EntryWindow {
  Q_OBJECT
public:
  explicit TxsjbxxForm(QWidget *parent = nullptr);

  // "添加学生": the class list refilled, the defaults set, shown modally.
  void openForAdd();
  // "修改": the current row of the archive shown, the number read-only.
  void openForModify(const db::Query &row);

  void prepareAdd() override;
  void copyRow(const db::Query &row) override;

  // The path the save writes to [照片]; the picture shown from it.
  QString PhotoPath;
  void setPhoto(const QString &path);

  void N1Click(); // 选择照片
  void N2Click(); // 放大照片
  void N3Click(); // 清除照片
  void Image1DblClick();

  QFrame *Panel2;
  QLabel *Image1;
  QMenu *PopupMenu1;

protected:
  bool validate() override;
  bool fieldValue(const browse::Field &field, QVariant &value) override;
  void write(const Params &params) override;
  bool reportFailure(const QString &engineMessage) override;
  void saved() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  bool numberOnFile() const;
  // The number is entered (an add, or a student without one) and checked as
  // a new student's: required, unique, free of a deleted student's grades.
  bool m_numberOpen = true;
};
