#include "browse/reportform.h"

#include "browse/quonpreview.h"

#include "app/context.h"

#include <QApplication>

TreportForm::TreportForm(const QString &caption, report::ListReport declaration, QWidget *parent)
    : QWidget(parent), QuickRep1(std::move(declaration)) {
  setWindowTitle(caption);
}

report::Report TreportForm::layout(QPageLayout::Orientation orientation) const {
  report::ListReport d = QuickRep1;
  d.orientation = orientation;
  report::Report r = d.make();
  applyLabels(r);
  return r;
}

void TreportForm::applyLabels(report::Report &r) const {
  for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
    r.setLabel(it.key(), it.value());
}

report::PageStore TreportForm::prepare(db::Query *dataset) const {
  return layout().build(dataset ? dataset : boundDataset());
}

void TreportForm::preview(db::Query *dataset) {
  db::Query *ds = dataset ? dataset : boundDataset();
  TQuonPreview::run(
      layout().build(ds), [this, ds](QPageLayout::Orientation o) { return layout(o).build(ds); },
      QApplication::activeWindow());
}

TreportForm *TreportForm::forDataset(const db::Query *dataset) {
  if (!dataset)
    return nullptr;
  for (QWidget *w : app::ctx().windows().all())
    if (auto *form = qobject_cast<TreportForm *>(w); form && form->boundDataset() == dataset)
      return form;
  return nullptr;
}
