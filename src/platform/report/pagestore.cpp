#include "platform/report/pagestore.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace report {

QString serifFamily() { return QStringLiteral("Noto Serif CJK SC"); }

QFont reportFont(double pointSize, bool bold, const QString &family) {
  QFont f(family);
  f.setPointSizeF(pointSize);
  f.setBold(bold);
  f.setStyleHint(QFont::Serif);
  // No contextual forms: the CJK faces swap digits after Latin letters
  // ("KC01") for glyphs outside their character map, which a PDF's text then
  // loses. Han and Latin text need no shaping to be drawn right.
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

int PageStore::fontIndex(const QFont &f) {
  for (int i = 0; i < fonts.size(); ++i)
    if (fonts[i] == f)
      return i;
  fonts.push_back(f);
  return int(fonts.size()) - 1;
}

int PageStore::addPicture(const QPicture &p) {
  pictures.push_back(p);
  return int(pictures.size()) - 1;
}

QStringList PageStore::texts(int page) const {
  QStringList out;
  const int from = page < 0 ? 0 : page;
  const int to = page < 0 ? pageCount() - 1 : page;
  for (int p = from; p <= to && p < pageCount(); ++p)
    for (const Item &i : pages[p].items)
      if (i.kind == Item::Kind::Text)
        out << i.text;
  return out;
}

QVector<Item> PageStore::find(int page, const QString &text) const {
  QVector<Item> out;
  if (page < 0 || page >= pageCount())
    return out;
  for (const Item &i : pages[page].items)
    if (i.kind == Item::Kind::Text && i.text == text)
      out << i;
  return out;
}

void PageStore::paint(QPainter *painter, int page, double s, QPointF origin) const {
  if (page < 0 || page >= pageCount())
    return;
  // Point sizes are given for the paper; the device turns points into its
  // own pixels by its resolution, so scale them to land at s pixels per mm.
  const double dpi = painter->device() ? painter->device()->logicalDpiY() : 96.0;
  QVector<QFont> deviceFonts = fonts;
  for (QFont &f : deviceFonts)
    f.setPointSizeF(f.pointSizeF() * 25.4 * s / dpi);

  painter->save();
  QPen pen(Qt::black);
  pen.setWidthF(std::max(1.0, 0.2 * s));
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::SquareCap);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  int current = -1;
  auto map = [&](const QRectF &r) {
    return QRectF(origin.x() + r.x() * s, origin.y() + r.y() * s, r.width() * s, r.height() * s);
  };
  for (const Item &i : pages[page].items) {
    switch (i.kind) {
    case Item::Kind::Text:
      if (i.font != current) {
        current = i.font;
        painter->setFont(deviceFonts[current]);
      }
      painter->drawText(map(i.rect),
                        int(i.align) | (i.wrap ? Qt::TextWordWrap : Qt::TextSingleLine), i.text);
      break;
    case Item::Kind::Line: {
      const QRectF r = map(i.rect);
      painter->drawLine(QLineF(r.topLeft(), r.bottomRight()));
      break;
    }
    case Item::Kind::Rect:
      painter->drawRect(map(i.rect));
      break;
    case Item::Kind::Picture: {
      // The drawing keeps its proportions and is centred in the rectangle.
      const QPicture &pic = pictures[i.font];
      const QRectF from = pic.boundingRect();
      const QRectF to = map(i.rect);
      if (from.isEmpty() || to.isEmpty())
        break;
      const double k = std::min(to.width() / from.width(), to.height() / from.height());
      painter->save();
      painter->translate(to.center());
      painter->scale(k, k);
      painter->translate(-from.center());
      // Playing a picture maps its resolution onto the device's first.
      if (const QPaintDevice *d = painter->device()) {
        const double back = double(pic.logicalDpiX()) / d->logicalDpiX();
        painter->scale(back, back);
      }
      painter->drawPicture(0, 0, pic);
      painter->restore();
      current = -1;
      break;
    }
    }
  }
  painter->restore();
}

double PageStore::contentBottom(int page) const {
  double bottom = 0;
  if (page >= 0 && page < pageCount())
    for (const Item &i : pages[page].items)
      bottom = std::max(bottom, std::max(i.rect.top(), i.rect.bottom()));
  return bottom;
}

void PageStore::copyItems(const PageStore &from, int page, double dy) {
  if (pages.isEmpty())
    pages.push_back({});
  if (page < 0 || page >= from.pageCount())
    return;
  QVector<Item> &to = pages.last().items;
  for (Item i : from.pages[page].items) {
    if (i.kind == Item::Kind::Text)
      i.font = fontIndex(from.fonts[i.font]);
    else if (i.kind == Item::Kind::Picture)
      i.font = addPicture(from.pictures[i.font]);
    i.rect.translate(0, dy);
    to.push_back(i);
  }
}

PageStore combine(const QVector<PageStore> &runs, bool twoPerSheet, double bottomMargin) {
  PageStore out;
  if (!runs.isEmpty()) {
    out.title = runs.first().title;
    out.orientation = runs.first().orientation;
    out.paperSize = runs.first().paperSize;
  }
  const double half = out.paperSize.height() / 2;
  // Whether the last sheet holds one run in its upper half and room below.
  bool upperOnly = false;
  for (const PageStore &run : runs) {
    const bool small =
        twoPerSheet && run.pageCount() == 1 && run.contentBottom(0) <= half - bottomMargin + 1e-9;
    if (small && upperOnly) {
      out.copyItems(run, 0, half);
      upperOnly = false;
      continue;
    }
    for (int p = 0; p < run.pageCount(); ++p) {
      out.pages.push_back({});
      out.copyItems(run, p);
    }
    upperOnly = small;
  }
  return out;
}

} // namespace report
