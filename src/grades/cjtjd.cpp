/*
 * Takes the operator from a choice of class, period and exam type to printed slips. BitBtn1Click
 * passes the class through a work table and keeps the entries twice, as roster cells and as number
 * and name pairs in m_listed; StringGrid1MouseDown turns a pressed cell into a run of showSlip.
 * The slip rows live in the data module's shared ADOQ_cjtzd, which the single-slip report is also
 * built on, so BitBtn3 prints what the grid shows. BitBtn4 bypasses those rows and hands m_listed
 * to the report. Call prepare() before showing the window: the constructor itself neither fills
 * the choices nor opens the query.
 */
#include "grades/cjtjd.h"

#include "app/context.h"
#include "app/ownedcursor.h"
#include "app/schoolmsDM.h"
#include "grades/cjtzdreport.h"
#include "grades/grademodel.h"
#include "grades/gradewindow.h"
#include "grades/scratch.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/enternext.h"
#include "platform/widgets/named.h"
#include "platform/widgets/stringgrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QList<int> kWidths = {200, 140, 140, 120};
// The insert in BitBtn1Click spells this table name out again, so a rename has to change both.
const QString kRosterTable = u"成绩通知单名单"_s;
} // namespace

TcjtzdForm::TcjtzdForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(u"成绩通知单"_s);
  resize(760, 560);
  ComboBox1 = widgets::combo(this, QStringLiteral("ComboBox1"));
  ComboBox2 = widgets::combo(this, QStringLiteral("ComboBox2"));
  ComboBox3 = widgets::combo(this, QStringLiteral("ComboBox3"));
  BitBtn1 = widgets::button(this, "BitBtn1", u"查看"_s);
  StringGrid1 = new widgets::StringGrid(this);
  StringGrid1->setObjectName(u"StringGrid1"_s);
  grades::setUpRoster(StringGrid1);
  Edit1 = widgets::display(this, QStringLiteral("Edit1"));
  Edit2 = widgets::display(this, QStringLiteral("Edit2"));
  BitBtn3 = widgets::button(this, "BitBtn3", u"打印"_s);
  BitBtn4 = widgets::button(this, "BitBtn4", u"打印全班"_s);
  DBGrid1 = new widgets::DataGrid(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  DBGrid1->source()->setObjectName(u"DS_cjtzd"_s);

  auto *top = new QHBoxLayout;
  top->addWidget(grades::choicePanel(
      this,
      {{u"班级名称："_s, ComboBox1}, {u"时 间 段："_s, ComboBox2}, {u"考试类型："_s, ComboBox3}},
      BitBtn1));
  top->addWidget(StringGrid1, 1);
  auto *student = new QWidget(this);
  auto *bar = new QGridLayout(student);
  bar->setContentsMargins(0, 0, 0, 0);
  widgets::labelled(bar, 0, 0, u"学籍号："_s, Edit1);
  widgets::labelled(bar, 0, 1, u"姓名："_s, Edit2);
  // Each labelled field takes two grid columns, caption and box; the two pairs fill columns 0 to 3
  // and the buttons start at 4.
  bar->addWidget(BitBtn3, 0, 4);
  bar->addWidget(BitBtn4, 0, 5);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(student);
  layout->addWidget(DBGrid1, 1);

  grades::connectGuarded(BitBtn1, this, &TcjtzdForm::BitBtn1Click);
  grades::connectGuarded(BitBtn3, this, &TcjtzdForm::BitBtn3Click);
  grades::connectGuarded(BitBtn4, this, &TcjtzdForm::BitBtn4Click);
  app::connectGuarded(StringGrid1, &widgets::StringGrid::mouseDown, this,
                      [this](int column, int row) { StringGrid1MouseDown(column, row); });
  // Enter in a choice goes on to the next, from the last to the button.
  widgets::installEnterToNext(this);
}

void TcjtzdForm::prepare() {
  grades::fillClassSet(ComboBox1, ComboBox2, ComboBox3);
  Edit1->clear();
  Edit2->clear();
  clearRoster();
  // Running the query for the placeholder leaves it open without rows, so the grid is attached to
  // a dataset before a student is pressed.
  showSlip(grades::kNobody, grades::kNobody, grades::kNobody);
}

void TcjtzdForm::run() {
  prepare();
  dialogs::showModal(this);
}

// Cells, pairs and class name are cleared together, so that "打印全班" cannot print students who are
// no longer on screen.
void TcjtzdForm::clearRoster() {
  StringGrid1->setSize(1, grades::kRosterRows);
  StringGrid1->clearCells();
  m_listed.clear();
  m_listedClass.clear();
}

