/*
 * Drives the import of an old database from a dialog: the fields become import options, a dry run
 * fills two tables and a summary, and only then can the real import run. The dry run's result and
 * the path it was made for are kept together, and changing a field discards both, so the import
 * goes ahead only for a file that was previewed with the current fields. Before writing, the
 * operator must confirm and a safety copy must succeed. The import itself then runs in one
 * transaction, committed only when it reports no problem.
 */
#include "maintenance/jbdr.h"

#include "app/context.h"
#include "app/guarded.h"
#include "app/schoolmsDM.h"
#include "maintenance/databasefile.h"
#include "maintenance/serverdb.h"
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/progress.h"
#include "platform/widgets/enternext.h"
#include "platform/widgets/named.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QTableWidget *grid(QWidget *parent, const char *name, const QStringList &headings,
                   const QString &accessible) {
  auto *g = new QTableWidget(0, int(headings.size()), parent);
  g->setObjectName(QString::fromLatin1(name));
  g->setHorizontalHeaderLabels(headings);
  g->verticalHeader()->hide();
  g->horizontalHeader()->setStretchLastSection(true);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setWordWrap(false);
  g->setTabKeyNavigation(false); // Tab leaves the list
  g->setAccessibleName(accessible);
  return g;
}

// The row must already exist, so callers set the row count first. The table takes ownership of
// each new item and deletes the one it replaces.
void setRow(QTableWidget *g, int row, const QStringList &cells) {
  for (int c = 0; c < cells.size(); ++c)
    g->setItem(row, c, new QTableWidgetItem(cells[c]));
}

} // namespace

