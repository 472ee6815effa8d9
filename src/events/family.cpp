/*
 * Makes the parts the event tables have in common. A table function gets a list table from member,
 * then hands it by reference to person, personCriteria, criterion and print, which add to it or
 * fill in its report. No state is kept here besides the constant query texts.
 */
#include "events/family.h"

using namespace Qt::Literals::StringLiterals;

namespace events {

const QString kClasses = u"select [班级名称] from [班级]"_s;
const QString kDepartments = u"select [部门名称] from [部门]"_s;
const QString kAttendanceTypes = u"select [考勤类型] from [考勤类型]"_s;
const QString kCourses = u"select [课程名称] from [课程]"_s;

browse::ListTable member(app::Function function, const QString &subject, const QString &fuzzyCheck,
                         const QString &strictCheck) {
  browse::ListTable t(function);
  t.successMessage = subject + u"信息录入成功！"_s;
  t.full(fuzzyCheck, strictCheck);
  return t;
}

void person(browse::ListTable &member, Person who) {
  if (who == Person::Staff)
    member.field(u"员工编号"_s, u"Edit1"_s, u"员工编号："_s, u"ygbh"_s).at(0, 0);
  else
    member.field(u"学籍号"_s, u"Edit1"_s, u"学 籍 号："_s, u"xjh"_s).at(0, 0);
  member.field(u"姓名"_s, u"Edit2"_s, u"姓    名："_s, u"xm"_s)
      .at(0, 1)
      .require(u"姓名不能为空！"_s);
}

// The caption is passed in because some windows pad it, as in 姓    名; the column searched stays
// 姓名.
void personCriteria(browse::ListTable &member, Person who, const QString &nameCaption) {
  if (who == Person::Staff)
    criterion(member, 1, u"员工编号"_s, u"员工编号"_s, browse::Match::Fuzzy, u"Edit1"_s);
  else
    criterion(member, 1, u"学 籍 号"_s, u"学籍号"_s, browse::Match::Fuzzy, u"Edit1"_s);
  criterion(member, 2, nameCaption, u"姓名"_s, browse::Match::Fuzzy, u"Edit2"_s);
}

void print(browse::ListTable &member, const Printed &printed) {
  member.reportCaption = printed.caption;
  report::ListReport &r = member.report;
  r.name = printed.caption;
  r.title = printed.title;
  r.orientation = printed.orientation;
  r.leftMargin = printed.leftMargin;
  r.rightMargin = printed.rightMargin;
  // The %1 stays in the text for the page number; without page numbers the footer is a null
  // string.
  r.footer = printed.pageNumbers ? u"第 %1 页"_s : QString();
  r.summary = printed.summary;
  r.summaryLine = printed.summaryLine;
  r.columns = printed.columns;
}

report::ListColumn column(const QString &caption, int width, const QString &field) {
  // A padded caption such as 备    注 needs its field given as 备注, or the padding would become part
  // of the field name.
  return {caption, field.isEmpty() ? caption : field, width};
}

report::ListColumn summed(const QString &caption, int width) {
  report::ListColumn c = column(caption, width);
  c.total = true;
  return c;
}

browse::Criterion &criterion(browse::ListTable &member, int n, const QString &caption,
                             const QString &column, browse::Match match, const QString &control,
                             const QString &to) {
  // Boxes count from 1: n = 5 gives CheckBox5 at row 2, column 0, and n = 6 the place beside it.
  return member.criterion(u"CheckBox%1"_s.arg(n), caption, column, match, control, to)
      .at((n - 1) / 2, (n - 1) % 2);
}

} // namespace events
