/*
 * Finds the text-map sections of a PDF by a plain byte search and overwrites radical targets with
 * ideographs. The mapping comes from the report face itself, built once on first use by comparing
 * the glyph indexes of two code blocks. One loop walks the sections and their lines, and a helper
 * decides which hex tokens of a line are targets. Both hold offsets into the buffer while it is
 * edited, so each edit has to keep its length.
 */
#include "platform/report/pdftext.h"

#include "platform/report/pagestore.h"

#include <QRawFont>
#include <algorithm>
#include <cstring>

namespace report {

namespace {

QString codeRange(uint first, uint last) {
  QString s;
  for (uint c = first; c <= last; ++c)
    s += QChar(char16_t(c));
  return s;
}

// Rewrites the targets of one line of a bfchar or bfrange section.
void mendLine(QByteArray &pdf, qsizetype from, qsizetype to, int sources,
              const QHash<uint, uint> &map) {
  // Tokens below `sources` are glyph codes and are left alone, the rest are targets. With two
  // sources, <0012> <0012> <2FA6> has its third token changed to 91D1 if the map pairs them.
  int token = 0;
  bool bracketed = false, oneCode = true;
  QByteArray first;
  for (qsizetype i = from; i < to; ++i) {
    if (pdf[i] == '[')
      bracketed = true;
    if (pdf[i] != '<')
      continue;
    const qsizetype close = pdf.indexOf('>', i);
    if (close < 0 || close > to)
      return;
    const QByteArray hex = pdf.mid(i + 1, close - i - 1);
    if (token == 0)
      first = hex;
    else if (token == 1 && sources == 2)
      oneCode = hex == first;
    // A bfrange target without brackets counts up along its range; only a
    // range of one code may change it.
    if (token >= sources && hex.size() == 4 && (bracketed || oneCode)) {
      bool ok = false;
      const uint code = hex.toUInt(&ok, 16);
      const auto it = map.constFind(code);
      if (ok && it != map.constEnd())
        pdf.replace(i + 1, 4, QByteArray::number(*it, 16).toUpper().rightJustified(4, '0'));
    }
    ++token;
    i = close;
  }
}

} // namespace

const QHash<uint, uint> &radicalIdeographs() {
  static const QHash<uint, uint> map = [] {
    QHash<uint, uint> out;
    const QRawFont font = QRawFont::fromFont(reportFont(12));
    if (!font.isValid())
      return out;
    const QList<quint32> glyphs = font.glyphIndexesForString(codeRange(0x4E00, 0x9FFF));
    QHash<quint32, uint> byGlyph;
    // Where several ideographs share a glyph the lowest code wins. Glyph 0 means the font lacks
    // the character, so it must not pair anything.
    for (int i = 0; i < glyphs.size(); ++i)
      if (glyphs[i] != 0 && !byGlyph.contains(glyphs[i]))
        byGlyph.insert(glyphs[i], 0x4E00 + uint(i));
    const QList<quint32> radicals = font.glyphIndexesForString(codeRange(0x2E80, 0x2FDF));
    for (int i = 0; i < radicals.size(); ++i)
      if (radicals[i] != 0 && byGlyph.contains(radicals[i]))
        out.insert(0x2E80 + uint(i), byGlyph.value(radicals[i]));
    return out;
  }();
  return map;
}

void mendTextMaps(QByteArray &pdf) {
  const QHash<uint, uint> &map = radicalIdeographs();
  if (map.isEmpty())
    return;
  for (const char *section : {"bfrange", "bfchar"}) {
    const QByteArray begin = QByteArray("begin") + section;
    const QByteArray end = QByteArray("end") + section;
    const int sources = std::strcmp(section, "bfrange") == 0 ? 2 : 1;
    for (qsizetype at = pdf.indexOf(begin); at >= 0; at = pdf.indexOf(begin, at)) {
      const qsizetype stop = pdf.indexOf(end, at);
      if (stop < 0)
        return;
      // When no newline is left, indexOf gives -1, `line` becomes 0 and the loop ends.
      for (qsizetype line = pdf.indexOf('\n', at) + 1; line > 0 && line < stop;) {
        qsizetype eol = pdf.indexOf('\n', line);
        if (eol < 0 || eol > stop)
          eol = stop;
        mendLine(pdf, line, eol, sources, map);
        line = eol + 1;
      }
      at = stop;
    }
  }
}

} // namespace report
