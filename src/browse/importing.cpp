/*
 * Carries rows of a spreadsheet into a database table in stages. The first row's headings are
 * matched to the target's columns, giving a Mapping; the dry run converts the cells under that
 * mapping and sorts the rows into accepted and refused; the target's own check then settles
 * duplicates and rows already on file, and its write stores what is left. ListImport is the target
 * for a declared list table. The write must get the same mapping and the same choice about
 * existing rows as the check did, since the plan was built on them. A template workbook with the
 * expected headings can be written as well.
 */
#include "browse/importing.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "browse/controls.h"
#include "browse/export.h"
#include "platform/db/query.h"
#include "platform/sheet/cells.h"
#include "platform/text/width.h"

#include <QDate>
#include <QHash>
#include <cmath>
#include <limits>
#include <xlsxwriter.h>

namespace browse {

namespace {

QString quoted(const QString &text) { return QStringLiteral(u"“%1”").arg(text); }

// These words both decide a yes/no cell and are listed in its refusal message, so a word added
// here shows up in both.
const QStringList &trueWords() {
  static const QStringList w = {QStringLiteral(u"缺考"), QStringLiteral(u"是"), QStringLiteral("1"),
                                QStringLiteral("true")};
  return w;
}
const QStringList &falseWords() {
  static const QStringList w = {QStringLiteral(u"否"), QStringLiteral("0"),
                                QStringLiteral("false")};
  return w;
}

// Accepts a number without a fraction within low to high, both included: 12.0 becomes 12, 12.5 is
// refused. NaN is refused too, being unequal to its own floor. The cast comes after the range
// test, so it cannot overflow.
bool wholeNumber(const QString &column, const sheet::Cell &cell, int low, int high, QVariant &value,
                 QString &reason) {
  const std::optional<double> n = sheet::cellNumber(cell);
  if (!n || *n != std::floor(*n) || *n < low || *n > high) {
    reason = notAValue(column, sheet::cellText(cell), QStringLiteral(u"整数"));
    return false;
  }
  value = qint64(*n);
  return true;
}

// An empty cell as `empty`, else what `read` makes of it.
template <class T>
bool readAs(const ImportColumn &column, const sheet::Cell &cell,
            std::optional<T> (*read)(const sheet::Cell &), const QVariant &empty,
            const QString &word, QVariant &value, QString &reason) {
  if (cell.isEmpty()) {
    value = empty;
    return true;
  }
  const std::optional<T> v = read(cell);
  if (!v) {
    reason = notAValue(column.column, sheet::cellText(cell), word);
    return false;
  }
  value = QVariant::fromValue(*v);
  return true;
}

// The reason a cell's text is not what an operator can type into the
// entry window: a control character (NUL and the like; tab and line breaks
// are typed into a memo field), or more characters than the field takes.
QString textProblem(const ImportColumn &column, const QString &text) {
  const bool memo = column.kind == Kind::Memo;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    // The position is reported counting from 1 and the code as at least four hex digits: in "ab"
    // followed by a tab, a non-memo column reports character 3, U+0009.
    if (control && !(memo && (c == u'\t' || c == u'\n' || c == u'\r')))
      return QStringLiteral(u"%1：第 %2 个字符是控制字符（U+%3），不能导入")
          .arg(column.column)
          .arg(i + 1)
          .arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
  }
  // The size counts UTF-16 units, so a character outside the basic plane counts as two.
  if (text.size() > kMaxFieldText)
    return QStringLiteral(u"%1：有 %2 个字符，超过录入窗口能输入的 %3 个字符")
        .arg(column.column)
        .arg(text.size())
        .arg(kMaxFieldText);
  return {};
}

// The value of a column a file lacks: its add default, else empty.
QVariant defaultValue(const ImportColumn &column) {
  // The add default is passed through the same conversion as a cell typed as text, so it ends up
  // with the type a value from the file would have. A default that does not convert gives way to
  // what an empty cell yields, for example 0 in an integer column.
  sheet::Cell cell;
  if (column.addDefault) {
    cell.type = sheet::Cell::Type::Text;
    cell.text = column.addDefault();
  }
  QVariant v;
  QString ignored;
  if (!convertCell(column, cell, {}, v, ignored)) {
    ImportColumn plain = column;
    plain.addDefault = nullptr;
    convertCell(plain, {}, {}, v, ignored);
  }
  return v;
}

} // namespace

