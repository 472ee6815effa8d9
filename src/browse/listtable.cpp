/*
 * Builds the declaration of a list table and derives its SQL from it. Fields and criteria are
 * appended one by one, checked against the schema as they are added, and refined by chained
 * setters that change the stored entry in place. The insert and update statements are put together
 * from the fields on each call, so they follow later changes. A declaration that contradicts the
 * schema ends the program instead of surfacing later in a window. Windows and the report form are
 * reached through stored functions, called only when asked for.
 */
#include "browse/listtable.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"

#include <QRegularExpression>

namespace browse {

namespace {

// qFatal ends the program. Being marked noreturn, this may stand where a function would otherwise
// have to return a value, as at the end of columnKind.
[[noreturn]] void badDeclaration(const ListTable &t, const QString &what) {
  qFatal("list table [%s]: %s", qPrintable(t.table.name), qPrintable(what));
}

} // namespace

const schema::Table &tableNamed(const QString &name) {
  const schema::Table *t = schema::table(name);
  if (!t)
    qFatal("the schema has no table [%s]", qPrintable(name));
  return *t;
}

Field &Field::at(int r, int p, int s) {
  row = r;
  pair = p;
  span = s;
  return *this;
}
// An empty message is replaced by one made from the column: "班级名称" gives "班级名称不能为空！". The column
// must therefore be set before this is called.
Field &Field::require(const QString &message) {
  required = true;
  requiredMessage = message.isEmpty() ? column + QStringLiteral(u"不能为空！") : message;
  return *this;
}
Field &Field::list(const QString &sql) {
  listSql = sql;
  return *this;
}
Field &Field::fixed(const QStringList &entries) {
  items = entries;
  return *this;
}
Field &Field::keys(widgets::KeyFamily family) {
  keyFamily = family;
  return *this;
}
Field &Field::keep() {
  keptOnAdd = true;
  return *this;
}
Field &Field::defaultTo(std::function<QString()> value) {
  addDefault = std::move(value);
  return *this;
}
Field &Field::always() {
  nullable = false;
  return *this;
}

Criterion &Criterion::list(const QString &sql) {
  listSql = sql;
  return *this;
}
Criterion &Criterion::fixed(const QStringList &entries) {
  items = entries;
  return *this;
}
Criterion &Criterion::keys(widgets::KeyFamily family) {
  keyFamily = family;
  return *this;
}
Criterion &Criterion::at(int r, int p) {
  row = r;
  pair = p;
  return *this;
}

QVariant Lookup::run(const QString &sql, const QString &value) {
  // A cursor of its own: a look-up runs while an entry window fills its
  // fields, and closes no statement the window or the data module holds.
  db::Query q(app::dm().mainADOC, QStringLiteral("lookup"));
  q.setSQL(sql);
  // The parameter's name is taken from the statement: "... where [学号]=:xh" gives "xh". Only the
  // first parameter is set, so a look-up statement may have just one, named in plain letters,
  // digits or underscores. No row found gives an invalid value, which callers can tell from a
  // stored one.
  const auto m = QRegularExpression(QStringLiteral(":(\\w+)")).match(sql);
  q.setParam(m.captured(1), value);
  q.open();
  return q.isEmpty() ? QVariant() : q.field(0);
}

ListTable::ListTable(app::Function f) : ListTable(f, app::function(f).table) {}

// The table can be passed in, so a list may work on a schema other than the one registered for its
// function. Name and dataset still come from the function, and both dataset and table name must be
// present.
ListTable::ListTable(app::Function f, schema::Table t)
    : functionId(f), function(app::functionName(f)), dataset(app::function(f).dataset),
      table(std::move(t)) {
  if (dataset.isEmpty())
    badDeclaration(*this, QStringLiteral("the function has no dataset"));
  if (table.name.isEmpty())
    badDeclaration(*this, QStringLiteral("the function has no table"));
}

// Decided by the ending of the name: "学号" and "联系电话" are codes, "班级名称" is not. The answer selects
// both the folding on entry and the folding in a query, so a new ending affects both.
bool isCodeColumn(const QString &column) {
  for (const char16_t *end : {u"号", u"号码", u"电话"})
    if (column.endsWith(QString::fromUtf16(end)))
      return true;
  return column == QStringLiteral(u"电子邮箱") || column == QStringLiteral(u"公司网址");
}

bool isNameColumn(const QString &column) { return column.endsWith(QStringLiteral(u"姓名")); }

schema::Kind ListTable::columnKind(const QString &column) const {
  for (const schema::Column &c : table.columns)
    if (c.name == column)
      return c.kind;
  badDeclaration(*this, QStringLiteral("no column [%1]").arg(column));
}

// The reference points into fields and may dangle once another field is added, so chain the
// setters at once and do not keep it.
Field &ListTable::field(const QString &column, const QString &control, const QString &label,
                        const QString &param) {
  Field f{column, control, label, param};
  const auto starts = [&](const char *prefix) { return control.startsWith(QLatin1String(prefix)); };
  // The kind follows the column and the control it is entered in.
  switch (columnKind(column)) {
  case schema::Kind::Text:
    // The control is looked at before the column's name: a code column entered in a combo box is a
    // pick, whose text is not folded on reading.
    f.kind = starts("ComboBox")     ? Kind::Pick
             : starts("Memo")       ? Kind::Memo
             : isCodeColumn(column) ? Kind::Code
                                    : Kind::Text;
    break;
  case schema::Kind::Integer:
    f.kind = starts("RxSpinEdit") ? Kind::Spin : Kind::Integer;
    break;
  case schema::Kind::Number:
    f.kind = Kind::Decimal;
    break;
  case schema::Kind::Date:
    f.kind = Kind::Date;
    break;
  case schema::Kind::Bool:
    f.kind = Kind::Bool;
    break;
  case schema::Kind::AutoNumber:
    badDeclaration(*this, QStringLiteral("the key [%1] is not entered").arg(column));
  }
  // Catches a control name that does not suit the kind, such as a date in "Edit3". This matters
  // because the kinds cast their control without checking its type. Pick, memo and spin were
  // chosen by the prefix itself and need no second test.
  const bool control_fits = f.kind == Kind::Date                           ? starts("DateEdit")
                            : f.kind == Kind::Bool                         ? starts("CheckBox")
                            : f.kind == Kind::Pick || f.kind == Kind::Memo ? true
                            : f.kind == Kind::Spin                         ? true
                                                                           : starts("Edit");
  if (!control_fits)
    badDeclaration(*this, QStringLiteral("[%1] cannot be entered in %2").arg(column, control));
  fields.push_back(f);
  return fields.last();
}

Criterion &ListTable::criterion(const QString &check, const QString &caption, const QString &column,
                                Match match, const QString &control, const QString &control2) {
  Criterion c{check, caption, column, match, columnKind(column), control, control2};
  // Numbers depend on the order of declaration: the second comparison finds before = 3 and gets
  // RadioButton4 to RadioButton6. Inserting a comparison earlier shifts the names of those after
  // it.
  if (match == Match::Compare) {
    // The radio buttons are numbered through the window: 1-3, 4-6, ...
    int before = 0;
    for (const Criterion &o : criteria)
      before += o.match == Match::Compare ? 3 : 0;
    for (int i = 1; i <= 3; ++i)
      c.radios << QStringLiteral("RadioButton%1").arg(before + i);
  }
  // Both sides are truth values, so this fails in either direction: a range without a second
  // control, or a second control on any other match.
  if ((match == Match::DateRange) != !control2.isEmpty())
    badDeclaration(*this, QStringLiteral("a date range has two date edits: ") + check);
  criteria.push_back(c);
  return criteria.last();
}

void ListTable::full(const QString &fuzzy, const QString &strict) {
  queryKind = QueryKind::Full;
  fuzzyCheck = fuzzy;
  strictCheck = strict;
}

void ListTable::lookup(const QString &numberControl, const QString &nameControl,
                       const QString &numberByName, const QString &nameByNumber) {
  lookups.push_back({numberControl, nameControl, numberByName, nameByNumber});
}

// The outer loop runs over the schema, so columns come in table order however the fields were
// declared. Name and parameter are added together, which keeps the two lists in step.
QString ListTable::insertSql() const {
  QStringList names, values;
  for (const schema::Column &c : table.columns)
    for (const Field &f : fields)
      if (f.column == c.name) {
        names << u'[' + f.column + u']';
        values << u':' + f.param;
      }
  return QStringLiteral("insert into [%1] (%2) %3(%4)")
      .arg(table.name, names.join(u','), valuesWord, values.join(u','));
}

// The key column is left out of the set list and appears only in the condition, under keyParam. A
// row's key is thus never changed by an update, even when it is among the fields.
QString ListTable::updateSql() const {
  QStringList sets;
  for (const schema::Column &c : table.columns)
    for (const Field &f : fields)
      if (f.column == c.name && f.column != keyColumn)
        sets << u'[' + f.column + QStringLiteral("]=:") + f.param;
  return QStringLiteral("update [%1] set %2 where [%3]=:%4")
      .arg(table.name, sets.join(u','), keyColumn, keyParam);
}

// The pointer refers to an entry of fields and holds only until that list changes; null means that
// no field uses the control.
const Field *ListTable::fieldFor(const QString &control) const {
  for (const Field &f : fields)
    if (f.control == control)
      return &f;
  return nullptr;
}

QString ListTable::message() const {
  return successMessage.isEmpty() ? table.name + QStringLiteral(u"信息录入成功！") : successMessage;
}

db::Query *ListTable::bound() const { return app::dm().dataset(dataset); }

// Null when no function was set, so callers must test for it; printReport relies on this to make a
// form of its own.
EntryWindow *ListTable::entry() const { return m_entry ? m_entry() : nullptr; }
QueryWindow *ListTable::query() const { return m_query ? m_query() : nullptr; }
TreportForm *ListTable::reportForm() const { return m_report ? m_report() : nullptr; }

void ListTable::setWindows(std::function<EntryWindow *()> e, std::function<QueryWindow *()> q,
                           std::function<TreportForm *()> r) {
  m_entry = std::move(e);
  m_query = std::move(q);
  m_report = std::move(r);
}

} // namespace browse
