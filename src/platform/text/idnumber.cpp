/*
 * Checks a typed identity number in stages, returning at the first that fails: length after
 * folding, seventeen digits, check character, birth date. Birth, sex and age are filled in for a
 * number that passes them all.
 */
#include "platform/text/idnumber.h"

#include "platform/text/width.h"

namespace text {

IdNumber readIdNumber(const QString &typed, const QDate &today) {
  IdNumber id;
  id.number = foldWidth(typed).trimmed();
  if (id.number.size() != 18)
    return id;
  if (id.number.endsWith(u'x'))
    id.number.back() = u'X';
  static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  int sum = 0;
  for (int i = 0; i < 17; ++i) {
    const QChar c = id.number[i];
    if (c < u'0' || c > u'9') {
      id.verdict = IdNumber::Verdict::WrongCheck;
      return id;
    }
    sum += (c.unicode() - u'0') * weights[i];
  }
  // The remainder picks the check character by position: a weighted sum of 167 leaves 167 % 11 =
  // 2, so the last character must be X.
  if (id.number[17] != QLatin1StringView("10X98765432").at(sum % 11)) {
    id.verdict = IdNumber::Verdict::WrongCheck;
    return id;
  }
  const QDate birth = QDate::fromString(id.number.mid(6, 8), QStringLiteral("yyyyMMdd"));
  if (!birth.isValid() || birth.year() < 1900 || birth > today) {
    id.verdict = IdNumber::Verdict::WrongDate;
    return id;
  }
  id.verdict = IdNumber::Verdict::Valid;
  id.birth = birth;
  id.male = (id.number[16].unicode() - u'0') % 2 == 1;
  id.age = today.year() - birth.year() -
           (today.month() < birth.month() ||
                    (today.month() == birth.month() && today.day() < birth.day())
                ? 1
                : 0);
  return id;
}

} // namespace text
