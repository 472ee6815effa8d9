/*
 * Enters the grades of one class, subject, period and exam type. "确定录入" copies the class's current
 * students and their stored grades into the work table [临时学生成绩], the grid edits that table through
 * ADODS_tmpxscj, and saving reads the rows back, checks them and passes them to saveGradeSet.
 * m_loaded names the set the grid belongs to and m_saved holds its rows as last loaded or saved;
 * the two decide whether a save may go ahead and whether a reload has to ask first.
 */
#include "grades/cjlr.h"

#include "app/application.h"
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "grades/gradegrid.h"
#include "grades/gradesave.h"
#include "grades/gradewindow.h"
#include "grades/scratch.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/cellpress.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/enternext.h"
#include "platform/widgets/named.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kScratch = u"临时学生成绩"_s;
const QList<int> kWidths = {80, 80, 100, 100, 80, 80, 80};
// Grid positions counted from 0. DBGrid1CellClick also uses kAbsentColumn as a field index of the
// query, so the query's fields have to keep the grid's order.
constexpr int kScoreColumn = 4, kMakeUpColumn = 5, kAbsentColumn = 6;
} // namespace

// The window flags ask for no close button, which leaves "退出" and Esc as the ways out; closeEvent
// holds back any other close request.
TcjlrForm::TcjlrForm(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowMaximizeButtonHint) {
  setWindowTitle(u"学生成绩录入"_s);
  resize(720, 520);
  ComboBox1 = widgets::combo(this, QStringLiteral("ComboBox1"));
  ComboBox2 = widgets::combo(this, QStringLiteral("ComboBox2"));
  ComboBox3 = widgets::combo(this, QStringLiteral("ComboBox3"));
  ComboBox4 = widgets::combo(this, QStringLiteral("ComboBox4"));
  BitBtn1 = widgets::button(this, "BitBtn1", u"确定录入"_s);
  BitBtn2 = widgets::button(this, "BitBtn2", u"保存成绩"_s);
  BitBtn3 = widgets::button(this, "BitBtn3", u"退出"_s);
  DBGrid1 = new widgets::DataGrid(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  DBGrid1->source()->setObjectName(u"DS_tmpxscj"_s);
  DBGrid1->setAccessibleName(u"成绩表"_s);
  DBGrid1->setRowSelect(false);
  DBGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  DBGrid1->setCellEditing(true);
  DBGrid1->painting().selectedFill = widgets::GridPainting::strongFill();
  DBGrid1->painting().boolAsCheckBox = true;
  DBGrid1->painting().buttonFaceColumns = {0, 1, 2, 3};
  // Read after cell editing is switched on, so that DBGrid1ColEnter can put these triggers back
  // when the focus leaves 缺考标志.
  m_editTriggers = int(DBGrid1->editTriggers());
  Label5 = new QLabel(this);
  Label5->setObjectName(u"Label5"_s);
  gridKeys = new grades::GradeGridKeys(DBGrid1, {kScoreColumn, kMakeUpColumn},
                                       {kScoreColumn, kMakeUpColumn, kAbsentColumn}, 1);

  auto *choices = new QWidget(this);
  auto *g = new QGridLayout(choices);
  widgets::labelled(g, 0, 0, u"班级名称："_s, ComboBox1);
  widgets::labelled(g, 0, 1, u"考试科目："_s, ComboBox2);
  widgets::labelled(g, 1, 0, u"时 间 段："_s, ComboBox3);
  widgets::labelled(g, 1, 1, u"考试类型："_s, ComboBox4);
  g->addWidget(BitBtn1, 0, 4, 2, 1);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(choices);
  layout->addWidget(DBGrid1, 1);
  layout->addWidget(Label5);
  layout->addWidget(widgets::buttonPanel(this, {BitBtn2, BitBtn3}));
  // Tab follows the window from top to bottom: the choices, "确定录入", the
  // grid (Ctrl+Tab leaves it), then "保存成绩" and "退出".
  setTabOrder(DBGrid1, BitBtn2);
  setTabOrder(BitBtn2, BitBtn3);

  grades::connectGuarded(BitBtn1, this, &TcjlrForm::BitBtn1Click);
  grades::connectGuarded(BitBtn2, this, &TcjlrForm::BitBtn2Click);
  grades::connectGuarded(BitBtn3, this, &TcjlrForm::BitBtn3Click);
  // The connection belongs to the selection model the grid has now. A Qt item view gets a new one
  // from setModel, so giving the grid another model later would leave this slot unconnected.
  app::connectGuarded(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
                      &TcjlrForm::DBGrid1ColEnter);
  // Space on 缺考标志 flips the flag, as a click does (Enter moves on).
  widgets::pressCellsByKeys(
      DBGrid1,
      [this](const QModelIndex &i) {
        if (i.column() != kAbsentColumn)
          return false;
        // This callback is not connected through connectGuarded, so it has to call app::guarded
        // itself.
        app::guarded([&] { DBGrid1CellClick(i); });
        return true;
      },
      widgets::PressKeys::Space);
  app::connectGuarded(DBGrid1, &QAbstractItemView::clicked, this,
                      [this](const QModelIndex &i) { DBGrid1CellClick(i); });
  grades::showRefusals(DBGrid1, this);
  db::Query *scratch = app::dm().ADODS_tmpxscj;
  app::connectGuarded(scratch, &db::Query::rowsReset, this, &TcjlrForm::showStatus);
  app::connectGuarded(scratch, &db::Query::rowChanged, this, &TcjlrForm::showStatus);
  showStatus();
  // Enter in a choice goes on to the next, from the last to the button.
  widgets::installEnterToNext(this);
}

void TcjlrForm::prepare() {
  TschoolmsDMForm &dm = app::dm();
  dm.fillList(ComboBox1, grades::kClassesSql);
  dm.fillList(ComboBox2, grades::kCoursesSql);
  dm.fillList(ComboBox3, grades::kPeriodsSql);
  dm.fillList(ComboBox4, grades::kExamTypesSql);
  for (QComboBox *c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
    c->setCurrentIndex(-1);
  // With no set loaded, sameAsLoaded refuses a save and settleEntries asks nothing, so rows of an
  // earlier opening cannot be saved by mistake.
  m_loaded.reset();
  dm.ADODS_tmpxscj->close();
  grades::emptyWorkTable(kScratch);
  dm.ADODS_tmpxscj->open();
  setupGrid();
}

void TcjlrForm::run() {
  prepare();
  // leave() set this flag at the previous closing; left true, it would let closeEvent shut the
  // window without the question about saving.
  m_leaving = false;
  dialogs::showModal(this);
}

void TcjlrForm::setupGrid() {
  DBGrid1->setDataset(app::dm().ADODS_tmpxscj);
  grades::setColumnWidths(DBGrid1, kWidths);
}

grades::GradeSet TcjlrForm::chosen() const {
  return {ComboBox1->currentText().trimmed(), ComboBox2->currentText().trimmed(),
          ComboBox3->currentText().trimmed(), ComboBox4->currentText().trimmed()};
}

// Stops at the first empty box, in the order of the window, and moves the focus there, so the user
// meets one message at a time.
bool TcjlrForm::checkChoices() {
  const std::pair<QComboBox *, QString> checks[] = {{ComboBox1, u"班级名称不能为空！"_s},
                                                    {ComboBox2, u"考试科目不能为空！"_s},
                                                    {ComboBox3, u"时间段不能为空！"_s},
                                                    {ComboBox4, u"考试类型不能为空！"_s}};
  for (const auto &[box, message] : checks)
    if (box->currentText().trimmed().isEmpty()) {
      dialogs::error(this, message);
      box->setFocus();
      return false;
    }
  return true;
}

void TcjlrForm::BitBtn1Click() {
  // Old entries are settled first, while m_loaded still names their set; the boxes may already
  // show the next one.
  if (!checkChoices() || !settleEntries())
    return;
  const grades::GradeSet set = chosen();
  TschoolmsDMForm &dm = app::dm();
  DBGrid1->commitEditing();
  // From here until the new rows are open no set counts as loaded. If the build throws, the query
  // stays closed, and both the save and the exit question pass over a closed query.
  m_loaded.reset();
  m_saved.clear();
  dm.ADODS_tmpxscj->cancel();
  dm.ADODS_tmpxscj->close();
  {
    db::Transaction t(*dm.mainADOC);
    grades::emptyWorkTable(kScratch);
    // The student's row of this class first: a row under a former class
    // shows only where the class has none.
    const QHash<QString, grades::GradeRow> stored = grades::storedRows(set);
    for (const grades::Student &student : grades::currentStudents(set.className)) {
      // A student with no stored row gets a default GradeRow, so every current student has a line
      // to fill in. The lookup key is the number's display text, which has to match the form of
      // the keys storedRows returns.
      const grades::GradeRow found = stored.value(db::Query::displayText(student.number));
      dm.change(u"insert into [临时学生成绩] ([学籍号],[姓名],[科目],[考试类型],[成绩],[补考成绩],"
                u"[缺考标志]) values(:xjh,:xm,:km,:kslx,:cj,:bkcj,:qkbz)"_s,
                {{u"xjh"_s, student.number},
                 {u"xm"_s, student.name},
                 {u"km"_s, set.subject},
                 {u"kslx"_s, set.examType},
                 {u"cj"_s, found.score},
                 {u"bkcj"_s, found.makeUp},
                 {u"qkbz"_s, found.absent}});
    }
    t.commit();
  }
  dm.ADODS_tmpxscj->open();
  setupGrid();
  m_loaded = set;
  // The baseline is read back from the work table by the same gridRows that settleEntries compares
  // with, so a null turned into 0 on the way does not look like a change.
  m_saved = gridRows();
  if (!dm.ADODS_tmpxscj->isEmpty()) {
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, kScoreColumn));
    DBGrid1->setFocus();
  }
}

