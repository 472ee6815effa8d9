#pragma once
// What every list report form shares: its declaration (QuickRep1), the
// dataset of the data module it is bound to, building its pages from that
// dataset's rows as they stand, and the preview run: a new TQuonPreview
// over the pages, returning when the operator has closed it.
#include "platform/report/listreport.h"

#include <QHash>
#include <QWidget>

namespace db {
class Query;
}

class TreportForm : public QWidget {
  Q_OBJECT
public:
  TreportForm(const QString &caption, report::ListReport declaration, QWidget *parent = nullptr);

  // The dataset the form is bound to (a dataset of the data module).
  virtual db::Query *boundDataset() const = 0;

  // Fills a placeholder label of the title band for the following runs.
  void setLabel(const QString &name, const QString &text) { m_labels[name] = text; }

  // The report as laid out for an orientation, labels filled: the list
  // declared in QuickRep1. A form of another layout (a record sheet) gives
  // its own bands here.
  virtual report::Report layout(QPageLayout::Orientation orientation) const;
  virtual QPageLayout::Orientation orientation() const { return QuickRep1.orientation; }
  report::Report layout() const { return layout(orientation()); }
  // The pages of a run over the dataset (the bound one when null).
  report::PageStore prepare(db::Query *dataset = nullptr) const;
  // Runs the report in a new print preview; returns when it has closed.
  void preview(db::Query *dataset = nullptr);

  // The report form of the window registry bound to the dataset, or null:
  // the browse window's "打印" runs forDataset(ds)->preview(ds).
  static TreportForm *forDataset(const db::Query *dataset);

  const report::ListReport QuickRep1;

protected:
  // Fills the placeholder labels set so far into a report.
  void applyLabels(report::Report &r) const;

private:
  QHash<QString, QString> m_labels;
};
