/*
 * Runs the archive window: a tool bar, a quick search and a grid over the ADODS_xsda dataset of
 * the data module. prepare() fills the class list, opens the dataset unfiltered, ties it to the
 * grid and sets up the columns; after that the quick search only switches the dataset's filter,
 * while the buttons act on its current row or hand over to other windows. The batch dialog works
 * on the same dataset, so this window keeps no rows of its own and releases the dataset through
 * closeList() when it closes.
 */
#include "students/xsdaxx.h"

#include "app/context.h"
#include "app/guarded.h"
#include "app/schoolmsDM.h"
#include "app/studentrecords.h"
#include "browse/export.h"
#include "browse/listkeys.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/filter.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/enternext.h"
#include "students/lists.h"
#include "students/plcz.h"
#include "students/xsdacx.h"
#include "students/xsjbxx.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kAllClasses = u"所有班级"_s;
db::Query *archive() { return app::dm().ADODS_xsda; }
} // namespace

TxsdaxxForm::TxsdaxxForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(u"xsdaxxForm"_s);
  setWindowTitle(u"学生档案"_s);
  setFont(QFont(u"宋体"_s, 9));
  resize(860, 560);

  Panel1 = new QFrame(this);
  Panel1->setFrameShape(QFrame::StyledPanel);
  auto *bar = new QHBoxLayout(Panel1);
  // One row for each tool button. It holds the address of the member pointer, so that the loop can
  // store the button it makes in the right field.
  struct Button {
    QToolButton **button;
    const char *name;
    const char16_t *caption;
    void (TxsdaxxForm::*click)();
  };
  const Button buttons[] = {
      {&SpeedButton1, "SpeedButton1", u"添加学生", &TxsdaxxForm::SpeedButton1Click},
      {&SpeedButton2, "SpeedButton2", u"修改", &TxsdaxxForm::SpeedButton2Click},
      {&SpeedButton3, "SpeedButton3", u"删除", &TxsdaxxForm::SpeedButton3Click},
      {&SpeedButton4, "SpeedButton4", u"批量操作", &TxsdaxxForm::SpeedButton4Click},
      {&SpeedButton5, "SpeedButton5", u"详细查询", &TxsdaxxForm::SpeedButton5Click},
      {&SpeedButton6, "SpeedButton6", u"打印", &TxsdaxxForm::SpeedButton6Click},
      {&SpeedButton7, "SpeedButton7", u"导出", &TxsdaxxForm::SpeedButton7Click},
      {&SpeedButton8, "SpeedButton8", u"退出", &TxsdaxxForm::SpeedButton8Click},
  };
  for (const Button &b : buttons) {
    auto *tb = new QToolButton(Panel1);
    tb->setObjectName(QLatin1String(b.name));
    tb->setText(QString::fromUtf16(b.caption));
    tb->setAutoRaise(true);
    tb->setMinimumSize(85, 40);
    // Copied for the lambda: the table is local to the constructor and gone by the time a button
    // is clicked.
    const auto click = b.click;
    app::connectGuarded(tb, &QToolButton::clicked, this, [this, click] { (this->*click)(); });
    bar->addWidget(tb);
    *b.button = tb;
  }
  bar->addStretch();

  auto *find = new QHBoxLayout;
  find->setContentsMargins(8, 4, 8, 4);
  ComboBox1 = new widgets::ComboBox(this);
  ComboBox1->setObjectName(u"ComboBox1"_s);
  ComboBox1->setEditable(false);
  ComboBox1->setMinimumWidth(140);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(u"Edit1"_s);
  BitBtn1 = new QPushButton(u"快速查找"_s, this);
  BitBtn1->setObjectName(u"BitBtn1"_s);
  // Keeps Enter for moving on; the search runs on a press of the button itself.
  BitBtn1->setAutoDefault(false);
  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  find->addWidget(new QLabel(u"班级名称："_s, this));
  find->addWidget(ComboBox1);
  find->addSpacing(16);
  find->addWidget(new QLabel(u"学生姓名："_s, this));
  find->addWidget(Edit1);
  find->addWidget(BitBtn1);
  find->addStretch();

  DBGrid1 = new widgets::DataGrid(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  // The source is the grid's own and not made here; it gets its dataset in prepare().
  DS_xsda = DBGrid1->source();
  DS_xsda->setObjectName(u"DS_xsda"_s);
  // A double click does the same as the modify button, including its test for an empty list.
  app::connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this,
                      [this] { SpeedButton2Click(); });

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addLayout(find);
  layout->addWidget(DBGrid1, 1);
  widgets::installEnterToNext(this);
  // The list keys; Enter keeps moving to the next control, as everywhere in
  // this window.
  browse::ListKeyButtons keys;
  keys.add = SpeedButton1;
  keys.modify = SpeedButton2;
  keys.remove = SpeedButton3;
  keys.query = SpeedButton5;
  keys.print = SpeedButton6;
  keys.exportTo = SpeedButton7;
  keys.enterModifies = false;
  browse::installListKeys(this, DBGrid1, keys);
}

void TxsdaxxForm::open() {
  prepare();
  dialogs::showModal(this);
}

