#include "platform/text/pinyin.h"

#include "platform/text/width.h"

#include <QHash>
#include <QVarLengthArray>
#include <memory>
#include <mutex>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace text {

namespace {

// Surnames whose reading as a surname is not the one ICU gives the
// character (ICU reads 曾国藩 "ceng guo fan", 单雄信 "dan xiong xin").
// Compound surnames first: they are looked for before the single ones.
struct Surname {
  const char16_t *chars;
  const char *readings[2]; // one a character
};
const Surname kSurnames[] = {
    {u"尉迟", {"yu", "chi"}}, {u"万俟", {"mo", "qi"}},   {u"单于", {"chan", "yu"}},
    {u"澹台", {"tan", "tai"}}, {u"乐正", {"yue", "zheng"}}, {u"曾", {"zeng"}},
    {u"单", {"shan"}},         {u"解", {"xie"}},          {u"仇", {"qiu"}},
    {u"朴", {"piao"}},         {u"查", {"zha"}},          {u"区", {"ou"}},
    {u"盖", {"ge"}},           {u"覃", {"qin"}},          {u"翟", {"zhai"}},
    {u"乐", {"yue"}},          {u"缪", {"miao"}},         {u"繁", {"po"}},
    {u"员", {"yun"}},          {u"召", {"shao"}},         {u"秘", {"bi"}},
    {u"薄", {"bo"}},           {u"隗", {"wei"}},          {u"种", {"chong"}},
    {u"句", {"gou"}},          {u"重", {"chong"}},        {u"长", {"chang"}},
    {u"郇", {"xun"}},          {u"祭", {"zhai"}},         {u"佴", {"nai"}},
    {u"黑", {"he"}},           {u"能", {"nai"}},          {u"折", {"she"}},
    {u"藏", {"zang"}},         {u"都", {"du"}},
};

// The readings of single characters, worked out once in the process.
class Readings {
public:
  static Readings &instance() {
    static Readings r;
    return r;
  }
  std::mutex lock;

  // The lower-case ASCII reading of a Han character, empty when ICU has
  // none. The lock must be held.
  const QByteArray &of(char32_t c) {
    auto it = m_cache.constFind(c);
    if (it != m_cache.constEnd())
      return *it;
    QByteArray reading;
    if (m_transliterator) {
      icu::UnicodeString u{UChar32(c)};
      m_transliterator->transliterate(u);
      std::string s;
      u.toUTF8String(s);
      for (const char ch : s) {
        if (ch >= 'A' && ch <= 'Z')
          reading += char(ch - 'A' + 'a');
        else if (ch >= 'a' && ch <= 'z')
          reading += ch;
        else if (ch != ' ') { // left as it was: no reading
          reading.clear();
          break;
        }
      }
    }
    return *m_cache.insert(c, reading);
  }

private:
  Readings() {
    UErrorCode status = U_ZERO_ERROR;
    m_transliterator.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII",
                                                               UTRANS_FORWARD, status));
    if (U_FAILURE(status))
      m_transliterator.reset();
  }
  std::unique_ptr<icu::Transliterator> m_transliterator;
  QHash<char32_t, QByteArray> m_cache;
};

// One character of a name: the character (Latin letters in lower case) and
// up to two readings.
struct Syllable {
  char32_t ch = 0;
  QByteArray readings[2];
};
using Syllables = QVarLengthArray<Syllable, 12>;

char32_t lowerLatin(char32_t c) {
  if (c >= 'A' && c <= 'Z')
    c += 'a' - 'A';
  return c == 'v' ? U'u' : c; // "lv" is how ü is typed
}

Syllables syllables(QStringView name) {
  Syllables out;
  const QList<uint> chars = name.toUcs4();
  Readings &r = Readings::instance();
  std::lock_guard guard(r.lock);
  for (const uint u : chars) {
    const char32_t c = char32_t(u);
    if (QChar::script(c) == QChar::Script_Han) {
      Syllable s;
      s.ch = c;
      s.readings[0] = r.of(c);
      out.push_back(s);
    } else if (QChar::isLetterOrNumber(c)) {
      Syllable s;
      s.ch = lowerLatin(char32_t(QChar::toLower(c)));
      out.push_back(s);
    } // spaces, dots and dashes between the parts of a name are no syllables
  }
  // The surname by its reading as a surname, the common one kept beside it.
  for (const Surname &sn : kSurnames) {
    const QStringView surname(sn.chars);
    if (!name.startsWith(surname) || out.size() < surname.size())
      continue;
    for (qsizetype i = 0; i < surname.size(); ++i) {
      Syllable &s = out[i];
      if (s.readings[0] != sn.readings[i])
        s.readings[1] = std::exchange(s.readings[0], QByteArray(sn.readings[i]));
    }
    break;
  }
  return out;
}

// Can the query from `qi` on be matched by the syllables from `si` on?
// `memo` remembers the states already found not to match.
class Matcher {
public:
  Matcher(const Syllables &s, const QList<uint> &q, bool whole)
      : m_s(s), m_q(q), m_whole(whole), m_failed((s.size() + 1) * (q.size() + 1), 0) {}

  bool from(qsizetype si, qsizetype qi) {
    if (qi == m_q.size())
      return !m_whole || si == m_s.size();
    if (si == m_s.size())
      return false;
    uchar &failed = m_failed[si * (m_q.size() + 1) + qi];
    if (failed)
      return false;
    const Syllable &s = m_s[si];
    if (char32_t(m_q[qi]) == s.ch && from(si + 1, qi + 1))
      return true;
    for (const QByteArray &reading : s.readings) {
      qsizetype k = 0;
      while (k < reading.size() && qi + k < m_q.size() && m_q[qi + k] == uint(uchar(reading[k])))
        ++k;
      for (; k > 0; --k)
        if (from(si + 1, qi + k))
          return true;
    }
    failed = 1;
    return false;
  }

private:
  const Syllables &m_s;
  const QList<uint> &m_q;
  bool m_whole;
  QVarLengthArray<uchar, 512> m_failed;
};

} // namespace

QString pinyinQuery(const QString &typed) {
  const QString decomposed = foldWidth(typed).normalized(QString::NormalizationForm_D);
  QList<uint> out;
  bool latin = false;
  for (const uint c : decomposed.toUcs4()) {
    if (QChar::category(c) == QChar::Mark_NonSpacing || !QChar::isLetterOrNumber(c))
      continue; // tone marks, spaces, apostrophes, dots
    const char32_t u = QChar::toLower(c);
    latin = latin || (u >= U'a' && u <= U'z');
    out.push_back(uint(lowerLatin(u)));
  }
  return latin ? QString::fromUcs4(reinterpret_cast<const char32_t *>(out.constData()), out.size())
               : QString();
}

bool pinyinMatches(QStringView name, const QString &query, bool whole) {
  if (query.isEmpty())
    return false;
  const Syllables s = syllables(name);
  const QList<uint> q = query.toUcs4();
  Matcher m(s, q, whole);
  if (whole)
    return m.from(0, 0);
  for (qsizetype start = 0; start < s.size(); ++start)
    if (m.from(start, 0))
      return true;
  return false;
}

QString pinyinOf(const QString &name) {
  QStringList out;
  for (const Syllable &s : syllables(name))
    out << (s.readings[0].isEmpty() ? QString::fromUcs4(&s.ch, 1) : QString::fromLatin1(s.readings[0]));
  return out.join(u' ');
}

} // namespace text
