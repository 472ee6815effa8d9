#include "grades/dkmc.h"

#include "app/context.h"
#include "app/ownedcursor.h"
#include "app/schoolmsDM.h"
#include "app/ysgc.h"
#include "browse/export.h"
#include "grades/dkmcreport.h"
#include "grades/grademodel.h"
#include "grades/gradewindow.h"
#include "grades/scratch.h"
#include "grades/xzbj.h"
#include "grades/zfmcreport.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/insertrows.h"
#include "platform/db/query.h"
#include "platform/db/scan.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/progress.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/enternext.h"
#include "platform/widgets/named.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <span>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace {
const QList<int> kSubjectWidths = {125, 125, 125, 200, 125};
const QList<int> kTotalWidths = {100, 100, 100, 200, 100, 100};

// Every chosen class in one read each, joined with [选择班级2] (a class chosen
// twice counts twice, as it would class by class).
//
// Subject: the grade rows not marked absent stored under a chosen class.
const QString kSubjectSql =
    u"select g.[学籍号],g.[姓名],c.[班级名称],g.[成绩] from [学生成绩] g "
    u"join [选择班级2] c on g.[班级名称]=c.[班级名称] where g.[时间段]=:sjd and "
    u"g.[考试类型]=:kslx and g.[科目]=:km and not g.[缺考标志]"_s;
// Total: the current students of the chosen classes ...
const QString kStudentsSql =
    u"select s.[学籍号],s.[姓名],c.[班级名称] from [学生档案] s join [选择班级2] c on "
    u"s.[所在班级]=c.[班级名称] where s.[当前状态]='在校'"_s;
// ... and the sum and the count of the scores not marked absent of each who
// has grade rows of the period and exam type, over every subject once: the
// row of the student's current class, else the one under the first class.
const QString kTotalsSql =
    u"select g.[学籍号],sum(case when g.[缺考标志] then 0 else g.[成绩] end),"
    u"sum(case when g.[缺考标志] then 0 else 1 end) from [学生成绩] g join (select distinct "
    u"s.[学籍号],s.[所在班级] from [学生档案] s join [选择班级2] c on s.[所在班级]=c.[班级名称] "
    u"where s.[当前状态]='在校') s on s.[学籍号]=g.[学籍号] "
    u"where g.[时间段]=:sjd and g.[考试类型]=:kslx and "_s +
    grades::oneRowPerSubject(u"g"_s, u"s.[所在班级]"_s) + u" group by g.[学籍号]"_s;
const QStringList kSubjectColumns = {u"名次"_s, u"学籍号"_s, u"姓名"_s, u"所在班级"_s, u"分数"_s};
const QStringList kTotalColumns = {u"名次"_s,     u"学籍号"_s, u"姓名"_s,
                                   u"所在班级"_s, u"总分"_s,   u"平均分"_s};
} // namespace

TdkmcForm::TdkmcForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
  resize(900, 560);
  ComboBox1 = widgets::combo(this, QStringLiteral("ComboBox1"));
  ComboBox2 = widgets::combo(this, QStringLiteral("ComboBox2"));
  ComboBox3 = widgets::combo(this, QStringLiteral("ComboBox3"));
  CheckBox1 = widgets::checkBox(this, QStringLiteral("CheckBox1"), u"并列名次"_s);
  BitBtn3 = widgets::button(this, "BitBtn3", u"选择班级"_s);
  BitBtn1 = widgets::button(this, "BitBtn1", u"开始统计"_s);
  BitBtn4 = widgets::button(this, "BitBtn4", u"导出Execl"_s);
  BitBtn2 = widgets::button(this, "BitBtn2", u"打印预览"_s);
  DBGrid1 = new widgets::DataGrid(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  DBGrid1->setAccessibleName(u"名次表"_s);
  DBGrid1->source()->setObjectName(u"DS_sjb"_s);

  auto *choices = new QWidget(this);
  auto *grid = new QGridLayout(choices);
  grid->setContentsMargins(0, 0, 0, 0);
  widgets::labelled(grid, 0, 0, u"时 间 段："_s, ComboBox1);
  widgets::labelled(grid, 0, 1, u"考试类型："_s, ComboBox2);
  widgets::labelled(grid, 0, 2, u"科    目："_s, ComboBox3);
  Label3 = qobject_cast<QLabel *>(grid->itemAtPosition(0, 4)->widget());
  if (Label3)
    Label3->setObjectName(u"Label3"_s);
  grid->addWidget(BitBtn3, 1, 1);
  grid->addWidget(CheckBox1, 1, 3);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(choices);
  layout->addWidget(DBGrid1, 1);
  layout->addWidget(widgets::buttonPanel(this, {BitBtn1, BitBtn4, BitBtn2}));
  // Tab follows the window from top to bottom: the choices, "选择班级",
  // "并列名次", the grid (Ctrl+Tab leaves it), then the buttons below it.
  setTabOrder(ComboBox3, BitBtn3);
  setTabOrder(BitBtn3, CheckBox1);
  setTabOrder(CheckBox1, DBGrid1);
  setTabOrder(DBGrid1, BitBtn1);
  setTabOrder(BitBtn1, BitBtn4);
  setTabOrder(BitBtn4, BitBtn2);

  grades::connectGuarded(BitBtn1, this, &TdkmcForm::BitBtn1Click);
  grades::connectGuarded(BitBtn2, this, &TdkmcForm::BitBtn2Click);
  grades::connectGuarded(BitBtn3, this, &TdkmcForm::BitBtn3Click);
  grades::connectGuarded(BitBtn4, this, &TdkmcForm::BitBtn4Click);
  // Enter in a choice goes on to the next, from the last to the button.
  widgets::installEnterToNext(this);
}

