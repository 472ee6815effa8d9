#include "platform/db/filter.h"

#include <QDate>
#include <QDateTime>

namespace db {

namespace {

class Parser {
public:
  explicit Parser(const QString &t) : s(t) {}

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
    } else {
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
    const qsizetype start = i;
    while (!atEnd() && (s[i].isDigit() || s[i] == u'.' || s[i] == u'-' || s[i] == u'+'))
      ++i;
    if (i == start)
      fail(QStringLiteral("value expected"));
    return s.mid(start, i - start);
  }
};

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
    break;
  }
  return false;
}

} // namespace

Filter Filter::parse(const QString &text) {
  Filter f;
  f.m_conditions = Parser(text).parse();
  return f;
}

bool Filter::likeMatch(const QString &pattern, const QString &text) {
  // A leading and a trailing "*" are the wildcards; everything between them is
  // the operator's text and matches itself, "*" included.
  QStringView core(pattern);
  const bool anyBefore = core.startsWith(u'*');
  if (anyBefore)
    core = core.mid(1);
  const bool anyAfter = core.endsWith(u'*');
  if (anyAfter)
    core = core.chopped(1);
  const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
  if (anyBefore && anyAfter)
    return QStringView(text).contains(core, cs);
  if (anyBefore)
    return QStringView(text).endsWith(core, cs);
  if (anyAfter)
    return QStringView(text).startsWith(core, cs);
  return QStringView(text).compare(core, cs) == 0;
}

bool Filter::matches(const Condition &c, const QVariant &value) {
  if (!value.isValid() || value.isNull())
    return false; // NULL satisfies no condition, as in the engine
  if (c.op == Condition::Op::Like)
    return likeMatch(c.literal, value.typeId() == QMetaType::QDate
                                    ? value.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                                    : value.toString());
  switch (value.typeId()) {
  case QMetaType::QDate:
  case QMetaType::QDateTime: {
    const QDate d = parseDate(c.literal);
    if (!d.isValid())
      throw Error(QStringLiteral("\"%1\" is not a valid date").arg(c.literal));
    const QDate v = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
    return compare(c.op, v, d);
  }
  case QMetaType::LongLong:
  case QMetaType::Int:
  case QMetaType::Double:
  case QMetaType::Bool: {
    bool ok = false;
    const double lit = c.literal.trimmed().toDouble(&ok);
    if (!ok)
      throw Error(QStringLiteral("\"%1\" is not a valid number").arg(c.literal));
    return compare(c.op, value.toDouble(), lit);
  }
  default: {
    const int r = value.toString().compare(c.literal, Qt::CaseInsensitive);
    return compare(c.op, r, 0);
  }
  }
}

QString quoteLiteral(const QString &value) {
  QString q = value;
  q.replace(u'\'', QStringLiteral("''"));
  return u'\'' + q + u'\'';
}

} // namespace db
