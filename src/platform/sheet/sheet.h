#pragma once
// Reading spreadsheets: the first worksheet of an .xlsx workbook (read here,
// straight from its zip and XML parts), of an .xls or .ods workbook (turned
// into .xlsx by LibreOffice first, then read the same way), or a .csv file
// (its encoding found from its bytes). The result is the sheet's rows of
// cells as the file holds them; what a cell means is for the caller.
#include <QList>
#include <QString>
#include <functional>

namespace sheet {

// What the reader takes at most: more than a school's real sheet ever holds
// (a sheet of Excel has 1,048,576 rows), so that a crafted file is stopped
// with a message naming the limit before it fills the memory. Every cell
// element counts, empty or not; every row counts, with or without its number.
inline constexpr qint64 kMaxCells = 2'097'152; // two whole columns
inline constexpr int kMaxRows = 1'048'576;
inline constexpr qint64 kMaxSharedStringBytes = 64ll * 1024 * 1024; // the part, unpacked
inline constexpr qint64 kMaxUnpackedBytes = 512ll * 1024 * 1024;    // all parts read, unpacked
inline constexpr qint64 kMaxCsvBytes = 128ll * 1024 * 1024;

struct Cell {
  enum class Type { Empty, Text, Number, Bool, Error };
  Type type = Type::Empty;
  int column = 0;         // from 0 (A)
  QString text;           // as written: the string, the number's digits, "TRUE"/"FALSE"
  double number = 0;      // Number (a date as its serial day, 1900 system); Bool 1 or 0
  bool dateStyle = false; // a Number shown as a date or time by its cell style
  bool isEmpty() const {
    return type == Type::Empty || (type == Type::Text && text.trimmed().isEmpty());
  }
};

// A row holds only the cells the file has (a row with one cell at column
// XFD is one cell, not 16,384), in column order.
struct Row {
  int number = 0;     // the spreadsheet's row number, from 1
  QList<Cell> filled; // the cells held, each with its column, ascending
  bool isBlank() const;
  // The cell at that column; an empty one when the row has none there.
  const Cell &cell(int column) const;
  // One past the last column that holds a cell.
  int width() const { return filled.isEmpty() ? 0 : filled.last().column + 1; }
  // Puts the cell at its column, replacing one there.
  void put(Cell cell);
};

struct Sheet {
  QList<Row> rows;  // rows that hold at least one cell, in order
  QString encoding; // a .csv file's encoding: "UTF-8（带BOM）", "UTF-8", "GB18030", ...
};

// Each row that holds a cell, in file order, as it is read; false from the
// callback stops the read (and the read then fails without a reason).
using RowSink = std::function<bool(Row &&row)>;
// A sink that keeps every row in `out`.
inline RowSink keepIn(Sheet &out) {
  return [&out](Row &&row) {
    out.rows.push_back(std::move(row));
    return true;
  };
}

// The file by its extension (.xlsx, .xls, .ods, .csv, case ignored). False
// with a reason for the operator when the file cannot be read, is damaged
// (an .xlsx part whose check code does not match) or is past the limits
// above. The rows go to `sink` one at a time, never held by the reader;
// `encoding` receives a .csv file's encoding.
bool readFile(const QString &path, const RowSink &sink, QString *encoding, QString *error);
// The same, every row kept.
bool readFile(const QString &path, Sheet &out, QString *error);

bool readXlsx(const QString &path, const RowSink &sink, QString *error);
bool readXlsx(const QString &path, Sheet &out, QString *error);
// Text of a .csv file: separated by commas (or by tabs or semicolons when the
// first line holds more of those), fields in double quotes may hold
// separators, line breaks and doubled quotes. A file that is not valid in
// the encoding found (UTF-8 with bytes of another encoding mixed in) is
// refused saying so.
bool readCsv(const QByteArray &bytes, const RowSink &sink, QString *encoding, QString *error);
bool readCsv(const QByteArray &bytes, Sheet &out, QString *error);
// .xls and .ods: LibreOffice (soffice, headless, a profile of its own in a
// temporary folder) writes an .xlsx copy into `folder`; its path, or empty
// with the reason.
QString convertToXlsx(const QString &path, const QString &folder, QString *error);

// Bytes of a text file decoded: a byte-order mark names the encoding; else
// text that is valid UTF-8 is UTF-8; else it is GB18030 (the encoding that
// Chinese spreadsheet programs save in). `encoding` receives the one used;
// `valid` (when given) whether every byte was valid in it.
QString decodeText(const QByteArray &bytes, QString *encoding, bool *valid = nullptr);

// The file kinds readFile takes, as a file-dialog filter.
QString fileFilter();

} // namespace sheet

// Both only hold Qt's implicitly shared containers, which may be moved in
// memory as bytes: a list of a million rows then grows in place, not by a
// second copy beside the first.
Q_DECLARE_TYPEINFO(sheet::Cell, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(sheet::Row, Q_RELOCATABLE_TYPE);