db::Query *TdkmcForm::results() const {
  return m_mode == Mode::Subject ? app::dm().ADODS_dkmc : app::dm().ADODS_zfmc;
}

QString TdkmcForm::resultTable() const {
  return m_mode == Mode::Subject ? u"单科成绩名次表"_s : u"总分成绩名次表"_s;
}

void TdkmcForm::prepare(Mode mode) {
  m_mode = mode;
  TschoolmsDMForm &dm = app::dm();
  dm.fillList(ComboBox1, grades::kPeriodsSql);
  dm.fillList(ComboBox2, grades::kExamTypesSql);
  dm.fillList(ComboBox3, grades::kCoursesSql);
  for (QComboBox *c : {ComboBox1, ComboBox2, ComboBox3})
    c->setCurrentIndex(-1);
  const bool subject = mode == Mode::Subject;
  ComboBox3->setVisible(subject);
  if (Label3)
    Label3->setVisible(subject);
  CheckBox1->setChecked(false);
  m_builtSubject.clear();
  grades::emptyWorkTable(u"选择班级1"_s);
  grades::emptyWorkTable(u"选择班级2"_s);
  dm.ADODS_dkmc->close();
  dm.ADODS_zfmc->close();
  grades::emptyWorkTable(resultTable());
  showResults();
  setWindowTitle(subject ? u"学生单科成绩名次表"_s : u"学生总分成绩名次表"_s);
}

void TdkmcForm::run(Mode mode) {
  prepare(mode);
  dialogs::showModal(this);
}

void TdkmcForm::showResults() {
  results()->open();
  DBGrid1->setDataset(results());
  grades::setColumnWidths(DBGrid1, m_mode == Mode::Subject ? kSubjectWidths : kTotalWidths);
}

void TdkmcForm::BitBtn3Click() {
  auto *choice = app::window<TxzbjForm>();
  choice->startChoice();
  dialogs::showModal(choice);
}

QStringList TdkmcForm::chosenClasses() const {
  QStringList out;
  app::OwnedCursor own(*app::dm().ADODS_xzbj);
  db::Query *q = &own;
  q->open();
  for (q->first(); !q->eof(); q->next())
    out << db::Query::displayText(q->field(0));
  q->close();
  return out;
}

void TdkmcForm::BitBtn1Click() {
  if (!grades::requireChoices(
          this, {{ComboBox1, u"时间段不能为空！"_s}, {ComboBox2, u"考试类型不能为空！"_s}}))
    return;
  if (m_mode == Mode::Subject && !grades::requireChoices(this, {{ComboBox3, u"科目不能为空！"_s}}))
    return;
  if (chosenClasses().isEmpty()) {
    dialogs::notice(this, u"班级名称不能为空，请选择班级名称！"_s);
    BitBtn3->setFocus();
    return;
  }
  // The grid shows the table as it stands: the new ranking, or the previous
  // one when the build failed.
  const auto show = qScopeGuard([this] { showResults(); });
  app::ProgressNotice notice(u"统计数据"_s, u"正在统计，请稍候......"_s);
  dialogs::Progress progress(this, u"统计数据"_s);
  // The notice gives way to the dialog once it shows the stage and share.
  progress.onShow([&notice] { notice.finish(); });
  m_progress = [&](const QString &stage, qint64 done, qint64 total) {
    if (done < 0)
      progress.setStage(stage, total);
    else
      progress.advance(done);
  };
  const auto forget = qScopeGuard([this] { m_progress = {}; });
  build();
}

void TdkmcForm::report(const QString &stage, qint64 total) const {
  if (m_progress)
    m_progress(stage, -1, total);
}

void TdkmcForm::reportDone(qint64 done) const {
  if (m_progress)
    m_progress(QString(), done, 0);
}

