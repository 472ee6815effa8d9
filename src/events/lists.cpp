/*
 * Declares the change and attendance tables of staff and students, each built by a lambda on the
 * first call of its function and kept in a local static. Later calls return a reference to that
 * same object, so a change made through it is seen by each caller. In the lambda, member comes
 * first, then entry fields, query criteria and report are added to the local table d, which is
 * returned to become the static. Building this late also means the query texts of family.cpp are
 * ready, as long as no global initialiser calls these functions.
 */
#include "events/lists.h"

#include "browse/registerlist.h"
#include "events/family.h"

using namespace Qt::Literals::StringLiterals;
using browse::ListTable;
using browse::Match;
using F = app::Function;
using widgets::KeyFamily;

namespace events {

namespace {
// The same six in the entry and query windows of staff and students.
const QStringList kChangeTypes = {u"部门调动"_s, u"班级调动"_s, u"宿舍调动"_s,
                                  u"职务调动"_s, u"辞职"_s,     u"解聘"_s};
} // namespace

ListTable &staffChanges() {
  static ListTable t = [] {
    // The eight criteria take the names CheckBox1 to CheckBox8, so the pair of mode boxes starts
    // at CheckBox9. A ninth criterion would claim that name, and the pair would have to move up.
    ListTable d = member(F::ygbd, u"员工变动"_s, u"CheckBox9"_s, u"CheckBox10"_s);
    // Eleven widths for eleven fields. From the seventh on they go 80, 120, 80, 120, a date and
    // then its reason, as in the report columns below; the fields themselves are declared with
    // both dates first.
    d.widths = {80, 80, 80, 80, 100, 100, 80, 120, 80, 120, 150};
    d.entryCaption = u"员工变动登记"_s;
    d.entrySize = {520, 330};
    person(d, Person::Staff);
    d.field(u"变动类型"_s, u"ComboBox1"_s, u"变动类型："_s, u"bdlx"_s).at(1, 0).fixed(kChangeTypes);
    d.field(u"变动日期"_s, u"DateEdit1"_s, u"变动日期："_s, u"bdrq"_s).at(1, 1);
    // The column name comes first, then the control, the label and the parameter name. The label
    // alone is padded with spaces; the criteria and the report use the plain 原位置.
    d.field(u"原位置"_s, u"Edit3"_s, u"原 位 置："_s, u"ywz"_s).at(2, 0);
    d.field(u"新位置"_s, u"Edit4"_s, u"新 位 置："_s, u"xwz"_s).at(2, 1);
    d.field(u"辞职日期"_s, u"DateEdit2"_s, u"辞职日期："_s, u"czrq"_s).at(3, 0);
    d.field(u"解聘日期"_s, u"DateEdit3"_s, u"解聘日期："_s, u"jprq"_s).at(3, 1);
    d.field(u"辞职原因"_s, u"Edit5"_s, u"辞职原因："_s, u"czyy"_s).at(4, 0, 2);
    d.field(u"解聘原因"_s, u"Edit6"_s, u"解聘原因："_s, u"jpyy"_s).at(5, 0, 2);
    d.field(u"备注"_s, u"Edit7"_s, u"备    注："_s, u"bz"_s).at(6, 0, 2);
    // The change type stays chosen for a run of the same change.
    d.emptiedAfterAdd = {u"Edit1"_s, u"Edit2"_s, u"Edit3"_s,     u"Edit4"_s,     u"Edit5"_s,
                         u"Edit6"_s, u"Edit7"_s, u"DateEdit1"_s, u"DateEdit2"_s, u"DateEdit3"_s};

    d.queryCaption = u"员工变动查询"_s;
    d.querySize = {860, 300};
    personCriteria(d, Person::Staff, u"姓名"_s);
    criterion(d, 3, u"变动类型"_s, u"变动类型"_s, Match::Exact, u"ComboBox1"_s).fixed(kChangeTypes);
    // A date range needs two controls, so the date edits are numbered anew in the query window:
    // DateEdit2 closes the range of the change date here, but is the resignation date on entry.
    criterion(d, 4, u"变动日期"_s, u"变动日期"_s, Match::DateRange, u"DateEdit1"_s, u"DateEdit2"_s);
    criterion(d, 5, u"原位置"_s, u"原位置"_s, Match::Fuzzy, u"Edit3"_s);
    criterion(d, 6, u"新位置"_s, u"新位置"_s, Match::Fuzzy, u"Edit4"_s);
    criterion(d, 7, u"辞职日期"_s, u"辞职日期"_s, Match::DateRange, u"DateEdit3"_s, u"DateEdit4"_s);
    criterion(d, 8, u"解聘日期"_s, u"解聘日期"_s, Match::DateRange, u"DateEdit5"_s, u"DateEdit6"_s);

    // The column widths add up to 1040 on landscape paper.
    print(d, {u"员工变动登记表"_s,
              u"员工变动登记表"_s,
              QPageLayout::Landscape,
              10,
              10,
              false,
              {},
              {column(u"员工编号"_s, 60), column(u"姓名"_s, 80), column(u"变动类型"_s, 80),
               column(u"变动日期"_s, 80), column(u"原位置"_s, 100), column(u"新位置"_s, 100),
               column(u"辞职日期"_s, 80), column(u"辞职原因"_s, 120), column(u"解聘日期"_s, 80),
               column(u"解聘原因"_s, 120), column(u"备    注"_s, 140, u"备注"_s)}});
    return d;
  }();
  return t;
}

ListTable &studentChanges() {
  static ListTable t = [] {
    ListTable d = member(F::xsbd, u"学生变动"_s, u"CheckBox16"_s, u"CheckBox17"_s);
    // Nineteen widths, in the order of the nineteen fields declared below.
    d.widths = {80,  80,  100, 80,  80, 100, 100, 80, 120, 100,
                100, 120, 80,  100, 80, 120, 120, 80, 100};
    d.entryCaption = u"学生变动登记"_s;
    d.entrySize = {560, 470};
    person(d, Person::Student);
    d.field(u"班级名称"_s, u"ComboBox1"_s, u"班级名称："_s, u"bjmc"_s).at(1, 0, 2).list(kClasses);
    d.field(u"变动类型"_s, u"ComboBox2"_s, u"变动类型："_s, u"bdlx"_s).at(2, 0).fixed(kChangeTypes);
    d.field(u"变动日期"_s, u"DateEdit1"_s, u"变动日期："_s, u"bdrq"_s).at(2, 1);
    d.field(u"原位置"_s, u"Edit3"_s, u"原 位 置："_s, u"ywz"_s).at(3, 0);
    d.field(u"新位置"_s, u"Edit4"_s, u"新 位 置："_s, u"xwz"_s).at(3, 1);
    d.field(u"逃学日期"_s, u"DateEdit2"_s, u"逃学日期："_s, u"taoxrq"_s).at(4, 0);
    d.field(u"逃学原因"_s, u"Edit5"_s, u"逃学原因："_s, u"taoxyy"_s).at(4, 1);
    d.field(u"休学起始日期"_s, u"DateEdit3"_s, u"休学起始日期："_s, u"xxqsrq"_s).at(5, 0);
    d.field(u"休学截止日期"_s, u"DateEdit4"_s, u"休学截止日期："_s, u"xxjzrq"_s).at(5, 1);
    d.field(u"休学原因"_s, u"Edit6"_s, u"休学原因："_s, u"xxyy"_s).at(6, 0, 2);
    d.field(u"复学日期"_s, u"DateEdit5"_s, u"复学日期："_s, u"fxrq"_s).at(7, 0);
    d.field(u"复学编入班级"_s, u"ComboBox3"_s, u"复学编入班级："_s, u"fxbrbj"_s)
        .at(7, 1)
        .list(kClasses);
    d.field(u"转学日期"_s, u"DateEdit6"_s, u"转学日期："_s, u"zxrq"_s).at(8, 0);
    d.field(u"转学原因"_s, u"Edit7"_s, u"转学原因："_s, u"zxyy"_s).at(8, 1);
    d.field(u"转至学校"_s, u"Edit8"_s, u"转至学校："_s, u"zzxx"_s).at(9, 0, 2);
    d.field(u"退学日期"_s, u"DateEdit7"_s, u"退学日期："_s, u"tuixrq"_s).at(10, 0);
    d.field(u"退学原因"_s, u"Edit9"_s, u"退学原因："_s, u"tuixyy"_s).at(10, 1);
    // The three lists keep their choices for the next entry.
    for (int i = 1; i <= 9; ++i)
      d.emptiedAfterAdd << u"Edit%1"_s.arg(i);
    // Nine edits and seven date edits make sixteen names, which with the three lists cover the
    // nineteen fields. A new edit or date field needs its loop limit raised, or its content is not
    // emptied for the next entry.
    for (int i = 1; i <= 7; ++i)
      d.emptiedAfterAdd << u"DateEdit%1"_s.arg(i);

    d.queryCaption = u"学生变动查询"_s;
    d.querySize = {880, 420};
    personCriteria(d, Person::Student, u"姓名"_s);
    criterion(d, 3, u"班级名称"_s, u"班级名称"_s, Match::Exact, u"ComboBox1"_s).list(kClasses);
    criterion(d, 4, u"变动类型"_s, u"变动类型"_s, Match::Exact, u"ComboBox2"_s).fixed(kChangeTypes);
    // Each range uses up two numbers, so the seven ranges run to DateEdit14: 复学日期, the fifth, has
    // DateEdit9 and DateEdit10, while on entry it is DateEdit5.
    criterion(d, 5, u"变动日期"_s, u"变动日期"_s, Match::DateRange, u"DateEdit1"_s, u"DateEdit2"_s);
    criterion(d, 6, u"原 位 置"_s, u"原位置"_s, Match::Fuzzy, u"Edit3"_s);
    criterion(d, 7, u"新 位 置"_s, u"新位置"_s, Match::Fuzzy, u"Edit4"_s);
    criterion(d, 8, u"逃学日期"_s, u"逃学日期"_s, Match::DateRange, u"DateEdit3"_s, u"DateEdit4"_s);
    criterion(d, 9, u"休学起始日期"_s, u"休学起始日期"_s, Match::DateRange, u"DateEdit5"_s,
              u"DateEdit6"_s);
    criterion(d, 10, u"休学截止日期"_s, u"休学截止日期"_s, Match::DateRange, u"DateEdit7"_s,
              u"DateEdit8"_s);
    criterion(d, 11, u"复学日期"_s, u"复学日期"_s, Match::DateRange, u"DateEdit9"_s,
              u"DateEdit10"_s);
    criterion(d, 12, u"复学编入班级"_s, u"复学编入班级"_s, Match::Exact, u"ComboBox3"_s)
        .list(kClasses);
    criterion(d, 13, u"转学日期"_s, u"转学日期"_s, Match::DateRange, u"DateEdit11"_s,
              u"DateEdit12"_s);
    // Edit5 here, Edit8 on the entry window: the reasons have no criteria, so the edits after them
    // move up.
    criterion(d, 14, u"转至学校"_s, u"转至学校"_s, Match::Fuzzy, u"Edit5"_s);
    criterion(d, 15, u"退学日期"_s, u"退学日期"_s, Match::DateRange, u"DateEdit13"_s,
              u"DateEdit14"_s);

    // The suspension, return, transfer and withdrawal columns are not printed.
    print(d, {u"学生变动登记表"_s,
              u"学生变动登记表"_s,
              QPageLayout::Landscape,
              9,
              10,
              false,
              {},
              {column(u"学籍号"_s, 80), column(u"姓名"_s, 80), column(u"班级名称"_s, 150),
               column(u"变动类型"_s, 80), column(u"变动日期"_s, 80), column(u"原位置"_s, 150),
               column(u"新位置"_s, 150), column(u"逃学日期"_s, 80), column(u"逃学原因"_s, 200)}});
    return d;
  }();
  return t;
}

ListTable &staffAttendance() {
  static ListTable t = [] {
    // The criteria use CheckBox1 to CheckBox6 and the pair begins at CheckBox8, so one more
    // criterion fits without renumbering.
    ListTable d = member(F::ygkq, u"员工考勤"_s, u"CheckBox8"_s, u"CheckBox9"_s);
    d.widths = {80, 80, 80, 80, 80, 80, 80, 160};
    d.entryCaption = u"员工考勤管理"_s;
    d.entrySize = {500, 250};
    person(d, Person::Staff);
    d.field(u"部门编号"_s, u"Edit3"_s, u"部门编号："_s, u"bmbh"_s).at(1, 0);
    d.field(u"部门名称"_s, u"ComboBox1"_s, u"部门名称："_s, u"bmmc"_s).at(1, 1).list(kDepartments);
    d.field(u"日期"_s, u"DateEdit1"_s, u"日    期："_s, u"rq"_s).at(2, 0);
    d.field(u"考勤类型"_s, u"ComboBox2"_s, u"考勤类型："_s, u"kqlx"_s)
        .at(2, 1)
        .list(kAttendanceTypes);
    d.field(u"天数"_s, u"Edit4"_s, u"天    数："_s, u"ts"_s).at(3, 0).keys(KeyFamily::WholeNumber);
    d.field(u"备注"_s, u"Edit5"_s, u"备    注："_s, u"bz"_s).at(4, 0, 2);
    // Department, date, type, days and remarks stay: a department's absences
    // of one day take only number and name each.
    d.emptiedAfterAdd = {u"Edit1"_s, u"Edit2"_s};
    // Number and name of the department are tied both ways: the first query finds the number for a
    // name, the second the name for a number. The placeholders :bmmc and :bmbh are the parameter
    // names given to these two fields above, so a renamed parameter has to be followed up here.
    d.lookup(u"Edit3"_s, u"ComboBox1"_s, u"select [部门编号] from [部门] where [部门名称]=:bmmc"_s,
             u"select [部门名称] from [部门] where [部门编号]=:bmbh"_s);

    d.queryCaption = u"员工考勤查询"_s;
    d.querySize = {860, 240};
    personCriteria(d, Person::Staff, u"姓    名"_s);
    criterion(d, 3, u"部门编号"_s, u"部门编号"_s, Match::Exact, u"Edit3"_s);
    criterion(d, 4, u"部门名称"_s, u"部门名称"_s, Match::Exact, u"ComboBox1"_s).list(kDepartments);
    criterion(d, 5, u"日    期"_s, u"日期"_s, Match::DateRange, u"DateEdit1"_s, u"DateEdit2"_s);
    criterion(d, 6, u"考勤类型"_s, u"考勤类型"_s, Match::Exact, u"ComboBox2"_s)
        .list(kAttendanceTypes);

    // The widths add up to 715, the same sum as in the other portrait reports with margins of 10
    // on both sides. Widening one column calls for narrowing another to keep it.
    print(d, {u"员工考勤登记表"_s,
              u"员工考勤登记表"_s,
              QPageLayout::Portrait,
              10,
              10,
              true,
              {},
              {column(u"员工编号"_s, 80), column(u"姓名"_s, 80), column(u"部门编号"_s, 80),
               column(u"部门名称"_s, 120), column(u"日期"_s, 80), column(u"考勤类型"_s, 80),
               column(u"天数"_s, 60), column(u"备    注"_s, 135, u"备注"_s)}});
    return d;
  }();
  return t;
}

ListTable &studentAttendance() {
  static ListTable t = [] {
    ListTable d = member(F::xskq, u"学生考勤"_s, u"CheckBox7"_s, u"CheckBox8"_s);
    d.widths = {80, 80, 120, 80, 80, 80, 200};
    d.entryCaption = u"学生考勤管理"_s;
    d.entrySize = {500, 250};
    person(d, Person::Student);
    // The class is recorded by name alone, so there is no number field and no lookup, unlike the
    // department in staff attendance.
    d.field(u"所在班级"_s, u"ComboBox1"_s, u"所在班级："_s, u"szbj"_s).at(1, 0).list(kClasses);
    d.field(u"日期"_s, u"DateEdit1"_s, u"日    期："_s, u"rq"_s).at(1, 1);
    d.field(u"考勤类型"_s, u"ComboBox2"_s, u"考勤类型："_s, u"kqlx"_s)
        .at(2, 0)
        .list(kAttendanceTypes);
    // The column name holds brackets, which do not fit in a query placeholder, so the separate
    // parameter name ts matters here.
    d.field(u"天(节)数"_s, u"Edit3"_s, u"天(节)数："_s, u"ts"_s)
        .at(2, 1)
        .keys(KeyFamily::WholeNumber);
    d.field(u"备注"_s, u"Edit4"_s, u"备    注："_s, u"bz"_s).at(3, 0, 2);
    // Class, date, type, count and remarks stay for the next student.
    d.emptiedAfterAdd = {u"Edit1"_s, u"Edit2"_s};

    d.queryCaption = u"学生考勤查询"_s;
    d.querySize = {860, 210};
    personCriteria(d, Person::Student, u"姓    名"_s);
    criterion(d, 3, u"所在班级"_s, u"所在班级"_s, Match::Exact, u"ComboBox1"_s).list(kClasses);
    criterion(d, 4, u"考勤类型 "_s, u"考勤类型"_s, Match::Exact, u"ComboBox2"_s)
        .list(kAttendanceTypes);
    criterion(d, 5, u"日    期"_s, u"日期"_s, Match::DateRange, u"DateEdit1"_s, u"DateEdit2"_s);

    // The attendance type gives its field separately because its caption ends in a space, which
    // column would otherwise carry over into the field name.
    print(d, {u"学生考勤登记表"_s,
              u"学生考勤登记表"_s,
              QPageLayout::Portrait,
              10,
              10,
              true,
              {},
              {column(u"学籍号"_s, 80), column(u"姓名"_s, 80), column(u"所在班级"_s, 150),
               column(u"日期"_s, 80), column(u"考勤类型 "_s, 80, u"考勤类型"_s),
               column(u"天(节)数"_s, 80), column(u"备    注"_s, 165, u"备注"_s)}});
    return d;
  }();
  return t;
}

} // namespace events
