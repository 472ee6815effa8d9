/*
 * Edits the pass and excellence marks directly in the shared ADODS_fzsz dataset. editMarks first
 * adds the rows that are missing, then openMarks opens the dataset and binds it to the grid, and
 * the window runs modally. Both ways of leaving the window go through storeAndClose, which posts a
 * pending edit and closes the dataset.
 */
#include "grades/fzsz.h"

#include "app/application.h"
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "grades/gradegrid.h"
#include "grades/grademodel.h"
#include "grades/gradewindow.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/datagrid.h"

#include <QCloseEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kPassColumn = 2;
}

TfzszForm::TfzszForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(u"及格分优秀分设置"_s);
  setFixedSize(360, 320);
  DBGrid1 = new widgets::DataGrid(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  DBGrid1->source()->setObjectName(u"DS_fzsz"_s);
  DBGrid1->setRowSelect(false);
  DBGrid1->setCellEditing(true);
  DBGrid1->painting().buttonFaceColumns = {0, 1};
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(DBGrid1);
  app::connectGuarded(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
                      &TfzszForm::DBGrid1ColEnter);
  grades::showRefusals(DBGrid1, this);
}

void TfzszForm::openMarks() {
  db::Query *marks = app::dm().ADODS_fzsz;
  marks->open();
  DBGrid1->setDataset(marks);
  DBGrid1->setupColumns({150, 80, 80});
  if (!marks->isEmpty())
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, kPassColumn));
}

// Moving the current cell to column 2 raises currentChanged again; that second call finds a column
// that is not below kPassColumn and stops, so there is no endless loop.
void TfzszForm::DBGrid1ColEnter(const QModelIndex &current, const QModelIndex &) {
  if (current.isValid() && current.column() < kPassColumn)
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(current.row(), kPassColumn));
}

void TfzszForm::storeAndClose() {
  app::guarded([this] {
    // Text still in an open cell editor has to reach the dataset before the post, or it would be
    // lost.
    DBGrid1->commitEditing();
    db::Query *marks = app::dm().ADODS_fzsz;
    if (marks->isOpen())
      marks->post();
  });
  // An edit the post did not store is dropped here before the dataset closes.
  app::dm().ADODS_fzsz->cancel();
  app::dm().ADODS_fzsz->close();
}

void TfzszForm::closeEvent(QCloseEvent *event) {
  // QDialog::closeEvent rejects a visible dialog, which calls done and so storeAndClose a second
  // time; the isOpen test keeps that pass from posting to a closed dataset.
  storeAndClose();
  QDialog::closeEvent(event);
}

void TfzszForm::done(int result) {
  storeAndClose();
  QDialog::done(result);
}

namespace grades {

void editMarks() {
  TschoolmsDMForm &dm = app::dm();
  {
    // The inner block ends the transaction before openMarks runs, so the grid opens on the
    // committed rows.
    db::Transaction t(*dm.mainADOC);
    const MarksTable marks = MarksTable::read();
    for (const QString &subject : dm.listValues(kCoursesSql))
      if (!marks.has(subject))
        dm.change(u"insert into [及格分优秀分设置] ([科目],[及格分],[优秀分]) "
                  u"values(:km,:jgf,:yxf)"_s,
                  {{u"km"_s, subject}, {u"jgf"_s, 60.0}, {u"yxf"_s, 90.0}});
    t.commit();
  }
  auto *marks = app::window<TfzszForm>();
  marks->openMarks();
  dialogs::showModal(marks);
}

} // namespace grades