namespace {
// The rows are read a column at a time as the engine holds them and written
// back from where they stand: no dataset, no value made for a cell.
std::string utf8(const db::ScanRow &row, int column) {
  const QByteArrayView t = row.text(column);
  return std::string(t.data(), size_t(t.size()));
}
db::Cell textCell(const std::string &s) {
  return {db::TagText, 0, 0, s.data(), qsizetype(s.size())};
}
db::Cell integerCell(qint64 v) { return {db::TagInt, v, 0, nullptr, 0}; }
db::Cell realCell(double v) { return {db::TagReal, 0, v, nullptr, 0}; }
// The progress hears of the rows read and written this often.
constexpr size_t kReportEvery = 2000;
} // namespace

std::vector<grades::Ranked> TdkmcForm::subjectRows() const {
  std::vector<grades::Ranked> rows;
  db::scan(*app::dm().mainADOC, kSubjectSql,
           {{u"sjd"_s, ComboBox1->currentText().trimmed()},
            {u"kslx"_s, ComboBox2->currentText().trimmed()},
            {u"km"_s, ComboBox3->currentText().trimmed()}},
           [&](const db::ScanRow &r) {
             rows.push_back({utf8(r, 0), utf8(r, 1), utf8(r, 2), r.real(3)});
             if (rows.size() % kReportEvery == 0)
               reportDone(qint64(rows.size()));
           });
  report(u"正在排列名次……"_s);
  grades::rank(rows, CheckBox1->isChecked());
  return rows;
}

std::vector<grades::Ranked> TdkmcForm::totalRows() const {
  db::Connection &connection = *app::dm().mainADOC;
  std::unordered_map<std::string, grades::Total> totals;
  db::scan(connection, kTotalsSql,
           {{u"sjd"_s, ComboBox1->currentText().trimmed()},
            {u"kslx"_s, ComboBox2->currentText().trimmed()}},
           [&](const db::ScanRow &r) {
             totals.emplace(utf8(r, 0), grades::totalOf(r.real(1), int(r.integer(2))));
             if (totals.size() % kReportEvery == 0)
               reportDone(qint64(totals.size()));
           });
  std::vector<grades::Ranked> rows;
  report(u"正在读取学生……"_s);
  db::scan(connection, kStudentsSql, {}, [&](const db::ScanRow &r) {
    grades::Ranked row{utf8(r, 0), utf8(r, 1), utf8(r, 2)};
    if (const auto t = totals.find(row.number); t != totals.end()) {
      row.score = t->second.total;
      row.average = t->second.average;
    }
    rows.push_back(std::move(row));
    if (rows.size() % kReportEvery == 0)
      reportDone(qint64(rows.size()));
  });
  report(u"正在排列名次……"_s);
  grades::rank(rows, CheckBox1->isChecked());
  return rows;
}

void TdkmcForm::build() {
  TschoolmsDMForm &dm = app::dm();
  dm.ADODS_dkmc->close();
  dm.ADODS_zfmc->close();
  db::Transaction t(*dm.mainADOC);
  grades::emptyWorkTable(resultTable());
  const bool subject = m_mode == Mode::Subject;
  report(u"正在读取成绩……"_s);
  const std::vector<grades::Ranked> rows = subject ? subjectRows() : totalRows();
  // The rows go in with a few multi-row inserts instead of one statement each.
  std::vector<db::Cell> cells;
  cells.reserve(rows.size() * (subject ? 5 : 6));
  for (const grades::Ranked &r : rows) {
    cells.insert(cells.end(), {integerCell(r.place), textCell(r.number), textCell(r.name),
                               textCell(r.className), realCell(r.score)});
    if (!subject)
      cells.push_back(realCell(r.average));
  }
  // Written a share at a time, so that the dialog shows how far it is.
  const qsizetype width = subject ? 5 : 6, count = qsizetype(rows.size());
  report(u"正在保存 %1 条名次……"_s.arg(count), count);
  for (qsizetype from = 0; from < count; from += qsizetype(kReportEvery)) {
    const qsizetype n = std::min<qsizetype>(qsizetype(kReportEvery), count - from);
    db::insertRows(*dm.mainADOC, resultTable(), subject ? kSubjectColumns : kTotalColumns,
                   std::span<const db::Cell>(cells).subspan(from * width, n * width));
    reportDone(from + n);
  }
  t.commit();
  m_builtSubject = subject ? ComboBox3->currentText().trimmed() : QString();
}

TreportForm *TdkmcForm::prepareReport() const {
  if (m_mode == Mode::Total)
    return app::window<TzfmcreportForm>();
  auto *report = app::window<TdkmcreportForm>();
  report->setSubject(m_builtSubject);
  return report;
}

void TdkmcForm::BitBtn2Click() { prepareReport()->preview(); }

void TdkmcForm::BitBtn4Click() { exportGrid(this, DBGrid1); }

void TdkmcForm::done(int result) {
  app::dm().ADODS_dkmc->close();
  app::dm().ADODS_zfmc->close();
  QDialog::done(result);
}
