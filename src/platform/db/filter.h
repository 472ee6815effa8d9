#pragma once
// Client-side filters. The text form is a list of criteria joined by " and ":
//   [c]='v'  [c]<>'v'  [c] like '*v*'  [c]>='v'  [c]<='v'  [c]>'v'  [c]<'v'
// Literals are single-quoted with embedded quotes doubled; a number may also
// stand unquoted. The text is parsed into conditions whose literals are values,
// never SQL: "%", "_" and quotes match themselves, "*" in a like pattern matches
// any run of characters. Comparisons follow the column's kind: dates as dates,
// numbers as numbers, text as text; "like" ignores the case of Latin letters.
#include "platform/db/error.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace db {

struct Condition {
  enum class Op { Equal, NotEqual, Like, Less, LessEqual, Greater, GreaterEqual };
  QString column;
  Op op = Op::Equal;
  QString literal;
};

class Filter {
public:
  // Throws db::Error with a readable message when the text is malformed.
  static Filter parse(const QString &text);
  const QList<Condition> &conditions() const { return m_conditions; }
  bool isEmpty() const { return m_conditions.isEmpty(); }

  // Does a value of the given column kind satisfy the condition?
  static bool matches(const Condition &c, const QVariant &value);
  // "*" matches any run; every other character matches itself, Latin letters
  // without regard to case.
  static bool likeMatch(const QString &pattern, const QString &text);

private:
  QList<Condition> m_conditions;
};

// Quotes operator text as a filter literal: 'O''Brien'.
QString quoteLiteral(const QString &value);

} // namespace db
