#pragma once
// The event records: tables of what happens to staff and students (changes,
// attendance, ...), each a list table of the browse window with an entry
// window, a query window of the full kind and a ruled list report. A member
// is its declaration; what the members share is made here, so that a member
// states only its own table, controls, criteria and columns.
#include "browse/listtable.h"

namespace db {
class Query;
}

namespace events {

// The lists the members fill from the database.
extern const QString kClasses;         // class names of [班级]
extern const QString kDepartments;     // department names of [部门]
extern const QString kAttendanceTypes; // names of [考勤类型]
extern const QString kCourses;         // course names of [课程]

// How a member's report is printed: the ruled list with its title, its paper
// and margins, and whether a page footer carries the page number.
struct Printed {
  QString caption; // the report window's caption
  QString title;   // the printed title
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  double leftMargin = 10, rightMargin = 10;
  bool pageNumbers = false;
  QString summary; // text of the summary band's first cell; empty: none
  QList<report::ListColumn> columns;
  // A summary line of captions and totals without boxes, in place of cells.
  QList<report::ListReport::Total> summaryLine = {};
};

// A member of the family: its function (with its dataset and table); the query window
// of the full kind with its pair of mode boxes; the success message the
// subject followed by "信息录入成功！".
browse::ListTable member(app::Function function, const QString &subject, const QString &fuzzyCheck,
                         const QString &strictCheck);

// The person a row names, both typed: the number in Edit1, the name in Edit2
// (required, "姓名不能为空！"), side by side on the entry window's first row;
// in the query window the first two criteria, free text.
enum class Person {
  Staff,   // 员工编号
  Student, // 学籍号
};
void person(browse::ListTable &member, Person who);
void personCriteria(browse::ListTable &member, Person who, const QString &nameCaption);

// The report of a member.
void print(browse::ListTable &member, const Printed &printed);

// A report column; the caption names the field unless the field is given.
report::ListColumn column(const QString &caption, int width, const QString &field = {});
// A report column whose total the summary band prints under it.
report::ListColumn summed(const QString &caption, int width);

// A criterion in a two-column query panel: check box n at row (n-1)/2.
browse::Criterion &criterion(browse::ListTable &member, int n, const QString &caption,
                             const QString &column, browse::Match match, const QString &control,
                             const QString &to = {});

} // namespace events
