/*
 * Computes a class's statistics per subject into a result table, shows that table in a grid and
 * draws the score bands of one subject as a chart. BitBtn1 runs the whole path: compute closes the
 * grid's dataset and replaces the table's rows, showResults opens the dataset again, and
 * ComboBox4Change redraws the chart. The chart does not come from the result table; it reads the
 * grades again for Edit1 to Edit3 and the subject in ComboBox4. m_chart keeps what was last drawn,
 * and prepareReport hands it to the report along with the three edits.
 */
#include "grades/xscjtj.h"

#include "app/context.h"
#include "app/ownedcursor.h"
#include "app/schoolmsDM.h"
#include "grades/bjcjtjreport.h"
#include "grades/fzsz.h"
#include "grades/gradewindow.h"
#include "grades/scratch.h"
#include "grades/statistics.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/scan.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/progress.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/enternext.h"
#include "platform/widgets/named.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kResults = u"班级成绩统计表"_s;
// Ten widths, 120 + 9 × 80 = 840 in all, one for each column that compute fills.
const QList<int> kWidths = {120, 80, 80, 80, 80, 80, 80, 80, 80, 80};

QStringList subjects() { return app::dm().listValues(grades::kCoursesSql); }

// The grade rows of one class, period and exam type, every subject, in one
// read; the figures are made of them by the one pass and excellence rule.
const QString kRowsSql =
    u"select [科目],[成绩],case when [缺考标志] then 1 else 0 end from [学生成绩] where "
    u"[班级名称]=:bjmc and "
    u"[时间段]=:sjd and [考试类型]=:kslx"_s;
} // namespace

