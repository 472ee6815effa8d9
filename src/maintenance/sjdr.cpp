/*
 * Imports rows of a spreadsheet into a chosen target, in two stages that share one state: the
 * sheet read, the mapping of its headings and the plan of the last dry run. A preview reads the
 * file, matches the headings and computes the plan; a change of mapping recomputes the plan from
 * the sheet already in memory, while a change of target, choice or file throws all of it away. The
 * import checks the file again, repeats the dry run, asks about doubtful rows, copies the database
 * and then writes that plan in one transaction.
 */
#include "maintenance/sjdr.h"

#include "app/context.h"
#include "app/guarded.h"
#include "app/schoolmsDM.h"
#include "app/ysgc.h"
#include "browse/savefile.h"
#include "maintenance/databasefile.h"
#include "maintenance/serverdb.h"
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/progress.h"
#include "platform/widgets/enternext.h"
#include "platform/widgets/named.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kIgnored = u"（不导入）"_s;
// A target may offer at most this many choices: chosen() and checkChoices() index choiceBoxes by
// the target's own count. The grid places below depend on it too, since four choices fill rows 1
// and 2 and the radio buttons sit in row 3.
constexpr int kChoices = 4;

} // namespace

TsjdrForm::TsjdrForm(QWidget *parent) : QDialog(parent) {
  setWindowTitle(u"数据导入"_s);
  resize(900, 620);

  auto *top = new QGroupBox(u"导入目标"_s, this);
  top->setObjectName(u"GroupBox1"_s);
  m_choiceGrid = new QGridLayout(top);
  ComboBox1 = widgets::dropDownList(top, "ComboBox1");
  widgets::labelled(m_choiceGrid, 0, 0, u"导入到："_s, ComboBox1);
  for (int i = 0; i < kChoices; ++i) {
    QComboBox *c = widgets::dropDownList(top, QStringLiteral("ComboBox%1").arg(i + 2).toLatin1());
    auto *l = new QLabel(top);
    l->setBuddy(c);
    // Two label and box pairs share a row below the target: i = 3 gives row 2, with the label in
    // column 2 and the box in column 3.
    m_choiceGrid->addWidget(l, 1 + i / 2, (i % 2) * 2);
    m_choiceGrid->addWidget(c, 1 + i / 2, (i % 2) * 2 + 1);
    choiceBoxes << c;
    m_choiceLabels << l;
  }
  RadioButton1 = new QRadioButton(u"跳过已有的学籍号"_s, top);
  RadioButton1->setObjectName(u"RadioButton1"_s);
  RadioButton2 = new QRadioButton(u"用文件中的数据更新已有的学生"_s, top);
  RadioButton2->setObjectName(u"RadioButton2"_s);
  RadioButton1->setChecked(true);
  auto *radios = new QHBoxLayout;
  radios->addWidget(RadioButton1);
  radios->addWidget(RadioButton2);
  radios->addStretch(1);
  m_choiceGrid->addLayout(radios, 3, 0, 1, 4);
  m_choiceGrid->setColumnStretch(1, 1);
  m_choiceGrid->setColumnStretch(3, 1);

  auto *fileRow = new QHBoxLayout;
  Edit1 = widgets::edit(this, u"Edit1"_s);
  auto *fileLabel = new QLabel(u"导入文件："_s, this);
  fileLabel->setBuddy(Edit1);
  BitBtn1 = widgets::button(this, "BitBtn1", u"选择文件"_s);
  Label2 = new QLabel(this);
  Label2->setObjectName(u"Label2"_s);
  fileRow->addWidget(fileLabel);
  fileRow->addWidget(Edit1, 1);
  fileRow->addWidget(BitBtn1);
  fileRow->addWidget(Label2);

  GroupBox2 = new QGroupBox(u"列的对应（文件中的列 → 导入到）"_s, this);
  GroupBox2->setObjectName(u"GroupBox2"_s);
  auto *mapLayout = new QVBoxLayout(GroupBox2);
  auto *scroll = new QScrollArea(GroupBox2);
  scroll->setWidgetResizable(true);
  m_mappingPanel = new QWidget(scroll);
  m_mappingGrid = new QGridLayout(m_mappingPanel);
  m_mappingGrid->setAlignment(Qt::AlignTop);
  m_mappingGrid->setColumnStretch(1, 1);
  scroll->setWidget(m_mappingPanel);
  Label3 = new QLabel(GroupBox2);
  Label3->setObjectName(u"Label3"_s);
  Label3->setWordWrap(true);
  mapLayout->addWidget(scroll, 1);
  mapLayout->addWidget(Label3);

  auto *refusedBox = new QGroupBox(u"不能导入的行"_s, this);
  refusedBox->setObjectName(u"GroupBox3"_s);
  auto *refusedLayout = new QVBoxLayout(refusedBox);
  StringGrid1 = new QTableWidget(0, 2, refusedBox);
  StringGrid1->setObjectName(u"StringGrid1"_s);
  StringGrid1->setHorizontalHeaderLabels({u"行号"_s, u"原因"_s});
  StringGrid1->verticalHeader()->hide();
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  StringGrid1->setColumnWidth(0, 60);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setWordWrap(false);
  StringGrid1->setTabKeyNavigation(false); // Tab leaves the list
  StringGrid1->setAccessibleName(u"不能导入的行"_s);
  refusedLayout->addWidget(StringGrid1);

  auto *split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(GroupBox2);
  split->addWidget(refusedBox);
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 3);
  split->setSizes({340, 540});

  Label4 = new QLabel(this);
  Label4->setObjectName(u"Label4"_s);
  Label4->setWordWrap(true);

  BitBtn2 = widgets::button(this, "BitBtn2", u"预览"_s);
  BitBtn3 = widgets::button(this, "BitBtn3", u"导入"_s);
  BitBtn4 = widgets::button(this, "BitBtn4", u"导出模板"_s);
  BitBtn5 = widgets::button(this, "BitBtn5", u"退出"_s);
  // QDialog would otherwise let Enter in a field press one of these buttons, and so start a
  // preview or an import by accident.
  for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(top);
  layout->addLayout(fileRow);
  layout->addWidget(split, 1);
  layout->addWidget(Label4);
  layout->addWidget(widgets::buttonPanel(this, {BitBtn2, BitBtn3, BitBtn4, BitBtn5}));

  app::connectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this,
                      [this] { ComboBox1Change(); });
  // The plan was computed with the old choice, so it must not survive a new one.
  for (QComboBox *c : choiceBoxes)
    app::connectGuarded(c, &QComboBox::currentIndexChanged, this, [this] { clearPreview(); });
  // The two radio buttons exclude each other, so this one signal reports a change in either
  // direction and the dry run is repeated once, not twice. The mapping set by hand is kept.
  app::connectGuarded(RadioButton2, &QRadioButton::toggled, this, [this] {
    if (m_plan)
      runDry();
  });
  // textEdited reports typing but not setText(), so code that fills the field itself has to clear
  // the preview, as BitBtn1Click does.
  app::connectGuarded(Edit1, &QLineEdit::textEdited, this, [this] { clearPreview(); });
  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  app::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  app::connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  app::connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  app::connectGuarded(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
  widgets::installEnterToNext(this);
  // Needs the labels, the grid and the list built above; it also puts the first hint into Label4.
  clearPreview();
}

