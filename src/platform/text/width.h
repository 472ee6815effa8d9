#pragma once
// What an input method types in full width, in its ordinary form. Chinese
// input methods in their full-width mode type ＡＢ１２３ and the
// ideographic space; a number, a code or an identity number is meant in
// ASCII however it was typed, and is checked, compared and stored so.
#include <QString>

namespace text {

// Full-width ASCII forms (U+FF01 to U+FF5E) and the ideographic space become
// their ASCII forms; every other character stays.
QString foldWidth(const QString &text);

// The characters of a number in their ordinary form: width folded, and the
// ideographic full stop "。" (what the point key types in Chinese
// punctuation) taken as the decimal point.
QString foldNumber(const QString &typed);

// The text of a number as typed, ready for the C locale's conversions:
// foldNumber(), trimmed.
QString numberText(const QString &typed);

} // namespace text
