#include "shell/icons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace shell {

QIcon tileIcon(const QString &glyph, const QColor &colour, int size) {
  QIcon icon;
  for (const int scale : {1, 2}) {
    QPixmap pm(size * scale, size * scale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(pm.rect()).adjusted(1, 1, -1, -1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(125));
    g.setColorAt(1, colour.darker(115));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(140), scale));
    p.drawRoundedRect(r, 6 * scale, 6 * scale);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(int(size * scale * 0.56));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    p.end();
    pm.setDevicePixelRatio(scale);
    icon.addPixmap(pm);
  }
  return icon;
}

} // namespace shell
