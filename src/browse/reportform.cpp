/*
 * Turns a report declaration and a dataset into pages, either returned or shown in a preview. The
 * constructors set a hook that finds the dataset and, for a list table, one that may make the
 * layout. Both prepare() and preview() go through layout(), so labels set earlier reach either
 * result.
 */
#include "browse/reportform.h"

#include "browse/listtable.h"
#include "browse/quonpreview.h"

#include "app/context.h"
#include "app/schoolmsDM.h"

#include <QApplication>

namespace {
report::ListReport named(report::ListReport d, const QString &caption) {
  if (d.name.isEmpty())
    d.name = caption;
  return d;
}
} // namespace

TreportForm::TreportForm(const QString &caption, report::ListReport declaration,
                         db::Query *TschoolmsDMForm::*dataset, QWidget *parent)
    : QWidget(parent), QuickRep1(named(std::move(declaration), caption)) {
  setWindowTitle(caption);
  // The member pointer is resolved at each call, so the data module need not exist yet when the
  // form is constructed.
  if (dataset)
    m_dataset = [dataset] { return app::dm().*dataset; };
}

TreportForm::TreportForm(const browse::ListTable &list, QWidget *parent)
    : TreportForm(list.reportCaption, list.report, nullptr, parent) {
  m_dataset = [&list] { return list.bound(); };
  m_make = list.makeReport;
}

db::Query *TreportForm::boundDataset() const { return m_dataset ? m_dataset() : nullptr; }

report::Report TreportForm::layout(QPageLayout::Orientation orientation) const {
  report::Report r;
  if (m_make) {
    r = m_make(orientation);
  } else {
    // QuickRep1 is const, so the orientation is changed in a copy and the declared one remains the
    // default for later runs.
    report::ListReport d = QuickRep1;
    d.orientation = orientation;
    r = d.make();
  }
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
  // The rebuild uses the same dataset as the first build. Its captured pointers stay valid because
  // run() returns only after the preview has closed.
  TQuonPreview::run(
      layout().build(ds), [this, ds](QPageLayout::Orientation o) { return layout(o).build(ds); },
      QApplication::activeWindow());
}
