#include "platform/text/pinyin.h"

#include "platform/text/width.h"

#include <QStringList>
#include <QVarLengthArray>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>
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

// The readings of single characters, worked out once in the process and
// kept where they stay (a name's syllables point at them).
class Readings {
public:
  static Readings &instance() {
    static Readings r;
    return r;
  }
  std::mutex lock;

  // The lower-case ASCII reading of a Han character, empty when ICU has
  // none. The lock must be held.
  const std::string &of(char32_t c) {
    const bool common = c >= kFirst && c <= kLast;
    if (common && m_common[c - kFirst])
      return *m_common[c - kFirst];
    auto it = m_cache.find(c);
    if (it == m_cache.end())
      it = m_cache.emplace(c, transliterate(c)).first;
    if (common)
      m_common[c - kFirst] = &it->second;
    return it->second;
  }

private:
  // The block of the common Han characters, looked up directly.
  static constexpr char32_t kFirst = 0x4e00, kLast = 0x9fff;

  Readings() : m_common(kLast - kFirst + 1, nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    m_transliterator.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII",
                                                               UTRANS_FORWARD, status));
    if (U_FAILURE(status))
      m_transliterator.reset();
  }
  std::string transliterate(char32_t c) {
    std::string reading;
    if (!m_transliterator)
      return reading;
    icu::UnicodeString u{UChar32(c)};
    m_transliterator->transliterate(u);
    std::string s;
    u.toUTF8String(s);
    for (const char ch : s) {
      if (ch >= 'A' && ch <= 'Z')
        reading += char(ch - 'A' + 'a');
      else if (ch >= 'a' && ch <= 'z')
        reading += ch;
      else if (ch != ' ') // left as it was: no reading
        return {};
    }
    return reading;
  }
  std::unique_ptr<icu::Transliterator> m_transliterator;
  std::unordered_map<char32_t, std::string> m_cache; // its entries never move
  std::vector<const std::string *> m_common;
};

// The characters of a name or a query, without a copy on the heap for
// names of usual length.
using Chars = QVarLengthArray<char32_t, 24>;

Chars charsOf(QStringView text) {
  Chars out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
      ++i;
    } else {
      out.push_back(c.unicode());
    }
  }
  return out;
}

// UTF-8 as the engine stores text; a byte that begins no character stands
// for U+FFFD.
Chars charsOf(QByteArrayView utf8) {
  Chars out;
  const auto *p = reinterpret_cast<const uchar *>(utf8.data());
  const qsizetype n = utf8.size();
  for (qsizetype i = 0; i < n;) {
    const uchar b = p[i];
    const int more = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
    char32_t c = more <= 0 ? b : char32_t(b & (0x3f >> more));
    bool ok = more >= 0 && i + more < n;
    for (int k = 1; ok && k <= more; ++k) {
      ok = (p[i + k] & 0xc0) == 0x80;
      c = (c << 6) | (p[i + k] & 0x3f);
    }
    out.push_back(ok ? c : char32_t(0xfffd));
    i += ok ? 1 + more : 1;
  }
  return out;
}

// One character of a name: the character (Latin letters in lower case) and
// up to two readings.
struct Syllable {
  char32_t ch = 0;
  const char *readings[2] = {"", ""};
  int lengths[2] = {0, 0};
};
using Syllables = QVarLengthArray<Syllable, 12>;

char32_t lowerLatin(char32_t c) {
  if (c >= 'A' && c <= 'Z')
    c += 'a' - 'A';
  return c == 'v' ? U'u' : c; // "lv" is how ü is typed
}

Syllables syllables(const Chars &chars) {
  Syllables out;
  Readings &r = Readings::instance();
  {
    std::lock_guard guard(r.lock);
    for (const char32_t c : chars) {
      if (QChar::script(c) == QChar::Script_Han) {
        Syllable s;
        s.ch = c;
        const std::string &reading = r.of(c);
        s.readings[0] = reading.c_str();
        s.lengths[0] = int(reading.size());
        out.push_back(s);
      } else if (QChar::isLetterOrNumber(c)) {
        Syllable s;
        s.ch = lowerLatin(char32_t(QChar::toLower(c)));
        out.push_back(s);
      } // spaces, dots and dashes between the parts of a name are no syllables
    }
  }
  // The surname by its reading as a surname, the common one kept beside it.
  for (const Surname &sn : kSurnames) {
    const QStringView surname(sn.chars);
    if (chars.isEmpty() || chars[0] != surname[0].unicode() || chars.size() < surname.size() ||
        out.size() < surname.size())
      continue;
    bool same = true;
    for (qsizetype i = 1; i < surname.size(); ++i)
      same = same && chars[i] == surname[i].unicode();
    if (!same)
      continue;
    for (qsizetype i = 0; i < surname.size(); ++i) {
      Syllable &s = out[i];
      const char *reading = sn.readings[i];
      const int length = int(std::strlen(reading));
      if (s.lengths[0] != length || std::memcmp(s.readings[0], reading, size_t(length)) != 0) {
        s.readings[1] = s.readings[0];
        s.lengths[1] = s.lengths[0];
        s.readings[0] = reading;
        s.lengths[0] = length;
      }
    }
    break;
  }
  return out;
}

// Can the query from `qi` on be matched by the syllables from `si` on?
// `memo` remembers the states already found not to match.
class Matcher {
public:
  Matcher(const Syllables &s, const Chars &q, bool whole)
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
    if (m_q[qi] == s.ch && from(si + 1, qi + 1))
      return true;
    for (int r = 0; r < 2; ++r) {
      const char *reading = s.readings[r];
      qsizetype k = 0;
      while (k < s.lengths[r] && qi + k < m_q.size() && m_q[qi + k] == char32_t(uchar(reading[k])))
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
  const Chars &m_q;
  bool m_whole;
  QVarLengthArray<uchar, 512> m_failed;
};

bool matches(const Chars &name, const QString &query, bool whole) {
  if (query.isEmpty())
    return false;
  const Syllables s = syllables(name);
  const Chars q = charsOf(QStringView(query));
  Matcher m(s, q, whole);
  if (whole)
    return m.from(0, 0);
  for (qsizetype start = 0; start < s.size(); ++start)
    if (m.from(start, 0))
      return true;
  return false;
}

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
  return matches(charsOf(name), query, whole);
}

bool pinyinMatchesUtf8(QByteArrayView name, const QString &query, bool whole) {
  return matches(charsOf(name), query, whole);
}

QString pinyinOf(const QString &name) {
  QStringList out;
  for (const Syllable &s : syllables(charsOf(QStringView(name))))
    out << (s.lengths[0] == 0 ? QString::fromUcs4(&s.ch, 1)
                              : QString::fromLatin1(s.readings[0], s.lengths[0]));
  return out.join(u' ');
}

} // namespace text
