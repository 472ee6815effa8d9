#pragma once
// The folder chooser of the backup window: a tree of the folders of the file
// system (folders only, with the platform's folder icons). "确定" puts the
// selected folder into the path field of the backup window.
#include <QDialog>
#include <QFileIconProvider>

class QFileSystemModel;
class QPushButton;
class QTreeView;

class TselctdirectoryForm : public QDialog {
  Q_OBJECT
public:
  explicit TselctdirectoryForm(QWidget *parent = nullptr);
  ~TselctdirectoryForm() override;

  QTreeView *ShellTreeView1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;

  // Selects a folder in the tree (and shows it); false when it is no folder.
  bool selectFolder(const QString &path);
  // The selected folder, or empty text.
  QString selectedFolder() const;

  void BitBtn1Click();

private:
  QFileSystemModel *m_model;
  // The file system model alone gives no icons; this one gives the
  // platform's folder and drive icons.
  QFileIconProvider m_icons;
};
