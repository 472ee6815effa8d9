/*
 * Folds full-width typing to ASCII one character at a time; the number helpers add the decimal
 * point and the trimming.
 */
#include "platform/text/width.h"

namespace text {

QString foldWidth(const QString &text) {
  QString out = text;
  for (QChar &c : out) {
    const char16_t u = c.unicode();
    // U+FF21 less 0xFEE0 is U+0041, "A".
    if (u >= 0xFF01 && u <= 0xFF5E)
      c = QChar(char16_t(u - 0xFEE0));
    else if (u == 0x3000)
      c = u' ';
  }
  return out;
}

QString foldNumber(const QString &typed) { return foldWidth(typed).replace(u'\u3002', u'.'); }

QString numberText(const QString &typed) { return foldNumber(typed).trimmed(); }

} // namespace text
