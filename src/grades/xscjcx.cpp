/*
 * Shows the grades of one student in two steps: the button fills the roster with a class's
 * students, and a press on a roster cell loads that student's details and grades. The grades go
 * through one shared query, ADOQ_xscjxx, which showGrades runs again for each number, with
 * grades::kNobody standing for no student. Both handlers empty the old display before they read
 * new data, so a step that finds nothing leaves blanks and not another student's figures. prepare
 * has to run before the window is shown, as run does.
 */
#include "grades/xscjcx.h"

#include "app/context.h"
#include "app/ownedcursor.h"
#include "app/schoolmsDM.h"
#include "grades/grademodel.h"
#include "grades/gradewindow.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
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
// Seven widths, 860 in all, against a window opened 940 wide. A change to the columns of
// studentGradesSql needs a matching change here.
const QList<int> kWidths = {160, 150, 150, 120, 100, 100, 80};
} // namespace

TxscjcxForm::TxscjcxForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(u"学生成绩查询"_s);
  resize(940, 560);
  ComboBox1 = widgets::combo(this, QStringLiteral("ComboBox1"));
  BitBtn1 = widgets::button(this, "BitBtn1", u"查询"_s);
  StringGrid1 = new widgets::StringGrid(this);
  StringGrid1->setObjectName(u"StringGrid1"_s);
  grades::setUpRoster(StringGrid1);
  Edit2 = widgets::display(this, QStringLiteral("Edit2"));
  Edit3 = widgets::display(this, QStringLiteral("Edit3"));
  Edit4 = widgets::display(this, QStringLiteral("Edit4"));
  Edit5 = widgets::display(this, QStringLiteral("Edit5"));
  DBGrid1 = new widgets::DataGrid(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  DBGrid1->source()->setObjectName(u"DS_xscjxx"_s);

  auto *top = new QHBoxLayout;
  top->addWidget(grades::choicePanel(this, {{u"班级名称："_s, ComboBox1}}, BitBtn1));
  top->addWidget(StringGrid1, 1);
  auto *details = new QWidget(this);
  auto *d = new QGridLayout(details);
  d->setContentsMargins(0, 0, 0, 0);
  widgets::labelled(d, 0, 0, u"学籍号："_s, Edit2);
  widgets::labelled(d, 0, 1, u"姓名："_s, Edit3);
  widgets::labelled(d, 0, 2, u"性别："_s, Edit4);
  widgets::labelled(d, 0, 3, u"在校状态："_s, Edit5);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(details);
  layout->addWidget(DBGrid1, 1);

  grades::connectGuarded(BitBtn1, this, &TxscjcxForm::BitBtn1Click);
  app::connectGuarded(StringGrid1, &widgets::StringGrid::mouseDown, this,
                      [this](int column, int row) { StringGrid1MouseDown(column, row); });
  // Enter in a choice goes on to the next, from the last to the button.
  widgets::installEnterToNext(this);
}

void TxscjcxForm::prepare() {
  app::dm().fillList(ComboBox1, grades::kClassesSql);
  ComboBox1->setCurrentIndex(-1);
  clearDetails();
  StringGrid1->setSize(1, grades::kRosterRows);
  StringGrid1->clearCells();
  showGrades(grades::kNobody);
}

void TxscjcxForm::run() {
  prepare();
  dialogs::showModal(this);
}

void TxscjcxForm::clearDetails() {
  for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit5})
    e->clear();
}

// The query is closed before its SQL and parameter change, and the widths are set after the
// dataset because they apply to the columns it brings. kNobody takes the same path as a real
// number, so the grid has an open dataset even when it shows no grades.
void TxscjcxForm::showGrades(const QString &number) {
  db::Query *q = app::dm().ADOQ_xscjxx;
  q->close();
  q->setSQL(grades::studentGradesSql());
  q->setParam(u"xjh"_s, number);
  q->open();
  DBGrid1->setDataset(q);
  grades::setColumnWidths(DBGrid1, kWidths);
}

void TxscjcxForm::BitBtn1Click() {
  const QString className = ComboBox1->currentText().trimmed();
  if (className.isEmpty()) {
    dialogs::error(this, u"班级名称不能为空！"_s);
    ComboBox1->setFocus();
    return;
  }
  // The clearing comes after the name check, so a press with no class chosen leaves the window as
  // it was.
  StringGrid1->clearCells();
  clearDetails();
  showGrades(grades::kNobody);
  const QStringList entries = grades::classRoster(className);
  if (!entries.isEmpty())
    grades::fillRoster(StringGrid1, entries);
}

void TxscjcxForm::StringGrid1MouseDown(int column, int row) {
  clearDetails();
  showGrades(grades::kNobody);
  const QString number = grades::showRosterStudent(StringGrid1, column, row, Edit2, Edit3);
  // Without a student under the press, the details and grades stay cleared.
  if (number.isEmpty())
    return;
  app::OwnedCursor own(*app::dm().ADOQ_xsdaxx);
  db::Query *student = &own;
  student->setParam(u"xjh"_s, number);
  student->open();
  // When no record is found, sex and status stay empty, but the grades are still looked up by
  // number.
  if (!student->isEmpty()) {
    Edit4->setText(student->fieldText(u"性别"_s));
    Edit5->setText(student->fieldText(u"当前状态"_s));
  }
  student->close();
  showGrades(number);
}

// QDialog sends accept, reject and the close button through done, so closing the shared query here
// covers each of them.
void TxscjcxForm::done(int result) {
  app::dm().ADOQ_xscjxx->close();
  QDialog::done(result);
}
