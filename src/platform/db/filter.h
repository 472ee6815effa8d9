#pragma once
// Client-side filters. The text form is a list of criteria joined by " and ":
//   [c]='v'  [c]<>'v'  [c] like '*v*'  [c]>='v'  [c]<='v'  [c]>'v'  [c]<'v'
//   [c] pinyin '*v*'  [c] pinyin 'v'
// Literals are single-quoted with embedded quotes doubled; a number may also
// stand unquoted. The text is parsed into conditions whose literals are values,
// never SQL: "%", "_" and quotes match themselves, "*" in a like pattern matches
// any run of characters. Comparisons follow the column's kind: dates as dates,
// numbers as numbers, text as text; "like" ignores the case of Latin letters.
// "pinyin" finds names (platform/text/pinyin.h): a value passes when it
// contains the text ('*v*') or equals it ('v') as "like" would, or when
// the text holds Latin letters and spells a run of the name's syllables
// ('*v*') or the whole name ('v') in pinyin, initials or a mix.
//
// Every literal is converted once, when the text is parsed (as a date, as a
// number, as a like pattern and as UTF-8 bytes): testing a row converts
// nothing, and a row whose value is stored in its usual form is tested on the
// stored bytes without building a value at all.
#include "platform/db/error.h"
#include "platform/db/statement.h"
#include "platform/db/values.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace db {

struct Condition {
  enum class Op { Equal, NotEqual, Like, Less, LessEqual, Greater, GreaterEqual, Pinyin };
  // Where the like pattern's text must stand in the value.
  enum class Anchor { Whole, Start, End, Anywhere };
  QString column;
  Op op = Op::Equal;
  QString literal;

  // The literal converted, filled in by Filter::parse.
  QDate date;      // invalid when the literal is no date
  int dateKey = 0; // the date as yyyymmdd
  bool isNumber = false;
  double number = 0;
  QString text; // the text compared: the literal, or the like pattern's core
  Anchor anchor = Anchor::Whole;
  QByteArray utf8;      // `text` in UTF-8
  bool uncased = false; // `text` holds no letter with a case: bytes decide
  bool ascii = false;   // `text` is plain ASCII
  QString spelled; // Pinyin: `text` as the pinyin matcher takes it; empty without Latin letters
};

class Filter {
public:
  // Throws db::Error with a readable message when the text is malformed.
  static Filter parse(const QString &text);
  // The filter of conditions given as they stand: column, operator and the
  // literal as the text form would hold it unquoted (a like or pinyin
  // literal with its "*"); each literal is converted as parse() converts it,
  // and nothing is parsed.
  static Filter of(QList<Condition> conditions);
  // The text form: the text parsed, or the conditions written as parse()
  // reads them back ([c]='v', [c] like '*v*', [c]>='v', ...).
  const QString &text() const { return m_text; }
  const QList<Condition> &conditions() const { return m_conditions; }
  bool isEmpty() const { return m_conditions.isEmpty(); }

  // Does a value of the given column kind satisfy the condition?
  static bool matches(const Condition &c, const QVariant &value);
  // The same test on a cell of the row store of a column of `kind`: 1 or 0,
  // or -1 when the stored form needs the full value (then ask matches()).
  // Throws where matches() would.
  static int matchesStored(const Condition &c, FieldKind kind, const Cell &v);
  // "*" matches any run; every other character matches itself, Latin letters
  // without regard to case.
  static bool likeMatch(const QString &pattern, const QString &text);

  // How many literals have been converted since the program started (the
  // engine's tests check that filtering rows converts none).
  static qint64 literalConversions();

private:
  QList<Condition> m_conditions;
  QString m_text;
};

// The part of a filter a select can test itself, so that only the rows that
// may pass are read: a where clause with every value bound, never written
// into the text, that every row passing those conditions satisfies (it may
// let more rows through; the filter still tests each row read). Only
// conditions whose test in the engine agrees with the filter's on both
// engines are taken:
//  - text columns: containment, start, end and equality where the literal
//    has no letter with a case (the filter ignores case, the engines' like
//    and = do not agree on it); a pinyin condition without Latin letters,
//    which is containment or equality;
//  - date columns: =, <, <=, >, >= with a literal in the stored form
//    yyyy-mm-dd; stored text of another length (a date written another way,
//    or no date) is left to the filter.
// Numbers and yes/no are left to the filter.
struct PushedFilter {
  QString where;               // "a and b", empty when nothing could be taken
  Params params;               // named filter1, filter2, ...
  QList<Condition> conditions; // the conditions it stands for
};
PushedFilter pushFilter(const Filter &filter, const QVector<FieldInfo> &fields);
// True when every row that passes `filter` passes the conditions pushed
// before (each of them is one of the filter's), so rows read under them
// serve it.
bool coversFilter(const QList<Condition> &pushed, const Filter &filter);

// Quotes operator text as a filter literal: 'O''Brien'.
QString quoteLiteral(const QString &value);

} // namespace db
