/*
 * Turns filter text, or conditions given directly, into converted conditions and tests values
 * against them. parse() and of() both send each condition through convertLiteral(), and the tests
 * and pushFilter() rely on the forms it fills in, so a condition must pass through it first.
 * matchesStored() decides on the cell of a row and answers -1 when matches() has to decide on the
 * full value. pushFilter() writes the conditions a select can test as a where clause with bound
 * values, and coversFilter() tells whether rows read under such conditions serve another filter.
 */
#include "platform/db/filter.h"

#include "platform/text/pinyin.h"

#include <QDate>
#include <QDateTime>
#include <cstring>
#include <string_view>

namespace db {

namespace {

// Reads the text from left to right with one index: each reader leaves it just behind what it
// consumed, or throws. The text is held by reference, so the string must outlive the parser.
class Parser {
public:
  explicit Parser(const QString &t) : s(t) {}

  // Blank text gives an empty list. Once "and" is read a condition must follow, so a trailing
  // "and" ends in "column expected".
  QList<Condition> parse() {
    QList<Condition> out;
    skipSpace();
    if (atEnd())
      return out;
    for (;;) {
      out.push_back(condition());
      skipSpace();
      if (atEnd())
        break;
      if (!keyword(QStringLiteral("and")))
        fail(QStringLiteral("\"and\" expected"));
    }
    return out;
  }

private:
  const QString &s;
  qsizetype i = 0;

