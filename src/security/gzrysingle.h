#pragma once
// The operator entry window "操作人员": a new operator's name and password,
// typed twice. The operator is stored with the Argon2id hash of the trimmed
// password and one permission row per function of the catalogue, all
// refused, in one transaction.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

class TgzrysingleForm : public QDialog {
  Q_OBJECT
public:
  explicit TgzrysingleForm(QWidget *parent = nullptr);

  // What "增加" of the permission window does first: the three fields emptied.
  void prepare();

  void BitBtn1Click(); // 确定
  void BitBtn2Click(); // 取消

  QLineEdit *Edit1, *Edit2, *Edit3;
  QPushButton *BitBtn1, *BitBtn2;

  // The permission window's part in an addition (set where the windows are
  // registered): the toggles it holds are written first, so that a failed
  // addition loses none of them, and it shows its permissions again after
  // the addition, and after a failed one.
  std::function<void()> writeToggles, reloadPermissions;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
};

namespace security {
// Stores a new operator: the hash of the password, and a refused permission
// row for every row of the function catalogue; all or nothing.
void addOperator(const QString &name, const QString &password);
} // namespace security
