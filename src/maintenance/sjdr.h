#pragma once
// The import window "数据导入": students, staff or a grade set's scores from a
// spreadsheet (.xlsx, .xls, .ods) or a .csv file. The operator chooses the
// target (and, for scores, the grade set) and the file; the preview is a dry
// run that writes nothing: the file's headings matched to the columns (each
// one can be changed), the rows refused with their row numbers and reasons,
// and what the import would add, update and skip. "导入" makes a safety copy
// of the database, then writes the accepted rows in one transaction.
#include "browse/importing.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TsjdrForm : public QDialog {
  Q_OBJECT
public:
  explicit TsjdrForm(QWidget *parent = nullptr);
  ~TsjdrForm() override;

  // The targets offered, in the order of the target list.
  void setTargets(std::vector<std::unique_ptr<browse::ImportTarget>> targets);
  // Before each showing: the lists refilled, the preview emptied.
  void prepare();
  void run();

  const browse::ImportTarget *target() const;
  // The last dry run; none before a preview.
  const std::optional<browse::Plan> &plan() const { return m_plan; }
  const browse::Mapping &mapping() const { return m_mapping; }
  // The safety copy of the last import.
  const QString &safetyCopy() const { return m_safetyCopy; }

  QComboBox *ComboBox1;            // the target
  QList<QComboBox *> choiceBoxes;  // ComboBox2.. the grade set
  QRadioButton *RadioButton1;      // skip rows on file
  QRadioButton *RadioButton2;      // update rows on file
  QLineEdit *Edit1;                // the file
  QLabel *Label2;                  // the encoding of a .csv file
  QPushButton *BitBtn1;            // 选择文件
  QPushButton *BitBtn2;            // 预览
  QPushButton *BitBtn3;            // 导入
  QPushButton *BitBtn4;            // 导出模板
  QPushButton *BitBtn5;            // 退出
  QGroupBox *GroupBox2;            // the mapping
  QList<QComboBox *> mappingBoxes; // per heading of the file: the column it goes to
  QLabel *Label3;                  // the headings imported nowhere
  QTableWidget *StringGrid1;       // refused rows: 行号, 原因
  QLabel *Label4;                  // the preview's counts

  void ComboBox1Change();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();

private:
  QStringList chosen() const;
  browse::Existing existing() const;
  bool checkChoices();
  bool readSheet();
  void buildMapping();
  void mappingChanged();
  void runDry();
  void showPlan();
  void clearPreview();

  std::vector<std::unique_ptr<browse::ImportTarget>> m_targets;
  QList<QLabel *> m_choiceLabels;
  QGridLayout *m_choiceGrid = nullptr;
  QWidget *m_mappingPanel = nullptr;
  QGridLayout *m_mappingGrid = nullptr;
  sheet::Sheet m_sheet;
  QString m_sheetPath; // the file m_sheet was read from
  QDateTime m_sheetModified;
  qint64 m_sheetSize = -1;
  browse::Mapping m_mapping;
  std::optional<browse::Plan> m_plan;
  QString m_safetyCopy;
};