  bool atEnd() const { return i >= s.size(); }
  void skipSpace() {
    while (!atEnd() && s[i].isSpace())
      ++i;
  }
  [[noreturn]] void fail(const QString &why) const {
    throw Error(QStringLiteral("Invalid filter \"%1\": %2 at position %3").arg(s, why).arg(i + 1));
  }
  bool keyword(const QString &word) {
    skipSpace();
    if (s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
      return false;
    const qsizetype after = i + word.size();
    // The word must end here: in "android" the "and" is followed by a letter and is refused, while
    // a quote may follow directly, as in like'*v*'.
    if (after < s.size() && (s[after].isLetterOrNumber() || s[after] == u'_'))
      return false;
    i = after;
    return true;
  }

  Condition condition() {
    Condition c;
    skipSpace();
    if (atEnd())
      fail(QStringLiteral("column expected"));
    if (s[i] == u'[') {
      // The name runs to the first "]" and is taken as it stands, spaces included; without
      // brackets only letters, digits and "_" belong to it.
      const qsizetype close = s.indexOf(u']', i + 1);
      if (close < 0)
        fail(QStringLiteral("\"]\" expected"));
      c.column = s.mid(i + 1, close - i - 1);
      i = close + 1;
    } else {
      const qsizetype start = i;
      while (!atEnd() && (s[i].isLetterOrNumber() || s[i] == u'_'))
        ++i;
      c.column = s.mid(start, i - start);
    }
    if (c.column.isEmpty())
      fail(QStringLiteral("column expected"));
    skipSpace();
    if (keyword(QStringLiteral("like"))) {
      c.op = Condition::Op::Like;
    } else if (keyword(QStringLiteral("pinyin"))) {
      c.op = Condition::Op::Pinyin;
    } else {
      // The two-character operators come first: if "<" were tried before "<=", it would match and
      // leave "=" where the value should start.
      static const std::pair<const char16_t *, Condition::Op> ops[] = {
          {u"<>", Condition::Op::NotEqual},  {u">=", Condition::Op::GreaterEqual},
          {u"<=", Condition::Op::LessEqual}, {u"=", Condition::Op::Equal},
          {u">", Condition::Op::Greater},    {u"<", Condition::Op::Less}};
      bool found = false;
      for (const auto &[text, op] : ops) {
        const QString t = QString::fromUtf16(text);
        if (s.mid(i, t.size()) == t) {
          c.op = op;
          i += t.size();
          found = true;
          break;
        }
      }
      if (!found)
        fail(QStringLiteral("operator expected"));
    }
    skipSpace();
    c.literal = literal();
    return c;
  }

  QString literal() {
    if (atEnd())
      fail(QStringLiteral("value expected"));
    if (s[i] == u'\'') {
      QString v;
      ++i;
      for (;;) {
        if (atEnd())
          fail(QStringLiteral("closing quote expected"));
        if (s[i] == u'\'') {
          // Two quotes in a row are one quote of the text, a single one ends it: 'O''Brien' is
          // read as O'Brien.
          if (i + 1 < s.size() && s[i + 1] == u'\'') {
            v += u'\'';
            i += 2;
            continue;
          }
          ++i;
          return v;
        }
        v += s[i++];
      }
    }
    // Without quotes a run of digits, dots and signs is taken unchecked, so 2024-01-05 can stand
    // bare too; convertLiteral() finds out whether it is a number or a date.
    const qsizetype start = i;
    while (!atEnd() && (s[i].isDigit() || s[i] == u'.' || s[i] == u'-' || s[i] == u'+'))
      ++i;
    if (i == start)
      fail(QStringLiteral("value expected"));
    return s.mid(start, i - start);
  }
};

// The first format that fits wins, and a time is dropped: "2024-03-05 14:30:00" gives 2024-03-05.
// An invalid date means that no format fitted.
QDate parseDate(const QString &t) {
  const QString d = t.trimmed();
  for (const char *fmt : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy-MM-dd hh:mm:ss"}) {
    const QString f = QString::fromLatin1(fmt);
    if (f.contains(u'h')) {
      const QDateTime dt = QDateTime::fromString(d, f);
      if (dt.isValid())
        return dt.date();
    } else {
      const QDate x = QDate::fromString(d, f);
      if (x.isValid())
        return x;
    }
  }
  return {};
}

// Like and pinyin are no orderings and yield false here; the callers deal with them before they
// come to this point.
template <typename T> bool compare(Condition::Op op, const T &a, const T &b) {
  switch (op) {
  case Condition::Op::Equal:
    return a == b;
  case Condition::Op::NotEqual:
    return a != b;
  case Condition::Op::Less:
    return a < b;
  case Condition::Op::LessEqual:
    return a <= b;
  case Condition::Op::Greater:
    return a > b;
  case Condition::Op::GreaterEqual:
    return a >= b;
  case Condition::Op::Like:
  case Condition::Op::Pinyin:
    break;
  }
  return false;
}

qint64 g_conversions = 0;

// Converts the literal of a parsed condition into every form a row test
// needs.
void convertLiteral(Condition &c) {
  ++g_conversions;
  c.date = parseDate(c.literal);
  // 5 March 2024 becomes 20240305, so comparing two keys as integers orders them as their dates.
  // Without a valid date the key is left alone and must not be used.
  if (c.date.isValid())
    c.dateKey = c.date.year() * 10000 + c.date.month() * 100 + c.date.day();
  c.number = c.literal.trimmed().toDouble(&c.isNumber);
  QStringView core(c.literal);
  c.anchor = Condition::Anchor::Whole;
  if (c.op == Condition::Op::Like) {
    // A leading and a trailing "*" are the wildcards; everything between them
    // is the operator's text and matches itself, "*" included.
    const bool anyBefore = core.startsWith(u'*');
    // The leading star is cut before the trailing one is looked for, so a lone "*" counts once: it
    // leaves an empty text, which any non-empty value ends with.
    if (anyBefore)
      core = core.mid(1);
    const bool anyAfter = core.endsWith(u'*');
    if (anyAfter)
      core = core.chopped(1);
    // "ab*" must start the value, "*ab" must end it, "*a*b*" looks for a*b anywhere, and "ab" is
    // the whole value.
    c.anchor = anyBefore && anyAfter ? Condition::Anchor::Anywhere
               : anyBefore           ? Condition::Anchor::End
               : anyAfter            ? Condition::Anchor::Start
                                     : Condition::Anchor::Whole;
  } else if (c.op == Condition::Op::Pinyin) {
    // Anywhere between two "*", else the whole name.
    if (core.size() >= 2 && core.startsWith(u'*') && core.endsWith(u'*')) {
      // A star on one side only, as in "*li", is no wildcard for pinyin: it stays in the text and
      // the whole name is compared.
      core = core.mid(1).chopped(1);
      c.anchor = Condition::Anchor::Anywhere;
    }
  }
  c.text = core.toString();
  if (c.op == Condition::Op::Pinyin)
    c.spelled = text::pinyinQuery(c.text);
  c.utf8 = c.text.toUtf8();
  // "12-3" equals its folded, upper and lower forms and so counts as uncased; "a1" differs from
  // "A1" and does not.
  c.uncased =
      c.text.toCaseFolded() == c.text && c.text.toUpper() == c.text && c.text.toLower() == c.text;
  c.ascii = true;
  for (const char ch : std::as_const(c.utf8))
    c.ascii = c.ascii && uchar(ch) < 0x80;
}

// Looks at the anchor and not at the operator, so like and pinyin share it. bytesMatch() must give
// the same answers wherever it decides.
bool textMatches(const Condition &c, QStringView value) {
  const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
  switch (c.anchor) {
  case Condition::Anchor::Anywhere:
    return value.contains(c.text, cs);
  case Condition::Anchor::End:
    return value.endsWith(c.text, cs);
  case Condition::Anchor::Start:
    return value.startsWith(c.text, cs);
  case Condition::Anchor::Whole:
    break;
  }
  return value.compare(c.text, cs) == 0;
}

bool plainAscii(const char *p, int n) {
  for (int i = 0; i < n; ++i)
    if (uchar(p[i]) >= 0x80)
      return false;
  return true;
}

char lowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch + ('a' - 'A')) : ch; }

// Both sides must hold at least n bytes; bytesMatch() compares the lengths before it calls this.
bool equalAscii(const char *a, const char *b, int n) {
  for (int i = 0; i < n; ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i]))
      return false;
  return true;
}

