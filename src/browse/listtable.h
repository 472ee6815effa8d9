#pragma once
// A list table of the browse window, declared once.
//
// How to add a list table (see basic/lists.cpp for four of them):
//  0. Its function is one row of the function table (app/functions.cpp):
//     name, refusal, category, menu item, dataset, statement and table with
//     its columns; or app::addFunction(row) beside the declaration.
//  1. Declare it in a function of your subsystem that returns a static
//     browse::ListTable: ListTable t(app::Function::xskq); its dataset and
//     table, columns and kinds, come from the function's row and are never
//     restated.
//  2. Entry window: t.entryCaption, t.entrySize, then one t.field(column,
//     control, label, parameter) per column, in the order Modify copies them.
//     The kind follows the schema column and the control's name (ComboBox…
//     a pick-only list, Memo… a memo, DateEdit… a date edit, CheckBox… a
//     check box); chain .at(row, pair, span), .require(), .list(sql),
//     .fixed(items), .keys(family), .keep(), .defaultTo(fn) where the
//     window deviates (.always(): a date that must be given). The statements follow from the fields
//     (insertSql(), updateSql(): schema order, the declared parameter names).
//  3. Query window: t.queryCaption, t.querySize, t.full(fuzzy, strict) for
//     the full kind, one t.criterion(check, caption, column, Match, control
//     [, to-date]) per row, chained .list(sql), .fixed(items), .keys(family).
//  4. Report: t.reportCaption and t.report (a report::ListReport: title,
//     margins, columns, footer, summary); t.makeReport for other layouts.
//  5. Register it once: browse::registerList<TxskqForm, TxskqcxForm,
//     TxskqreportForm>(registry, table) (browse/registerlist.h) in your
//     subsystem's registration; it creates the windows, sets the function,
//     binds the input-method edits and lists the table in the browse window.
//     The named window units are a few lines: a class deriving from
//     browse::EntryWindow / QueryWindow / TreportForm whose constructor
//     passes the declaration. Deviations are overrides there: validate(),
//     fieldValue(), writeAlso() for further rows of the same save (one
//     transaction), saved(), prepareAdd(), addButton() for extra buttons;
//     code/name look-ups are declared (t.lookup), and so are a window that
//     closes after every save (t.closesAfterSave) and numbers where a lone
//     "-" means 0 (t.loneMinusIsZero).
//  6. Test it through the browse window (tests/support/listenv.h): the
//     declaration is checked against the schema when it is made, and
//     tests/browse/newtable.cpp shows a table declared inside a test.
#include "app/functions.h"
#include "app/schema.h"
#include "platform/report/listreport.h"
#include "platform/widgets/keyfilter.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class TschoolmsDMForm;
class TreportForm;
namespace db {
class Query;
}

namespace browse {

class EntryWindow;
class QueryWindow;
class FieldKind;
class CriterionKind;

// How a column travels between the row, its entry control and the statement.
enum class Kind {
  Text, // edit, trimmed; NULL shows as empty
  Code, // a number of digits and letters (学籍号, 身份证号码, 联系电话): an edit, trimmed,
        // full-width letters and digits stored in their ordinary form
  Memo,    // several lines, trimmed
  Integer, // whole number; 0 shows as empty, empty saves as 0
  Decimal, // number; 0 shows as empty, else "0.00" (more decimals when it has them); empty saves as
           // 0
  Date,    // date edit "yyyy-mm-dd"; empty saves as NULL
  Pick,    // pick-only combo box: the entry equal to the value (case ignored)
  Bool,    // check box
  Spin,    // whole number in a spin field (an "RxSpinEdit…"); saved as shown
};

// Is a text column a code of digits and letters (a number, an identity
// number, a telephone, an address of the net) rather than words?
bool isCodeColumn(const QString &column);
// Does a text column hold the name of a person (姓名, 家长姓名), found by
// pinyin as well as by its characters?
bool isNameColumn(const QString &column);

// One column of the table as the entry window shows, reads and saves it.
struct Field {
  QString column;  // the table's column
  QString control; // objectName of the control
  QString label;   // "班级名称："
  QString param;   // the statements' parameter ("bjmc")
  Kind kind = Kind::Text;
  int row = -1, pair = 0, span = 1; // position in the entry panel; -1: next row
  bool required = false;
  QString requiredMessage; // "班级名称不能为空！"
  QString listSql;         // a pick list refilled before Add and Modify
  QStringList items;       // fixed entries of a combo box
  std::optional<widgets::KeyFamily> keyFamily;
  bool keptOnAdd = false;              // Add leaves the control as it is
  std::function<QString()> addDefault; // Add gives it this text
  bool nullable = true;                // an empty date saves as NULL; else it does not convert

  Field &at(int row, int pair = 0, int span = 1);
  // Required; the message is the column name followed by "不能为空！" unless given.
  Field &require(const QString &message = {});
  Field &list(const QString &sql);
  Field &fixed(const QStringList &entries);
  Field &keys(widgets::KeyFamily family);
  Field &keep();
  Field &defaultTo(std::function<QString()> value);
  // Always given: an empty date is not a date (the save stops) instead of NULL.
  Field &always();

