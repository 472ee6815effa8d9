#pragma once
// The declaration of one list table of the browse window: its function, its
// data-module dataset and column widths, what the entry window copies, checks
// and saves, what the query window filters on, and what prints it. The browse
// window, the entry-window base and the query-window base read it; a window's
// own deviations are overrides in its unit.
#include "app/context.h"
#include "app/schoolmsDM.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Query;
}

namespace browse {

class EntryWindow;
class QueryWindow;

// How a column travels between the row, the control and the statement.
enum class ValueKind {
  Text,     // edit or memo text, trimmed; NULL shows as empty
  Integer,  // whole number; 0 shows as empty, empty saves as 0
  Decimal,  // number; 0 shows as empty, else "0.00"; empty saves as 0
  Date,     // date edit "yyyy-mm-dd"; empty saves as NULL
  PickList, // pick-only combo box: the entry equal to the value (case ignored)
  Bool,     // check box
};

// One column of the table as the entry window handles it, in statement order.
struct EntryField {
  QString column;  // the table's column
  QString control; // objectName of the control in the entry window
  ValueKind kind;
  QString param; // the statements' parameter name
};

struct RequiredField {
  QString control;
  QString message; // "班级名称不能为空！"
};

// Combo boxes refilled before Add and Modify: every row of the one-column
// statement is appended to each of them.
struct PickListFill {
  QStringList combos;
  QString sql;
};

struct AddDefault {
  QString control;
  std::function<QString()> value;
};

enum class CriterionKind {
  Text,      // contains the text when "模糊查询" is checked, else equals it
  Exact,     // equals the text whatever the fuzzy setting
  DateRange, // on or after the from-date, on or before the to-date
  Compare,   // greater than, equal to or less than, as the radio buttons say
};

struct Criterion {
  QString check;  // the check box that ticks the criterion
  QString column; // the column the condition is on
  CriterionKind kind;
  QString control;     // the edit or combo box; the from-date of a range
  QString control2;    // the to-date of a range
  QStringList compare; // the radio buttons "大于", "等于", "小于", in that order
};

// A combo box of the query window that refills itself when dropped down.
struct DropDownFill {
  QString combo;
  QString sql;
};

enum class QueryKind {
  Simple, // equality only; the dataset stays open; the grid is not set up again
  Full,   // fuzzy text, ranges, comparisons; closed, filtered, reopened, set up
};

struct ListDescriptor {
  // The function of the main window (caption of the browse window, permission).
  QString function;
  // The data-module dataset bound to the browse window (compared by identity).
  db::Query *TschoolmsDMForm::*dataset = nullptr;
  // Widths of grid columns 1, 2, ... (column 0, the key, is hidden).
  QList<int> widths;

  // The entry window.
  std::function<EntryWindow *()> entry;
  QList<EntryField> fields;
  QString insertSql;
  QString updateSql; // ends in "where [编号]=:bh"
  QList<RequiredField> required;
  QList<PickListFill> pickLists;
  QStringList addEmpties;     // edits, date edits and memos emptied by Add
  QStringList addNoSelection; // combo boxes set to no selection by Add
  QList<AddDefault> addDefaults;
  QString successMessage;      // "班级信息录入成功！"
  QStringList emptiedAfterAdd; // edits emptied after a successful add

  // The query window. Before each showing every criterion's controls are
  // emptied, its check box cleared, "模糊查询" checked, "等于" selected.
  std::function<QueryWindow *()> query;
  QueryKind queryKind = QueryKind::Simple;
  QList<Criterion> criteria;
  QString fuzzyCheck;  // "模糊查询" (full kind)
  QString strictCheck; // "严格查询"
  QList<DropDownFill> dropDowns;

  // "打印": runs the table's report over the bound dataset; an empty list
  // gives the headings and no rows.
  std::function<void(db::Query *)> print;

  // The bound dataset of this run.
  db::Query *bound() const { return app::dm().*dataset; }
};

// The datasets of the sixteen list functions, in the order of the dispatch
// table; the browse window turns off and closes all of them when it closes.
const QList<db::Query * TschoolmsDMForm::*> &listDatasets();

} // namespace browse