// The condition's text against stored UTF-8 text, ignoring the case as
// textMatches() does: 1 or 0, -1 when only the full value can tell (a pattern
// with letters of a case against text beyond ASCII).
int bytesMatch(const Condition &c, const char *p, int n) {
  const int m = int(c.utf8.size());
  const char *t = c.utf8.constData();
  bool (*same)(const char *, const char *, int);
  // Uncased text can be compared byte by byte with any value. Text with cased letters needs ASCII
  // on both sides, because characters beyond ASCII can fold to ASCII letters: the Kelvin sign
  // folds to "k".
  if (c.uncased)
    same = [](const char *a, const char *b, int k) { return std::memcmp(a, b, size_t(k)) == 0; };
  else if (c.ascii && plainAscii(p, n))
    same = equalAscii;
  else
    return -1;
  // Comparing lengths is right only now that bytes are known to match one to one; case folding
  // beyond ASCII can change the byte count. It also keeps the comparisons below inside the value.
  if (m > n)
    return 0;
  switch (c.anchor) {
  case Condition::Anchor::Whole:
    return m == n && same(p, t, m);
  case Condition::Anchor::Start:
    return same(p, t, m);
  case Condition::Anchor::End:
    return same(p + n - m, t, m);
  case Condition::Anchor::Anywhere:
    // A byte search is enough: in UTF-8 the start of a character never looks like the middle of
    // another, so a hit cannot begin inside one.
    if (c.uncased)
      return std::string_view(p, size_t(n)).find(std::string_view(t, size_t(m))) !=
             std::string_view::npos;
    for (int i = 0; i + m <= n; ++i)
      if (same(p + i, t, m))
        return 1;
    return 0;
  }
  return -1;
}

// In the operator's words: what was typed is the literal.
[[noreturn]] void notADate(const Condition &c) {
  throw Error(QStringLiteral(u"%1：“%2”不是有效的日期！").arg(c.column, c.literal));
}
[[noreturn]] void notANumber(const Condition &c) {
  throw Error(QStringLiteral(u"%1：“%2”不是有效的数字！").arg(c.column, c.literal));
}