TjbdrForm::TjbdrForm(QWidget *parent) : QDialog(parent) {
  setWindowTitle(u"旧版数据导入"_s);
  resize(900, 640);

  auto *top = new QGroupBox(u"旧版的数据库"_s, this);
  top->setObjectName(u"GroupBox1"_s);
  auto *form = new QGridLayout(top);
  Edit1 = widgets::edit(top, u"Edit1"_s);
  Edit2 = widgets::edit(top, u"Edit2"_s);
  Edit2->setEchoMode(QLineEdit::Password);
  Edit3 = widgets::edit(top, u"Edit3"_s);
  BitBtn1 = widgets::button(top, "BitBtn1", u"选择文件"_s);
  BitBtn2 = widgets::button(top, "BitBtn2", u"选择文件夹"_s);
  widgets::labelled(form, 0, 0, u"旧版数据库文件（school.vqd）："_s, Edit1);
  form->addWidget(BitBtn1, 0, 2);
  widgets::labelled(form, 1, 0, u"旧版的数据库密码："_s, Edit2);
  widgets::labelled(form, 2, 0, u"照片所在的文件夹（可不填）："_s, Edit3);
  form->addWidget(BitBtn2, 2, 2);
  form->setColumnStretch(1, 1);

  StringGrid1 = grid(this, "StringGrid1", {u"表"_s, u"读出"_s, u"存入"_s, u"未能照原样存入"_s},
                     u"各表的行数"_s);
  // The four counts of a table fit side by side: the last, the rows that
  // cannot be stored as they are, is the one the operator must not miss.
  StringGrid1->setColumnWidth(0, 130);
  StringGrid1->setColumnWidth(1, 64);
  StringGrid1->setColumnWidth(2, 64);
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  // The sum is 392 pixels: the three fixed columns take 258, which leaves 110 for the stretched
  // last column and 24 to spare.
  StringGrid1->setMinimumWidth(130 + 64 + 64 + 110 + 24);
  StringGrid2 = grid(this, "StringGrid2", {u"表"_s, u"行号"_s, u"原因"_s},
                     u"未能照原样存入的行"_s);
  StringGrid2->setColumnWidth(0, 90);
  StringGrid2->setColumnWidth(1, 50);
  auto *split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(StringGrid1);
  split->addWidget(StringGrid2);
  split->setSizes({420, 460});

  Label4 = new QLabel(this);
  Label4->setObjectName(u"Label4"_s);
  Label4->setWordWrap(true);
  Label4->setTextInteractionFlags(Qt::TextSelectableByMouse);

  BitBtn3 = widgets::button(this, "BitBtn3", u"预览"_s);
  BitBtn4 = widgets::button(this, "BitBtn4", u"导入"_s);
  BitBtn5 = widgets::button(this, "BitBtn5", u"退出"_s);
  // Push buttons inside a QDialog are auto-default, so Enter in a field would press one of them.
  // Both flags are switched off to leave Enter to installEnterToNext below.
  for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(top);
  layout->addWidget(split, 1);
  layout->addWidget(Label4);
  layout->addWidget(widgets::buttonPanel(this, {BitBtn3, BitBtn4, BitBtn5}));

  // textEdited fires for the operator's typing but not for setText(), so code that fills a field
  // itself has to call clearPreview(). The password and photo folder count as well as the file,
  // since both change what a dry run finds.
  for (QLineEdit *e : {Edit1, Edit2, Edit3})
    app::connectGuarded(e, &QLineEdit::textEdited, this, [this] { clearPreview(); });
  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  app::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  app::connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  app::connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  app::connectGuarded(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
  widgets::installEnterToNext(this);
  // Has to come after the tables and Label4 exist, because it writes to them.
  clearPreview();
}

// Resets what an earlier showing left behind, including the safety copy's path. Clearing the
// fields here does not emit textEdited, hence the explicit clearPreview().
void TjbdrForm::prepare() {
  Edit1->clear();
  Edit2->setText(app::ctx().config().databasePassword());
  Edit3->clear();
  m_safetyCopy.clear();
  clearPreview();
}

void TjbdrForm::run() {
  prepare();
  dialogs::showModal(this);
}

// The photo folder is trimmed but the password is taken exactly as typed, because spaces can
// belong to it. The progress callback stays unset; the callers add their own.
maint::JetOptions TjbdrForm::options() const {
  maint::JetOptions o;
  o.password = Edit2->text();
  o.photoFolder = QDir::fromNativeSeparators(Edit3->text().trimmed());
  return o;
}

// Checks only that a file is named, not that it exists; opening it is left to the import code,
// which reports its own reason. An empty photo folder is allowed, but one that is given must be an
// existing directory. On failure the focus goes to the field concerned.
bool TjbdrForm::checkFields() {
  if (Edit1->text().trimmed().isEmpty()) {
    dialogs::error(this, u"旧版数据库文件不能为空！"_s);
    Edit1->setFocus();
    return false;
  }
  const QString folder = Edit3->text().trimmed();
  if (!folder.isEmpty() && !QFileInfo(QDir::fromNativeSeparators(folder)).isDir()) {
    dialogs::error(this, u"找不到照片文件夹：%1"_s.arg(folder));
    Edit3->setFocus();
    return false;
  }
  return true;
}

void TjbdrForm::BitBtn1Click() {
  // Browsing starts in the folder of the file already entered, or in the home folder when the
  // field is blank.
  const QString start = Edit1->text().trimmed().isEmpty()
                            ? QDir::homePath()
                            : QFileInfo(Edit1->text().trimmed()).absolutePath();
  const QString file = dialogs::provider().openFile(
      this, u"选择旧版数据库"_s, start, u"旧版数据库 (*.vqd *.mdb);;所有文件 (*)"_s);
  // A cancelled dialog gives an empty name and leaves both the field and the preview as they were.
  if (file.isEmpty())
    return;
  Edit1->setText(QDir::toNativeSeparators(file));
  clearPreview();
}

void TjbdrForm::BitBtn2Click() {
  const QString folder =
      dialogs::provider().chooseFolder(this, u"选择照片所在的文件夹"_s, QDir::homePath());
  if (folder.isEmpty())
    return;
  Edit3->setText(QDir::toNativeSeparators(folder));
  clearPreview();
}

// Runs the dry run into a local plan and stores it in m_plan only if it succeeded. The progress
// window lives in the inner block, so it is gone before a message opens. The callback in `o`
// refers to that window and must not be called after the block ends.
void TjbdrForm::BitBtn3Click() {
  if (!checkFields())
    return;
  const QString path = QDir::fromNativeSeparators(Edit1->text().trimmed());
  maint::JetOptions o = options();
  maint::JetPlan plan;
  {
    dialogs::Progress progress(this, u"旧版数据导入"_s);
    progress.busy(u"正在打开旧版数据库……"_s);
    o.progress = [&](const QString &table, qint64 rows, qint64 total) {
      if (rows == 0)
        progress.setStage(u"正在检查 [%1]……"_s.arg(table), total);
      progress.advance(rows);
    };
    plan = maint::planJetImport(path, o);
  }
  if (!plan.ok()) {
    // A refused file also drops the preview of an earlier run, so BitBtn4Click cannot import on
    // the strength of it.
    clearPreview();
    dialogs::error(this, u"不能导入：%1\n没有写入任何数据。"_s.arg(plan.problem));
    return;
  }
  // The plan and its path are set together; BitBtn4Click compares the path with the field before
  // it trusts the plan.
  m_plan = plan;
  m_planFile = path;
  showPlan();
}

void TjbdrForm::showPlan() {
  StringGrid1->setRowCount(0);
  StringGrid2->setRowCount(0);
  if (!m_plan)
    return;
  const maint::JetPlan &p = *m_plan;
  StringGrid1->setRowCount(int(p.tables.size()));
  for (int i = 0; i < p.tables.size(); ++i) {
    const maint::JetTableCount &t = p.tables[i];
    setRow(StringGrid1, i,
           {t.table, QString::number(t.found), QString::number(t.stored),
            QString::number(t.noted)});
  }
  StringGrid2->setRowCount(int(p.notes.size()));
  for (int i = 0; i < p.notes.size(); ++i) {
    const maint::JetNote &n = p.notes[i];
    // Row 0 marks a note that belongs to no row of the old table, such as the added super user,
    // and is shown as a blank number.
    setRow(StringGrid2, i, {n.table, n.row ? QString::number(n.row) : QString(), n.reason});
    // Word wrap is off in these tables, so a long reason may be cut off; the tooltip shows it
    // whole.
    StringGrid2->item(i, 2)->setToolTip(n.reason);
  }
  QStringList lines;
  lines << u"预览（未写入任何数据）：旧版数据库（Jet %1）共 %2 行，将存入 %3 行，其中 %4 行"
           u"不能照原样存入（见右表）。"_s.arg(p.version)
               .arg(p.rowsFound())
               .arg(p.rowsStored())
               .arg(p.notesTotal);
  // The list of notes is capped at kMaxNotes while the total counts on: with 5200 notes, the table
  // holds 5000 and this line says so.
  if (p.notesTotal > p.notes.size())
    lines << u"右表只列出前 %1 行。"_s.arg(p.notes.size());
  if (!Edit3->text().trimmed().isEmpty())
    lines << u"照片：在文件夹中找到 %1 张，缺少 %2 张（缺少的保留原路径）。"_s.arg(p.photosFound)
                 .arg(p.photosMissing);
  if (!p.leftOut.isEmpty())
    lines << u"不导入：%1。"_s.arg(p.leftOut.join(u"；"_s));
  if (!p.missing.isEmpty())
    lines << u"旧版没有：%1。"_s.arg(p.missing.join(u"；"_s));
  Label4->setText(lines.join(u'\n'));
}

void TjbdrForm::clearPreview() {
  m_plan.reset();
  m_planFile.clear();
  StringGrid1->setRowCount(0);
  StringGrid2->setRowCount(0);
  Label4->setText(u"选择旧版的数据库文件后按“预览”：先检查每一行，不写入任何数据。"_s);
}

// Replaces the database contents in a fixed order: matching preview, confirmation, safety copy,
// transaction. Each step returns early on failure, so nothing is deleted before the copy exists.
void TjbdrForm::BitBtn4Click() {
  if (!checkFields())
    return;
  const QString path = QDir::fromNativeSeparators(Edit1->text().trimmed());
  // The import follows a dry run of this file: without one the preview is
  // shown first and nothing is written.
  if (!m_plan || m_planFile != path) {
    BitBtn3Click();
    // A failed preview has already shown its own error and left m_plan empty, so this second
    // message appears only when there are results to look at.
    if (m_plan)
      dialogs::error(this, u"请先查看预览中不能照原样存入的行，再按“导入”。"_s);
    return;
  }
  const maint::JetPlan &p = *m_plan;
  const QString question =
      u"将用旧版数据库的 %1 行替换当前数据库的全部内容，其中 %2 行不能照原样存入。\n"
      u"导入前会保存当前数据库的安全副本。确定导入吗？"_s.arg(p.rowsStored())
          .arg(p.notesTotal);
  if (dialogs::message(this, question, u"旧版数据导入"_s, dialogs::Icon::Question,
                       dialogs::Buttons::OkCancel, dialogs::Answer::Cancel) != dialogs::Answer::Ok)
    return;

  QString copy, error;
  if (!maint::safetyCopy(u".before-jet-import"_s, copy, &error)) {
    dialogs::error(this,
                   u"导入失败！无法建立数据库的安全副本：%1\n没有写入任何数据。"_s.arg(error));
    return;
  }
  // Recorded before the import starts, so the path remains available through safetyCopy() even if
  // the import then fails.
  m_safetyCopy = copy;
  maint::JetPlan done;
  // When an exception leaves this block, the transaction and then the progress window are
  // destroyed before the handler shows its message.
  try {
    dialogs::Progress progress(this, u"旧版数据导入"_s);
    progress.busy(u"正在打开旧版数据库……"_s);
    maint::JetOptions o = options();
    o.progress = [&](const QString &table, qint64 rows, qint64 total) {
      if (rows == 0)
        progress.setStage(u"正在导入 [%1]……"_s.arg(table), total);
      progress.advance(rows);
    };
    db::Transaction t(*app::dm().mainADOC);
    done = maint::importJet(*app::dm().mainADOC, path, o);
    // importJet returns a refused file as a plan with a problem instead of throwing. Throwing here
    // sends both kinds of failure through the same handler and past commit().
    if (!done.ok())
      throw db::Error(done.problem);
    progress.busy(u"正在写入数据库……"_s);
    t.commit();
    progress.finish();
  } catch (const db::Error &e) {
    dialogs::error(this, u"导入失败，没有写入任何数据：%1"_s.arg(db::operatorText(e.message())));
    return;
  }
  // The used plan is dropped, so a further import needs a new preview.
  clearPreview();
  dialogs::notice(this, u"导入完成：存入 %1 行，其中 %2 行未能照原样存入。\n"
                        u"导入前的数据库已保存为：%3"_s.arg(done.rowsStored())
                            .arg(done.notesTotal)
                            .arg(QDir::toNativeSeparators(copy)));
}
