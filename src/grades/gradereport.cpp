/*
 * Adds captions to a report's title band by splitting each listed label: a copy takes the left
 * part for the caption, and the label keeps the rest.
 */
#include "grades/gradereport.h"

namespace grades {

void captionValueLabels(report::Report &r, const QStringList &names, const QStringList &captions,
                        double captionWidth) {
  report::Band *title = r.band(report::Band::Kind::Title);
  if (!title)
    return;
  // Collected apart, since appending to title->elements inside the loop could invalidate `e`.
  QList<report::Element> added;
  for (report::Element &e : title->elements) {
    const int k = int(names.indexOf(e.name));
    if (k < 0 || k >= captions.size())
      continue;
    report::Element c = e;
    c.name.clear();
    c.text = captions[k];
    c.rect.setWidth(captionWidth);
    c.align = Qt::AlignRight | Qt::AlignVCenter;
    e.rect.adjust(captionWidth, 0, 0, 0);
    e.align = Qt::AlignLeft | Qt::AlignVCenter;
    added << c;
  }
  title->elements << added;
}

} // namespace grades