// Lists the headings that matched no column, for telling the operator. Blank headings are left
// out, and a heading beyond the end of `target` counts as unmatched.
QStringList Mapping::ignored() const {
  QStringList out;
  for (int i = 0; i < headings.size(); ++i)
    if (target.value(i, -1) < 0 && !headings[i].trimmed().isEmpty())
      out << headings[i];
  return out;
}

// Width is folded before the colons are looked for, and blanks inside the heading go before the
// trailing colons, so "No : :" becomes "No::" and then "No". Letter case is kept.
QString foldedHeading(const QString &heading) {
  QString t = text::foldWidth(heading).trimmed();
  t.remove(QChar(u' '));
  t.remove(QChar(u'\t'));
  while (t.endsWith(u':'))
    t.chop(1);
  return t;
}

// A column goes to one heading at most; among equal headings the leftmost wins and the others stay
// at -1. With headings "N o" and "No" and a column "No", the first pass gives the column to the
// second heading, and the folded pass then finds it taken.
Mapping matchHeadings(const QStringList &headings, const QList<ImportColumn> &columns) {
  Mapping m;
  m.headings = headings;
  m.target = QList<int>(headings.size(), -1);
  QList<bool> taken(columns.size(), false);
  // Exact names first, so that a folded match never takes a column from one.
  for (int pass = 0; pass < 2; ++pass)
    for (int h = 0; h < headings.size(); ++h) {
      if (m.target[h] >= 0)
        continue;
      const QString name = pass == 0 ? headings[h] : foldedHeading(headings[h]);
      for (int c = 0; c < columns.size(); ++c)
        if (!taken[c] &&
            name == (pass == 0 ? columns[c].column : foldedHeading(columns[c].column))) {
          m.target[h] = c;
          taken[c] = true;
          break;
        }
    }
  return m;
}

// The position in the result is the cell index in the sheet, so blank headings keep their place;
// dryRun later reads the cells by that index.
QStringList sheetHeadings(const sheet::Sheet &s) {
  QStringList out;
  if (s.rows.isEmpty())
    return out;
  const sheet::Row &first = s.rows.first();
  for (int c = 0; c < first.width(); ++c)
    out << sheet::cellText(first.cell(c));
  return out;
}

// On false, `reason` says why and `value` is not to be used, though it may have been changed.
// `choices` matters only for a pick column without fixed items.
bool convertCell(const ImportColumn &column, const sheet::Cell &cell, const QStringList &choices,
                 QVariant &value, QString &reason) {
  const QString text = sheet::cellText(cell);
  // Refused before the kind is looked at; a text column would otherwise store the error's text as
  // if it were data.
  if (cell.type == sheet::Cell::Type::Error) {
    reason = QStringLiteral(u"%1：单元格是错误值 %2").arg(column.column, cell.text);
    return false;
  }
  if (cell.type == sheet::Cell::Type::Text) {
    reason = textProblem(column, text);
    if (!reason.isEmpty())
      return false;
  }
  switch (column.kind) {
  case Kind::Text:
  case Kind::Memo:
    value = text;
    return true;
  case Kind::Code:
    value = text::foldWidth(text).trimmed();
    return true;
  case Kind::Pick: {
    // An empty cell is a valid "nothing picked", even when the list has no blank entry.
    value = QString();
    if (text.isEmpty())
      return true;
    const QStringList &entries = column.items.isEmpty() ? choices : column.items;
    // Width and letter case are ignored in the comparison, but the entry's own spelling is stored:
    // a cell "ab" matching the entry "AB" gives "AB".
    const QString wanted = text::foldWidth(text);
    for (const QString &e : entries)
      if (text::foldWidth(e).compare(wanted, Qt::CaseInsensitive) == 0) {
        value = e;
        return true;
      }
    reason = QStringLiteral(u"%1：%2不是可选的值").arg(column.column, quoted(text));
    // A short list is spelled out in the message; beyond eight entries it would swamp the reason.
    if (!entries.isEmpty() && entries.size() <= 8)
      reason += QStringLiteral(u"（可选：%1）").arg(entries.join(QStringLiteral(u"、")));
    return false;
  }
  case Kind::Integer:
  case Kind::Spin: {
    if (cell.isEmpty()) {
      value = qint64(0);
      return true;
    }
    // A spin field holds 0 to 9999.
    const bool spin = column.kind == Kind::Spin;
    return wholeNumber(column.column, cell, spin ? 0 : std::numeric_limits<int>::min(),
                       spin ? 9999 : std::numeric_limits<int>::max(), value, reason);
  }
  case Kind::Decimal:
    return readAs<double>(column, cell, sheet::cellNumber, 0.0, QStringLiteral(u"数字"), value,
                          reason);
  case Kind::Date:
    // An empty date becomes an invalid QVariant, unlike an empty decimal, which becomes 0.0.
    return readAs<QDate>(column, cell, sheet::cellDate, QVariant(), QStringLiteral(u"日期"), value,
                         reason);
  case Kind::Bool: {
    // Logical and numeric cells are both judged by `number`. Only 0 and 1 pass; a 2 falls through
    // to the refusal below.
    if (cell.type == sheet::Cell::Type::Bool || cell.type == sheet::Cell::Type::Number) {
      if (cell.number == 0 || cell.number == 1) {
        value = cell.number == 1;
        return true;
      }
    } else {
      const QString t = text::foldWidth(text);
      if (t.isEmpty()) {
        value = false;
        return true;
      }
      for (const QString &w : trueWords())
        if (t.compare(w, Qt::CaseInsensitive) == 0) {
          value = true;
          return true;
        }
      for (const QString &w : falseWords())
        if (t.compare(w, Qt::CaseInsensitive) == 0) {
          value = false;
          return true;
        }
    }
    reason = QStringLiteral(u"%1：%2不是有效的是否值（是：%3；否：空、%4）")
                 .arg(column.column, quoted(text), trueWords().join(u'/'), falseWords().join(u'/'));
    return false;
  }
  }
  value = text;
  return true;
}

