#pragma once
// The window "旧版数据导入": the school's data brought over from the earlier
// Windows release's database (its data\school.vqd, a Jet file) into the
// running database. The operator chooses the old file, gives its database
// password (the shipped one unless the school set another) and, where the
// photos were copied, their folder. "预览" is a dry run that writes nothing
// and shows per table the rows found and stored, each row that cannot be
// stored as it is with its reason, what is left out and the photos found and
// missing; "导入" asks with the counts, keeps a safety copy of the current
// database (as restore does) and replaces its contents in one transaction.
#include "maintenance/jetimport.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TjbdrForm : public QDialog {
  Q_OBJECT
public:
  explicit TjbdrForm(QWidget *parent = nullptr);

  // Before each showing: the fields emptied, the password the configured one.
  void prepare();
  void run();

  // The last dry run; none before a preview.
  const std::optional<maint::JetPlan> &plan() const { return m_plan; }
  const QString &safetyCopy() const { return m_safetyCopy; }

  QLineEdit *Edit1;          // the old file
  QLineEdit *Edit2;          // its database password
  QLineEdit *Edit3;          // the photo folder
  QPushButton *BitBtn1;      // 选择文件
  QPushButton *BitBtn2;      // 选择文件夹
  QPushButton *BitBtn3;      // 预览
  QPushButton *BitBtn4;      // 导入
  QPushButton *BitBtn5;      // 退出
  QTableWidget *StringGrid1; // per table: 表, 读出行数, 存入行数, 未能照原样存入
  QTableWidget *StringGrid2; // rows not stored as they are: 表, 行号, 原因
  QLabel *Label4;            // the counts, the photos, what is left out

  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();

private:
  maint::JetOptions options() const;
  bool checkFields();
  void showPlan();
  void clearPreview();

  std::optional<maint::JetPlan> m_plan;
  QString m_planFile;
  QString m_safetyCopy;
};
