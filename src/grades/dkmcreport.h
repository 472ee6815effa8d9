#pragma once
// The subject ranking report "学生单科〔科目〕名次表": one ruled line per row of
// [单科成绩名次表], the page number under every page.
#include "browse/reportform.h"

class TdkmcreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TdkmcreportForm(QWidget *parent = nullptr);
  report::Report layout(QPageLayout::Orientation orientation) const override;

  // The subject named in the title of the following runs.
  void setSubject(const QString &subject);
  const QString &title() const { return m_title; }

private:
  QString m_title;
};
