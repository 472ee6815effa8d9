#include "shell/icons.h"

#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace shell {

namespace {

// Draws the tile when the icon is first painted at a size, not when it is
// made: the main window holds some forty of them and start-up should not wait
// for all of them to be drawn.
class TileEngine : public QIconEngine {
public:
  TileEngine(const QString &glyph, const QColor &colour) : m_glyph(glyph), m_colour(colour) {}

  void paint(QPainter *p, const QRect &rect, QIcon::Mode mode, QIcon::State) override {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QColor base = mode == QIcon::Disabled ? QColor(0x9e, 0x9e, 0x9e) : m_colour;
    const qreal unit = rect.width() / 32.0;
    const QRectF r = QRectF(rect).adjusted(unit, unit, -unit, -unit);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(125));
    g.setColorAt(1, base.darker(115));
    p->setBrush(g);
    p->setPen(QPen(base.darker(140), unit));
    p->drawRoundedRect(r, 6 * unit, 6 * unit);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    const double share = m_glyph.size() > 1 ? 0.36 : 0.56;
    f.setPixelSize(qMax(1, int(rect.height() * share)));
    f.setBold(true);
    p->setFont(f);
    p->setPen(Qt::white);
    p->drawText(rect, Qt::AlignCenter, m_glyph);
    p->restore();
  }

  QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    const quint64 key = (quint64(size.width()) << 32) | (quint64(size.height()) << 2) |
                        (mode == QIcon::Disabled ? 1 : 0);
    if (const auto it = m_cache.constFind(key); it != m_cache.cend())
      return *it;
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(&p, pm.rect(), mode, state);
    p.end();
    m_cache.insert(key, pm);
    return pm;
  }

  QIconEngine *clone() const override { return new TileEngine(m_glyph, m_colour); }

private:
  QString m_glyph;
  QColor m_colour;
  QHash<quint64, QPixmap> m_cache;
};

} // namespace

QIcon tileIcon(const QString &glyph, const QColor &colour) {
  return QIcon(new TileEngine(glyph, colour));
}

namespace {

// The character in which a caption parts from the others of its section that
// start like it; its first character when none does. `shared` tells which.
QChar departing(const QString &caption, const QStringList &section, bool *shared) {
  qsizetype common = 0; // the longest start shared with another caption
  *shared = false;
  for (const QString &other : section) {
    if (other == caption || other.isEmpty() || other[0] != caption[0])
      continue;
    *shared = true;
    qsizetype n = 0;
    while (n < caption.size() && n < other.size() && caption[n] == other[n])
      ++n;
    common = qMax(common, n);
  }
  return caption[qMin(common, caption.size() - 1)];
}

} // namespace

QString tileGlyph(const QString &caption, const QStringList &sectionCaptions) {
  if (caption.isEmpty())
    return {};
  bool shared = false;
  const QChar mine = departing(caption, sectionCaptions, &shared);
  if (!shared)
    return caption.left(1);
  // The departing character alone, unless another item's tile would show it.
  for (const QString &other : sectionCaptions) {
    if (other == caption || other.isEmpty())
      continue;
    bool otherShared = false;
    if (departing(other, sectionCaptions, &otherShared) == mine)
      return caption.left(1) + mine;
  }
  return QString(mine);
}

} // namespace shell
