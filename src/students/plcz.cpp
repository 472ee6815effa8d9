/*
 * Runs bulk updates and deletions on the student table from a dialog of options. Both buttons go
 * the same way: check the inputs of the ticked options, count the students concerned, ask with
 * those counts, then hand the statements to runAll(), which closes the archive dataset, runs them
 * and opens it again. The counts in the question are read before the transaction begins and so are
 * a forecast; the number told at the end is the sum of what the statements returned. prepare()
 * puts the controls back to their defaults before each showing by open().
 */
#include "students/plcz.h"

#include "app/application.h"
#include "app/context.h"
#include "app/guarded.h"
#include "app/schoolmsDM.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/enternext.h"
#include "platform/text/width.h"
#include "platform/widgets/keyfilter.h"
#include "platform/widgets/spinedit.h"
#include "students/lists.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Not editable, so that index -1 means "nothing chosen"; missing() and chosen() both rest on that.
widgets::ComboBox *pickList(QWidget *parent, const char *name) {
  auto *c = new widgets::ComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->setEditable(false);
  c->setMinimumWidth(130);
  return c;
}

QCheckBox *option(QWidget *parent, const char *name, const QString &caption) {
  auto *c = new QCheckBox(caption, parent);
  c->setObjectName(QLatin1String(name));
  return c;
}

// An increase edit: signed whole numbers; left empty it reads "0".
QLineEdit *increase(QWidget *parent, const char *name) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setMaximumWidth(50);
  widgets::installKeyFilter(e, widgets::KeyFamily::SignedWhole);
  // A local class cannot carry Q_OBJECT and needs none here, since it only overrides a virtual
  // method.
  struct Exit : QObject {
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *ev) override {
      if (ev->type() == QEvent::FocusOut) {
        // The filter is installed on the line edit alone, so the cast holds.
        auto *edit = static_cast<QLineEdit *>(o);
        if (edit->text().trimmed().isEmpty())
          edit->setText(u"0"_s);
      }
      // The event is passed on: the edit must still handle its own loss of focus.
      return false;
    }
  };
  // The edit is the filter's parent and deletes it with itself.
  e->installEventFilter(new Exit(e));
  return e;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption) {
  auto *b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  // In a dialog a push button is otherwise pressed by Enter, which in this window moves to the
  // next control.
  b->setAutoDefault(false);
  return b;
}

// No choice reads as an empty text. The change button asks for its lists before looking at the
// ticks, so an unticked row with nothing chosen comes through here as well.
QString chosen(const QComboBox *c) { return c->currentIndex() >= 0 ? c->currentText() : QString(); }

// The whole number of an increase; a lone "-" is none.
bool wholeNumber(QLineEdit *e, int &n) {
  bool ok = false;
  // On failure, a number too large for int included, n becomes 0; the caller has to go by the
  // result and not by n.
  n = text::numberText(e->text()).toInt(&ok);
  return ok;
}

// How many students a condition of [学生档案] takes (none: every student).
int studentsWhere(const QString &where = {},
                  const QList<std::pair<QString, QVariant>> &params = {}) {
  db::Query q(app::dm().mainADOC, u"plczcount"_s);
  // The condition is joined to the SQL as it stands, so it must be fixed text with :names; the
  // values travel in params.
  q.setSQL(u"select count(*) from [学生档案]"_s +
           (where.isEmpty() ? QString() : u" where "_s + where));
  for (const auto &[name, value] : params)
    q.setParam(name, value);
  q.open();
  // A bare count(*) yields one row even for an empty table, so the field can be read without a
  // test.
  return int(q.field(0).toLongLong());
}
int inClass(const QString &name) {
  return studentsWhere(u"[所在班级]=:szbj"_s, {{u"szbj"_s, name}});
}

// The question before a run: what it will do, in numbers; true on OK.
bool confirmed(QWidget *parent, const QString &title, const QStringList &lines) {
  // Any answer but Ok counts as a refusal.
  return dialogs::message(parent, lines.join(u'\n') + u"\n\n确定执行吗？"_s, title,
                          dialogs::Icon::Question, dialogs::Buttons::OkCancel,
                          dialogs::Answer::Cancel) == dialogs::Answer::Ok;
}

} // namespace

