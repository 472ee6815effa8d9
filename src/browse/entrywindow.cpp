#include "browse/entrywindow.h"

#include "app/application.h"
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "browse/controls.h"
#include "browse/kinds.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

namespace browse {

namespace {

// Rows without a position follow the last row placed so far.
struct Placed {
  const Field *field;
  int row;
};
QList<Placed> positions(const QList<Field> &fields) {
  QList<Placed> out;
  int next = 0;
  for (const Field &f : fields) {
    const int row = f.row >= 0 ? f.row : next;
    next = std::max(next, row + 1);
    out.push_back({&f, row});
  }
  std::stable_sort(out.begin(), out.end(), [](const Placed &a, const Placed &b) {
    return a.row != b.row ? a.row < b.row : a.field->pair < b.field->pair;
  });
  return out;
}

// Runs the handler when the watched edit loses the focus.
class OnExit : public QObject {
public:
  OnExit(QWidget *edit, std::function<void()> handler)
      : QObject(edit), m_handler(std::move(handler)) {
    edit->installEventFilter(this);
  }
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::FocusOut)
      app::guarded(m_handler);
    return false;
  }

private:
  std::function<void()> m_handler;
};

} // namespace

EntryWindow::EntryWindow(ListTable &l, QWidget *parent)
    : ListWindow(l, l.entryCaption, l.entrySize, parent) {
  for (const Placed &p : positions(l.fields)) {
    const Field &f = *p.field;
    QWidget *c = f.behaviour().create(Panel1, f);
    place(p.row, f.pair, f.span, new QLabel(f.label, Panel1), c);
  }
  buildLookups();
  finish();
}

void EntryWindow::buildLookups() {
  for (const Lookup &lk : list().lookups) {
    QLineEdit *number = edit(lk.numberControl);
    QComboBox *name = findChild<QComboBox *>(lk.nameControl);
    // A name the operator picks brings its number; a name without one
    // empties the number, so that no number stays beside another's name.
    handle(name, &QComboBox::activated, [number, name, lk] {
      if (controlText(name).isEmpty() || showsStoredValue(name))
        return;
      const QVariant v = Lookup::run(lk.numberByName, controlText(name));
      number->setText(v.isValid() ? db::Query::displayText(v) : QString());
    });
    // Leaving the number chooses its name (without looking the number up
    // again); a number that matches nothing leaves no name chosen. A number
    // as Modify showed it is not looked up: the row keeps the name it has,
    // even one no longer in the list.
    new OnExit(number, [this, number, name, lk] {
      const QString text = number->text().trimmed();
      if (text.isEmpty() || m_shownNumbers.value(lk.numberControl) == text)
        return;
      m_shownNumbers.remove(lk.numberControl);
      const QVariant v = Lookup::run(lk.nameByNumber, text);
      if (v.isValid())
        setControlText(name, db::Query::displayText(v));
      else
        emptyControl(name);
    });
  }
}

bool EntryWindow::confirmUnknownNumbers() {
  QStringList unknown;
  for (const Lookup &lk : list().lookups) {
    const QString text = controlText(control(lk.numberControl)).trimmed();
    if (text.isEmpty() || m_shownNumbers.value(lk.numberControl) == text ||
        Lookup::run(lk.nameByNumber, text).isValid())
      continue;
    const Field *f = list().fieldFor(lk.numberControl);
    unknown << QStringLiteral(u"%1“%2”").arg(f ? f->column : lk.numberControl, text);
  }
  if (unknown.isEmpty())
    return true;
  // One question for every number of the row that names nothing.
  const QString text =
      QStringLiteral(u"%1找不到对应的记录，仍要保存吗？")
          .arg(unknown.join(QStringLiteral(u"、")));
  if (dialogs::message(this, text, QStringLiteral(u"提示信息"), dialogs::Icon::Question,
                       dialogs::Buttons::OkCancel, dialogs::Answer::Cancel) == dialogs::Answer::Ok)
    return true;
  if (QWidget *first = control(list().lookups.first().numberControl))
    first->setFocus();
  return false;
}

