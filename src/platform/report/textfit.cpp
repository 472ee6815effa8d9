#include "platform/report/textfit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <cmath>

namespace report {

namespace {

constexpr double kDotsPerInch = 1200;
constexpr double kMmPerDot = 25.4 / kDotsPerInch;
// Screens hint glyphs a little wider (and lines a little taller) than print
// draws them; fitted text keeps this share of its box free for that.
constexpr double kScreenRoom = 0.95;

const QImage &printDevice() {
  static const QImage device = [] {
    QImage i(1, 1, QImage::Format_Mono);
    const int perMetre = qRound(kDotsPerInch / 0.0254);
    i.setDotsPerMeterX(perMetre);
    i.setDotsPerMeterY(perMetre);
    return i;
  }();
  return device;
}

} // namespace

struct TextFit::Measure {
  QFont font;
  QFontMetricsF metrics;
  QHash<char16_t, double> advances; // dots, each character alone
  explicit Measure(const QFont &f) : font(f, &printDevice()), metrics(f, &printDevice()) {}

  // The sum of the characters' own advances (no kerning), dots; negative
  // when the text holds characters beyond one UTF-16 unit.
  double quick(const QString &text) {
    double sum = 0;
    for (QChar c : text) {
      if (c.isSurrogate())
        return -1;
      auto it = advances.constFind(c.unicode());
      if (it == advances.constEnd())
        it = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
      sum += *it;
    }
    return sum;
  }
};

TextFit::TextFit() = default;
TextFit::~TextFit() = default;

TextFit::Measure &TextFit::measure(const QFont &font) {
  auto it = m_measures.find(font);
  if (it == m_measures.end())
    it = m_measures.insert(font, std::make_shared<Measure>(font));
  return **it;
}

double TextFit::width(const QFont &font, const QString &text) {
  return measure(font).metrics.horizontalAdvance(text) * kMmPerDot;
}

double TextFit::fittingSize(const QFont &font, const QString &text, double width) {
  const double size = font.pointSizeF();
  if (text.isEmpty() || width <= 0)
    return size;
  Measure &m = measure(font);
  // Most texts are far narrower than their box: the characters' advances
  // tell without laying the line out.
  const double quick = m.quick(text) * kMmPerDot;
  if (quick >= 0 && quick <= width * 0.9)
    return size;
  const double need = m.metrics.horizontalAdvance(text) * kMmPerDot;
  if (need <= width)
    return size;
  return std::floor(size * width / need * kScreenRoom * 10) / 10;
}

qsizetype TextFit::fittingLength(const QFont &font, const QString &text, QSizeF box) {
  Measure &m = measure(font);
  QString laid = text;
  laid.replace(u'\n', QChar::LineSeparator);
  QTextLayout layout(laid, m.font, &printDevice());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  // Laid out a little narrower and counted a little taller than print draws
  // them, so that a screen's hinting, which widens glyphs and rounds every
  // line up to its pixels, draws no more lines than counted here.
  const double width = box.width() / kMmPerDot * kScreenRoom,
               height = box.height() / kMmPerDot * kScreenRoom;
  const double leading = m.metrics.leading();
  qsizetype end = 0;
  double y = 0;
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid())
      break;
    line.setLineWidth(width);
    y += leading;
    line.setPosition(QPointF(0, y));
    y += line.height();
    if (y > height && end > 0)
      break;
    end = line.textStart() + line.textLength();
  }
  layout.endLayout();
  return end;
}

} // namespace report
