/*
 * Lays the bands of a report out into pages of positioned items. A builder first converts the
 * bands to millimetres and resolves fonts and columns, then runs once over the rows, keeping a
 * cursor `m_y` that each placed band moves down. Starting a page places the headings and ending it
 * adds the footer, so the two must alternate. Wrapped text that overflows is returned by the
 * emitting step and spread over further pages before the next band is placed. Page counts are
 * filled in last.
 */
#include "platform/report/report.h"

#include "platform/db/decimalsum.h"
#include "platform/db/query.h"
#include "platform/report/textfit.h"

#include <vector>

namespace report {

QSizeF PageSetup::paperSize() const {
  return orientation == QPageLayout::Landscape ? QSizeF(297.0, 210.0) : QSizeF(210.0, 297.0);
}

// Portrait A4 with 10 mm margins leaves 190 mm, about 718 design pixels.
double PageSetup::printableWidth() const {
  return (paperSize().width() - margins.left() - margins.right()) / kMmPerPixel;
}

double PageSetup::printableHeight() const {
  return (paperSize().height() - margins.top() - margins.bottom()) / kMmPerPixel;
}

void Report::setLabel(const QString &name, const QString &text) { m_labels[name] = text; }

QString Report::label(const QString &name) const { return m_labels.value(name); }

// Gives the first band of that kind, or null. The pointer goes into `bands`, so adding or removing
// bands can invalidate it.
Band *Report::band(Band::Kind kind) {
  for (Band &b : bands)
    if (b.kind == kind)
      return &b;
  return nullptr;
}

namespace {

// One element made ready for building: geometry in mm, font in the store,
// field resolved to a column of the dataset.
struct Prepared {
  // Points into the report's own band list, and also serves as the key of `m_totals`; the report
  // must not change while the builder lives.
  const Element *e;
  QRectF box;  // mm, relative to the band's top-left corner
  QRectF text; // mm, the box less the cell padding
  int font = -1;
  int column = -1;
  bool deferred = false; // page count: filled once every page exists
};

struct PreparedBand {
  const Band *band = nullptr;
  double height = 0; // mm
  QVector<Prepared> elements;
};

class Builder {
public:
  Builder(const Report &r, const db::Query *ds) : m_report(r), m_ds(ds) {
    m_store.title = r.title;
    m_store.orientation = r.setup.orientation;
    m_store.paperSize = r.setup.paperSize();
    const QMarginsF &m = r.setup.margins;
    m_left = m.left();
    m_top = m.top();
    m_bottom = m_store.paperSize.height() - m.bottom();
    for (const Band &b : r.bands) {
      // One slot per kind: if a report holds two bands of a kind, the later one is printed.
      PreparedBand pb = prepare(b);
      switch (b.kind) {
      case Band::Kind::Title:
        m_title = pb;
        break;
      case Band::Kind::ColumnHeader:
        m_header = pb;
        break;
      case Band::Kind::Detail:
        m_detail = pb;
        break;
      case Band::Kind::PageFooter:
        m_footer = pb;
        break;
      case Band::Kind::Summary:
        m_summary = pb;
        break;
      }
    }
  }

  PageStore run() {
    const int rows = m_ds && m_ds->isOpen() ? m_ds->recordCount() : 0;
    startPage();
    const double limit = m_bottom - m_footer.height;
    for (int row = 0; row < rows && m_detail.band; ++row) {
      // The small tolerance keeps rounding in the millimetre sums from pushing out a band that
      // fits exactly. The row count in the next test lets a row taller than the page print on a
      // fresh page instead of breaking again.
      const bool full = m_y + m_detail.height > limit + 1e-9;
      if ((m_detail.band->pagePerRow && row > 0) || (full && m_rowsOnPage > 0)) {
        endPage();
        startPage();
      }
      place(m_detail, row);
      ++m_rowsOnPage;
      ++m_printed;
    }
    if (m_summary.band) {
      // Totals have to exist before the summary is placed, since textOf only looks them up.
      addTotals(m_summary);
      if (m_y + m_summary.height > limit + 1e-9 && m_rowsOnPage > 0) {
        endPage();
        startPage();
      }
      place(m_summary, -1);
    }
    endPage();
    // Page counts are known only now.
    const QString count = QString::number(m_store.pageCount());
    // Pages and items are held by index because both lists grow during the run. An item reading "3
    // / %2" becomes "3 / 12" here.
    for (const auto &[page, item] : m_deferred) {
      Item &i = m_store.pages[page].items[item];
      i.text = i.text.arg(count);
    }
    // Empties the store, so a builder can run only once.
    return std::move(m_store);
  }

private:
  PreparedBand prepare(const Band &b) {
    PreparedBand pb;
    pb.band = &b;
    pb.height = px(b.height);
    for (const Element &e : b.elements) {
      Prepared p;
      p.e = &e;
      p.box = QRectF(px(e.rect.x()), px(e.rect.y()), px(e.rect.width()), px(e.rect.height()));
      p.text = e.frame ? p.box.adjusted(kCellPadding, 0, -kCellPadding, 0) : p.box;
      p.font = m_store.fontIndex(e.font);
      if ((e.kind == Element::Kind::Field || e.kind == Element::Kind::Sum) && m_ds)
        p.column = m_ds->fieldIndex(e.text);
      pb.elements << p;
    }
    return pb;
  }