TsjdrForm::~TsjdrForm() = default;

void TsjdrForm::setTargets(std::vector<std::unique_ptr<browse::ImportTarget>> targets) {
  m_targets = std::move(targets);
  // Clearing and filling the list would emit an index change while it is half built. The signals
  // are held back and ComboBox1Change() is called once at the end, also when there is no target
  // and the index is -1.
  const QSignalBlocker quiet(ComboBox1);
  ComboBox1->clear();
  for (const auto &t : m_targets)
    ComboBox1->addItem(t->name());
  ComboBox1->setCurrentIndex(m_targets.empty() ? -1 : 0);
  ComboBox1Change();
}

// Null when nothing is selected. The pointer belongs to m_targets and is good until the next
// setTargets().
const browse::ImportTarget *TsjdrForm::target() const {
  const int i = ComboBox1->currentIndex();
  return i >= 0 && i < int(m_targets.size()) ? m_targets[size_t(i)].get() : nullptr;
}

// The target chosen last time stays selected, but its lists are filled afresh. ComboBox1Change()
// drops the plan first, so setting the radio button back afterwards finds no plan and starts no
// dry run.
void TsjdrForm::prepare() {
  ComboBox1Change();
  Edit1->clear();
  RadioButton1->setChecked(true);
  m_safetyCopy.clear();
}

void TsjdrForm::run() {
  prepare();
  dialogs::showModal(this);
}

