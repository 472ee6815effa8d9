#include "grades/dkmc.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "browse/export.h"
#include "grades/dkmcreport.h"
#include "grades/gradewindow.h"
#include "grades/scratch.h"
#include "grades/xzbj.h"
#include "grades/zfmcreport.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/named.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QList<int> kSubjectWidths = {125, 125, 125, 200, 125};
const QList<int> kTotalWidths = {100, 100, 100, 200, 100, 100};

// The sum and the count of the scores not marked absent of every current
// student of one class who has grade rows of the period and exam type, over
// every subject and whatever class the rows were stored under.
const QString kTotalsSql =
    u"select [学籍号],sum(case when [缺考标志] then 0 else [成绩] end),"
    u"sum(case when [缺考标志] then 0 else 1 end) from [学生成绩] "
    u"where [时间段]=:sjd and [考试类型]=:kslx and [学籍号] in (select [学籍号] from [学生档案] "
    u"where [所在班级]=:bjmc and [当前状态]='在校') group by [学籍号]"_s;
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

  grades::connectGuarded(BitBtn1, this, &TdkmcForm::BitBtn1Click);
  grades::connectGuarded(BitBtn2, this, &TdkmcForm::BitBtn2Click);
  grades::connectGuarded(BitBtn3, this, &TdkmcForm::BitBtn3Click);
  grades::connectGuarded(BitBtn4, this, &TdkmcForm::BitBtn4Click);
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
  db::Query *q = app::dm().ADODS_xzbj;
  q->close();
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
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restore = qScopeGuard([this] {
    // The grid shows the table as it stands: the new ranking, or the
    // previous one when the build failed.
    showResults();
    QApplication::restoreOverrideCursor();
  });
  build();
}

QList<grades::Ranked> TdkmcForm::subjectRows() const {
  db::Query *q = app::dm().ADOQ_xsmdkm;
  QList<grades::Ranked> rows;
  for (const QString &className : chosenClasses()) {
    q->close();
    q->setParam(u"sjd"_s, ComboBox1->currentText().trimmed());
    q->setParam(u"kslx"_s, ComboBox2->currentText().trimmed());
    q->setParam(u"km"_s, ComboBox3->currentText().trimmed());
    q->setParam(u"bjmc"_s, className);
    q->open();
    for (q->first(); !q->eof(); q->next())
      if (!q->field(u"缺考标志"_s).toBool())
        rows.push_back({q->fieldText(u"学籍号"_s), q->fieldText(u"姓名"_s), className,
                        q->field(u"成绩"_s).toDouble()});
    q->close();
  }
  grades::rank(rows, CheckBox1->isChecked());
  return rows;
}

QList<grades::Ranked> TdkmcForm::totalRows() const {
  TschoolmsDMForm &dm = app::dm();
  if (!m_totals) {
    auto *self = const_cast<TdkmcForm *>(this);
    self->m_totals = new db::Query(dm.mainADOC, u"totals"_s, self);
    self->m_totals->setSQL(kTotalsSql);
  }
  QList<grades::Ranked> rows;
  db::Query *students = dm.ADOQ_xsmd;
  for (const QString &className : chosenClasses()) {
    QHash<QString, grades::Total> totals;
    m_totals->close();
    m_totals->setParam(u"sjd"_s, ComboBox1->currentText().trimmed());
    m_totals->setParam(u"kslx"_s, ComboBox2->currentText().trimmed());
    m_totals->setParam(u"bjmc"_s, className);
    m_totals->open();
    for (m_totals->first(); !m_totals->eof(); m_totals->next())
      totals.insert(
          db::Query::displayText(m_totals->field(0)),
          grades::totalOf(m_totals->field(1).toDouble(), int(m_totals->field(2).toLongLong())));
    m_totals->close();
    students->close();
    students->setParam(u"szbj"_s, className);
    students->open();
    for (students->first(); !students->eof(); students->next()) {
      const QString number = students->fieldText(u"学籍号"_s);
      const grades::Total t = totals.value(number);
      rows.push_back({number, students->fieldText(u"姓名"_s), className, t.total, t.average});
    }
    students->close();
  }
  grades::rank(rows, CheckBox1->isChecked());
  return rows;
}

void TdkmcForm::build() {
  TschoolmsDMForm &dm = app::dm();
  dm.ADODS_dkmc->close();
  dm.ADODS_zfmc->close();
  db::Transaction t(*dm.mainADOC);
  grades::emptyWorkTable(resultTable());
  if (m_mode == Mode::Subject) {
    for (const grades::Ranked &r : subjectRows())
      dm.change(u"insert into [单科成绩名次表] ([名次],[学籍号],[姓名],[所在班级],[分数]) "
                u"values(:mc,:xjh,:xm,:szbj,:fs)"_s,
                {{u"mc"_s, r.place},
                 {u"xjh"_s, r.number},
                 {u"xm"_s, r.name},
                 {u"szbj"_s, r.className},
                 {u"fs"_s, r.score}});
  } else {
    for (const grades::Ranked &r : totalRows())
      dm.change(u"insert into [总分成绩名次表] ([名次],[学籍号],[姓名],[所在班级],[总分],[平均分]) "
                u"values(:mc,:xjh,:xm,:szbj,:zf,:pjf)"_s,
                {{u"mc"_s, r.place},
                 {u"xjh"_s, r.number},
                 {u"xm"_s, r.name},
                 {u"szbj"_s, r.className},
                 {u"zf"_s, r.score},
                 {u"pjf"_s, r.average}});
  }
  t.commit();
}

TreportForm *TdkmcForm::prepareReport() const {
  if (m_mode == Mode::Total)
    return app::window<TzfmcreportForm>();
  auto *report = app::window<TdkmcreportForm>();
  report->setSubject(ComboBox3->currentText().trimmed());
  return report;
}

void TdkmcForm::BitBtn2Click() { prepareReport()->preview(); }

void TdkmcForm::BitBtn4Click() { exportGrid(this, DBGrid1); }

void TdkmcForm::done(int result) {
  app::dm().ADODS_dkmc->close();
  app::dm().ADODS_zfmc->close();
  QDialog::done(result);
}