TplczForm::TplczForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(u"批量操作"_s);
  setFont(QFont(u"宋体"_s, 9));

  auto *upper = new QGroupBox(u"批量更改"_s, this);
  auto *ug = new QGridLayout(upper);
  CheckBox1 = option(upper, "CheckBox1", u"将班级名称"_s);
  ComboBox1 = pickList(upper, "ComboBox1");
  ComboBox2 = pickList(upper, "ComboBox2");
  ug->addWidget(CheckBox1, 0, 0);
  ug->addWidget(ComboBox1, 0, 1);
  ug->addWidget(new QLabel(u"更改为"_s, upper), 0, 2);
  ug->addWidget(ComboBox2, 0, 3);
  CheckBox2 = option(upper, "CheckBox2", u"将班级名称"_s);
  ComboBox3 = pickList(upper, "ComboBox3");
  ComboBox4 = pickList(upper, "ComboBox4");
  // The two statuses are fixed and filled in once; the class lists are left empty until prepare().
  ComboBox4->addItems({u"离校"_s, u"在校"_s});
  ug->addWidget(CheckBox2, 1, 0);
  ug->addWidget(ComboBox3, 1, 1);
  ug->addWidget(new QLabel(u"学生状态更改为"_s, upper), 1, 2);
  ug->addWidget(ComboBox4, 1, 3);
  CheckBox3 = option(upper, "CheckBox3", u"将班级名称"_s);
  ComboBox5 = pickList(upper, "ComboBox5");
  Edit1 = increase(upper, "Edit1");
  auto *years1 = new QHBoxLayout;
  years1->addWidget(Edit1);
  years1->addWidget(new QLabel(u"岁"_s, upper));
  years1->addStretch();
  ug->addWidget(CheckBox3, 2, 0);
  ug->addWidget(ComboBox5, 2, 1);
  ug->addWidget(new QLabel(u"学生年龄增加"_s, upper), 2, 2);
  ug->addLayout(years1, 2, 3);
  CheckBox4 = option(upper, "CheckBox4", u"将所有学生年龄增加"_s);
  Edit2 = increase(upper, "Edit2");
  auto *years2 = new QHBoxLayout;
  years2->addWidget(Edit2);
  years2->addWidget(new QLabel(u"岁"_s, upper));
  years2->addStretch();
  ug->addWidget(CheckBox4, 3, 0, 1, 2);
  ug->addLayout(years2, 3, 2, 1, 2);
  BitBtn1 = button(upper, "BitBtn1", u"批量更改"_s);
  ug->addWidget(BitBtn1, 4, 3, Qt::AlignRight);

  auto *lower = new QGroupBox(u"批量删除"_s, this);
  auto *lg = new QGridLayout(lower);
  CheckBox5 = option(lower, "CheckBox5", u"将班级名称"_s);
  ComboBox6 = pickList(lower, "ComboBox6");
  lg->addWidget(CheckBox5, 0, 0);
  lg->addWidget(ComboBox6, 0, 1);
  lg->addWidget(new QLabel(u"学生档案删除"_s, lower), 0, 2);
  CheckBox6 = option(lower, "CheckBox6", u"将年段为"_s);
  RxSpinEdit1 = new widgets::SpinEdit(lower);
  RxSpinEdit1->setObjectName(u"RxSpinEdit1"_s);
  RxSpinEdit1->setRange(0, 9999);
  lg->addWidget(CheckBox6, 1, 0);
  lg->addWidget(RxSpinEdit1, 1, 1);
  lg->addWidget(new QLabel(u"学生档案删除"_s, lower), 1, 2);
  CheckBox7 = option(lower, "CheckBox7", u"将在校状态为“离校”学生档案删除"_s);
  lg->addWidget(CheckBox7, 2, 0, 1, 3);
  CheckBox8 = option(lower, "CheckBox8", u"将所有学生档案删除"_s);
  lg->addWidget(CheckBox8, 3, 0, 1, 3);
  BitBtn2 = button(lower, "BitBtn2", u"批量删除"_s);
  lg->addWidget(BitBtn2, 4, 2, Qt::AlignRight);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(upper);
  layout->addWidget(lower);
  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  app::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  widgets::installEnterToNext(this);
}

