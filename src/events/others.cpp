// The members of the side bar's "其它管理": staff training, student medical
// checks, teaching assignments, rewards and punishments of staff and
// students, student registration and expenses.
#include "events/family.h"
#include "events/lists.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;
using browse::ListTable;
using browse::Match;
using F = app::Function;
using widgets::KeyFamily;

namespace events {

namespace {
// Entry and query windows offer the same four values, so a blood type picked on entry can be found
// again by the Exact criterion.
const QStringList kBloodTypes = {u"A"_s, u"B"_s, u"AB"_s, u"O"_s};
// The same five in the entry and query windows of staff and students.
const QStringList kRewardTypes = {u"奖励"_s, u"警告"_s, u"处分"_s, u"记过"_s, u"开除"_s};
} // namespace

ListTable &staffTraining() {
  static ListTable t = [] {
    ListTable d = member(F::ygpx, u"员工培训"_s, u"CheckBox10"_s, u"CheckBox11"_s);
    d.widths = {80, 80, 100, 100, 120, 120, 100, 120, 80};
    d.entryCaption = u"员工培训信息"_s;
    d.entrySize = {520, 280};
    person(d, Person::Staff);
    // The label is shorter than the column: 起始日期 on the window, 培训起始日期 in the table. The criteria
    // and the report rely on the full name.
    d.field(u"培训起始日期"_s, u"DateEdit1"_s, u"起始日期："_s, u"pxqsrq"_s).at(1, 0);
    d.field(u"培训截止日期"_s, u"DateEdit2"_s, u"截止日期："_s, u"pxjzrq"_s).at(1, 1);
    d.field(u"培训项目"_s, u"Edit3"_s, u"培训项目："_s, u"pxxm"_s).at(2, 0);
    d.field(u"培训地点"_s, u"Edit4"_s, u"培训地点："_s, u"pxdd"_s).at(2, 1);
    d.field(u"业务考核日期"_s, u"DateEdit3"_s, u"考核日期："_s, u"ywkhrq"_s).at(3, 0);
    d.field(u"考核项目"_s, u"Edit5"_s, u"考核项目："_s, u"khxm"_s).at(3, 1);
    d.field(u"考核成绩"_s, u"Edit6"_s, u"考核成绩："_s, u"khcj"_s)
        .at(4, 0)
        .keys(KeyFamily::SignedDecimal);
    // The participants of one course follow each other by number and name.
    d.emptiedAfterAdd = {u"Edit1"_s, u"Edit2"_s};
    // Edit6 holds the score, typed with number keys, and is the one edit left out of this list.
    d.entryImeEdits = QStringList{u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit4"_s, u"Edit5"_s};

    d.queryCaption = u"员工培训查询"_s;
    d.querySize = {900, 270};
    personCriteria(d, Person::Staff, u"姓    名"_s);
    // The three ranges take DateEdit1 to DateEdit6, so the end date of the training is DateEdit2
    // on entry but DateEdit3 and DateEdit4 here.
    criterion(d, 3, u"起始日期"_s, u"培训起始日期"_s, Match::DateRange, u"DateEdit1"_s,
              u"DateEdit2"_s);
    criterion(d, 4, u"截止日期"_s, u"培训截止日期"_s, Match::DateRange, u"DateEdit3"_s,
              u"DateEdit4"_s);
    criterion(d, 5, u"培训项目"_s, u"培训项目"_s, Match::Fuzzy, u"Edit3"_s);
    criterion(d, 6, u"培训地点"_s, u"培训地点"_s, Match::Fuzzy, u"Edit4"_s);
    criterion(d, 7, u"考核日期"_s, u"业务考核日期"_s, Match::DateRange, u"DateEdit5"_s,
              u"DateEdit6"_s);
    criterion(d, 8, u"考核项目"_s, u"考核项目"_s, Match::Fuzzy, u"Edit5"_s);
    // The score is matched by Compare, as a number, not searched as text like the project or the
    // place. Entry takes SignedDecimal keys, this criterion Decimal.
    criterion(d, 9, u"考核成绩"_s, u"考核成绩"_s, Match::Compare, u"Edit6"_s)
        .keys(KeyFamily::Decimal);
    d.queryImeEdits = QStringList{u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit4"_s, u"Edit5"_s};

    // Margins of 6 and 8 leave the columns more room than 10 and 10 do: the widths add up to 740
    // against 715.
    print(d,
          {u"员工培训信息表"_s,
           u"员工培训信息表"_s,
           QPageLayout::Portrait,
           6,
           8,
           true,
           {},
           {column(u"员工编号"_s, 60), column(u"姓名"_s, 80), column(u"培训起始日期"_s, 80),
            column(u"培训截止日期"_s, 80), column(u"培训项目"_s, 100), column(u"培训地点"_s, 100),
            column(u"业务考核日期"_s, 80), column(u"考核项目"_s, 100), column(u"考核成绩"_s, 60)}});
    return d;
  }();
  return t;
}

ListTable &medicalChecks() {
  static ListTable t = [] {
    // Ten criteria come before the mode boxes, so the pair is 11 and 12.
    ListTable d = member(F::xstj, u"学生体检"_s, u"CheckBox11"_s, u"CheckBox12"_s);
    d.widths = {80, 80, 120, 80, 80, 80, 80, 80, 80, 120, 120};
    d.entryCaption = u"学生体检信息"_s;
    d.entrySize = {520, 320};
    person(d, Person::Student);
    d.field(u"所在班级"_s, u"ComboBox1"_s, u"所在班级："_s, u"szbj"_s).at(1, 0).list(kClasses);
    d.field(u"体检日期"_s, u"DateEdit1"_s, u"体检日期："_s, u"tjrq"_s).at(1, 1);
    d.field(u"身高"_s, u"Edit3"_s, u"身    高："_s, u"sg"_s).at(2, 0);
    d.field(u"体重"_s, u"Edit4"_s, u"体    重："_s, u"tz"_s).at(2, 1);
    d.field(u"血型"_s, u"ComboBox2"_s, u"血    型："_s, u"xx"_s).at(3, 0).fixed(kBloodTypes);
    d.field(u"左眼视力"_s, u"Edit5"_s, u"左眼视力："_s, u"zysl"_s).at(3, 1);
    d.field(u"右眼视力"_s, u"Edit6"_s, u"右眼视力："_s, u"yysl"_s).at(4, 0);
    d.field(u"疾病"_s, u"Edit7"_s, u"疾    病："_s, u"jb"_s).at(4, 1);
    d.field(u"备注"_s, u"Edit8"_s, u"备    注："_s, u"bz"_s).at(5, 0, 2);
    // The class and the blood type stay chosen.
    for (int i = 1; i <= 8; ++i)
      d.emptiedAfterAdd << u"Edit%1"_s.arg(i);
    // Eight edits and this one date edit are emptied; with the two lists that stay they make up
    // the eleven fields.
    d.emptiedAfterAdd << u"DateEdit1"_s;
    // Edit3 to Edit6 hold height, weight and eyesight, so they are left out. The query window has
    // no remarks, hence no Edit8 in its own list further down.
    d.entryImeEdits = QStringList{u"Edit1"_s, u"Edit2"_s, u"Edit7"_s, u"Edit8"_s};

    d.queryCaption = u"学生体检查询"_s;
    d.querySize = {900, 300};
    personCriteria(d, Person::Student, u"姓    名"_s);
    // The number decides the place: 3 is row 1, column 0, so the date stands left of the class
    // here, while on the entry window the class is on the left.
    criterion(d, 3, u"体检日期"_s, u"体检日期"_s, Match::DateRange, u"DateEdit1"_s, u"DateEdit2"_s);
    criterion(d, 4, u"所在班级"_s, u"所在班级"_s, Match::Exact, u"ComboBox1"_s).list(kClasses);
    criterion(d, 5, u"血    型"_s, u"血型"_s, Match::Exact, u"ComboBox2"_s).fixed(kBloodTypes);
    // Height, weight and the eyesight of each eye are compared as numbers, which is why these four
    // take Decimal keys. The padded 身    高 is the caption, 身高 the column.
    criterion(d, 6, u"身    高"_s, u"身高"_s, Match::Compare, u"Edit3"_s).keys(KeyFamily::Decimal);
    criterion(d, 7, u"体    重"_s, u"体重"_s, Match::Compare, u"Edit4"_s).keys(KeyFamily::Decimal);
    criterion(d, 8, u"左眼视力"_s, u"左眼视力"_s, Match::Compare, u"Edit5"_s)
        .keys(KeyFamily::Decimal);
    criterion(d, 9, u"右眼视力"_s, u"右眼视力"_s, Match::Compare, u"Edit6"_s)
        .keys(KeyFamily::Decimal);
    criterion(d, 10, u"疾    病"_s, u"疾病"_s, Match::Fuzzy, u"Edit7"_s);
    d.queryImeEdits = QStringList{u"Edit1"_s, u"Edit2"_s, u"Edit7"_s};

    // Remarks are not printed.
    print(d, {u"学生体检信息表"_s,
              u"学生体检信息表"_s,
              QPageLayout::Portrait,
              6,
              6,
              true,
              {},
              {column(u"学籍号"_s, 80), column(u"姓名"_s, 60), column(u"所在班级"_s, 100),
               column(u"体检日期"_s, 80), column(u"身高"_s, 60), column(u"体重"_s, 60),
               column(u"血型"_s, 60), column(u"左眼视力"_s, 70), column(u"右眼视力"_s, 70),
               column(u"疾病"_s, 105)}});
    return d;
  }();
  return t;
}

ListTable &teaching() {
  static ListTable t = [] {
    // Both mode box names are empty, as this query window matches by equality only. member calls
    // full even so, and queryKind is set later, on the table it returned.
    ListTable d = member(F::rkgl, u"任课"_s, {}, {});
    d.widths = {80, 80, 80, 120, 80, 120, 160};
    d.entryCaption = u"任课管理"_s;
    d.entrySize = {500, 230};
    person(d, Person::Staff);
    d.field(u"班级编号"_s, u"Edit3"_s, u"班级编号："_s, u"bjbh"_s).at(1, 0);
    d.field(u"班级名称"_s, u"ComboBox1"_s, u"班级名称："_s, u"bjmc"_s).at(1, 1).list(kClasses);
    d.field(u"课程编号"_s, u"Edit4"_s, u"课程编号："_s, u"kcbh"_s).at(2, 0);
    d.field(u"课程名称"_s, u"ComboBox2"_s, u"课程名称："_s, u"kcmc"_s).at(2, 1).list(kCourses);
    d.field(u"备注"_s, u"Edit5"_s, u"备    注："_s, u"bz"_s).at(3, 0, 2);
    // The class and the course stay, numbers and names together, for the
    // next teacher of the same class: a name never stays without its number.
    d.emptiedAfterAdd = {u"Edit1"_s, u"Edit2"_s, u"Edit5"_s};
    // Each lookup ties a number edit to a name list in both directions: number by name first, then
    // name by number. The class pair binds :bjmc and :bjbh, the course pair :kcmc and :kcbh, which
    // are the parameter names of the four fields above.
    d.lookup(u"Edit3"_s, u"ComboBox1"_s, u"select [班级编号] from [班级] where [班级名称]=:bjmc"_s,
             u"select [班级名称] from [班级] where [班级编号]=:bjbh"_s);
    d.lookup(u"Edit4"_s, u"ComboBox2"_s, u"select [课程编号] from [课程] where [课程名称]=:kcmc"_s,
             u"select [课程名称] from [课程] where [课程编号]=:kcbh"_s);

    // The simple kind: equality only, the open list narrowed.
    d.queryKind = browse::QueryKind::Simple;
    d.queryCaption = u"任课管理查询"_s;
    d.querySize = {640, 190};
    // personCriteria is not used here, since it matches number and name as Fuzzy; these two have
    // to be Exact. Columns and controls are the same as there.
    criterion(d, 1, u"员工编号"_s, u"员工编号"_s, Match::Exact, u"Edit1"_s);
    criterion(d, 2, u"姓    名"_s, u"姓名"_s, Match::Exact, u"Edit2"_s);
    criterion(d, 3, u"班级编号"_s, u"班级编号"_s, Match::Exact, u"Edit3"_s);
    criterion(d, 4, u"班级名称"_s, u"班级名称"_s, Match::Exact, u"ComboBox1"_s).list(kClasses);
    criterion(d, 5, u"课程编号"_s, u"课程编号"_s, Match::Exact, u"Edit4"_s);
    criterion(d, 6, u"课程名称"_s, u"课程名称"_s, Match::Exact, u"ComboBox2"_s).list(kCourses);

    print(d, {u"任课管理表"_s,
              u"任 课 管 理 报 表"_s,
              QPageLayout::Portrait,
              10,
              10,
              false,
              {},
              {column(u"员工编号"_s, 80), column(u"姓名"_s, 80), column(u"班级编号"_s, 80),
               column(u"班级名称"_s, 120), column(u"课程编号"_s, 80), column(u"课程名称"_s, 120),
               column(u"备注"_s, 155)}});
    return d;
  }();
  return t;
}

ListTable &staffRewards() {
  static ListTable t = [] {
    // A sixth criterion would be named CheckBox6, like the first mode box, so the pair has to move
    // up when one is added. The student table has that sixth criterion, the class, and its pair is
    // 7 and 8.
    ListTable d = member(F::ygjc, u"员工奖惩"_s, u"CheckBox6"_s, u"CheckBox7"_s);
    d.widths = {100, 100, 100, 100, 160, 160};
    d.entryCaption = u"员工奖惩管理"_s;
    d.entrySize = {500, 230};
    person(d, Person::Staff);
    d.field(u"日期"_s, u"DateEdit1"_s, u"日    期："_s, u"rq"_s).at(1, 0);
    d.field(u"奖惩类型"_s, u"ComboBox1"_s, u"奖惩类型："_s, u"jclx"_s).at(1, 1).fixed(kRewardTypes);
    d.field(u"原因或内容"_s, u"Edit3"_s, u"原因或内容："_s, u"yy"_s).at(2, 0, 2);
    d.field(u"备注"_s, u"Edit4"_s, u"备    注："_s, u"bz"_s).at(3, 0, 2);
    // The date and the type stay for the next person rewarded that day.
    d.emptiedAfterAdd = {u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit4"_s};

    d.queryCaption = u"员工奖惩查询"_s;
    d.querySize = {860, 210};
    personCriteria(d, Person::Staff, u"姓    名"_s);
    criterion(d, 3, u"日    期"_s, u"日期"_s, Match::DateRange, u"DateEdit1"_s, u"DateEdit2"_s);
    criterion(d, 4, u"奖惩类型"_s, u"奖惩类型"_s, Match::Exact, u"ComboBox1"_s).fixed(kRewardTypes);
    criterion(d, 5, u"原因或内容"_s, u"原因或内容"_s, Match::Fuzzy, u"Edit3"_s);

    // The widths add up to 715 again. A further column would have to take its width from the
    // others, the reason and the remarks having the most to give.
    print(d, {u"员工奖惩信息表"_s,
              u"员工奖惩信息表"_s,
              QPageLayout::Portrait,
              10,
              10,
              false,
              {},
              {column(u"员工编号"_s, 80), column(u"姓名"_s, 80), column(u"日期"_s, 80),
               column(u"奖惩类型"_s, 80), column(u"原因或内容"_s, 200), column(u"备注"_s, 195)}});
    return d;
  }();
  return t;
}

ListTable &studentRewards() {
  static ListTable t = [] {
    ListTable d = member(F::xsjc, u"学生奖惩"_s, u"CheckBox7"_s, u"CheckBox8"_s);
    d.widths = {80, 80, 120, 80, 100, 130, 130};
    d.entryCaption = u"学生奖惩管理"_s;
    d.entrySize = {500, 260};
    person(d, Person::Student);
    d.field(u"所在班级"_s, u"ComboBox1"_s, u"所在班级："_s, u"szbj"_s).at(1, 0).list(kClasses);
    d.field(u"日期"_s, u"DateEdit1"_s, u"日    期："_s, u"rq"_s).at(1, 1);
    d.field(u"奖惩类型"_s, u"ComboBox2"_s, u"奖惩类型："_s, u"jclx"_s).at(2, 0).fixed(kRewardTypes);
    d.field(u"原因或内容"_s, u"Edit3"_s, u"原因或内容："_s, u"yy"_s).at(3, 0, 2);
    d.field(u"备注"_s, u"Edit4"_s, u"备    注："_s, u"bz"_s).at(4, 0, 2);
    // The class, the date and the type stay.
    d.emptiedAfterAdd = {u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit4"_s};

    d.queryCaption = u"学生奖惩查询"_s;
    d.querySize = {860, 210};
    personCriteria(d, Person::Student, u"姓    名"_s);
    criterion(d, 3, u"所在班级"_s, u"所在班级"_s, Match::Exact, u"ComboBox1"_s).list(kClasses);
    criterion(d, 4, u"奖惩类型"_s, u"奖惩类型"_s, Match::Exact, u"ComboBox2"_s).fixed(kRewardTypes);
    // The date is CheckBox5 here and CheckBox3 for staff, where it comes before the type. The
    // edits of the range are DateEdit1 and DateEdit2 in both.
    criterion(d, 5, u"日    期"_s, u"日期"_s, Match::DateRange, u"DateEdit1"_s, u"DateEdit2"_s);
    criterion(d, 6, u"原因或内容"_s, u"原因或内容"_s, Match::Fuzzy, u"Edit3"_s);

    // The class column takes its 120 from the reason and the remarks, which go from 200 and 195 in
    // the staff report to 150 and 125, so the sum stays 715.
    print(d, {u"学生奖惩信息表"_s,
              u"学生奖惩信息表"_s,
              QPageLayout::Portrait,
              10,
              10,
              false,
              {},
              {column(u"学籍号"_s, 80), column(u"姓名"_s, 80), column(u"所在班级"_s, 120),
               column(u"日期"_s, 80), column(u"奖惩类型"_s, 80), column(u"原因或内容"_s, 150),
               column(u"备注"_s, 125)}});
    return d;
  }();
  return t;
}

ListTable &registrations() {
  static ListTable t = [] {
    ListTable d = member(F::xsbm, u"学生报名"_s, u"CheckBox6"_s, u"CheckBox7"_s);
    d.widths = {120, 200, 120, 120, 120};
    d.entryCaption = u"学生报名"_s;
    d.entrySize = {520, 230};
    // person is not used: a sign-up has no student number, the name sits in Edit1 instead of
    // Edit2, and the message speaks of a student. The name is the one required field.
    d.field(u"姓名"_s, u"Edit1"_s, u"姓    名："_s, u"xm"_s)
        .at(0, 0)
        .require(u"学生姓名不能为空！"_s);
    d.field(u"身份证号码"_s, u"Edit2"_s, u"身份证号码："_s, u"sfzhm"_s).at(0, 1);
    d.field(u"班级"_s, u"ComboBox1"_s, u"班    级："_s, u"bj"_s).at(1, 0).list(kClasses);
    d.field(u"学费"_s, u"Edit3"_s, u"学    费："_s, u"xf"_s)
        .at(2, 0)
        .keys(KeyFamily::SignedDecimal);
    d.field(u"考核费"_s, u"Edit4"_s, u"考 核 费："_s, u"khf"_s)
        .at(2, 1)
        .keys(KeyFamily::SignedDecimal);
    // The two fees take SignedDecimal keys, so a minus can be left standing alone; with this flag
    // it counts as zero.
    d.loneMinusIsZero = true;
    // A class's sign-ups at one price take name and identity number only.
    d.emptiedAfterAdd = {u"Edit1"_s, u"Edit2"_s};
    // The two fee edits are left out, here and in the query window.
    d.entryImeEdits = QStringList{u"Edit1"_s, u"Edit2"_s};

    d.queryCaption = u"学生报名查询"_s;
    d.querySize = {860, 210};
    criterion(d, 1, u"姓名"_s, u"姓名"_s, Match::Fuzzy, u"Edit1"_s);
    criterion(d, 2, u"身份证号码"_s, u"身份证号码"_s, Match::Fuzzy, u"Edit2"_s);
    // The one class list of the family that honours "模糊查询".
    criterion(d, 3, u"班级"_s, u"班级"_s, Match::Fuzzy, u"ComboBox1"_s).list(kClasses);
    criterion(d, 4, u"学费"_s, u"学费"_s, Match::Compare, u"Edit3"_s).keys(KeyFamily::Decimal);
    criterion(d, 5, u"考核费"_s, u"考核费"_s, Match::Compare, u"Edit4"_s).keys(KeyFamily::Decimal);
    d.queryImeEdits = QStringList{u"Edit1"_s, u"Edit2"_s};

    // The totals come from the summary line, each a caption with the field it adds up, so the fee
    // columns are plain ones and the summary text is empty. Margins of 36 go with a smaller sum of
    // widths, 520.
    print(d, {u"学生报名统计表"_s,
              u"学生报名统计表"_s,
              QPageLayout::Portrait,
              36,
              36,
              true,
              {},
              {column(u"姓名"_s, 80), column(u"身份证号码"_s, 120), column(u"班级"_s, 120),
               column(u"学费"_s, 100), column(u"考核费"_s, 100)},
              {{u"学费合计："_s, u"学费"_s}, {u"考核费合计："_s, u"考核费"_s}}});
    return d;
  }();
  return t;
}

ListTable &expenses() {
  static ListTable t = [] {
    ListTable d = member(F::zcfy, u"支出费用"_s, {}, {});
    // The parentheses make eleven widths of 100, one for the date and ten for the amounts; braces
    // would make a list of the two numbers 11 and 100.
    d.widths = QList<int>(11, 100);
    d.entryCaption = u"支出费用"_s;
    d.entrySize = {520, 290};
    // The default is a function because the table is built once: a date string put in here would
    // stay the day of the first call, while the function gives the current day whenever it is
    // called.
    d.field(u"支出时间"_s, u"DateEdit1"_s, u"支出时间："_s, u"zcsj"_s)
        .at(0, 0)
        .always()
        .defaultTo([] { return QDate::currentDate().toString(u"yyyy-MM-dd"_s); });
    // The amounts go by index: entry i of amounts, params and widths belong together. One more
    // amount has to go in at the same place in all three, with the 10 in the loops and in widths
    // and the 11 list widths raised too.
    const QStringList amounts = {u"课时费"_s,     u"机房使用费"_s, u"教室使用费"_s, u"考核费"_s,
                                 u"鉴定费"_s,     u"餐费"_s,       u"场地费"_s,     u"车费"_s,
                                 u"广告宣传费"_s, u"其它费用"_s};
    const QStringList params = {u"ksf"_s,  u"jfsyf"_s, u"jssyf"_s, u"khf"_s,   u"jdf"_s,
                                u"canf"_s, u"cdf"_s,   u"chef"_s,  u"ggxcf"_s, u"qtfy"_s};
    // Two columns of amounts.
    for (int i = 0; i < 10; ++i)
      d.field(amounts[i], u"Edit%1"_s.arg(i + 1), amounts[i] + u"："_s, params[i])
          .at(1 + i / 2, i % 2)
          .keys(KeyFamily::SignedDecimal);
    d.loneMinusIsZero = true;
    // The window closes once a record is saved, so this table names no controls to empty for a
    // next entry.
    d.closesAfterSave = true;
    d.entryImeEdits = QStringList{};

    // The full kind without the fuzzy pair: a date range and amounts.
    d.queryCaption = u"支出费用查询"_s;
    d.querySize = {900, 300};
    criterion(d, 1, u"支出时间"_s, u"支出时间"_s, Match::DateRange, u"DateEdit1"_s, u"DateEdit2"_s);
    // The date holds box 1, so amount i gets box i + 2: i = 0 is CheckBox2 beside the date, i = 9
    // is CheckBox11 at row 5, column 0. The edits still run from Edit1 to Edit10, as on the entry
    // window.
    for (int i = 0; i < 10; ++i)
      criterion(d, i + 2, amounts[i], amounts[i], Match::Compare, u"Edit%1"_s.arg(i + 1))
          .keys(KeyFamily::Decimal);
    d.queryImeEdits = QStringList{};

    // The date column has no total, since the text 合计： takes the first cell of the summary band;
    // the ten columns added below each have one.
    QList<report::ListColumn> columns = {column(u"支出时间"_s, 80)};
    // With the 80 of the date these add up to 740, the same as in the training report, whose
    // margins also come to 14 together.
    const int widths[10] = {60, 80, 80, 60, 60, 60, 60, 60, 80, 60};
    for (int i = 0; i < 10; ++i)
      columns << summed(amounts[i], widths[i]);
    print(d, {u"支出费用报表"_s, u"支出费用汇总表"_s, QPageLayout::Portrait, 7, 7, true,
              u"合计："_s, columns});
    return d;
  }();
  return t;
}

} // namespace events
