#pragma once
// The school-information window: edits the one row of [用户信息] and tells
// (schoolNameChanged) the main window, which refreshes its title and status
// bar.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

// The row of [用户信息]; empty texts when the table has no row.
struct SchoolInfo {
  QString name, phone, email, website, address, picturePath;
};
// Reads "select * from [用户信息]" through the list dataset.
SchoolInfo readSchoolInfo();

} // namespace shell

class TuserinfoForm : public QDialog {
  Q_OBJECT
public:
  explicit TuserinfoForm(QWidget *parent = nullptr);

  // The school name last loaded at login or saved here.
  QString schoolName;

  // Puts the stored school information into Edit1 to Edit5.
  void loadFields(const shell::SchoolInfo &info);

  QGroupBox *GroupBox1;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;

public Q_SLOTS:
  void BitBtn1Click();
  void BitBtn2Click();

Q_SIGNALS:
  // A new school name was stored.
  void schoolNameChanged(const QString &name);
};