void TsjdrForm::ComboBox1Change() {
  const browse::ImportTarget *t = target();
  const QList<browse::ImportChoice> choices = t ? t->choices() : QList<browse::ImportChoice>{};
  for (int i = 0; i < kChoices; ++i) {
    // Boxes beyond the target's number of choices are hidden and emptied: with one choice, box 0
    // is shown and boxes 1 to 3 disappear.
    const bool shown = i < choices.size();
    m_choiceLabels[i]->setVisible(shown);
    choiceBoxes[i]->setVisible(shown);
    // Without this, emptying and refilling each box would clear the preview again and again; one
    // call at the end does it.
    const QSignalBlocker quiet(choiceBoxes[i]);
    choiceBoxes[i]->clear();
    if (shown) {
      m_choiceLabels[i]->setText(choices[i].label);
      app::dm().fillList(choiceBoxes[i], choices[i].listSql);
      // Nothing is preselected, so checkChoices() makes the operator choose instead of accepting
      // whichever entry came first.
      choiceBoxes[i]->setCurrentIndex(-1);
    }
  }
  const bool existing = t && t->offersExisting();
  RadioButton1->setVisible(existing);
  RadioButton2->setVisible(existing);
  clearPreview();
}

// One trimmed text for each choice, in the order of the target's choices(); dryRun() and write()
// receive the list in that order.
QStringList TsjdrForm::chosen() const {
  QStringList out;
  const browse::ImportTarget *t = target();
  const qsizetype n = t ? t->choices().size() : 0;
  for (qsizetype i = 0; i < n; ++i)
    out << choiceBoxes[i]->currentText().trimmed();
  return out;
}

browse::Existing TsjdrForm::existing() const {
  return RadioButton2->isChecked() ? browse::Existing::Update : browse::Existing::Skip;
}

// Stops at the first missing entry, reports it and moves the focus there. A true result guarantees
// that target() is not null, which BitBtn2Click() and BitBtn3Click() rely on. Whether the file
// exists is left to the reading.
bool TsjdrForm::checkChoices() {
  const browse::ImportTarget *t = target();
  if (!t) {
    dialogs::error(this, u"请选择导入到哪里！"_s);
    ComboBox1->setFocus();
    return false;
  }
  const QList<browse::ImportChoice> choices = t->choices();
  for (int i = 0; i < choices.size(); ++i)
    if (choiceBoxes[i]->currentText().trimmed().isEmpty()) {
      dialogs::error(this, choices[i].emptyMessage);
      choiceBoxes[i]->setFocus();
      return false;
    }
  if (Edit1->text().trimmed().isEmpty()) {
    dialogs::error(this, u"导入文件不能为空！"_s);
    Edit1->setFocus();
    return false;
  }
  return true;
}

void TsjdrForm::BitBtn1Click() {
  const QString start = Edit1->text().trimmed().isEmpty()
                            ? QDir::homePath()
                            : QFileInfo(Edit1->text().trimmed()).absolutePath();
  const QString file =
      dialogs::provider().openFile(this, u"选择导入文件"_s, start, sheet::fileFilter());
  if (file.isEmpty())
    return;
  Edit1->setText(QDir::toNativeSeparators(file));
  // setText() did not trigger the handler for typing, so the preview of the former file is dropped
  // here, before the new one is built.
  clearPreview();
  BitBtn2Click();
}

namespace {
// The reading of a file reports its rows (and hears of 取消) this often.
constexpr qint64 kReadReportEvery = 500;
} // namespace

// Rows are collected in a local sheet and moved into m_sheet after a complete reading, so a
// half-read file never becomes the basis of a plan. False means that the preview has been cleared
// and, unless the operator cancelled, that the error has been shown.
bool TsjdrForm::readSheet() {
  const QString path = QDir::fromNativeSeparators(Edit1->text().trimmed());
  QString why;
  sheet::Sheet s;
  // The inner block ends the wait cursor and the progress window before any error message appears.
  bool ok = false, cancelled = false;
  {
    const app::WaitCursor busy; // while a file is read or written
    // Reading writes nothing: 取消 stops it, and leaves no preview.
    dialogs::Progress progress(this, u"数据导入"_s, true);
    const QString stage = u"正在读取文件 %1……"_s.arg(QFileInfo(path).fileName());
    progress.busy(stage);
    qint64 read = 0;
    ok = sheet::readFile(
        path,
        [&](sheet::Row &&row) {
          s.rows.push_back(std::move(row));
          // A false return stops the reading. Rows 1 to 499 go straight on; at row 500 the
          // remainder is 0, so progress is reported and its answer decides.
          return ++read % kReadReportEvery != 0 || progress.advance(read);
        },
        &s.encoding, &why);
    cancelled = progress.wasCancelled();
  }
  // Tested before ok, so that a reading stopped by the operator is not reported as a damaged file.
  if (cancelled) {
    clearPreview();
    return false;
  }
  if (!ok) {
    clearPreview(); // no preview of a file that cannot be read
    dialogs::error(this, u"读取文件失败：%1"_s.arg(why));
    return false;
  }
  m_sheet = std::move(s);
  m_sheetPath = path;
  const QFileInfo read(path);
  // Time and size together are what BitBtn3Click() compares to decide whether the file has to be
  // read again.
  m_sheetModified = read.lastModified();
  m_sheetSize = read.size();
  Label2->setText(m_sheet.encoding.isEmpty() ? QString() : u"编码：%1"_s.arg(m_sheet.encoding));
  return true;
}