void TplczForm::prepare() {
  const QStringList classes = app::dm().listValues(u"select [班级名称] from [班级]"_s);
  // ComboBox4 is not among these: clear() would lose its two fixed statuses.
  for (QComboBox *c : {ComboBox1, ComboBox2, ComboBox3, ComboBox5, ComboBox6}) {
    c->clear();
    c->addItems(classes);
  }
  // This has to follow the filling, because the first item added to an empty list becomes the
  // current one. At -1 a class must be picked on purpose before a ticked option can run.
  for (QComboBox *c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6})
    c->setCurrentIndex(-1);
  // In 2025 this offers cohort 2022.
  RxSpinEdit1->setValue(QDate::currentDate().year() - 3);
  Edit1->setText(u"1"_s);
  Edit2->setText(u"1"_s);
  for (QCheckBox *c :
       {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8})
    c->setChecked(false);
}

void TplczForm::open() {
  prepare();
  dialogs::showModal(this);
}

// True means the run must stop. The callers chain the tests with ||, so the first list without a
// choice gets the message and the focus and the later ones are not tried.
bool TplczForm::missing(QComboBox *list, const QString &message) {
  if (list->currentIndex() >= 0)
    return false;
  dialogs::error(this, message);
  list->setFocus();
  return true;
}

// The ticked operations in one transaction: all of them or, after the
// engine's message, none; the archive shows again either way.
void TplczForm::runAll(const QString &message, const std::function<int(TschoolmsDMForm &)> &ops) {
  TschoolmsDMForm &dm = app::dm();
  // Closed for the run, so that the grid holds no rows while the statements change them; each way
  // out below has to open it again.
  dm.ADODS_xsda->close();
  int count = 0;
  try {
    // If ops throws, t goes out of scope uncommitted before the handler is entered, so the archive
    // is reopened after the transaction has ended.
    db::Transaction t(*dm.mainADOC);
    count = ops(dm);
    t.commit();
  } catch (const db::Error &e) {
    // Reopened before the message, so the list is back behind it. The dialog stays open with its
    // ticks, and the user can correct the input and try again.
    reopenArchive();
    app::Application::showError(e.message());
    return;
  }
  reopenArchive();
  // The message must hold a %1 for the count. Only a run that went through closes the dialog.
  dialogs::notice(this, message.arg(count));
  close();
}

// The grid belongs to the archive window, so its columns are set up through the list's
// declaration, and only once the dataset is open.
void TplczForm::reopenArchive() {
  db::Query *ds = app::dm().ADODS_xsda;
  ds->open();
  students::studentList().setUpShownGrid();
}