// A row holds only the values that are its own, sorted by column for the binary search. Other
// columns read from the defaults shared between rows, and a column outside that list reads as an
// invalid value.
const QVariant &RowValues::operator[](qsizetype column) const {
  const auto it = std::lower_bound(m_own.cbegin(), m_own.cend(), column,
                                   [](const auto &own, qsizetype c) { return own.first < c; });
  if (it != m_own.cend() && it->first == column)
    return it->second;
  static const QVariant none;
  return m_defaults && column >= 0 && column < m_defaults->size() ? m_defaults->at(column) : none;
}

// Gives the row its own copy of a value on first access, starting from the default, inserted where
// the order is kept. Even a read through this overload makes the copy, so readers go through
// std::as_const. An insertion can move the entries, so do not hold the reference across another
// access.
QVariant &RowValues::operator[](qsizetype column) {
  const auto it = std::lower_bound(m_own.begin(), m_own.end(), column,
                                   [](const auto &own, qsizetype c) { return own.first < c; });
  if (it != m_own.end() && it->first == column)
    return it->second;
  const QVariant initial = std::as_const(*this)[column];
  return m_own.insert(it, {int(column), initial})->second;
}

// A non-empty `problem` means the file as a whole cannot be imported, and the target's check is
// then not run. Trouble in single rows goes to `refused` instead.
Plan dryRun(const ImportTarget &target, const sheet::Sheet &s, const Mapping &mapping,
            const QStringList &chosen, Existing existing) {
  Plan plan;
  const QList<ImportColumn> &columns = target.columns();
  for (int c = 0; c < columns.size(); ++c)
    if (columns[c].required && mapping.headingFor(c) < 0) {
      plan.problem = QStringLiteral(u"文件中没有%1列（第一行须是列名），无法导入。")
                         .arg(quoted(columns[c].column));
      return plan;
    }
  // The entries of every pick list, read once for the whole run.
  QList<QStringList> choices(columns.size());
  auto defaults = std::make_shared<QList<QVariant>>(columns.size());
  for (int c = 0; c < columns.size(); ++c) {
    // The database is asked only for pick lists that a column of the file will be checked against.
    if (columns[c].kind == Kind::Pick && columns[c].items.isEmpty() &&
        !columns[c].listSql.isEmpty() && mapping.headingFor(c) >= 0)
      choices[c] = app::dm().listValues(columns[c].listSql);
    if (mapping.headingFor(c) < 0)
      (*defaults)[c] = defaultValue(columns[c]);
  }
  // Made const before the rows take it: they all point at this one list, so a later change would
  // show in every row.
  const std::shared_ptr<const QList<QVariant>> shared = std::move(defaults);
  QList<int> headingOf(columns.size());
  for (int c = 0; c < columns.size(); ++c)
    headingOf[c] = mapping.headingFor(c);

  // Row 0 holds the headings. Messages use the sheet's own row number, not this index, so skipped
  // blank rows do not shift what the operator is told.
  for (qsizetype r = 1; r < s.rows.size(); ++r) {
    const sheet::Row &row = s.rows[r];
    if (row.isBlank())
      continue;
    PlannedRow planned;
    planned.row = row.number;
    planned.values = RowValues(shared);
    QStringList reasons;
    // Conversion goes on after a failure, so a row with two bad cells is refused with both reasons
    // at once.
    for (int c = 0; c < columns.size(); ++c) {
      const int h = headingOf[c];
      if (h < 0)
        continue; // the default

      const sheet::Cell &cell = row.cell(h);
      QString reason;
      if (!convertCell(columns[c], cell, choices[c], planned.values[c], reason))
        reasons << reason;
      else if (columns[c].required && planned.values[c].toString().isEmpty())
        reasons << columns[c].requiredMessage;
    }
    if (reasons.isEmpty())
      plan.accepted.push_back(std::move(planned));
    else
      plan.refused.push_back({row.number, reasons.join(QStringLiteral(u"；")), reasons});
  }
  if (plan.accepted.isEmpty() && plan.refused.isEmpty()) {
    plan.problem = QStringLiteral(u"文件中除列名外没有数据行。");
    return plan;
  }
  // The check may move accepted rows to `refused`, appending them after the conversion failures.
  // Sorting and counting therefore have to follow it.
  target.check(plan, mapping, chosen, existing);
  std::sort(plan.refused.begin(), plan.refused.end(),
            [](const Refusal &a, const Refusal &b) { return a.row < b.row; });
  plan.counts.refused = int(plan.refused.size());
  return plan;
}

