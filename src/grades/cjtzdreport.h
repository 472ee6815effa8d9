#pragma once
// The grade notification slip "成绩通知单": under the title the class, time
// period and exam type, then the student number and name, each after its
// caption; one ruled line per subject with its score. A whole class prints
// as one run: the slips of its students one after another, two to a sheet
// where they fit.
#include "browse/reportform.h"

namespace db {
class Query;
}

class TcjtzdreportForm : public TreportForm {
  Q_OBJECT
public:
  explicit TcjtzdreportForm(QWidget *parent = nullptr);
  report::Report layout(QPageLayout::Orientation orientation) const override;

  // The heading of the following runs of one slip.
  void setHeading(const QString &className, const QString &period, const QString &examType,
                  const QString &number, const QString &name);

  // The slips of the students (number and name) of a class for a time
  // period and exam type, each with the student's rows read afresh.
  report::PageStore prepareClass(const QString &className, const QString &period,
                                 const QString &examType,
                                 const QList<std::pair<QString, QString>> &students,
                                 QPageLayout::Orientation orientation) const;
  // The same in a new print preview, one print job for the whole class;
  // returns when it has closed.
  void previewClass(const QString &className, const QString &period, const QString &examType,
                    const QList<std::pair<QString, QString>> &students);

private:
  db::Query *slipRows() const;
  mutable db::Query *m_rows = nullptr; // one student's slip rows in a class run
};