void TplczForm::BitBtn1Click() {
  if (CheckBox1->isChecked() && (missing(ComboBox1, u"更改前班级名称不能为空！"_s) ||
                                 missing(ComboBox2, u"更改后班级名称不能为空！"_s)))
    return;
  if (CheckBox2->isChecked() && (missing(ComboBox3, u"更改状态班级名称不能为空！"_s) ||
                                 missing(ComboBox4, u"更改状态不能为空！"_s)))
    return;
  if (CheckBox3->isChecked() && missing(ComboBox5, u"更改前班级名称不能为空！"_s))
    return;
  // Every increase is read before anything is touched.
  int byClass = 0, byAll = 0;
  // Each entry ties a tick to its edit and, by pointer, to the variable that receives the number.
  // An unticked increase is not read at all: its text may be anything and its variable stays 0.
  for (auto [box, edit, n] : {std::tuple{CheckBox3, Edit1, &byClass}, {CheckBox4, Edit2, &byAll}})
    if (box->isChecked() && !wholeNumber(edit, *n)) {
      dialogs::error(this, u"“%1”不是有效的整数！"_s.arg(edit->text()));
      edit->setFocus();
      return;
    }
  // The question names what each change does to how many students. The
  // status goes to the students of the class before the run: a rename in
  // the same run neither brings students under it nor takes them out. The
  // age increases follow the rename: the class's students after it.
  const QString from = chosen(ComboBox1), to = chosen(ComboBox2), statusClass = chosen(ComboBox3);
  // A class renamed to its own name moves nobody, so the notes and the age count below treat that
  // as no rename.
  const bool renames = CheckBox1->isChecked() && from != to;
  QStringList lines;
  if (CheckBox1->isChecked()) {
    lines << u"将 %1 的 %2 名学生改为 %3"_s.arg(from).arg(inClass(from)).arg(to);
    // Students already in the target class make this a merge: afterwards nothing in the class
    // column tells the two groups apart, hence the extra line.
    if (const int there = renames ? inClass(to) : 0; there > 0)
      lines << u"%1 已有 %2 名学生，合并后不能再分开"_s.arg(to).arg(there);
  }
  if (CheckBox2->isChecked()) {
    lines << u"将 %1 的 %2 名学生状态改为 %3"_s.arg(statusClass)
                 .arg(inClass(statusClass))
                 .arg(chosen(ComboBox4));
    // With 30 students in A and 20 in B, renaming A to B and setting B's status counts 20 above,
    // and this note names the 30 who join B with their status untouched.
    if (renames && statusClass == to)
      lines << u"（学生状态按本次运行前的班级更改：由 %1 改名转入 %2 的 %3 名学生不改状态）"_s
                   .arg(from, to)
                   .arg(inClass(from));
    else if (renames && statusClass == from)
      lines << u"（学生状态按本次运行前的班级更改：%1 的这些学生随改名转入 %2，状态同样更改）"_s
                   .arg(from, to);
  }
  if (CheckBox3->isChecked()) {
    const QString c = chosen(ComboBox5);
    // The count foresees the rename. With 30 students in A, 20 in B and A renamed to B, an
    // increase for B reaches 50, one for A reaches 0, and one for a third class reaches that
    // class's own number.
    const int n = !renames    ? inClass(c)
                  : c == to   ? inClass(to) + inClass(from)
                  : c == from ? 0
                              : inClass(c);
    lines << u"将 %1 的 %2 名学生年龄增加 %3 岁"_s.arg(c).arg(n).arg(byClass);
  }
  if (CheckBox4->isChecked())
    lines << u"将全部 %1 名学生年龄增加 %2 岁"_s.arg(studentsWhere()).arg(byAll);
  // With nothing ticked there is no question, and runAll() goes ahead with no statement and a
  // count of 0.
  if (!lines.isEmpty() && !confirmed(this, u"批量更改"_s, lines))
    return;
  // The status first (the classes before the run), then the rename, then
  // the ages; a NULL age stays NULL.
  runAll(u"批量更改操作成功！共更改 %1 人次。"_s, [&](TschoolmsDMForm &dm) {
    // A sum over statements, not over students: one who gets a new status, a new class and a new
    // age counts three times, as 人次 in the message says.
    int changed = 0;
    if (CheckBox2->isChecked())
      changed += dm.change(u"update [学生档案] set [当前状态]=:dqzt where [所在班级]=:szbj"_s,
                           {{u"dqzt"_s, chosen(ComboBox4)}, {u"szbj"_s, statusClass}});
    // Were this to run before the status, a status for the old class would find nobody left in it.
    if (CheckBox1->isChecked())
      changed += dm.change(u"update [学生档案] set [所在班级]=:szbj2 where [所在班级]=:szbj1"_s,
                           {{u"szbj2"_s, to}, {u"szbj1"_s, from}});
    if (CheckBox3->isChecked())
      changed += dm.change(u"update [学生档案] set [年龄]=[年龄]+:nl where [所在班级]=:szbj"_s,
                           {{u"nl"_s, byClass}, {u"szbj"_s, chosen(ComboBox5)}});
    // Adds to the increase above: a student of the chosen class gets both, so 1 and 1 make 2
    // years.
    if (CheckBox4->isChecked())
      changed += dm.change(u"update [学生档案] set [年龄]=[年龄]+:nl"_s, {{u"nl"_s, byAll}});
    return changed;
  });
}