bool writeTemplate(const QString &path, const ImportTarget &target, QString *error) {
  return writeWorkbookFile(
      path,
      [&target](lxw_workbook *wb) {
        // Excel allows 31 characters in a sheet name. The byte array must stay alive for the call
        // that takes its raw pointer.
        const QByteArray sheetName = target.name().left(31).toUtf8();
        lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName.constData());
        lxw_format *heading = workbook_add_format(wb);
        format_set_bold(heading);
        lxw_format *text = workbook_add_format(wb);
        format_set_num_format(text, "@");
        lxw_format *date = workbook_add_format(wb);
        format_set_num_format(date, "yyyy-mm-dd");
        lxw_error err = LXW_NO_ERROR;
        const QList<ImportColumn> &columns = target.columns();
        for (int c = 0; c < columns.size() && err == LXW_NO_ERROR; ++c) {
          const Kind k = columns[c].kind;
          // Numbers typed under a text heading (student numbers, telephones)
          // keep their leading zeros; dates show as dates.
          lxw_format *f = k == Kind::Date                                           ? date
                          : (k == Kind::Text || k == Kind::Code || k == Kind::Pick || k == Kind::Memo) ? text
                                                                                    : nullptr;
          // The format is set on the whole column because it has to apply to cells the operator
          // fills in later; the heading cell overrides it with its own. Numeric and yes/no columns
          // keep the default format.
          worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 14, f);
          err = worksheet_write_string(ws, 0, lxw_col_t(c), columns[c].column.toUtf8().constData(),
                                       heading);
        }
        return int(err);
      },
      error);
}

// ---- the target of a declared list table -----------------------------------

