#include "grades/xscjtj.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "browse/formparts.h"
#include "grades/bjcjtjreport.h"
#include "grades/fzsz.h"
#include "grades/gradewindow.h"
#include "grades/scratch.h"
#include "grades/statistics.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kResults = u"班级成绩统计表"_s;
const QList<int> kWidths = {120, 80, 80, 80, 80, 80, 80, 80, 80, 80};

// The marks row of a subject (the first one found), if it has one.
std::optional<grades::Marks> findMarks(const QString &subject) {
  db::Query *q = app::dm().ADOQ_findfz;
  q->close();
  q->setParam(u"km"_s, subject);
  q->open();
  std::optional<grades::Marks> m;
  if (!q->isEmpty())
    m = grades::Marks{q->field(0).toDouble(), q->field(1).toDouble()};
  q->close();
  return m;
}

// The marks a subject is judged against: its row, else 60 and 90.
grades::Marks marksOf(const QString &subject) {
  return findMarks(subject).value_or(grades::Marks{});
}

QStringList subjects() { return app::dm().listValues(grades::kCoursesSql); }
} // namespace

TxscjtjForm::TxscjtjForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
  setWindowTitle(u"学生成绩统计"_s);
  resize(1100, 560);
  namespace parts = browse::parts;
  Edit1 = parts::edit(this, "Edit1");
  Edit2 = parts::edit(this, "Edit2");
  Edit3 = parts::edit(this, "Edit3");
  for (QLineEdit *e : {Edit1, Edit2, Edit3})
    e->setReadOnly(true);
  DBGrid1 = new widgets::DataGrid(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  DBGrid1->source()->setObjectName(u"DS_cjtj"_s);
  ComboBox1 = parts::combo(this, "ComboBox1");
  ComboBox2 = parts::combo(this, "ComboBox2");
  ComboBox3 = parts::combo(this, "ComboBox3");
  ComboBox4 = parts::combo(this, "ComboBox4");
  ChartView1 = new QChartView(this);
  ChartView1->setObjectName(u"ChartView1"_s);
  ChartView1->setRenderHint(QPainter::Antialiasing);
  ChartView1->setMinimumSize(380, 300);
  BitBtn1 = parts::button(this, "BitBtn1", u"确定"_s);
  BitBtn2 = parts::button(this, "BitBtn2", u"打印预览"_s);
  BitBtn3 = parts::button(this, "BitBtn3", u"分值设置"_s);

  auto *shown = new QWidget(this);
  auto *top = new QGridLayout(shown);
  top->setContentsMargins(0, 0, 0, 0);
  parts::labelled(top, 0, 0, u"班级名称："_s, Edit1);
  parts::labelled(top, 0, 1, u"时间段："_s, Edit2);
  parts::labelled(top, 0, 2, u"考试类型："_s, Edit3);
  auto *chartPanel = new QWidget(this);
  auto *chartLayout = new QVBoxLayout(chartPanel);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  auto *chartChoice = new QHBoxLayout;
  auto *chartLabel = new QLabel(u"图表科目："_s);
  chartLabel->setBuddy(ComboBox4);
  chartChoice->addWidget(chartLabel);
  chartChoice->addWidget(ComboBox4, 1);
  chartLayout->addLayout(chartChoice);
  chartLayout->addWidget(ChartView1, 1);
  auto *middle = new QHBoxLayout;
  middle->addWidget(DBGrid1, 3);
  middle->addWidget(chartPanel, 2);
  auto *choices = new QWidget(this);
  auto *bottom = new QGridLayout(choices);
  bottom->setContentsMargins(0, 0, 0, 0);
  parts::labelled(bottom, 0, 0, u"班级名称："_s, ComboBox1);
  parts::labelled(bottom, 0, 1, u"时间段："_s, ComboBox2);
  parts::labelled(bottom, 0, 2, u"考试类型："_s, ComboBox3);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(shown);
  layout->addLayout(middle, 1);
  layout->addWidget(choices);
  layout->addWidget(parts::buttonRow(this, {BitBtn1, BitBtn2, BitBtn3}));

  grades::connectGuarded(BitBtn1, this, &TxscjtjForm::BitBtn1Click);
  grades::connectGuarded(BitBtn2, this, &TxscjtjForm::BitBtn2Click);
  grades::connectGuarded(BitBtn3, this, &TxscjtjForm::BitBtn3Click);
  connect(ComboBox4, &QComboBox::currentIndexChanged, this,
          [this] { app::guarded([this] { ComboBox4Change(); }); });
  ChartView1->setChart(grades::makeChart({}));
}

void TxscjtjForm::prepare() {
  TschoolmsDMForm &dm = app::dm();
  dm.fillList(ComboBox1, grades::kClassesSql);
  dm.fillList(ComboBox2, grades::kPeriodsSql);
  dm.fillList(ComboBox3, grades::kExamTypesSql);
  for (QComboBox *c : {ComboBox1, ComboBox2, ComboBox3})
    c->setCurrentIndex(-1);
  for (QLineEdit *e : {Edit1, Edit2, Edit3})
    e->clear();
  {
    const QSignalBlocker quiet(ComboBox4);
    dm.fillList(ComboBox4, grades::kCoursesSql);
    ComboBox4->setCurrentIndex(ComboBox4->count() > 0 ? 0 : -1);
  }
  dm.ADODS_cjtj->close();
  grades::emptyWorkTable(kResults);
  dm.ADODS_cjtj->open();
  setupGrid();
  ComboBox4Change();
}

