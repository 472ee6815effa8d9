#pragma once
// What every report form shares: its declaration (QuickRep1), the dataset of
// the data module it is bound to, building its pages from that dataset's rows
// as they stand, and the preview run: a new TQuonPreview over the pages,
// returning when the operator has closed it. The report of a list table is
// made from the table's declaration.
#include "platform/report/listreport.h"

#include <QHash>
#include <QWidget>
#include <functional>

class TschoolmsDMForm;
namespace db {
class Query;
}
namespace browse {
class ListTable;
}

class TreportForm : public QWidget {
  Q_OBJECT
public:
  // A list report over a dataset of the data module.
  TreportForm(const QString &caption, report::ListReport declaration,
              db::Query *TschoolmsDMForm::*dataset, QWidget *parent = nullptr);
  // The report of a list table, as its declaration says.
  explicit TreportForm(const browse::ListTable &list, QWidget *parent = nullptr);

  // The dataset the form is bound to (a dataset of the data module).
  virtual db::Query *boundDataset() const;

  // Fills a placeholder label of the title band for the following runs.
  void setLabel(const QString &name, const QString &text) { m_labels[name] = text; }

  // The report as laid out for an orientation, labels filled: the list
  // declared in QuickRep1, or the declaration's own layout (a record sheet).
  virtual report::Report layout(QPageLayout::Orientation orientation) const;
  virtual QPageLayout::Orientation orientation() const { return QuickRep1.orientation; }
  report::Report layout() const { return layout(orientation()); }
  // The pages of a run over the dataset (the bound one when null).
  report::PageStore prepare(db::Query *dataset = nullptr) const;
  // Runs the report in a new print preview; returns when it has closed.
  void preview(db::Query *dataset = nullptr);

  const report::ListReport QuickRep1;

protected:
  // Fills the placeholder labels set so far into a report.
  void applyLabels(report::Report &r) const;

private:
  std::function<db::Query *()> m_dataset;
  std::function<report::Report(QPageLayout::Orientation)> m_make;
  QHash<QString, QString> m_labels;
};