  QString textOf(const Prepared &p, int row) const {
    const Element &e = *p.e;
    switch (e.kind) {
    case Element::Kind::Label:
      // A label set to an empty string prints nothing; the design text is used only when the name
      // was never set.
      return !e.name.isEmpty() && m_report.labels().contains(e.name) ? m_report.label(e.name)
                                                                     : e.text;
    case Element::Kind::Field:
      // Bands placed outside the row loop pass row -1, so a field in them stays blank.
      return row >= 0 && p.column >= 0 ? db::Query::displayText(m_ds->value(row, p.column))
                                       : QString();
    case Element::Kind::PageNumber:
      // The count so far is the number of the current page, because the footer is emitted before
      // the next page is added.
      return e.text.arg(m_store.pageCount()); // %2 stays for the page count
    case Element::Kind::Count:
      return e.text.contains(QLatin1String("%1")) ? e.text.arg(m_printed) : e.text;
    case Element::Kind::Sum:
      return m_totals.value(p.e);
    case Element::Kind::Frame:
    case Element::Kind::Line:
    case Element::Kind::Picture:
      break;
    }
    return {};
  }

  // The totals of a band's sums over the rows printed, added as the amounts
  // read in decimal (no binary drift), every column in one pass over the rows.
  void addTotals(const PreparedBand &b) {
    std::vector<std::pair<const Prepared *, db::DecimalSum>> sums;
    for (const Prepared &p : b.elements)
      if (p.e->kind == Element::Kind::Sum && p.column >= 0)
        sums.push_back({&p, db::DecimalSum()});
    if (sums.empty())
      return;
    // The dataset is not null here: a sum is listed only with a resolved column, and prepare
    // resolves columns only when there is a dataset.
    const int rows = m_ds->recordCount();
    for (int r = 0; r < rows; ++r)
      for (auto &[p, total] : sums) {
        double v;
        if (m_ds->number(r, p->column, v))
          total.add(v);
      }
    for (const auto &[p, total] : sums)
      m_totals.insert(p->e, total.text());
  }

  // Wrapped text that did not fit its box: the rest, for further pages.
  struct Rest {
    const Prepared *p;
    QString text;
  };

  void place(const PreparedBand &b, int row) {
    if (!b.band)
      return;
    QVector<Rest> rest = emitAt(b, row, m_y);
    // The cursor moves before carryOn, which starts new pages and sets its own final position;
    // added afterwards, the height would push `m_y` past the limit.
    m_y += b.height;
    carryOn(rest);
  }

