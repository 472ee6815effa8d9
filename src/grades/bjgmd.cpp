/*
 * Collects the failing scores of one class, period and exam type in the work table [不及格名单], which
 * the grid, the export and the printed report then show. BitBtn1Click hands build to
 * buildForChoices, and showList reopens the table afterwards. The query ADODS_bjgmd belongs to the
 * shared data module, so it is closed before the table is rewritten and again when the window
 * ends. m_builtFor keeps the choices of the last finished build for the report's heading.
 */
#include "grades/bjgmd.h"

#include "app/context.h"
#include "app/ownedcursor.h"
#include "app/schoolmsDM.h"
#include "browse/export.h"
#include "grades/bjgmdreport.h"
#include "grades/fzsz.h"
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

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kResults = u"不及格名单"_s;
const QList<int> kWidths = {180, 180, 180};
} // namespace

TbjgmdForm::TbjgmdForm(QWidget *parent) : grades::ClassSetDialog(parent) {
  setWindowTitle(u"不及格名单"_s);
  resize(720, 520);
  DBGrid1 = new widgets::DataGrid(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  DBGrid1->source()->setObjectName(u"DS_bjgmd"_s);
  BitBtn1 = widgets::button(this, "BitBtn1", u"查看名单"_s);
  BitBtn2 = widgets::button(this, "BitBtn2", u"打印预览"_s);
  BitBtn3 = widgets::button(this, "BitBtn3", u"分值设置"_s);
  BitBtn4 = widgets::button(this, "BitBtn4", u"导出Execl"_s);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(shownPanel());
  layout->addWidget(DBGrid1, 1);
  layout->addWidget(choicesPanel());
  layout->addWidget(widgets::buttonPanel(this, {BitBtn1, BitBtn2, BitBtn3, BitBtn4}));

  grades::connectGuarded(BitBtn1, this, &TbjgmdForm::BitBtn1Click);
  grades::connectGuarded(BitBtn2, this, &TbjgmdForm::BitBtn2Click);
  grades::connectGuarded(BitBtn3, this, &TbjgmdForm::BitBtn3Click);
  grades::connectGuarded(BitBtn4, this, &TbjgmdForm::BitBtn4Click);
  // Enter in a choice goes on to the next, from the last to the button.
  widgets::installEnterToNext(this);
}

void TbjgmdForm::prepare() {
  TschoolmsDMForm &dm = app::dm();
  prepareChoices();
  // The remembered choices go together with the rows, so a report made before the first build does
  // not carry the heading of an earlier opening.
  m_builtFor.clear();
  dm.ADODS_bjgmd->close();
  grades::emptyWorkTable(kResults);
  showList();
}

void TbjgmdForm::run() {
  prepare();
  dialogs::showModal(this);
}

void TbjgmdForm::showList() {
  app::dm().ADODS_bjgmd->open();
  DBGrid1->setDataset(app::dm().ADODS_bjgmd);
  grades::setColumnWidths(DBGrid1, kWidths);
}

void TbjgmdForm::BitBtn1Click() {
  // The list on screen is the table as it stands: the new one, or the
  // previous one when the build failed.
  const auto show = qScopeGuard([this] { showList(); });
  buildForChoices([this] { build(); });
}

// Emptying and refilling share one transaction, so a failure part way leaves the former list in
// place. Locals are destroyed in reverse order: when an exception leaves the loop, closeRows
// closes the cursor before the transaction ends.
void TbjgmdForm::build() {
  TschoolmsDMForm &dm = app::dm();
  dm.ADODS_bjgmd->close();
  db::Transaction t(*dm.mainADOC);
  grades::emptyWorkTable(kResults);
  app::OwnedCursor own(*dm.ADOQ_findxscj);
  db::Query *q = &own;
  q->setParam(u"bjmc"_s, Edit1->text());
  q->setParam(u"sjd"_s, Edit2->text());
  q->setParam(u"kslx"_s, Edit3->text());
  q->open();
  const auto closeRows = qScopeGuard([q] { q->close(); });
  const grades::MarksTable marks = grades::MarksTable::read();
  for (q->first(); !q->eof(); q->next()) {
    // Absent students are passed over before their score is looked at, so a 0 stored beside the
    // flag does not put them on the list.
    if (q->field(u"缺考标志"_s).toBool())
      continue;
    const QString subject = q->fieldText(u"科目"_s);
    // A null score reads as 0 here and is judged like an entered 0.
    const double score = q->field(u"成绩"_s).toDouble();
    if (marks.of(subject).fails(score))
      dm.change(u"insert into [不及格名单] ([科目],[不及格名单],[成绩]) values(:km,:bjgmd,:cj)"_s,
                {{u"km"_s, subject}, {u"bjgmd"_s, q->fieldText(u"姓名"_s)}, {u"cj"_s, score}});
  }
  t.commit();
  // Set only after the commit, so a failed build keeps the choices that belong to the rows still
  // in the table.
  m_builtFor = {Edit1->text(), Edit2->text(), Edit3->text()};
}

TbjgmdreportForm *TbjgmdForm::prepareReport() const {
  auto *report = app::window<TbjgmdreportForm>();
  // Headed with what the list was built for, not the boxes as they are now.
  report->setLabel(u"QRLabel3"_s, m_builtFor.value(0));
  report->setLabel(u"QRLabel5"_s, m_builtFor.value(1));
  report->setLabel(u"QRLabel7"_s, m_builtFor.value(2));
  return report;
}

void TbjgmdForm::BitBtn2Click() { prepareReport()->preview(); }

// Nothing is rebuilt after the marks are edited: the list keeps the judgement of its last build
// until "查看名单" is pressed again.
void TbjgmdForm::BitBtn3Click() { grades::editMarks(); }

void TbjgmdForm::BitBtn4Click() { exportGrid(this, DBGrid1); }

// QDialog's accept and reject both pass through done, so the shared query is closed on either way
// out.
void TbjgmdForm::done(int result) {
  app::dm().ADODS_bjgmd->close();
  QDialog::done(result);
}
