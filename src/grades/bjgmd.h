#pragma once
// The failing list: for one class, time period and exam type every score
// not marked absent below its subject's pass mark, with the subject and the
// name stored in the grade row, written to [不及格名单] in the order the
// grade rows are read. "打印预览" prints it, "分值设置" edits the marks,
// "导出Execl" writes the list to a workbook.
#include "grades/gradewindow.h"

#include <QStringList>

class QLineEdit;
class TbjgmdreportForm;
class QPushButton;

namespace widgets {
class ComboBox;
class DataGrid;
} // namespace widgets

class TbjgmdForm : public grades::ClassSetDialog {
  Q_OBJECT
public:
  explicit TbjgmdForm(QWidget *parent = nullptr);

  // The opening of "不及格名单": lists filled with nothing chosen, the edits
  // emptied, the result table emptied and shown.
  void prepare();
  void run();

  // The list of the class, period and exam type in Edit1 to Edit3, written
  // to the result table in one transaction.
  void build();

  // The report headed with the class, period and exam type the list in the
  // table was built for (empty before a build), ready to run.
  TbjgmdreportForm *prepareReport() const;

  widgets::DataGrid *DBGrid1;
  QPushButton *BitBtn1; // 查看名单
  QPushButton *BitBtn2; // 打印预览
  QPushButton *BitBtn3; // 分值设置
  QPushButton *BitBtn4; // 导出Execl

public Q_SLOTS:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();

protected:
  void done(int result) override;

private:
  void showList();

  QStringList m_builtFor; // class, period, exam type of the list in the table
};