namespace {

// Imports into a table described by a ListTable. m_columns and m_params run in parallel, and their
// shared index is also the column index in a planned row, so the two must be filled together.
// check decides which rows are new and which exist; write turns that into insert and update
// statements.
class ListImport : public ImportTarget {
public:
  ListImport(const ListTable &t, const QStringList &leftOut) : m_table(t) {
    for (const Field &f : t.fields) {
      if (leftOut.contains(f.column))
        continue;
      // For a field marked keptOnAdd the default is dropped, so if the file lacks that column the
      // row gets the empty value.
      m_columns.push_back({f.column, f.kind, f.required, f.requiredMessage, f.items, f.listSql,
                           f.keptOnAdd ? nullptr : f.addDefault});
      m_params.push_back(f.param);
    }
    m_keyed = t.keyColumn != QStringLiteral(u"编号");
    // m_key stays -1 when the key column is among those left out; check then treats the rows as
    // additions.
    for (int c = 0; c < m_columns.size(); ++c)
      if (m_columns[c].column == t.keyColumn)
        m_key = c;
  }

  QString name() const override { return m_table.table.name; }
  const QList<ImportColumn> &columns() const override { return m_columns; }
  bool offersExisting() const override { return m_keyed; }

  // A number as another row has it: full-width forms, letter case and blanks
  // around it ignored, as the entry window compares it.
  static QString folded(const QString &key) { return text::foldWidth(key).trimmed().toUpper(); }

  // A number and a name kept in step as the entry window keeps them (a
  // department's): the one the row lacks is looked up from the other.
  void fillLookups(Plan &plan) const {
    for (const Lookup &lk : m_table.lookups) {
      const int number = columnOf(lk.numberControl), name = columnOf(lk.nameControl);
      if (number < 0 || name < 0)
        continue;
      // One cache per direction, living for one lookup pair: 500 rows naming 3 departments cost at
      // most 3 queries. Values that were not found are remembered too.
      QHash<QString, QVariant> numbers, names;
      const auto find = [](QHash<QString, QVariant> &cache, const QString &sql, const QString &v) {
        auto it = cache.find(v);
        if (it == cache.end())
          it = cache.insert(v, Lookup::run(sql, v));
        return *it;
      };
      for (PlannedRow &r : plan.accepted) {
        const QString n = std::as_const(r.values)[number].toString(),
                      m = std::as_const(r.values)[name].toString();
        // Rows with both values or neither are left as they are. A default counts as a value here,
        // and a failed lookup leaves the gap.
        if (n.isEmpty() && !m.isEmpty()) {
          const QVariant v = find(numbers, lk.numberByName, m);
          if (v.isValid())
            r.values[number] = db::Query::displayText(v);
        } else if (m.isEmpty() && !n.isEmpty()) {
          const QVariant v = find(names, lk.nameByNumber, n);
          if (v.isValid())
            r.values[name] = db::Query::displayText(v);
        }
      }
    }
  }
  // Gives -1 both for a control without a field and for a field the import leaves out, so the
  // caller can skip the pair.
  int columnOf(const QString &control) const {
    const Field *f = m_table.fieldFor(control);
    for (int c = 0; f && c < m_columns.size(); ++c)
      if (m_columns[c].column == f->column)
        return c;
    return -1;
  }

