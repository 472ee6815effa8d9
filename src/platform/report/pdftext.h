#pragma once
// The text map (ToUnicode) of a PDF names, for each glyph, the lowest code
// point the font maps to it. CJK fonts give a radical and its ideograph one
// glyph, so 金, 日, 页, 长 would read back, search and copy as the radicals
// ⾦, ⽇, ⻚, ⻓. mendTextMaps rewrites those targets to the ideographs that
// share the glyph in the report face, in place: four hex digits for four, so
// no offset in the file moves.
#include <QByteArray>
#include <QHash>

namespace report {

// Radical code point -> the ideograph drawn with the same glyph.
const QHash<uint, uint> &radicalIdeographs();

void mendTextMaps(QByteArray &pdf);

} // namespace report