// saveSet writes to m_loaded, not to the boxes. If 数学 was loaded and the box now says 语文, saving
// would store under 数学 while the window shows 语文, so the save is refused until the two agree.
bool TcjlrForm::sameAsLoaded() {
  if (m_loaded && *m_loaded == chosen())
    return true;
  dialogs::error(this, u"班级名称、考试科目、时间段或考试类型在“确定录入”之后已改变，"
                       u"表格中的成绩不属于现在所选的成绩。请选回原来的选择再保存，"
                       u"或按“确定录入”重新载入。"_s);
  return false;
}

// Reading has a side effect: the open cell editor is committed and the row posted, so a value
// still being typed counts. Rows come in grid order, and null scores become 0 and a null flag
// false.
QList<grades::GradeRow> TcjlrForm::gridRows() {
  db::Query *scratch = app::dm().ADODS_tmpxscj;
  DBGrid1->commitEditing();
  scratch->post();
  const int number = scratch->fieldIndex(u"学籍号"_s), name = scratch->fieldIndex(u"姓名"_s),
            score = scratch->fieldIndex(u"成绩"_s), makeUp = scratch->fieldIndex(u"补考成绩"_s),
            absent = scratch->fieldIndex(u"缺考标志"_s);
  QList<grades::GradeRow> rows;
  rows.reserve(scratch->recordCount());
  for (int r = 0; r < scratch->recordCount(); ++r)
    rows.push_back({db::Query::displayText(scratch->value(r, number)), scratch->value(r, name),
                    scratch->value(r, score).toDouble(), scratch->value(r, makeUp).toDouble(),
                    scratch->value(r, absent).toBool()});
  return rows;
}

