#pragma once
// Importing rows from a spreadsheet into a table: the file's first row names
// the columns, every further row is converted and checked as the entry
// windows check a typed row, and the accepted rows are written in one go.
//
// A target says which columns it takes (with the kinds, required fields and
// choice lists of its entry window), which choices the operator makes before
// a run (a grade set), what it checks beyond single cells (a number that must
// be unique, a student who must be in the class) and how it writes. The dry
// run converts and checks and writes nothing; the write gets the dry run's
// plan inside the caller's transaction.
#include "browse/listtable.h"
#include "platform/sheet/sheet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace browse {

struct ImportColumn {
  QString column; // the table's column and the template's heading
  Kind kind = Kind::Text;
  bool required = false;
  QString requiredMessage;             // "学生姓名不能为空！"
  QStringList items;                   // the fixed choices of a pick list
  QString listSql;                     // a pick list from the database
  std::function<QString()> addDefault; // what a new row holds when the file lacks the column
};

// A choice made before the run, as a list from the database.
struct ImportChoice {
  QString label;        // "班级名称："
  QString listSql;      // "select [班级名称] from [班级]"
  QString emptyMessage; // "班级名称不能为空！"
};

// What a row whose key is on file already does.
enum class Existing { Skip, Update };

struct ImportCounts {
  int added = 0, updated = 0, skipped = 0, refused = 0;
};

struct Refusal {
  int row = 0;         // the spreadsheet's row number
  QString reason;      // every reason of the row, joined by "；"
  QStringList reasons; // the same, one by one
};

// The file's headings and the column each is imported into.
struct Mapping {
  QStringList headings;
  QList<int> target; // per heading: the column's index, -1 when ignored
  // The index of the heading imported into that column, -1 when none.
  int headingFor(int column) const { return target.indexOf(column); }
  // The headings that are imported nowhere, in file order (empty ones left out).
  QStringList ignored() const;
};

// A planned row's value of each column: those the row sets (the file's
// cells converted, what the checks fill in) are held with the row, every
// other column reads the plan's default, which all its rows share. So a row
// of a wide table costs what it sets, not a value for every column.
class RowValues {
public:
  RowValues() = default;
  explicit RowValues(std::shared_ptr<const QList<QVariant>> defaults)
      : m_defaults(std::move(defaults)) {}
  // The row's own value, else the default (an invalid value past the columns).
  const QVariant &operator[](qsizetype column) const;
  // The row's own value, made from the default the first time.
  QVariant &operator[](qsizetype column);
  qsizetype size() const { return m_defaults ? m_defaults->size() : 0; }

private:
  std::shared_ptr<const QList<QVariant>> m_defaults;
  QList<std::pair<int, QVariant>> m_own; // by column, ascending
};

// One accepted row.
struct PlannedRow {
  int row = 0;           // the spreadsheet's row number
  RowValues values;      // per column: converted, or the column's add default
  bool existing = false;    // the target's key is on file already
  QString key;              // the stored key it updates (a student number)
};

struct Plan {
  QString problem; // why nothing at all can be imported (a required column unmapped)
  QList<PlannedRow> accepted;
  QList<Refusal> refused;
  ImportCounts counts; // as the import would report them
  QStringList kept;    // stored columns the file lacks, which the import leaves as they are
  QString confirm;     // a question asked before writing (unusual values), empty for none
};

class ImportTarget {
public:
  virtual ~ImportTarget() = default;
  virtual QString name() const = 0; // "学生档案"
  virtual const QList<ImportColumn> &columns() const = 0;
  virtual QList<ImportChoice> choices() const { return {}; }
  // Are rows on file already skipped or updated at the operator's choice?
  virtual bool offersExisting() const { return false; }
  // Checks beyond single cells, over the converted rows in file order: moves
  // rows to plan.refused, marks rows that exist, sets the counts.
  virtual void check(Plan &plan, const Mapping &mapping, const QStringList &chosen,
                     Existing existing) const = 0;
  // Writes the plan's rows (inside the caller's transaction); throws on failure.
  virtual void write(const Plan &plan, const Mapping &mapping, const QStringList &chosen,
                     Existing existing) const = 0;
};

// Headings matched to the columns by name: exactly, then trimmed, full-width
// forms folded, inner blanks and a trailing colon dropped. A column takes the
// first heading that names it.
Mapping matchHeadings(const QStringList &headings, const QList<ImportColumn> &columns);
// The text of a heading as matchHeadings compares it.
QString foldedHeading(const QString &heading);

// The headings of the sheet: its first row's cells as text.
QStringList sheetHeadings(const sheet::Sheet &sheet);

// The most characters a text field takes: what an entry window's line edit
// holds (Qt's limit of a QLineEdit), and what a spreadsheet cell holds.
inline constexpr int kMaxFieldText = 32767;

// A cell as the column's value, converted as the entry window would store it;
// false with the reason. Text is refused as the entry window never takes
// it: with a control character (tab and line breaks aside in a memo field)
// or longer than kMaxFieldText. `choices` are the entries of a pick list.
bool convertCell(const ImportColumn &column, const sheet::Cell &cell, const QStringList &choices,
                 QVariant &value, QString &reason);

// The dry run: every row after the first converted and checked; blank rows
// are passed over. Writes nothing.
Plan dryRun(const ImportTarget &target, const sheet::Sheet &sheet, const Mapping &mapping,
            const QStringList &chosen, Existing existing);

// Writes an .xlsx with the target's headings in its first row, for filling in.
bool writeTemplate(const QString &path, const ImportTarget &target, QString *error);

// The target of a list table declared for the entry window (students,
// staff): its fields less `leftOut`; of a number and name kept in step (a
// department's), the one a row lacks is looked up from the other. With a key column of its own (the
// student number), that number is unique: a number twice in the file is
// refused the second time, a number on file is skipped or updated.
std::unique_ptr<ImportTarget> listImport(const ListTable &table, const QStringList &leftOut = {});

} // namespace browse