void TcjtzdForm::showSlip(const QString &number, const QString &period, const QString &examType) {
  db::Query *q = app::dm().ADOQ_cjtzd;
  q->close();
  q->setSQL(grades::slipSql());
  q->setParam(u"xjh"_s, number);
  q->setParam(u"sjd"_s, period);
  q->setParam(u"kslx"_s, examType);
  q->open();
  // The placeholder is only a query value and must not reach a printed heading, so period and exam
  // type are remembered as blank when nobody is shown.
  const bool someone = number != grades::kNobody;
  m_slipPeriod = someone ? period : QString();
  m_slipExamType = someone ? examType : QString();
  DBGrid1->setDataset(q);
  grades::setColumnWidths(DBGrid1, kWidths);
}

void TcjtzdForm::BitBtn1Click() {
  if (!grades::requireClassSet(this, ComboBox1, ComboBox2, ComboBox3))
    return;
  // The previous class goes before anything is read: an empty class returns early below, and if a
  // later step throws, no old student stays listed under the new choice.
  clearRoster();
  Edit1->clear();
  Edit2->clear();
  showSlip(grades::kNobody, grades::kNobody, grades::kNobody);
  const QString className = ComboBox1->currentText().trimmed();
  TschoolmsDMForm &dm = app::dm();
  app::OwnedCursor own(*dm.ADODS_tzdmd);
  db::Query *roster = &own;
  {
    // Emptying and refilling belong together: without the commit the table keeps its former rows.
    // The block closes the transaction before the roster is read back.
    db::Transaction t(*dm.mainADOC);
    grades::emptyWorkTable(kRosterTable);
    for (const QString &entry : grades::classRoster(className))
      dm.change(u"insert into [成绩通知单名单] ([名单]) values(:md)"_s, {{u"md"_s, entry}});
    t.commit();
  }
  roster->open();
  QStringList entries;
  for (roster->first(); !roster->eof(); roster->next())
    entries << db::Query::displayText(roster->field(0));
  roster->close();
  // For a class without students the roster stays one empty column and m_listed stays empty, which
  // BitBtn4Click then reports.
  if (entries.isEmpty())
    return;
  grades::fillRoster(StringGrid1, entries);
  m_listedClass = className;
  // The pairs keep the order of the entries, and the class prints in that order.
  for (const QString &entry : entries)
    m_listed << grades::rosterStudent(entry);
}

void TcjtzdForm::StringGrid1MouseDown(int column, int row) {
  // Emptied first, so a press on a cell without a student leaves no slip of the student pressed
  // before.
  showSlip(grades::kNobody, grades::kNobody, grades::kNobody);
  const QString number = grades::showRosterStudent(StringGrid1, column, row, Edit1, Edit2);
  if (number.isEmpty())
    return;
  // Period and exam type are read at the press, not at "查看": after a change of either box, the
  // next student pressed is shown for the new choice without listing the class again.
  showSlip(number, ComboBox2->currentText().trimmed(), ComboBox3->currentText().trimmed());
}

TcjtzdreportForm *TcjtzdForm::prepareReport() const {
  auto *report = app::window<TcjtzdreportForm>();
  // The student was pressed in the roster of the listed class; a change of
  // the boxes since is not what the rows are.
  const bool shown = !Edit1->text().isEmpty();
  report->setHeading(shown ? m_listedClass : QString(), m_slipPeriod, m_slipExamType,
                     Edit1->text().trimmed(), Edit2->text().trimmed());
  return report;
}

void TcjtzdForm::BitBtn3Click() { prepareReport()->preview(); }

// The class box is not checked, because the class comes from the last listing. If one class is
// listed and another then chosen without "查看", the first is printed, for the period and exam type
// now in the boxes.
void TcjtzdForm::BitBtn4Click() {
  if (!grades::requireChoices(
          this, {{ComboBox2, u"时间段不能为空！"_s}, {ComboBox3, u"考试类型不能为空！"_s}}))
    return;
  if (m_listed.isEmpty()) {
    dialogs::error(this, u"名单中没有学生，请先查看班级名单！"_s);
    BitBtn1->setFocus();
    return;
  }
  app::window<TcjtzdreportForm>()->previewClass(m_listedClass, ComboBox2->currentText().trimmed(),
                                                ComboBox3->currentText().trimmed(), m_listed);
}

// QDialog's accept and reject both end here, and closing the window goes through reject, so the
// shared query is closed whichever way the dialog ends.
void TcjtzdForm::done(int result) {
  app::dm().ADOQ_cjtzd->close();
  QDialog::done(result);
}
