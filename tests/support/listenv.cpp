/*
 * Drives the program's list windows for a test and reads back what they show. start() has to
 * succeed first, because it fills in browser, which the other members work through. open() brings
 * up a list, query() does that and then fills in and confirms the list's query window, and
 * shownRows() reads the dataset left bound. tableRows() reads a table through its own query
 * instead, so a test can compare what is stored with what is shown.
 */
#include "support/listenv.h"

#include "browse/querywindow.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace testsupport {

bool ListEnv::start() {
  if (!fixture.start())
    return false;
  app::ctx().setCurrentOperator(QStringLiteral("cpei"));
  browser = app::window<TbjdjForm>();
  // The small choice lists start empty: each test states the rows it needs
  // (the shipped database comes with some).
  for (const char16_t *t : {u"班级类别", u"班级系组", u"考勤类型", u"考试类型", u"时间段"})
    exec(QStringLiteral("delete from [%1]").arg(QString::fromUtf16(t)));
  return browser != nullptr;
}

void ListEnv::open(const QString &function) {
  // With no handler a modal window is only recorded and returns at once, so runFunction() comes
  // back here. The test's own handler is put back afterwards.
  auto keep = fixture.dialogs.onModal;
  fixture.dialogs.onModal = nullptr;
  app::ctx().windows().runFunction(function);
  fixture.dialogs.onModal = keep;
}

void ListEnv::query(const QString &function, const QStringList &typed) {
  // The function must be a registered one, since list() gives null for others.
  browse::QueryWindow *q = list(function)->query();
  open(function);
  fixture.dialogs.onModal = [&](QDialog *) {
    for (const QString &t : typed)
      type(q, t);
    q->BitBtn1Click();
    return 0;
  };
  browser->SpeedButton4Click();
}

static QString rowText(const db::Query &q, int row) {
  QStringList cells;
  // Column 0 is left out, so a row of 7, A and B reads "A|B".
  for (int c = 1; c < q.fieldCount(); ++c)
    cells << db::Query::displayText(q.value(row, c));
  return cells.join(u'|');
}

QStringList ListEnv::shownRows() const {
  QStringList out;
  db::Query *q = browser->bound();
  // With no dataset bound the result is an empty list.
  for (int r = 0; q && r < q->recordCount(); ++r)
    out << rowText(*q, r);
  return out;
}

browse::ListTable *ListEnv::list(const QString &function) {
  for (browse::ListTable *l : app::window<TbjdjForm>()->lists())
    if (l->function == function)
      return l;
  return nullptr;
}

void ListEnv::type(QWidget *window, const QString &assignment) {
  // Only the first "=" divides, so "Edit1=a=b" sets Edit1 to "a=b"; without one the whole text is
  // the name and the value is empty.
  const QString name = assignment.section(u'=', 0, 0), value = assignment.section(u'=', 1);
  QWidget *c = window->findChild<QWidget *>(name);
  if (!c)
    qFatal("no control %s", qPrintable(name));
  // In a pick-only box a text not among the entries makes findText() return -1, which leaves
  // nothing selected.
  if (auto *combo = qobject_cast<QComboBox *>(c)) {
    if (combo->isEditable())
      combo->setEditText(value);
    else
      combo->setCurrentIndex(combo->findText(value));
  } else if (auto *memo = qobject_cast<QPlainTextEdit *>(c)) {
    memo->setPlainText(value);
  } else if (auto *radio = qobject_cast<QRadioButton *>(c)) {
    radio->setChecked(true);
  } else if (auto *box = qobject_cast<QCheckBox *>(c)) {
    box->setChecked(value == QStringLiteral("on"));
  } else if (auto *spin = qobject_cast<QSpinBox *>(c)) {
    // Text that is no number counts as 0, and the spin box holds the value within its own range.
    spin->setValue(value.toInt());
  } else {
    // A new kind of control needs its own branch above this one, which takes whatever is left as a
    // line edit.
    static_cast<QLineEdit *>(c)->setText(value);
  }
}

QStringList ListEnv::tableRows(const QString &table) {
  db::Query q(app::dm().mainADOC, QStringLiteral("check"));
  // The sort is on the first column, the one rowText() leaves out, so the order can't be seen in
  // the result.
  q.setSQL(QStringLiteral("select * from [%1] order by 1").arg(table));
  q.open();
  QStringList out;
  for (int r = 0; r < q.recordCount(); ++r)
    out << rowText(q, r);
  return out;
}

} // namespace testsupport