// Ten bytes "yyyy-mm-dd" of a valid date as yyyymmdd, or -1.
int storedDateKey(const char *p, int n) {
  // The length is tested first, so the fixed positions read afterwards exist.
  if (n != 10 || p[4] != '-' || p[7] != '-')
    return -1;
  int digits[8];
  int k = 0;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (p[i] < '0' || p[i] > '9')
      return -1;
    digits[k++] = p[i] - '0';
  }
  const int y = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const int m = digits[4] * 10 + digits[5], d = digits[6] * 10 + digits[7];
  // Digits in the right places are not enough: "2024-02-30" gets -1 and is left to the full value.
  if (!QDate::isValid(y, m, d))
    return -1;
  return y * 10000 + m * 100 + d;
}

} // namespace

// The whole text is parsed before any literal is converted, so malformed text throws first. The
// text is kept exactly as given.
Filter Filter::parse(const QString &text) {
  Filter f;
  f.m_conditions = Parser(text).parse();
  for (Condition &c : f.m_conditions)
    convertLiteral(c);
  f.m_text = text;
  return f;
}

Filter Filter::of(QList<Condition> conditions) {
  Filter f;
  f.m_conditions = std::move(conditions);
  QStringList parts;
  for (Condition &c : f.m_conditions) {
    convertLiteral(c);
    QString op;
    // A new operator needs a case here and in the parser; without one the operator stays empty and
    // parse() cannot read the text back.
    switch (c.op) {
    case Condition::Op::Equal:
      op = QStringLiteral("=");
      break;
    case Condition::Op::NotEqual:
      op = QStringLiteral("<>");
      break;
    case Condition::Op::Like:
      op = QStringLiteral(" like ");
      break;
    case Condition::Op::Less:
      op = QStringLiteral("<");
      break;
    case Condition::Op::LessEqual:
      op = QStringLiteral("<=");
      break;
    case Condition::Op::Greater:
      op = QStringLiteral(">");
      break;
    case Condition::Op::GreaterEqual:
      op = QStringLiteral(">=");
      break;
    case Condition::Op::Pinyin:
      op = QStringLiteral(" pinyin ");
      break;
    }
    // The literal is written and not the converted text, which has lost its stars. Numbers are
    // quoted too, and parse() reads '5' and 5 as the same literal.
    parts << u'[' + c.column + u']' + op + quoteLiteral(c.literal);
  }
  f.m_text = parts.join(QStringLiteral(" and "));
  return f;
}

qint64 Filter::literalConversions() { return g_conversions; }

// Converts the pattern on each call, so it also raises the count that literalConversions()
// reports.
bool Filter::likeMatch(const QString &pattern, const QString &text) {
  Condition c;
  c.op = Condition::Op::Like;
  c.literal = pattern;
  convertLiteral(c);
  return textMatches(c, text);
}

// The type of the value picks the comparison, since the column's kind is not known here. Null
// fails "<>" as well.
bool Filter::matches(const Condition &c, const QVariant &value) {
  if (!value.isValid() || value.isNull())
    return false; // NULL satisfies no condition, as in the engine
  if (c.op == Condition::Op::Like || c.op == Condition::Op::Pinyin) {
    const QString text = value.typeId() == QMetaType::QDate
                             ? value.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                             : value.toString();
    // The typed text itself is tried first, so a name that contains those very letters passes
    // without being spelled out.
    return textMatches(c, text) ||
           (c.op == Condition::Op::Pinyin &&
            text::pinyinMatches(text, c.spelled, c.anchor == Condition::Anchor::Whole));
  }
  switch (value.typeId()) {
  case QMetaType::QDate:
  case QMetaType::QDateTime: {
    // A literal that is no date is reported only when it meets a date value, because parsing does
    // not know the column's kind.
    if (!c.date.isValid())
      notADate(c);
    // Only the day counts: a value of 14:30 on 5 March equals the literal for 5 March.
    const QDate v = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
    return compare(c.op, v, c.date);
  }
  case QMetaType::LongLong:
  case QMetaType::Int:
  case QMetaType::Double:
  case QMetaType::Bool:
    if (!c.isNumber)
      notANumber(c);
    return compare(c.op, value.toDouble(), c.number);
  default: {
    // The result is negative, zero or positive as the value sorts before, with or after the
    // literal, so comparing it with 0 applies the operator: "b" against "a" is positive and passes
    // ">".
    const int r = value.toString().compare(c.literal, Qt::CaseInsensitive);
    return compare(c.op, r, 0);
  }
  }
}

