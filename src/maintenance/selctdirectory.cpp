/*
 * Lets the operator pick one folder from a tree of the file system. The constructor joins a file
 * system model to a tree view cut down to its name column and opens it at the home folder; a
 * caller may move the selection with selectFolder(). The confirm button and a double click both
 * end the dialog as accepted, after which selectedFolder() reads the tree's current entry.
 */
#include "maintenance/selctdirectory.h"

#include "app/context.h"
#include "app/guarded.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TselctdirectoryForm::TselctdirectoryForm(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("硬盘备份路径选择"));
  resize(400, 460);
  auto *box = new QGroupBox(QStringLiteral("选择路径"), this);
  box->setObjectName(QStringLiteral("GroupBox1"));
  m_model = new QFileSystemModel(this);
  m_model->setIconProvider(&m_icons);
  m_model->setFilter(QDir::Dirs | QDir::Drives | QDir::NoDotAndDotDot);
  m_model->setRootPath(QString());
  ShellTreeView1 = new QTreeView(box);
  ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
  ShellTreeView1->setModel(m_model);
  // The model also has columns for size, type and date; a folder chooser needs the name alone, so
  // each column from 1 up is hidden.
  for (int c = 1; c < m_model->columnCount(); ++c)
    ShellTreeView1->hideColumn(c);
  ShellTreeView1->header()->hide();
  ShellTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
  auto *inBox = new QVBoxLayout(box);
  inBox->addWidget(ShellTreeView1);

  BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn1->setMinimumWidth(90);
  BitBtn2->setMinimumWidth(90);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addSpacing(24);
  buttons->addWidget(BitBtn2);
  buttons->addStretch();
  auto *v = new QVBoxLayout(this);
  v->addWidget(box, 1);
  v->addLayout(buttons);

  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TselctdirectoryForm::BitBtn1Click);
  app::connectGuarded(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  app::connectGuarded(ShellTreeView1, &QTreeView::doubleClicked, this, [this] { BitBtn1Click(); });
  // Comes last because selectFolder() needs both the model and the view that shows it.
  selectFolder(QDir::homePath());
}

// The model goes before the icon provider it uses.
TselctdirectoryForm::~TselctdirectoryForm() { delete m_model; }

bool TselctdirectoryForm::selectFolder(const QString &path) {
  if (path.isEmpty() || !QFileInfo(path).isDir())
    return false;
  // A relative path is made absolute and cleared of redundant parts such as ".." before the model
  // looks it up. A false return leaves the earlier selection as it was.
  const QModelIndex index = m_model->index(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  if (!index.isValid())
    return false;
  ShellTreeView1->setCurrentIndex(index);
  ShellTreeView1->scrollTo(index);
  return true;
}

QString TselctdirectoryForm::selectedFolder() const {
  const QModelIndex index = ShellTreeView1->currentIndex();
  return index.isValid() ? QDir::toNativeSeparators(m_model->filePath(index)) : QString();
}

void TselctdirectoryForm::BitBtn1Click() { accept(); }
