#pragma once
// A small writer of Jet 4 (and Jet 3) databases (.mdb), written from the published
// description of the format (MDB Tools' HACKING.md), for tests and for the
// demo command jetdemo: the database definition page (its password masked
// with the creation date), the catalogue MSysObjects, and per table its
// definition page, data pages, long-value pages for memos and its page usage
// map. No indexes, no relationships, no properties. Every file it writes is
// read back by MDB Tools' own programs in the tests before anything else
// trusts it.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace testsupport::jetw {

// The column types it writes, with the format's numbers.
enum class Type { Bool = 0x01, Byte = 0x02, Int = 0x03, Long = 0x04, Money = 0x05,
                  Single = 0x06, Double = 0x07, DateTime = 0x08, Text = 0x0a, Ole = 0x0b,
                  Memo = 0x0c };

struct Column {
  QString name;
  Type type = Type::Text;
  int length = 50;        // characters of a text column
  bool autoNumber = false; // a long integer the engine numbers
};

// A row's values in column order: an invalid QVariant for NULL; bool; whole
// numbers; money as its decimal text or a double; double; a date as QDate or
// QDateTime, or a double of days since 1899-12-30 as stored; text.
using Row = QVariantList;

struct Table {
  QString name;
  QList<Column> columns;
  QList<Row> rows;
  // Rows made one at a time after `rows` (a large table): fills the row and
  // returns true, or returns false at the end.
  std::function<bool(Row &)> more;
};

struct Options {
  QString password; // the database password; empty: none
  // 3: a Jet 3 file as a Chinese Windows writes it (2 KB pages, text in code
  // page 936); 4: Jet 4.
  int version = 4;
  QDateTime created = QDateTime(QDate(2008, 9, 1), QTime(8, 30));
};

// Writes the file (replacing one there). Throws std::runtime_error on a value
// it cannot write (a row longer than a page, text code page 936 lacks).
void write(const QString &path, const QList<Table> &tables, const Options &options = {});

// Records another code page in a Jet 3 or Jet 4 file's database definition
// page (unmasked and masked again), as a file written on a Windows of that
// code page records it (936: Chinese). False when the file cannot be changed.
bool setCodePage(const QString &path, int codePage);

// Text as Jet 4 stores it: "compressed" (0xff 0xfe, then one byte a
// character where the high byte is zero) where that is shorter and possible,
// else UCS-2.
QByteArray encodeText(const QString &text, bool compress = true);

} // namespace testsupport::jetw