TxscjtjForm::TxscjtjForm(QWidget *parent) : grades::ClassSetDialog(parent) {
  setWindowTitle(u"学生成绩统计"_s);
  // At 1366 x 768 the grid's ten columns and the chart stand side by side.
  resize(1300, 620);
  DBGrid1 = new widgets::DataGrid(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  DBGrid1->source()->setObjectName(u"DS_cjtj"_s);
  ComboBox4 = widgets::combo(this, QStringLiteral("ComboBox4"));
  ChartView1 = new QChartView(this);
  ChartView1->setObjectName(u"ChartView1"_s);
  ChartView1->setAccessibleName(u"成绩统计图"_s);
  ChartView1->viewport()->setAccessibleName(u"成绩统计图"_s);
  ChartView1->setRenderHint(QPainter::Antialiasing);
  ChartView1->setMinimumSize(380, 300);
  BitBtn1 = widgets::button(this, "BitBtn1", u"确定"_s);
  BitBtn2 = widgets::button(this, "BitBtn2", u"打印预览"_s);
  BitBtn3 = widgets::button(this, "BitBtn3", u"分值设置"_s);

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
  middle->addWidget(DBGrid1);
  middle->addWidget(chartPanel, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(shownPanel());
  layout->addLayout(middle, 1);
  layout->addWidget(choicesPanel());
  layout->addWidget(widgets::buttonPanel(this, {BitBtn1, BitBtn2, BitBtn3}));

  grades::connectGuarded(BitBtn1, this, &TxscjtjForm::BitBtn1Click);
  grades::connectGuarded(BitBtn2, this, &TxscjtjForm::BitBtn2Click);
  grades::connectGuarded(BitBtn3, this, &TxscjtjForm::BitBtn3Click);
  app::connectGuarded(ComboBox4, &QComboBox::currentIndexChanged, this,
                      [this] { ComboBox4Change(); });
  // The view made a chart of its own, which setChart gives back to us.
  QChart *own = ChartView1->chart();
  ChartView1->setChart(grades::makeChart({}));
  delete own;
  // Enter in a choice goes on to the next, from the last to the button.
  widgets::installEnterToNext(this);
}

void TxscjtjForm::prepare() {
  TschoolmsDMForm &dm = app::dm();
  prepareChoices();
  {
    // Filling the list and setting its index can each set off ComboBox4Change. The blocker holds
    // that back, and the single call at the end of prepare draws the chart.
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

// Runs after each opening of ADODS_cjtj. The widths are set first, because the minimum width is
// then taken from the header's resulting length.
void TxscjtjForm::setupGrid() {
  DBGrid1->setDataset(app::dm().ADODS_cjtj);
  grades::setColumnWidths(DBGrid1, kWidths);
  // Never narrower than its columns: all ten stay in view, without a scroll
  // bar across.
  const QHeaderView *rows = DBGrid1->verticalHeader();
  DBGrid1->setMinimumWidth(DBGrid1->horizontalHeader()->length() +
                           (rows->isHidden() ? 0 : rows->width()) + 2 * DBGrid1->frameWidth() +
                           DBGrid1->verticalScrollBar()->sizeHint().width());
}

void TxscjtjForm::BitBtn1Click() {
  // The grid shows the table as it stands: the new figures, or those before
  // when the computing failed (the fields and the chart then stay theirs).
  auto show = qScopeGuard([this] { showResults(); });
  if (!buildForChoices([this] {
        dialogs::Progress progress(this, u"成绩统计"_s);
        compute(&progress);
        progress.finish();
      }))
    return;
  // Dismissed first, so that showResults runs only once on this path.
  show.dismiss();
  showResults();
  ComboBox4Change();
}

// Returns with the dataset closed, so the caller has to call showResults. The grades are read
// once, grouped by subject in memory and then counted subject by subject, which saves a query for
// each subject. Emptying and refilling the table share one transaction, so a failure before the
// commit leaves the earlier figures in place.
void TxscjtjForm::compute(dialogs::Progress *progress) {
  TschoolmsDMForm &dm = app::dm();
  dm.ADODS_cjtj->close();
  db::Transaction t(*dm.mainADOC);
  grades::emptyWorkTable(kResults);
  // The scores of every subject that has grade rows, in one read.
  QHash<QString, QList<grades::Score>> scores;
  if (progress)
    progress->setStage(u"正在读取成绩……"_s);
  qint64 read = 0;
  db::scan(*dm.mainADOC, kRowsSql,
           {{u"bjmc"_s, Edit1->text()}, {u"sjd"_s, Edit2->text()}, {u"kslx"_s, Edit3->text()}},
           [&](const db::ScanRow &r) {
             const QByteArrayView subject = r.text(0);
             // A null [缺考标志] falls to the else branch of the query and counts as not absent.
             scores[QString::fromUtf8(subject)].push_back({r.real(1), r.integer(2) != 0});
             // Reported at each 2000th row only: 4500 rows give two steps, at 2000 and 4000.
             if (progress && ++read % 2000 == 0)
               progress->advance(read);
           });
  const grades::MarksTable marks = grades::MarksTable::read();
  // One row per subject of [课程].
  const QStringList all = subjects();
  if (progress)
    progress->setStage(u"正在统计 %1 门科目……"_s.arg(all.size()), all.size());
  qint64 counted = 0;
  for (const QString &subject : all) {
    // A subject without grades gets an empty list from value() and still has its row, while grades
    // whose subject is not in [课程] enter no row. With three courses and grades in two of them,
    // three rows are written.
    const grades::SubjectStats s = grades::subjectStats(scores.value(subject), marks.of(subject));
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
    if (progress)
      progress->advance(++counted);
  }
  t.commit();
}

void TxscjtjForm::showResults() {
  app::dm().ADODS_cjtj->open();
  setupGrid();
}

// Builds m_chart afresh each time. Without a class in Edit1 or a chosen subject it stays empty,
// and an empty chart replaces the old one.
void TxscjtjForm::ComboBox4Change() {
  const QString subject = ComboBox4->currentText().trimmed();
  m_chart = {};
  if (!Edit1->text().isEmpty() && !subject.isEmpty()) {
    app::OwnedCursor own(*app::dm().ADOQ_cjtjxx);
    db::Query *q = &own;
    q->setParam(u"bjmc"_s, Edit1->text());
    q->setParam(u"sjd"_s, Edit2->text());
    q->setParam(u"kslx"_s, Edit3->text());
    q->setParam(u"km"_s, subject);
    q->open();
    QList<grades::Score> scores;
    // The fields are taken by position, so the query has to give the score first and the absence
    // flag second.
    for (q->first(); !q->eof(); q->next())
      scores.push_back({q->field(0).toDouble(), q->field(1).toBool()});
    q->close();
    // The marks are read for each drawing. Band names, axis title and counts all use this one
    // copy, so the names and the counts are cut at the same limits.
    const grades::Marks marks = grades::MarksTable::read().of(subject);
    m_chart.title =
        u"%1 成绩分段（%2 %3 %4）"_s.arg(subject, Edit1->text(), Edit2->text(), Edit3->text());
    m_chart.bands = grades::bandNames(marks);
    m_chart.axisTitle = u"成绩段（及格分%1，优秀分%2）"_s.arg(marks.pass).arg(marks.excellent);
    m_chart.counts = grades::bandCounts(scores, marks);
  }
  // setChart leaves the previous chart to the caller. It is deleted only after the view has taken
  // the new one, so the view does not point at a deleted chart.
  QChart *old = ChartView1->chart();
  ChartView1->setChart(grades::makeChart(m_chart));
  delete old;
}

// Labels and chart are set on every call from the edits and m_chart as they stand; nothing is
// computed or read from the database here.
TbjcjtjreportForm *TxscjtjForm::prepareReport() const {
  auto *report = app::window<TbjcjtjreportForm>();
  report->setLabel(u"QRLabel3"_s, Edit1->text().trimmed());
  report->setLabel(u"QRLabel5"_s, Edit2->text().trimmed());
  report->setLabel(u"QRLabel7"_s, Edit3->text().trimmed());
  report->setChart(m_chart);
  return report;
}

void TxscjtjForm::BitBtn2Click() { prepareReport()->preview(); }

// Redoes neither the table nor the chart: the chart reads the marks at its next drawing, the table
// at the next compute.
void TxscjtjForm::BitBtn3Click() { grades::editMarks(); }

void TxscjtjForm::done(int result) {
  app::dm().ADODS_cjtj->close();
  QDialog::done(result);
}