void TxscjtjForm::run() {
  prepare();
  dialogs::showModal(this);
}

void TxscjtjForm::setupGrid() {
  DBGrid1->setDataset(app::dm().ADODS_cjtj);
  grades::setColumnWidths(DBGrid1, kWidths);
}

void TxscjtjForm::BitBtn1Click() {
  const std::pair<QComboBox *, QString> checks[] = {{ComboBox1, u"班级名称不能为空！"_s},
                                                    {ComboBox2, u"时间段不能为空！"_s},
                                                    {ComboBox3, u"考试类型不能为空！"_s}};
  for (const auto &[box, message] : checks)
    if (box->currentText().trimmed().isEmpty()) {
      dialogs::error(this, message);
      box->setFocus();
      return;
    }
  const QString className = ComboBox1->currentText().trimmed(),
                period = ComboBox2->currentText().trimmed(),
                examType = ComboBox3->currentText().trimmed();
  Edit1->setText(className);
  Edit2->setText(period);
  Edit3->setText(examType);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });

  TschoolmsDMForm &dm = app::dm();
  dm.ADODS_cjtj->close();
  db::Transaction t(*dm.mainADOC);
  grades::emptyWorkTable(kResults);
  // The grade rows of the class, period and exam type, by subject.
  QHash<QString, QList<grades::Score>> rows;
  db::Query *set = dm.ADOQ_findxscj;
  set->close();
  set->setParam(u"bjmc"_s, className);
  set->setParam(u"sjd"_s, period);
  set->setParam(u"kslx"_s, examType);
  set->open();
  for (set->first(); !set->eof(); set->next())
    rows[set->fieldText(u"科目"_s)].push_back(
        {set->field(u"成绩"_s).toDouble(), set->field(u"缺考标志"_s).toBool()});
  set->close();
  for (const QString &subject : subjects()) {
    const grades::SubjectStats s = grades::subjectStats(rows.value(subject), marksOf(subject));
    dm.change(u"insert into [班级成绩统计表] ([科目],[考试人次],[缺考人次],[最高分],[最低分],"
              u"[平均成绩],[不及格人数],[不及格率],[优秀人数],[优秀率]) values(:km,:ksrc,:qkrc,"
              u":zgf,:zdf,:pjcj,:bjgrs,:bjgl,:yxrs,:yxl)"_s,
              {{u"km"_s, subject},
               {u"ksrc"_s, s.sat},
               {u"qkrc"_s, s.absent},
               {u"zgf"_s, s.highest},
               {u"zdf"_s, s.lowest},
               {u"pjcj"_s, s.average},
               {u"bjgrs"_s, s.failing},
               {u"bjgl"_s, s.failingRate},
               {u"yxrs"_s, s.excellent},
               {u"yxl"_s, s.excellentRate}});
  }
  t.commit();
  dm.ADODS_cjtj->open();
  setupGrid();
  ComboBox4Change();
}

void TxscjtjForm::ComboBox4Change() {
  const QString subject = ComboBox4->currentText().trimmed();
  m_chart = {};
  if (!Edit1->text().isEmpty() && !subject.isEmpty()) {
    db::Query *q = app::dm().ADOQ_cjtjxx;
    q->close();
    q->setParam(u"bjmc"_s, Edit1->text());
    q->setParam(u"sjd"_s, Edit2->text());
    q->setParam(u"kslx"_s, Edit3->text());
    q->setParam(u"km"_s, subject);
    q->open();
    QList<grades::Score> scores;
    for (q->first(); !q->eof(); q->next())
      scores.push_back({q->field(0).toDouble(), q->field(1).toBool()});
    q->close();
    const grades::Marks marks = marksOf(subject);
    m_chart.title =
        u"%1 成绩分段（%2 %3 %4）"_s.arg(subject, Edit1->text(), Edit2->text(), Edit3->text());
    m_chart.bands = grades::bandNames(marks);
    m_chart.counts = grades::bandCounts(scores, marks);
  }
  QChart *old = ChartView1->chart();
  ChartView1->setChart(grades::makeChart(m_chart));
  delete old;
}

void TxscjtjForm::BitBtn2Click() {
  auto *report = app::window<TbjcjtjreportForm>();
  report->setLabel(u"QRLabel3"_s, Edit1->text().trimmed());
  report->setLabel(u"QRLabel5"_s, Edit2->text().trimmed());
  report->setLabel(u"QRLabel7"_s, Edit3->text().trimmed());
  report->setChart(m_chart);
  report->preview();
}

void TxscjtjForm::BitBtn3Click() {
  TschoolmsDMForm &dm = app::dm();
  {
    db::Transaction t(*dm.mainADOC);
    for (const QString &subject : subjects())
      if (!findMarks(subject))
        dm.change(u"insert into [及格分优秀分设置] ([科目],[及格分],[优秀分]) "
                  u"values(:km,:jgf,:yxf)"_s,
                  {{u"km"_s, subject}, {u"jgf"_s, 60.0}, {u"yxf"_s, 90.0}});
    t.commit();
  }
  auto *marks = app::window<TfzszForm>();
  marks->openMarks();
  dialogs::showModal(marks);
}

void TxscjtjForm::done(int result) {
  app::dm().ADODS_cjtj->close();
  QDialog::done(result);
}