// Needs m_loaded to be set: sameAsLoaded or settleEntries has checked it before each call.
// Problems refuse the whole set, while unusually high scores only ask, with Cancel as the default
// answer. True means the rows have been handed to saveGradeSet and it returned.
bool TcjlrForm::saveSet() {
  const QList<grades::GradeRow> rows = gridRows();
  const grades::Marks marks = grades::MarksTable::read().of(m_loaded->subject);
  const grades::ScoreCheck check = grades::checkScores(rows, marks, [&rows](int i) {
    // Row indexes count from 0 and the message from 1, so index 0 is reported as 第1行.
    return u"第%1行（%2）"_s.arg(i + 1).arg(rows[i].name.toString());
  });
  if (!check.problems.isEmpty()) {
    // At most ten problems are listed; with 14, the last four come up at the next try.
    dialogs::error(this, check.problems.mid(0, 10).join(u'\n') + u"\n没有保存任何成绩。"_s);
    return false;
  }
  if (!check.high.isEmpty() &&
      dialogs::message(this, grades::highScoresQuestion(check.high, marks.usualHighest()),
                       u"提示信息"_s, dialogs::Icon::Question, dialogs::Buttons::OkCancel,
                       dialogs::Answer::Cancel) != dialogs::Answer::Ok)
    return false;
  grades::saveGradeSet(*m_loaded, rows);
  // Reached only when saveGradeSet did not throw, so after a failure the rows still count as
  // changed.
  m_saved = rows;
  return true;
}

