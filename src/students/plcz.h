#pragma once
// The batch operations "批量操作" on [学生档案]: renaming a class, setting a
// class's status, raising ages, deleting by class, cohort, status or all.
// Each button first asks, naming what the ticked operations will do to how
// many students, and does nothing on 取消. The ticked operations of one
// button run in one transaction: all or none; the message says how many
// students they reached. A status goes to the students who were in its class
// before the run (a rename in the same run does not move students under or
// out of it); an age increase reaches the class's students after a rename.
#include <QDialog>
#include <functional>

class TschoolmsDMForm;

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TplczForm : public QDialog {
  Q_OBJECT
public:
  explicit TplczForm(QWidget *parent = nullptr);

  // The class lists refilled with no choice, the cohort the current year
  // minus 3, the increases "1", every option cleared; shown modally.
  void open();
  void prepare();

  void BitBtn1Click(); // 批量更改
  void BitBtn2Click(); // 批量删除

  QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7,
      *CheckBox8;
  QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6;
  QLineEdit *Edit1, *Edit2;
  QSpinBox *RxSpinEdit1;
  QPushButton *BitBtn1, *BitBtn2;

private:
  bool missing(QComboBox *list, const QString &message);
  void reopenArchive();
  void runAll(const QString &message, const std::function<int(TschoolmsDMForm &)> &ops);
};
