#pragma once
// Bringing a school's data over from the earlier Windows release: its
// database data\school.vqd, one Jet 4.0 file (a Jet 3 file is read the same
// way) with the tables and columns of this system's catalogue.
//
// Every table of the catalogue that the old file holds is read row by row and
// each column converted to this schema's kind; tables and columns the
// catalogue does not know are listed and left out, and so are the grade
// functions' result tables (each seat computes its own). What happens to a
// row the schema cannot hold as it is:
//   - a value that is not of the column's kind (a date that cannot be, text
//     in a number column): the row is stored with that field empty;
//   - text longer than 255 characters in a text column (memo columns, every
//     [备注] and the staff [简历], take any length): stored cut to 255;
//   - a 学籍号 that an earlier student of the old file has: stored with an
//     empty 学籍号 (as registration stores a student without a number);
// each such row is listed with its table, row number and reason, and nothing
// else is changed. Operators' passwords, stored as typed in the old file,
// become Argon2id hashes; permissions carry over as they are; a file without
// the super user gets it with the shipped password. Photo paths are kept as
// text, or, given the folder the photos were copied into, replaced by the
// file of the same name there where there is one.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

namespace maint {

struct JetOptions {
  QString password;    // the old file's database password
  QString photoFolder; // where the photos were copied; empty: the old paths stay
  // Told the table being read, the rows read of it so far and the rows its
  // definition records, now and then.
  std::function<void(const QString &table, qint64 rows, qint64 total)> progress;
};

// A row that is not stored as it is.
struct JetNote {
  QString table;
  qint64 row = 0; // its place in the old table, from 1
  QString reason; // what is wrong and what is stored instead
};

struct JetTableCount {
  QString table;
  qint64 found = 0;  // rows of the old table
  qint64 stored = 0; // rows that are stored
  qint64 noted = 0;  // of those, rows not stored as they are
};

struct JetPlan {
  QString problem; // the file is refused as a whole; nothing is written
  int version = 0; // 3 or 4
  QList<JetTableCount> tables; // the catalogue's tables the old file holds
  QStringList leftOut;         // the old file's tables and columns left out, with why
  QStringList missing;         // the catalogue's tables the old file lacks (left empty)
  QList<JetNote> notes;        // the first kMaxNotes rows not stored as they are
  qint64 notesTotal = 0;
  int photosFound = 0, photosMissing = 0; // with a photo folder
  bool ok() const { return problem.isEmpty(); }
  qint64 rowsFound() const;
  qint64 rowsStored() const;
};

inline constexpr int kMaxNotes = 5000;

// The dry run: reads the whole old file and converts every row as the import
// would; writes nothing.
JetPlan planJetImport(const QString &path, const JetOptions &options);

// The import into the database of `target`, inside the caller's transaction:
// the rows of every table of the schema (the scratch tables aside) are
// replaced by the old file's, then the row count of every table is checked
// against the rows stored. Returns the plan of what was stored (a refused
// file writes nothing and returns its problem). Throws db::Error.
JetPlan importJet(db::Connection &target, const QString &path, const JetOptions &options);

} // namespace maint