void TsjdrForm::BitBtn2Click() {
  if (!checkChoices())
    return;
  // Every preview reads the file again: it may have been changed and saved.
  if (!readSheet())
    return;
  // Each press of the preview button matches the headings anew, so changes made by hand in the
  // mapping boxes are replaced by the automatic match.
  m_mapping = browse::matchHeadings(browse::sheetHeadings(m_sheet), target()->columns());
  buildMapping();
  runDry();
}

// Builds a label and a box for each heading. In every box entry 0 means "not imported" and column
// k of the target is entry k + 1; mappingChanged() undoes this shift. It deletes the existing
// boxes at once, so it must not run from a signal of one of them.
void TsjdrForm::buildMapping() {
  qDeleteAll(mappingBoxes);
  mappingBoxes.clear();
  // A deleted box takes its layout item with it, so what remains to be removed here are the
  // labels.
  while (QLayoutItem *item = m_mappingGrid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const QList<browse::ImportColumn> &columns = target()->columns();
  for (int h = 0; h < m_mapping.headings.size(); ++h) {
    const QString heading = m_mapping.headings[h];
    auto *label = new QLabel(heading.isEmpty() ? u"（第 %1 列，无列名）"_s.arg(h + 1) : heading,
                             m_mappingPanel);
    auto *box = new QComboBox(m_mappingPanel);
    box->setMinimumContentsLength(7);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setObjectName(u"MapBox%1"_s.arg(h + 1));
    box->addItem(kIgnored);
    for (const browse::ImportColumn &c : columns)
      box->addItem(c.column);
    // An unmatched heading has -1 and lands on entry 0; one matched to column 2 lands on entry 3.
    // The signal is connected further down, so this first setting starts no dry run.
    box->setCurrentIndex(m_mapping.target.value(h, -1) + 1);
    box->setAccessibleName(u"文件中的列 %1 导入到"_s.arg(heading));
    label->setBuddy(box);
    m_mappingGrid->addWidget(label, h, 0);
    m_mappingGrid->addWidget(box, h, 1);
    mappingBoxes << box;
    app::connectGuarded(box, &QComboBox::currentIndexChanged, this, [this] { mappingChanged(); });
  }
  // Tab goes from the file through the mapping to the refused rows.
  QWidget *previous = BitBtn1;
  for (QComboBox *box : std::as_const(mappingBoxes)) {
    setTabOrder(previous, box);
    previous = box;
  }
  setTabOrder(previous, StringGrid1);
  setTabOrder(StringGrid1, BitBtn2);
}

void TsjdrForm::mappingChanged() {
  // A column takes one heading: choosing it for one clears it from another.
  auto *changed = qobject_cast<QComboBox *>(sender());
  for (int h = 0; h < mappingBoxes.size(); ++h) {
    QComboBox *box = mappingBoxes[h];
    // Entry 0 may be shared by many headings, hence the test for > 0. If heading A holds entry 3
    // and B is now set to 3, A falls back to 0. Without a sending box nothing is cleared.
    if (changed && box != changed && box->currentIndex() > 0 &&
        box->currentIndex() == changed->currentIndex()) {
      // Otherwise clearing this box would call mappingChanged() again from inside itself, with a
      // dry run of its own.
      const QSignalBlocker quiet(box);
      box->setCurrentIndex(0);
    }
  }
  // Done after the clearing, so the plan sees no column claimed twice. m_mapping.target must
  // already hold an entry for each box.
  for (int h = 0; h < mappingBoxes.size(); ++h)
    m_mapping.target[h] = mappingBoxes[h]->currentIndex() - 1;
  runDry();
}

// Recomputes the plan from the sheet in memory, without touching the file. An empty m_sheetPath
// means that no sheet has been read, and then nothing happens.
void TsjdrForm::runDry() {
  if (!target() || m_sheetPath.isEmpty())
    return;
  {
    const app::WaitCursor busy;
    dialogs::Progress progress(this, u"数据导入"_s);
    progress.busy(u"正在检查 %1 行数据……"_s.arg(m_sheet.rows.size()));
    m_plan.reset(); // never two plans of a large file at once
    m_plan = browse::dryRun(*target(), m_sheet, m_mapping, chosen(), existing());
  }
  showPlan();
}

// Redraws the column summary, the refused rows and the counts from m_plan. A plan with a problem
// shows that text in place of the counts, and its kept columns are not listed.
void TsjdrForm::showPlan() {
  const QStringList ignored = m_mapping.ignored();
  QString columns = ignored.isEmpty() ? u"文件中的列都已对应。"_s
                                      : u"不导入的列：%1"_s.arg(ignored.join(u"、"_s));
  if (m_plan && m_plan->problem.isEmpty() && !m_plan->kept.isEmpty())
    columns += u"\n文件中没有、保持原值的列：%1"_s.arg(m_plan->kept.join(u"、"_s));
  Label3->setText(columns);
  StringGrid1->setRowCount(0);
  if (!m_plan) {
    Label4->clear();
    return;
  }
  const browse::Plan &p = *m_plan;
  StringGrid1->setRowCount(int(p.refused.size()));
  for (int i = 0; i < p.refused.size(); ++i) {
    StringGrid1->setItem(i, 0, new QTableWidgetItem(QString::number(p.refused[i].row)));
    StringGrid1->setItem(i, 1, new QTableWidgetItem(p.refused[i].reasons.join(u'\n')));
    // Several reasons make a tall cell, or a cut one when rows are not resized; the tooltip
    // carries the reason in a single text.
    StringGrid1->item(i, 1)->setToolTip(p.refused[i].reason);
  }
  // A row with several reasons shows one a line; a very long list keeps one
  // line a row, to stay quick.
  if (p.refused.size() <= 500)
    StringGrid1->resizeRowsToContents();
  if (!p.problem.isEmpty()) {
    Label4->setText(p.problem);
    return;
  }
  const browse::ImportCounts &c = p.counts;
  Label4->setText(u"预览（未写入任何数据）：可导入 %1 行，其中新增 %2 行、更新 %3 行；"
                  u"跳过 %4 行；不能导入 %5 行。"_s.arg(p.accepted.size())
                      .arg(c.added)
                      .arg(c.updated)
                      .arg(c.skipped)
                      .arg(c.refused));
}

// Returns to the state before any preview. The empty plan and path are what runDry() and
// BitBtn3Click() test, so both have to go together with the sheet. Like buildMapping(), it deletes
// the mapping boxes and must not be called from their signals.
void TsjdrForm::clearPreview() {
  m_plan.reset();
  m_sheet = {};
  m_sheetPath.clear();
  m_mapping = {};
  qDeleteAll(mappingBoxes);
  mappingBoxes.clear();
  if (m_mappingGrid)
    while (QLayoutItem *item = m_mappingGrid->takeAt(0)) {
      delete item->widget();
      delete item;
    }
  Label2->clear();
  Label3->clear();
  Label4->setText(u"选择文件后按“预览”：先检查每一行，不写入任何数据。"_s);
  StringGrid1->setRowCount(0);
}

void TsjdrForm::BitBtn3Click() {
  if (!checkChoices())
    return;
  const QString path = QDir::fromNativeSeparators(Edit1->text().trimmed());
  // Dry run first: without a preview of this file the preview is shown and
  // nothing is written.
  if (!m_plan || m_sheetPath != path) {
    BitBtn2Click();
    if (m_plan)
      dialogs::error(this, u"请先查看预览中不能导入的行，再按“导入”。"_s);
    return;
  }
  // The import writes what a dry run accepts now: against the database as it
  // is, which may have changed since, and the file as it is (read again when
  // it was saved since the preview).
  const QStringList headings = m_mapping.headings;
  const QFileInfo now(path);
  // An unchanged file is not read a second time. When the new reading fails, readSheet() has
  // already dealt with the preview and the message.
  if ((now.lastModified() != m_sheetModified || now.size() != m_sheetSize) && !readSheet())
    return;
  // The mapping goes by heading position, so after a column was inserted it would send values to
  // the wrong places. With the same headings the operator's own mapping stays in force.
  if (browse::sheetHeadings(m_sheet) != headings) {
    m_mapping = browse::matchHeadings(browse::sheetHeadings(m_sheet), target()->columns());
    buildMapping();
    runDry();
    dialogs::error(this, u"文件的列在预览之后改变了，请检查列的对应后再按“导入”。"_s);
    return;
  }
  runDry();
  // A copy of its own, so the plan that is asked about is the very one written, whatever happens
  // to m_plan.
  const browse::Plan plan = *m_plan; // shares its rows
  if (!plan.problem.isEmpty()) {
    dialogs::error(this, plan.problem);
    return;
  }
  const browse::ImportCounts &n = plan.counts;
  const QString counts = u"新增 %1 条，更新 %2 条，跳过 %3 条，不能导入 %4 条。"_s.arg(n.added)
                             .arg(n.updated)
                             .arg(n.skipped)
                             .arg(n.refused);
  if (plan.accepted.isEmpty()) {
    dialogs::error(this, u"没有可以导入的行，没有写入任何数据：%1"_s.arg(counts));
    return;
  }
  // Rows left out, and unusual values, are asked about before anything is
  // written.
  if (!plan.refused.isEmpty()) {
    QStringList first;
    // Keeps the question short: with 12 refused rows it lists the first five and then a line of
    // dots.
    for (qsizetype i = 0; i < plan.refused.size() && i < 5; ++i)
      first << u"第 %1 行：%2"_s.arg(plan.refused[i].row).arg(plan.refused[i].reason);
    if (plan.refused.size() > 5)
      first << u"……"_s;
    if (dialogs::message(this,
                         u"可导入 %1 行，不能导入 %2 行：\n%3\n只导入可导入的 %1 行吗？"_s
                             .arg(plan.accepted.size())
                             .arg(plan.refused.size())
                             .arg(first.join(u'\n')),
                         u"提示信息"_s, dialogs::Icon::Question, dialogs::Buttons::OkCancel,
                         dialogs::Answer::Cancel) != dialogs::Answer::Ok)
      return;
  }
  if (!plan.confirm.isEmpty() &&
      dialogs::message(this, plan.confirm, u"提示信息"_s, dialogs::Icon::Question,
                       dialogs::Buttons::OkCancel,
                       dialogs::Answer::Cancel) != dialogs::Answer::Ok)
    return;
  QString copy, error;
  // Made after the last question, so a cancelled import leaves no copy, and before the transaction
  // opens, because a plain file copy is whole only while none is open. If it fails, nothing is
  // written.
  if (!maint::safetyCopy(u".before-import"_s, copy, &error)) {
    dialogs::error(this,
                   u"导入失败！无法建立数据库的安全副本：%1\n没有写入任何数据。"_s.arg(error));
    return;
  }
  // Recorded before the write, so the path stays available when the write fails.
  m_safetyCopy = copy;
  TschoolmsDMForm &dm = app::dm();
  try {
    const app::WaitCursor busy; // while a file is read or written
    dialogs::Progress progress(this, u"数据导入"_s);
    progress.busy(u"正在导入 %1 行数据……"_s.arg(plan.accepted.size()));
    // An exception from write() skips the commit, and t, the progress window and the cursor are
    // gone before the message below is shown. The preview then stays, so the import can be tried
    // again.
    db::Transaction t(*dm.mainADOC);
    target()->write(plan, m_mapping, chosen(), existing());
    t.commit();
  } catch (const db::Error &e) {
    dialogs::error(this, u"导入失败，没有写入任何数据：%1"_s.arg(db::operatorText(e.message())));
    return;
  }
  clearPreview();
  dialogs::notice(this, u"导入完成：%1\n导入前的数据库已保存为：%2"_s.arg(
                            counts, QDir::toNativeSeparators(copy)));
}

// Needs a target but neither its choices nor a file, so it does not go through checkChoices(). An
// empty path ends it without a message.
void TsjdrForm::BitBtn4Click() {
  const browse::ImportTarget *t = target();
  if (!t) {
    dialogs::error(this, u"请选择导入到哪里！"_s);
    ComboBox1->setFocus();
    return;
  }
  const QString path =
      browse::askSavePath(this, browse::workbookFiles(), u"%1导入模板.xlsx"_s.arg(t->name()));
  if (path.isEmpty())
    return;
  QString why;
  if (!browse::writeTemplate(path, *t, &why)) {
    dialogs::error(this, u"导出模板失败：%1"_s.arg(why));
    return;
  }
  dialogs::notice(this, browse::savedMessage(u"模板已导出。"_s, path));
}