  // Lookups are filled first, so that a key supplied by one takes part in the comparison. After
  // that each row is refused, skipped, or kept as an addition or an update.
  void check(Plan &plan, const Mapping &, const QStringList &, Existing existing) const override {
    fillLookups(plan);
    if (!m_keyed || m_key < 0) {
      plan.counts.added = int(plan.accepted.size());
      return;
    }
    // The numbers on file, read once.
    QHash<QString, QString> onFile;
    {
      db::Query q(app::dm().mainADOC, QStringLiteral("importkeys"));
      q.setSQL(QStringLiteral("select [%1] from [%2]").arg(m_table.keyColumn, m_table.table.name));
      q.open();
      for (q.first(); !q.eof(); q.next()) {
        const QString stored = q.field(0).toString();
        // Maps the folded number to its stored spelling, because the update must find the row by
        // what is really stored. A file's " A01" meets a stored "a01" through "A01", and the row's
        // key becomes "a01".
        if (!stored.trimmed().isEmpty())
          onFile.insert(folded(stored), stored);
      }
    }
    // Numbers a new row may not take (a deleted student's grades under them).
    QHash<QString, QString> refusedNew;
    if (m_table.refusedNewKeys) {
      QStringList added;
      for (const PlannedRow &r : plan.accepted) {
        // Only numbers not yet on file are asked about. The answer is looked up below by this same
        // text, width-folded and trimmed but with its letter case kept, so both places must build
        // it alike.
        const QString typed = text::foldWidth(r.values[m_key].toString()).trimmed();
        if (!onFile.contains(folded(typed)))
          added << typed;
      }
      refusedNew = m_table.refusedNewKeys(added);
    }
    QHash<QString, int> seen; // folded number -> the row that has it first
    QList<PlannedRow> kept;
    kept.reserve(plan.accepted.size());
    for (PlannedRow &r : plan.accepted) {
      const QString typed = text::foldWidth(r.values[m_key].toString()).trimmed();
      // The cleaned number is what a new row will store; the upper-case form serves for comparison
      // only.
      r.values[m_key] = typed;
      const QString key = folded(typed);
      const auto first = seen.constFind(key);
      if (first != seen.constEnd()) {
        const QString why =
            QStringLiteral(u"%1%2与第 %3 行重复").arg(m_table.keyColumn, quoted(typed)).arg(*first);
        plan.refused.push_back({r.row, why, {why}});
        continue;
      }
      // Recorded before the row's fate is known, so a repeat is refused even if the first row is
      // then skipped or refused. With "A01" in rows 3 and 7, row 7 is refused naming row 3.
      seen.insert(key, r.row);
      const auto stored = onFile.constFind(key);
      if (stored != onFile.constEnd()) {
        r.existing = true;
        r.key = *stored;
        // Skipped rows leave the plan altogether and survive only in the count; they are not
        // refusals.
        if (existing == Existing::Skip) {
          ++plan.counts.skipped;
          continue;
        }
        ++plan.counts.updated;
      } else if (const auto why = refusedNew.constFind(typed); why != refusedNew.constEnd()) {
        plan.refused.push_back({r.row, *why, {*why}});
        continue;
      } else {
        ++plan.counts.added;
      }
      kept.push_back(std::move(r));
    }
    plan.accepted = std::move(kept);
  }

  void write(const Plan &plan, const Mapping &mapping, const QStringList &,
             Existing existing) const override {
    TschoolmsDMForm &dm = app::dm();
    const QString insert = m_table.insertSql();
    // An update sets only the columns the file has, by the stored number.
    QStringList sets;
    QList<int> updated;
    for (int c = 0; c < m_columns.size(); ++c)
      if (c != m_key && mapping.headingFor(c) >= 0) {
        sets << QStringLiteral("[%1]=:%2").arg(m_columns[c].column, m_params[c]);
        updated << c;
      }
    // Table and column names cannot be bound as parameters, so they are put into the text in
    // brackets, while the values stay bound. With no columns to set this text would be invalid
    // SQL, which is why the loop below tests `updated` before using it.
    const QString update =
        QStringLiteral("update [%1] set %2 where [%3]=:%4")
            .arg(m_table.table.name, sets.join(u','), m_table.keyColumn, m_table.keyParam);
    // Fields of the table the import leaves out are stored empty.
    QList<std::pair<QString, QVariant>> params;
    // Each field of the table gets an entry, as the insert statement is made from the table and
    // not from the imported columns. `slot` finds an entry by parameter name.
    for (const Field &f : m_table.fields)
      params.push_back({f.param, QString()});
    QHash<QString, int> slot;
    for (int i = 0; i < params.size(); ++i)
      slot.insert(params[i].first, i);
    for (const PlannedRow &r : plan.accepted) {
      if (r.existing) {
        if (existing != Existing::Update || updated.isEmpty())
          continue;
        QList<std::pair<QString, QVariant>> p;
        for (int c : updated)
          p.push_back({m_params[c], r.values[c]});
        p.push_back({m_table.keyParam, r.key});
        dm.change(update, p);
        continue;
      }
      // The list is reused from row to row. That works because each imported column is overwritten
      // for each new row, so nothing carries over from the one before.
      for (int c = 0; c < m_columns.size(); ++c)
        params[slot.value(m_params[c])].second = r.values[c];
      dm.change(insert, params);
    }
  }

private:
  const ListTable &m_table;
  QList<ImportColumn> m_columns;
  QStringList m_params;
  bool m_keyed = false;
  int m_key = -1;
};

} // namespace

// The target keeps a reference to `table`, which must outlive it; `leftOut` is needed only during
// this call.
std::unique_ptr<ImportTarget> listImport(const ListTable &table, const QStringList &leftOut) {
  return std::make_unique<ListImport>(table, leftOut);
}

} // namespace browse