// The order counts: the filter goes off before the dataset opens, so the window starts with the
// whole list, and the columns are set up last, when the source has a dataset to take them from.
void TxsdaxxForm::prepare() {
  ComboBox1->clear();
  ComboBox1->addItem(kAllClasses);
  ComboBox1->addItems(app::dm().listValues(u"select [班级名称] from [班级]"_s));
  // "All classes" has to stay at index 0, because the quick search takes only an index above 0 as
  // a class.
  ComboBox1->setCurrentIndex(0);
  Edit1->clear();
  archive()->setFiltered(false);
  archive()->open();
  DS_xsda->setDataset(archive());
  setUpGrid();
}

void TxsdaxxForm::setUpGrid() {
  DBGrid1->setupColumns(students::archiveWidths(), false);
  // The 19 widths belong to columns 0 to 18, so their number is the index of the next column, the
  // photo. The test covers a source that has no such column.
  const int photo = students::archiveWidths().size();
  if (photo < DS_xsda->columnCount())
    DBGrid1->setColumnHidden(photo, true);
}

QString TxsdaxxForm::quickFilter(const QString &klass, const QString &name) {
  // Class 一班 and name " 王 " give two conditions joined by "and": the class equal to 一班, and the
  // name like *王*, trimmed and matched anywhere. Both values pass through quoteLiteral() because
  // they become part of the filter text. An empty result means no filter at all.
  QStringList conditions;
  if (!klass.isEmpty() && klass != kAllClasses)
    conditions << u"[所在班级]="_s + db::quoteLiteral(klass);
  const QString text = name.trimmed();
  if (!text.isEmpty())
    conditions << u"[姓名] like "_s + db::quoteLiteral(u'*' + text + u'*');
  return conditions.join(u" and "_s);
}

void TxsdaxxForm::BitBtn1Click() {
  db::Query *ds = archive();
  const QString filter = quickFilter(
      ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString(), Edit1->text());
  // The rows are found once: a new filter replaces the one on, without the
  // whole list shown in between.
  if (filter.isEmpty()) {
    // No class and no name: the filter is only switched off, which brings the whole list back.
    ds->setFiltered(false);
    return;
  }
  ds->setFilter(filter);
  ds->setFiltered(true);
}

void TxsdaxxForm::SpeedButton1Click() {
  auto *w = app::window<TxsjbxxForm>();
  w->openForAdd();
}

void TxsdaxxForm::SpeedButton2Click() {
  db::Query *ds = archive();
  // Without a current row there is nothing to modify, and the click passes without a message.
  if (!ds->isOpen() || ds->isEmpty())
    return;
  // The entry window is handed the dataset itself, standing on the row selected in the grid.
  app::window<TxsjbxxForm>()->openForModify(*ds);
}

void TxsdaxxForm::SpeedButton3Click() {
  db::Query *ds = archive();
  if (!ds->isOpen() || ds->isEmpty())
    return;
  // The question is put together from the current row before anything is deleted, and any answer
  // but Ok leaves the row alone.
  if (dialogs::message(this, deleteQuestion(*ds), u"删除"_s, dialogs::Icon::Question,
                       dialogs::Buttons::OkCancel, dialogs::Answer::Cancel) == dialogs::Answer::Ok)
    ds->deleteRecord(); // the row itself, by its identity
}

// The grade and event rows under the student's number stay in the file
// (they are never deleted with the student): the question names them.
QString TxsdaxxForm::deleteQuestion(const db::Query &row) {
  const QString ask = u"您确定删除本记录吗？"_s;
  const QString number = row.field(u"学籍号"_s).toString();
  if (number.trimmed().isEmpty())
    return ask; // rows under no number belong to no one student
  QStringList kept;
  // Each entry returned becomes one part of the text, a kind with its number of rows; when nothing
  // comes back, the plain question is enough.
  for (const auto &[kind, count] : app::recordsUnderNumber(number))
    kept << u"%1记录 %2 条"_s.arg(kind).arg(count);
  if (kept.isEmpty())
    return ask;
  // All three texts go into one arg() call. In a chain of calls, a name that happened to contain
  // "%2" would be filled in by the next one.
  return u"学生“%1”（学籍号 %2）的%3将留在档案中，不随学生删除。\n"_s.arg(
             row.field(u"姓名"_s).toString(), number, kept.join(u"、"_s)) +
         ask;
}

void TxsdaxxForm::SpeedButton4Click() { app::window<TplczForm>()->open(); }

void TxsdaxxForm::SpeedButton5Click() {
  auto *q = app::window<TxsdacxForm>();
  q->reset();
  dialogs::showModal(q);
}

void TxsdaxxForm::SpeedButton6Click() { students::studentList().print(); }

void TxsdaxxForm::SpeedButton7Click() {
  if (archive()->isOpen())
    exportGrid(this, DBGrid1);
}

void TxsdaxxForm::SpeedButton8Click() { close(); }

// Takes the filter off as well as closing, so the shared dataset is not left narrowed for its next
// user.
void TxsdaxxForm::closeList() {
  archive()->setFiltered(false);
  archive()->close();
}

// Escape comes straight here through reject(), without passing the handler below first.
void TxsdaxxForm::done(int result) {
  closeList();
  QDialog::done(result);
}

// The base handler rejects a visible dialog and so reaches done() as well: closeList() can run
// twice for one closing and must stay harmless on a dataset already closed.
void TxsdaxxForm::closeEvent(QCloseEvent *event) {
  closeList();
  QDialog::closeEvent(event);
}