void EntryWindow::fillPickLists() {
  // One statement feeding several combo boxes runs once.
  QHash<QString, QStringList> values;
  for (const Field &f : list().fields) {
    if (f.listSql.isEmpty())
      continue;
    if (!values.contains(f.listSql))
      values.insert(f.listSql, app::dm().listValues(f.listSql));
    auto *c = findChild<QComboBox *>(f.control);
    c->clear();
    c->addItems(values.value(f.listSql));
  }
}

void EntryWindow::prepareAdd() {
  m_shownNumbers.clear();
  for (const Field &f : list().fields) {
    if (f.addDefault)
      setControlText(control(f.control), f.addDefault());
    else if (!f.keptOnAdd)
      emptyControl(control(f.control));
  }
}

void EntryWindow::copyRow(const db::Query &row) {
  for (const Field &f : list().fields)
    f.behaviour().show(control(f.control), row.field(f.column));
  m_shownNumbers.clear();
  for (const Lookup &lk : list().lookups)
    m_shownNumbers.insert(lk.numberControl, controlText(control(lk.numberControl)).trimmed());
}

bool EntryWindow::fieldValue(const Field &f, QVariant &value) {
  const FieldKind &kind = f.behaviour();
  QWidget *c = control(f.control);
  if (!f.nullable && controlText(c).trimmed().isEmpty())
    return refuse(this, f.control, notAValue(f.column, QString(), kind.typeWord()));
  if (kind.read(c, value))
    return true;
  return refuse(this, f.control, notAValue(f.column, controlText(c).trimmed(), kind.typeWord()));
}

bool EntryWindow::collectParams(Params &params) {
  // In the statements' order: the table's.
  for (const schema::Column &col : list().table.columns)
    for (const Field &f : list().fields) {
      if (f.column != col.name)
        continue;
      QVariant v;
      if (!fieldValue(f, v))
        return false;
      params.push_back({f.param, v});
    }
  if (!addMode)
    params.push_back({list().keyParam, keyValue()});
  return true;
}

void EntryWindow::write(const Params &params) {
  list().bound()->close();
  app::dm().change(addMode ? list().insertSql() : list().updateSql(), params);
}

void EntryWindow::reopenList() {
  list().bound()->open();
  list().setUpShownGrid();
}

void EntryWindow::BitBtn1Click() {
  // 1. Required fields.
  for (const Field &f : list().fields)
    if (f.required && controlText(control(f.control)).trimmed().isEmpty()) {
      refuse(this, f.control, f.requiredMessage);
      return;
    }
  // 2. Empty numbers show and save as 0 (and a lone "-" where the table says so).
  for (const Field &f : list().fields) {
    QWidget *c = control(f.control);
    if (list().loneMinusIsZero && (f.kind == Kind::Integer || f.kind == Kind::Decimal) &&
        controlText(c).trimmed() == u'-')
      setControlText(c, QStringLiteral("0"));
    f.behaviour().fillEmpty(c);
  }
  // The window's checks may read the file: an engine error stops the save
  // with its message, before anything is written.
  try {
    if (!validate() || !confirmUnknownNumbers())
      return;
  } catch (const db::Error &e) {
    app::Application::showError(e.message());
    return;
  }
  // 3-5. Every value is converted before the list is closed, so a value that
  // does not convert leaves the list and the table as they were.
  Params params;
  if (!collectParams(params))
    return;
  // 6. The statement and the window's further writes, all or none; a failure
  // is reported and the list shows again.
  try {
    db::Transaction t(*app::dm().mainADOC);
    write(params);
    writeAlso();
    t.commit();
  } catch (const db::Error &e) {
    reopenList();
    if (!reportFailure(e.message()))
      app::Application::showError(e.message());
    return;
  }
  // 7. The list again, under the filter in force.
  reopenList();
  saved();
  // 8. Ready for the next row, or done.
  if (addMode && !list().closesAfterSave) {
    dialogs::notice(this, list().message());
    for (const QString &name : list().emptiedAfterAddControls())
      emptyControl(control(name));
    if (QWidget *first = control(QStringLiteral("Edit1")))
      first->setFocus();
  } else {
    accept();
  }
}

} // namespace browse
