#pragma once
// Reading spreadsheets: the first worksheet of an .xlsx workbook (read here,
// straight from its zip and XML parts), of an .xls or .ods workbook (turned
// into .xlsx by LibreOffice first, then read the same way), or a .csv file
// (its encoding found from its bytes). The result is the sheet's rows of
// cells as the file holds them; what a cell means is for the caller.
#include <QList>
#include <QString>

namespace sheet {

struct Cell {
  enum class Type { Empty, Text, Number, Bool, Error };
  Type type = Type::Empty;
  QString text;           // as written: the string, the number's digits, "TRUE"/"FALSE"
  double number = 0;      // Number (a date as its serial day, 1900 system); Bool 1 or 0
  bool dateStyle = false; // a Number shown as a date or time by its cell style
  bool isEmpty() const {
    return type == Type::Empty || (type == Type::Text && text.trimmed().isEmpty());
  }
};

struct Row {
  int number = 0; // the spreadsheet's row number, from 1
  QList<Cell> cells;
  bool isBlank() const;
};

struct Sheet {
  QList<Row> rows;  // rows that hold at least one cell, in order
  QString encoding; // a .csv file's encoding: "UTF-8（带BOM）", "UTF-8", "GB18030", ...
};

// The file by its extension (.xlsx, .xls, .ods, .csv, case ignored). False
// with a reason for the operator when the file cannot be read.
bool readFile(const QString &path, Sheet &out, QString *error);

bool readXlsx(const QString &path, Sheet &out, QString *error);
// Text of a .csv file: separated by commas (or by tabs or semicolons when the
// first line holds more of those), fields in double quotes may hold
// separators, line breaks and doubled quotes.
bool readCsv(const QByteArray &bytes, Sheet &out, QString *error);
// .xls and .ods: LibreOffice (soffice, headless, a profile of its own in a
// temporary folder) writes an .xlsx copy into `folder`; its path, or empty
// with the reason.
QString convertToXlsx(const QString &path, const QString &folder, QString *error);

// Bytes of a text file decoded: a byte-order mark names the encoding; else
// text that is valid UTF-8 is UTF-8; else it is GB18030 (the encoding that
// Chinese spreadsheet programs save in). `encoding` receives the one used.
QString decodeText(const QByteArray &bytes, QString *encoding);

// The file kinds readFile takes, as a file-dialog filter.
QString fileFilter();

} // namespace sheet
