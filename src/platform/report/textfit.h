#pragma once
// Text measured as it prints, so that a built page never cuts a value: a
// line too wide for its box is given a smaller font that fits it, and text
// that wraps is split where its box is full, the rest going on. Widths are
// taken at the resolution of print (1200 dots an inch), where hinting does
// not widen the glyphs.
#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>

class QFontMetricsF;

namespace report {

class TextFit {
public:
  TextFit();
  ~TextFit();

  // The width of one line of text in the font, in mm.
  double width(const QFont &font, const QString &text);
  // The point size at which the line fits `width` mm: the font's own when it
  // fits, else a smaller one (in tenths of a point, with a little room for
  // the hinting of screens).
  double fittingSize(const QFont &font, const QString &text, double width);
  // How many characters of the text, wrapped at word boundaries within the
  // box's width (line breaks kept), fill whole lines within its height; at
  // least one line's worth, so that text always moves on.
  qsizetype fittingLength(const QFont &font, const QString &text, QSizeF box);

private:
  struct Measure;
  Measure &measure(const QFont &font);
  QHash<QFont, std::shared_ptr<Measure>> m_measures;
};

} // namespace report