int Filter::matchesStored(const Condition &c, FieldKind kind, const Cell &v) {
  switch (v.tag) {
  case TagNull:
    return 0;
  case TagInt:
  case TagReal: {
    // These need the number written as text, which matches() builds.
    if (c.op == Condition::Op::Like || c.op == Condition::Op::Pinyin)
      return -1;
    if (!c.isNumber)
      notANumber(c);
    double x = v.tag == TagInt ? double(v.integer) : v.real;
    // Any nonzero value counts as yes, so a stored -1 equals the literal 1.
    if (kind == FieldKind::Bool)
      x = x != 0 ? 1 : 0;
    return compare(c.op, x, c.number);
  }
  case TagText:
    if (kind == FieldKind::Date) {
      // The stored form of a date; other forms are read as the full value.
      const int key = storedDateKey(v.bytes, int(v.length));
      if (key < 0)
        return -1;
      // The ten stored bytes are the same yyyy-MM-dd text that matches() would build, so the
      // pattern can run on them directly.
      if (c.op == Condition::Op::Like)
        return bytesMatch(c, v.bytes, int(v.length));
      if (c.op == Condition::Op::Pinyin)
        return -1; // as the text of the date
      if (!c.date.isValid())
        notADate(c);
      return compare(c.op, key, c.dateKey);
    }
    // Equality has the anchor Whole, so the same byte test serves both operators.
    if (c.op == Condition::Op::Like || c.op == Condition::Op::Equal)
      return bytesMatch(c, v.bytes, int(v.length));
    if (c.op == Condition::Op::Pinyin) {
      const int plain = bytesMatch(c, v.bytes, int(v.length));
      // A match (1) or an undecided test (-1) is final here; only a plain miss goes on to the
      // spelling, and only when the text has Latin letters.
      if (plain != 0 || c.spelled.isEmpty())
        return plain;
      return text::pinyinMatchesUtf8(QByteArrayView(v.bytes, qsizetype(v.length)), c.spelled,
                                 c.anchor == Condition::Anchor::Whole)
                 ? 1
                 : 0;
    }
    if (c.op == Condition::Op::NotEqual) {
      const int r = bytesMatch(c, v.bytes, int(v.length));
      // An undecided -1 must pass through untouched; only 1 and 0 change places.
      return r < 0 ? r : 1 - r;
    }
    // Ordering text ignores case, which the stored bytes do not show, so matches() decides.
    return -1;
  case TagBlob:
    break;
  }
  return -1;
}

namespace {

// The literal of a like pattern: the operator's text matches itself.
QString likePattern(const Condition &c) {
  QString core = c.text;
  // The escape sign itself is doubled first: "5%" becomes "5!%". Done last, it would turn that
  // into "5!!%", a plain "!" followed by a wildcard.
  core.replace(u'!', QStringLiteral("!!"))
      .replace(u'%', QStringLiteral("!%"))
      .replace(u'_', QStringLiteral("!_"));
  switch (c.anchor) {
  case Condition::Anchor::Anywhere:
    return u'%' + core + u'%';
  case Condition::Anchor::Start:
    return core + u'%';
  case Condition::Anchor::End:
    return u'%' + core;
  case Condition::Anchor::Whole:
    break;
  }
  return core;
}

// Literals are compared as written, so '1' and '1.0' count as different conditions.
bool sameCondition(const Condition &a, const Condition &b) {
  return a.op == b.op && a.literal == b.literal &&
         a.column.compare(b.column, Qt::CaseInsensitive) == 0;
}

} // namespace