// True means the grid may be reloaded: nothing was changed, the user gave the changes up, or they
// were saved. Cancel and a refused save both return false and keep the entries.
bool TcjlrForm::settleEntries() {
  db::Query *scratch = app::dm().ADODS_tmpxscj;
  // The comparison comes last because gridRows needs an open query and posts the current row.
  if (!m_loaded || !scratch->isOpen() || scratch->isEmpty() || gridRows() == m_saved)
    return true;
  const grades::GradeSet &set = *m_loaded;
  const dialogs::Answer a = dialogs::message(
      this,
      u"%1 %2 %3 %4 的成绩已修改，还没有保存。载入前是否保存？"_s.arg(set.className, set.subject,
                                                                      set.period, set.examType),
      u"提示信息"_s, dialogs::Icon::Question, dialogs::Buttons::YesNoCancel, dialogs::Answer::Yes);
  if (a == dialogs::Answer::Cancel)
    return false;
  // The save goes to the set that was loaded, whatever the boxes say now, so sameAsLoaded is not
  // asked here.
  return a == dialogs::Answer::No || saveSet();
}

void TcjlrForm::BitBtn2Click() {
  db::Query *scratch = app::dm().ADODS_tmpxscj;
  if (!scratch->isOpen() || scratch->isEmpty())
    return;
  if (!sameAsLoaded())
    return;
  if (saveSet())
    dialogs::notice(this, u"学生成绩保存成功！"_s);
}

void TcjlrForm::BitBtn3Click() {
  db::Query *scratch = app::dm().ADODS_tmpxscj;
  if (scratch->isOpen() && !scratch->isEmpty()) {
    DBGrid1->commitEditing();
    // The question comes whenever the grid has rows, changed or not. Cancel here means closing
    // without saving, not staying in the window.
    const dialogs::Answer a = dialogs::message(this, u"关闭窗口前是否保存数据？"_s, u"提示信息"_s,
                                               dialogs::Icon::Question, dialogs::Buttons::OkCancel);
    if (a == dialogs::Answer::Ok) {
      // A refused or failed save keeps the window open with the entries.
      if (!sameAsLoaded() || !saveSet())
        return;
    }
  }
  leave();
}

void TcjlrForm::leave() {
  // Set before done so that a close event raised on the way out is let through.
  m_leaving = true;
  done(QDialog::Accepted);
}

// Esc does what "退出" does, with its question about the entries.
void TcjlrForm::reject() {
  // Qt calls this override directly from its key handling, not through connectGuarded, so the
  // guard is applied here.
  app::guarded([this] { BitBtn3Click(); });
}

void TcjlrForm::closeEvent(QCloseEvent *event) {
  // Only leave() sets the flag, so a close request from elsewhere, such as the window manager,
  // does not get round the question about the entries.
  if (!m_leaving) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Cancel before close drops a row still being edited. The work table keeps its other rows until
// the next prepare empties it.
void TcjlrForm::done(int result) {
  db::Query *scratch = app::dm().ADODS_tmpxscj;
  scratch->cancel();
  scratch->close();
  m_loaded.reset();
  QDialog::done(result);
}

void TcjlrForm::DBGrid1ColEnter(const QModelIndex &current, const QModelIndex &) {
  if (!current.isValid())
    return;
  // The student and the set are not typed: the focus goes on to 成绩.
  if (current.column() < kScoreColumn) {
    // Moving the current cell calls this slot again with the 成绩 column, and that inner call sets
    // the edit triggers; hence the return straight after.
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(current.row(), kScoreColumn));
    return;
  }
  // The absence flag is flipped by a click, never typed.
  DBGrid1->setEditTriggers(current.column() == kAbsentColumn
                               ? QAbstractItemView::NoEditTriggers
                               : QAbstractItemView::EditTriggers(m_editTriggers));
}

// Clicks and the Space key both arrive here; other columns are ignored.
void TcjlrForm::DBGrid1CellClick(const QModelIndex &index) {
  db::Query *scratch = app::dm().ADODS_tmpxscj;
  if (!index.isValid() || index.column() != kAbsentColumn || !scratch->isOpen())
    return;
  // setField takes no row, so the query has to stand on the clicked one first.
  scratch->setRecNo(index.row());
  // A null flag reads as false, so the first press marks the student absent.
  scratch->setField(kAbsentColumn, !scratch->value(index.row(), kAbsentColumn).toBool());
  scratch->post();
}

// Runs at each reset of the rows and each row change, and once from the constructor, possibly
// before the query is opened.
void TcjlrForm::showStatus() { Label5->setText(grades::gradeStatus(*app::dm().ADODS_tmpxscj)); }