  // The rest of each overflowing text at the top of further pages, in the
  // columns of their boxes, each after its caption; the last of them full.
  void carryOn(QVector<Rest> &rest) {
    // Each round fills one page with the next piece of each unfinished text, side by side in their
    // own columns. fittingLength grants at least one line, so the texts shrink and the loop ends.
    while (!rest.isEmpty()) {
      endPage();
      startPage();
      const double limit = m_bottom - m_footer.height;
      // Taken after startPage, since adding a page can move the stored pages in memory.
      QVector<Item> &items = m_store.pages.last().items;
      for (qsizetype i = 0; i < rest.size();) {
        Rest &r = rest[i];
        const Element &e = *r.p->e;
        const QRectF box(m_left + r.p->text.left(), m_y, r.p->text.width(), limit - m_y);
        const qsizetype n = m_fit.fittingLength(e.font, r.text, box.size());
        if (!e.continued.isEmpty())
          items.push_back({Item::Kind::Text, QRectF(m_left, m_y, r.p->text.left(), box.height()),
                           e.continued, r.p->font, Qt::AlignLeft | Qt::AlignTop, false});
        items.push_back({Item::Kind::Text, box, lineBefore(r.text, n), r.p->font, e.align, true});
        r.text = lineAfter(r.text, n);
        if (r.text.isEmpty())
          rest.removeAt(i);
        else
          ++i;
      }
      // Marks the page as full. run then counts the row on this page, so the next row or a summary
      // with any height opens a new one.
      m_y = limit;
    }
  }
  static QString lineBefore(const QString &text, qsizetype n) {
    QString head = text.left(n);
    while (head.endsWith(u'\n'))
      head.chop(1);
    return head;
  }
  // Drops one line break at the split, so the next page does not open with a blank line: "ab\ncd"
  // split at 2 goes on with "cd".
  static QString lineAfter(const QString &text, qsizetype n) {
    return text.mid(n + (text.mid(n, 1) == QLatin1String("\n") ? 1 : 0));
  }

  // Writes a band's items at a given height on the last page without touching `m_y`, which lets
  // the footer sit at a fixed place. Returns the text that did not fit.
  QVector<Rest> emitAt(const PreparedBand &b, int row, double top) {
    QVector<Rest> rest;
    QVector<Item> &items = m_store.pages.last().items;
    for (const Prepared &p : b.elements) {
      const QRectF box = p.box.translated(m_left, top);
      const Element &e = *p.e;
      if (e.kind == Element::Kind::Frame || e.frame) {
        // The border comes before the empty-text test below, so a framed cell without a value
        // still shows its box.
        items.push_back({Item::Kind::Rect, box, {}, -1, {}});
        if (e.kind == Element::Kind::Frame)
          continue;
      }
      if (e.kind == Element::Kind::Line) {
        items.push_back({Item::Kind::Line, box, {}, -1, {}});
        continue;
      }
      if (e.kind == Element::Kind::Picture) {
        // For a picture this slot holds the picture's index; for text it holds the font's.
        items.push_back({Item::Kind::Picture, box, {}, m_store.addPicture(e.picture), {}});
        continue;
      }
      QString text = textOf(p, row);
      if (text.isEmpty())
        continue;
      // Must follow the frame item and precede the text item, so that the size of the list is the
      // index the text is about to get.
      if (e.kind == Element::Kind::PageNumber && e.text.contains(QLatin1String("%2")))
        m_deferred.push_back({m_store.pageCount() - 1, int(items.size())});
      int font = p.font;
      if (e.wrap) {
        const qsizetype n = m_fit.fittingLength(e.font, text, p.text.size());
        if (n < text.size()) {
          // The rest is cut off before `text` is overwritten. The pointer stays valid because the
          // prepared bands are members that outlive carryOn.
          rest.push_back({&p, lineAfter(text, n)});
          text = lineBefore(text, n);
        }
      } else if (const double size = m_fit.fittingSize(e.font, text, p.text.width());
                 size < e.font.pointSizeF()) {
        QFont smaller = e.font;
        smaller.setPointSizeF(size);
        font = m_store.fontIndex(smaller);
      }
      items.push_back(
          {Item::Kind::Text, p.text.translated(m_left, top), text, font, e.align, e.wrap});
    }
    return rest;
  }

  void startPage() {
    // The page is added first, because emitAt writes to the last page and the title test counts
    // it.
    m_store.pages.push_back({});
    m_y = m_top;
    m_rowsOnPage = 0;
    if (m_store.pageCount() == 1)
      place(m_title, -1);
    place(m_header, -1);
  }

  void endPage() {
    if (m_footer.band)
      emitAt(m_footer, -1, m_bottom - m_footer.height);
  }

  const Report &m_report;
  const db::Query *m_ds;
  PageStore m_store;
  PreparedBand m_title, m_header, m_detail, m_footer, m_summary;
  double m_left = 0, m_top = 0, m_bottom = 0, m_y = 0;
  int m_rowsOnPage = 0;
  int m_printed = 0;
  QVector<std::pair<int, int>> m_deferred;
  QHash<const Element *, QString> m_totals;
  TextFit m_fit;
};

} // namespace

PageStore Report::build(const db::Query *dataset) const { return Builder(*this, dataset).run(); }

} // namespace report
