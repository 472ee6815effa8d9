#include "events/family.h"

using namespace Qt::Literals::StringLiterals;

namespace events {

const QString kClasses = u"select [班级名称] from [班级]"_s;
const QString kDepartments = u"select [部门名称] from [部门]"_s;
const QString kAttendanceTypes = u"select [考勤类型] from [考勤类型]"_s;

browse::ListTable member(app::Function function, db::Query *TschoolmsDMForm::*dataset,
                         const QString &table, const QString &subject, const QString &fuzzyCheck,
                         const QString &strictCheck) {
  browse::ListTable t(function, dataset, browse::tableNamed(table));
  t.successMessage = subject + u"信息录入成功！"_s;
  t.full(fuzzyCheck, strictCheck);
  return t;
}

void print(browse::ListTable &member, const Printed &printed) {
  member.reportCaption = printed.caption;
  report::ListReport &r = member.report;
  r.name = printed.caption;
  r.title = printed.title;
  r.orientation = printed.orientation;
  r.leftMargin = printed.leftMargin;
  r.rightMargin = printed.rightMargin;
  r.footer = printed.pageNumbers ? u"第 %1 页"_s : QString();
  r.summary = printed.summary;
  r.columns = printed.columns;
}

report::ListColumn column(const QString &caption, int width, const QString &field) {
  return {caption, field.isEmpty() ? caption : field, width};
}

browse::Criterion &criterion(browse::ListTable &member, int n, const QString &caption,
                             const QString &column, browse::Match match, const QString &control,
                             const QString &to) {
  return member.criterion(u"CheckBox%1"_s.arg(n), caption, column, match, control, to)
      .at((n - 1) / 2, (n - 1) % 2);
}

} // namespace events