  const FieldKind &behaviour() const;
};

// How a query criterion forms its condition.
enum class Match {
  Fuzzy,     // contains the text when "模糊查询" is checked, else equals it
  Exact,     // equals the text whatever the fuzzy setting
  DateRange, // on or after the from-date, on or before the to-date
  Compare,   // greater than, equal to or less than, as the radio buttons say
};

struct Criterion {
  QString check;   // the check box that ticks it ("CheckBox1")
  QString caption; // the check box's caption
  QString column;
  Match match = Match::Exact;
  schema::Kind columnKind = schema::Kind::Text; // the column's, from the schema
  QString control;                              // the edit or combo box; the from-date of a range
  QString control2;                             // the to-date of a range
  QStringList radios;                           // "大于", "等于", "小于" of a comparison
  QString listSql;                              // a combo box refilled when dropped down
  QStringList items;                            // fixed entries of a combo box
  std::optional<widgets::KeyFamily> keyFamily;
  int row = -1, pair = 0; // position in the query panel; -1: next row

  Criterion &list(const QString &sql);
  Criterion &fixed(const QStringList &entries);
  Criterion &keys(widgets::KeyFamily family);
  Criterion &at(int row, int pair = 0);

  const CriterionKind &behaviour() const;
};

// A number edit and a name list kept in step (the number of a department
// and its name): choosing a name puts its number into the edit, leaving the
// edit chooses the name of its number. Each statement has one parameter.
struct Lookup {
  QString numberControl, nameControl;
  QString numberByName; // "select [部门编号] from [部门] where [部门名称]=:bmmc"
  QString nameByNumber; // "select [部门名称] from [部门] where [部门编号]=:bmbh"
  // The first column of the statement's first row, its one parameter bound
  // to the value; null when no row comes back.
  static QVariant run(const QString &sql, const QString &value);
};

enum class QueryKind {
  Simple, // equality only; the dataset stays open; the grid is not set up again
  Full,   // fuzzy text, ranges, comparisons; closed, filtered, reopened, set up
};

// The schema's table of that name; a name the schema lacks stops the program.
const schema::Table &tableNamed(const QString &name);

class ListTable {
public:
  // The list of a function's row: its dataset and table.
  explicit ListTable(app::Function function);
  // The function's dataset showing another table than the row's.
  ListTable(app::Function function, schema::Table table);

  // The function of the main window: browse caption, permission, function.
  app::Function functionId;
  QString function;
  // The name of the data-module dataset bound to the browse window.
  QString dataset;
  schema::Table table;
  // Widths of grid columns 1, 2, ... (column 0, the key, is hidden).
  QList<int> widths;
  // The key Modify updates by: [编号] (the browse window's editKey) unless the
  // table is keyed by an entered column, which the update then leaves alone.
  QString keyColumn = QStringLiteral(u"编号"), keyParam = QStringLiteral("bh");
  // Of an entered key: the keys (as typed) that a new row may not take, each
  // with its reason, among those given; the import refuses those rows.
  std::function<QHash<QString, QString>(const QStringList &keys)> refusedNewKeys;
  // A table shown in a window of its own instead of the browse window: what
  // its function opens, and the set-up of that window's grid after the entry
  // and query windows reopened the list (default: the browse window's).
  std::function<void()> open;
  std::function<void()> setUpGrid;

  // The entry window.
  QString entryCaption;
  QSize entrySize;
  QList<Field> fields;
  QString successMessage; // default: the table's name + "信息录入成功！"
  // One row per opening: no message, the window closes after an add too.
  bool closesAfterSave = false;
  // A number field holding a lone "-" saves as 0, like an empty one.
  bool loneMinusIsZero = false;
  QStringList emptiedAfterAdd; // default: every edit and memo
  QList<Lookup> lookups;
  QString valuesWord = QStringLiteral("values"); // as the insert statement spells it
  // Edits taking the configured input method; default: every edit and memo
  // of the window (date edits are not edits here).
  std::optional<QStringList> entryImeEdits, queryImeEdits;

  // The query window. Before each showing every criterion is emptied and
  // unticked, "模糊查询" checked, "严格查询" cleared, "等于" selected.
  QString queryCaption;
  QSize querySize;
  QueryKind queryKind = QueryKind::Simple;
  QList<Criterion> criteria;
  QString fuzzyCheck, strictCheck;

  // The report run by "打印" over the bound dataset.
  QString reportCaption;
  report::ListReport report;
  // Another layout than the ruled list (a record sheet).
  std::function<report::Report(QPageLayout::Orientation)> makeReport;

  // Declaring.
  Field &field(const QString &column, const QString &control, const QString &label,
               const QString &param);
  Criterion &criterion(const QString &check, const QString &caption, const QString &column,
                       Match match, const QString &control, const QString &control2 = {});
  void full(const QString &fuzzy = {}, const QString &strict = {});
  void lookup(const QString &numberControl, const QString &nameControl, const QString &numberByName,
              const QString &nameByNumber);

  // Derived.
  QString insertSql() const;
  QString updateSql() const; // ends in "where [编号]=:bh" (the key column)
  const Field *fieldFor(const QString &control) const;
  QString message() const;
  QStringList emptiedAfterAddControls() const;
  schema::Kind columnKind(const QString &column) const;

  // This run.
  db::Query *bound() const;
  // The grid showing the list set up again after it was reopened.
  void setUpShownGrid() const;
  EntryWindow *entry() const;
  QueryWindow *query() const;
  // The report form of the run; a table registered without a report class
  // gets a form of its own for each print.
  TreportForm *reportForm() const;
  // "打印": the report previewed over the bound dataset; registration sets
  // it to printReport() unless the declaration brings its own.
  std::function<void()> print;
  void printReport();

  // How the windows of the run are reached (registration sets them; each
  // is made at its first reach).
  void setWindows(std::function<EntryWindow *()> e, std::function<QueryWindow *()> q,
                  std::function<TreportForm *()> r);

private:
  std::function<EntryWindow *()> m_entry;
  std::function<QueryWindow *()> m_query;
  std::function<TreportForm *()> m_report;
};

} // namespace browse