void TplczForm::BitBtn2Click() {
  if (CheckBox5->isChecked() && missing(ComboBox6, u"删除班级名称不能为空！"_s))
    return;
  // Each ticked deletion with the students it takes; one student taken by
  // two of them is counted once in the sum.
  const QString cohort = QString::number(RxSpinEdit1->value());
  // A condition in where and its value in params are added together, under the same name; the
  // joint count below relies on the two matching.
  QStringList lines, where;
  QList<std::pair<QString, QVariant>> params;
  if (CheckBox5->isChecked()) {
    lines << u"将删除 %1 名学生（%2）"_s.arg(inClass(chosen(ComboBox6))).arg(chosen(ComboBox6));
    where << u"[所在班级]=:szbj"_s;
    params.push_back({u"szbj"_s, chosen(ComboBox6)});
  }
  if (CheckBox6->isChecked()) {
    // The query gets the cohort as a number; the text form is for the question only.
    const int n = studentsWhere(u"[年段]=:nd"_s, {{u"nd"_s, RxSpinEdit1->value()}});
    lines << u"将删除 %1 名学生（%2 级）"_s.arg(n).arg(cohort);
    where << u"[年段]=:nd"_s;
    params.push_back({u"nd"_s, RxSpinEdit1->value()});
  }
  if (CheckBox7->isChecked()) {
    lines << u"将删除 %1 名学生（离校）"_s.arg(
        studentsWhere(u"[当前状态]=:dqzt"_s, {{u"dqzt"_s, u"离校"_s}}));
    where << u"[当前状态]=:dqzt"_s;
    params.push_back({u"dqzt"_s, u"离校"_s});
  }
  if (CheckBox8->isChecked()) {
    lines << u"将删除全部 %1 名学生"_s.arg(studentsWhere());
    where.clear();
  }
  // The single counts may overlap, so the total is counted anew with the conditions joined by
  // "or": 30 in the class and 10 who left, 4 of them both, make 36. A lone line already is the
  // total.
  if (lines.size() > 1)
    lines << u"共删除 %1 名学生，删除后不能恢复"_s.arg(
        studentsWhere(CheckBox8->isChecked() ? QString() : where.join(u" or "_s), params));
  else if (!lines.isEmpty())
    lines << u"删除后不能恢复"_s;
  if (!lines.isEmpty() && !confirmed(this, u"批量删除"_s, lines))
    return;
  runAll(u"批量删除操作成功！共删除 %1 名学生。"_s, [&](TschoolmsDMForm &dm) {
    // No student counts twice here, since one taken by an earlier statement is gone for the next.
    // In the example above the class gives 30 and the status the 6 left over, again 36.
    int deleted = 0;
    if (CheckBox5->isChecked())
      deleted += dm.change(u"delete from [学生档案] where [所在班级]=:szbj"_s,
                           {{u"szbj"_s, chosen(ComboBox6)}});
    if (CheckBox6->isChecked())
      deleted += dm.change(u"delete from [学生档案] where [年段]=:nd"_s,
                           {{u"nd"_s, RxSpinEdit1->value()}});
    if (CheckBox7->isChecked())
      deleted +=
          dm.change(u"delete from [学生档案] where [当前状态]=:dqzt"_s, {{u"dqzt"_s, u"离校"_s}});
    // Last in order, so it returns only those the ticked deletions before it left; the sum is
    // still the whole table.
    if (CheckBox8->isChecked())
      deleted += dm.change(u"delete from [学生档案]"_s);
    return deleted;
  });
}