// A condition that cannot be taken is simply skipped: the terms are joined by "and", so leaving
// one out only lets more rows through.
PushedFilter pushFilter(const Filter &filter, const QVector<FieldInfo> &fields) {
  PushedFilter out;
  QStringList terms;
  // Numbers the names by the values bound so far, filter1, filter2 and so on, and returns the
  // placeholder for the text. A date equality takes two.
  const auto bind = [&out](const QVariant &value) {
    const QString name = QStringLiteral("filter%1").arg(out.params.size() + 1);
    out.params.push_back({name, value});
    return u':' + name;
  };
  for (const Condition &c : filter.conditions()) {
    const FieldInfo *field = nullptr;
    for (const FieldInfo &f : fields)
      if (f.name.compare(c.column, Qt::CaseInsensitive) == 0) {
        field = &f;
        break;
      }
    if (!field || field->name.contains(u']'))
      continue;
    const QString column = bracket(field->name);
    if (field->kind == FieldKind::Text) {
      if (!c.uncased)
        continue;
      // A pinyin condition without Latin letters is containment or equality.
      const bool plain = c.op == Condition::Op::Pinyin && c.spelled.isEmpty();
      if (c.op == Condition::Op::Like || (plain && c.anchor == Condition::Anchor::Anywhere))
        terms << column + QStringLiteral(" like ") + bind(likePattern(c)) +
                     QStringLiteral(" escape '!'");
      else if ((c.op == Condition::Op::Equal || plain) && !c.isNumber)
        terms << column + QStringLiteral("=") + bind(c.text);
      else
        continue;
    } else if (field->kind == FieldKind::Date) {
      // Stored dates "yyyy-mm-dd" (" hh:mm:ss" after them when the time is
      // not midnight) compare as text in the order of their dates; a time
      // after the day is covered by comparing with the next day.
      if (c.op == Condition::Op::Like || c.op == Condition::Op::NotEqual || !c.date.isValid() ||
          c.literal != isoDate(c.date))
        continue;
      // As text, "2024-03-05 14:30:00" sorts after "2024-03-05" and before "2024-03-06", so the
      // next day is the bound that takes in the whole day.
      const QString day = isoDate(c.date), nextDay = isoDate(c.date.addDays(1));
      QString test;
      switch (c.op) {
      case Condition::Op::GreaterEqual:
        test = column + QStringLiteral(">=") + bind(day);
        break;
      case Condition::Op::Greater:
        // This also lets through later times on the same day; the filter compares days and drops
        // those rows.
        test = column + QStringLiteral(">") + bind(day);
        break;
      case Condition::Op::Less:
        test = column + QStringLiteral("<") + bind(day);
        break;
      case Condition::Op::LessEqual:
        test = column + QStringLiteral("<") + bind(nextDay);
        break;
      case Condition::Op::Equal:
        test = column + QStringLiteral(">=") + bind(day) + QStringLiteral(" and ") + column +
               QStringLiteral("<") + bind(nextDay);
        break;
      // Pinyin on a date ends here. Nothing has been bound yet, so no parameter is left without a
      // place in the text.
      default:
        continue;
      }
      // "2024/3/5" has 8 characters and does not sort by date against the bound text, so it passes
      // for the filter to judge. The brackets keep this "or" from spreading over the other terms.
      terms << u'(' + test + QStringLiteral(" or length(cast(") + column +
                   QStringLiteral(" as text)) not in (10,19))");
    } else {
      continue;
    }
    // Reached only after a term was added, so the list names exactly the conditions in the where
    // clause.
    out.conditions.push_back(c);
  }
  out.where = terms.join(QStringLiteral(" and "));
  return out;
}

// Rows read under a=1 serve "a=1 and b=2" but not "b=2" alone. With nothing pushed the answer is
// true, since no row was held back.
bool coversFilter(const QList<Condition> &pushed, const Filter &filter) {
  for (const Condition &p : pushed) {
    bool found = false;
    for (const Condition &c : filter.conditions())
      found = found || sameCondition(p, c);
    if (!found)
      return false;
  }
  return true;
}

// Undone by the parser's literal(); the quote is the only character with a meaning inside a quoted
// literal, so nothing else is changed.
QString quoteLiteral(const QString &value) {
  QString q = value;
  q.replace(u'\'', QStringLiteral("''"));
  return u'\'' + q + u'\'';
}

} // namespace db
