#pragma once
// The citizen identity number of the mainland (GB 11643): 18 characters,
// six of the place, eight of the birth date (yyyymmdd), three of the order
// (odd for a man, even for a woman) and a check character computed from the
// seventeen before it (0-9 or X). Numbers of the earlier 15-digit form and
// papers of other countries are of other lengths and are not checked here.
#include <QDate>
#include <QString>

namespace text {

struct IdNumber {
  enum class Verdict {
    Other,       // not of 18 characters: not checked
    Valid,       // digits, check character and birth date right
    WrongCheck,  // not 17 digits and a check character, or the check character wrong
    WrongDate,   // the check character right, the birth date impossible or after `today`
  };
  Verdict verdict = Verdict::Other;
  QString number; // width folded, trimmed, a final x in upper case when of 18 characters
  QDate birth;    // when valid
  bool male = false;
  int age = 0; // whole years on `today`, when valid
};

IdNumber readIdNumber(const QString &typed, const QDate &today);

} // namespace text
