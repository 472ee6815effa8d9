/*
 * Declares the staff table as data: grid widths, entry fields, query criteria and the printed
 * report. staffList() builds one ListTable on its first call and returns that same object from
 * then on; staffImport() hands it to the import, so both work from the same fields. The windows'
 * behaviour is not coded here, and controls are tied together by their names as text, so renaming
 * one means changing each place that quotes it.
 */
#include "staff/lists.h"

#include "app/schoolmsDM.h"
#include "browse/registerlist.h"
#include "platform/report/recordsheet.h"

using namespace Qt::Literals::StringLiterals;
using browse::ListTable;
using browse::Match;
using widgets::KeyFamily;

namespace staff {

namespace {
// Choices that come from the database are given as select statements, the others as the literal
// lists below. All are namespace-level objects, so staffList() must not be called from another
// source file's static initialisation, when they may not exist yet.
const QString kDepartments = u"select [部门名称] from [部门]"_s;
const QString kClasses = u"select [班级名称] from [班级]"_s;
const QString kCourses = u"select [课程名称] from [课程]"_s;

const QStringList kSexes = {u"男"_s, u"女"_s};
const QStringList kRoles = {u"教师"_s, u"教练"_s, u"护理员"_s, u"行政人员"_s, u"其它人员"_s};
const QStringList kMarried = {u"已婚"_s, u"未婚"_s};
const QStringList kPolitics = {u"群众"_s, u"少先队员"_s, u"团员"_s, u"共产党员"_s, u"其它党派"_s};
const QStringList kSchooling = {u"小学"_s, u"初中"_s, u"高中"_s,   u"中专"_s,
                                u"专科"_s, u"本科"_s, u"研究生"_s, u"博士生"_s};
// Used as it stands for the query criterion; the entry field adds one more grade to it.
const QStringList kTitles = {u"初级"_s, u"中级"_s, u"高级"_s};

// The sheet prints every column but the key and [备注], in table order; the
// résumé takes the room the single lines leave.
report::RecordSheet staffSheet() {
  report::RecordSheet s;
  s.name = u"员工档案报表"_s;
  s.title = u"员工档案"_s;
  // Goes by the schema, so a column added to the table there is printed without a change here.
  for (const schema::Column &c : browse::tableNamed(u"员工档案"_s).columns) {
    if (c.kind == schema::Kind::AutoNumber || c.name == u"备注"_s)
      continue;
    s.lines.push_back({c.name, c.name, c.name == u"简历"_s ? 0.0 : 27.0});
  }
  return s;
}
} // namespace

// The reference is not const and the object is shared, so a change made through it is seen by all
// later callers.
ListTable &staffList() {
  static ListTable t = [] {
    ListTable d(app::Function::ygda);
    // Thirty-two widths, as many as the entry fields declared below.
    d.widths = {80, 80,  60, 80, 80, 80, 80,  60,  80,  120, 120, 120, 120, 80,  60,  80,
                80, 120, 80, 80, 80, 80, 100, 100, 100, 100, 100, 100, 100, 100, 150, 150};

    // The entry window, in tab order, three fields a row; the teaching block
    // under its own heading (row 12).
    d.entryCaption = u"员工档案基本信息"_s;
    d.entrySize = {760, 620};
    // at() takes row and column, counted from 0; a third number, as for the résumé, is the count
    // of columns covered. The control names given here are quoted again in emptiedAfterAdd and in
    // lookup().
    d.field(u"员工编号"_s, u"Edit1"_s, u"员工编号："_s, u"ygbh"_s).at(0, 0);
    // The only field marked with require().
    d.field(u"姓名"_s, u"Edit2"_s, u"姓名："_s, u"xm"_s).at(0, 1).require();
    d.field(u"性别"_s, u"ComboBox1"_s, u"性别："_s, u"xb"_s).at(0, 2).fixed(kSexes);
    d.field(u"部门编号"_s, u"Edit3"_s, u"部门编号："_s, u"bmbh"_s).at(1, 0);
    d.field(u"部门名称"_s, u"ComboBox2"_s, u"部门名称："_s, u"bmmc"_s).at(1, 1).list(kDepartments);
    d.field(u"身份"_s, u"ComboBox3"_s, u"身份："_s, u"sf"_s).at(1, 2).fixed(kRoles);
    d.field(u"出生日期"_s, u"DateEdit1"_s, u"出生日期："_s, u"csrq"_s).at(2, 0);
    d.field(u"年龄"_s, u"Edit4"_s, u"年龄："_s, u"nl"_s).at(2, 1);
    // The default is given as a function, not as a value.
    d.field(u"民族"_s, u"Edit17"_s, u"民族："_s, u"mz"_s).at(2, 2).defaultTo([] {
      return u"汉族"_s;
    });
    d.field(u"婚否"_s, u"ComboBox5"_s, u"婚否："_s, u"hf"_s).at(3, 0).fixed(kMarried);
    d.field(u"政治面貌"_s, u"ComboBox6"_s, u"政治面貌："_s, u"zzmm"_s).at(3, 1).fixed(kPolitics);
    d.field(u"家庭住址"_s, u"Edit5"_s, u"家庭住址："_s, u"jtzz"_s).at(3, 2);
    d.field(u"联系电话"_s, u"Edit6"_s, u"联系电话："_s, u"lxdh"_s).at(4, 0);
    d.field(u"籍贯"_s, u"Edit7"_s, u"籍贯："_s, u"jg"_s).at(4, 1);
    d.field(u"户籍所在地"_s, u"Edit8"_s, u"户籍所在地："_s, u"hjszd"_s).at(4, 2);
    d.field(u"学历"_s, u"ComboBox7"_s, u"学历："_s, u"xl"_s).at(5, 0).fixed(kSchooling);
    d.field(u"毕业学校"_s, u"Edit9"_s, u"毕业学校："_s, u"byxx"_s).at(5, 1);
    d.field(u"毕业日期"_s, u"DateEdit2"_s, u"毕业日期："_s, u"byrq"_s).at(5, 2);
    // The + makes a new list, so kTitles itself keeps its three grades for the query window.
    d.field(u"职称等级"_s, u"ComboBox8"_s, u"职称等级："_s, u"zcdj"_s)
        .at(6, 0)
        .fixed(kTitles + QStringList{u"特级"_s});
    d.field(u"证件名称"_s, u"Edit10"_s, u"证件名称："_s, u"zjmc"_s).at(6, 1);
    d.field(u"证件号码"_s, u"Edit11"_s, u"证件号码："_s, u"zjhm"_s).at(6, 2);
    d.field(u"被聘日期"_s, u"DateEdit3"_s, u"被聘日期："_s, u"bprq"_s).at(7, 0);
    d.field(u"主要职务"_s, u"Edit12"_s, u"主要职务："_s, u"zyzw"_s).at(7, 1);
    d.field(u"其它兼职"_s, u"Edit13"_s, u"其它兼职："_s, u"qtjz"_s).at(7, 2);
    d.field(u"办公电话"_s, u"Edit14"_s, u"办公电话："_s, u"bgdh"_s).at(8, 0);
    d.field(u"其它电话"_s, u"Edit15"_s, u"其它电话："_s, u"qtdh"_s).at(8, 1);
    d.field(u"简历"_s, u"Memo1"_s, u"个人简历："_s, u"jl"_s).at(9, 0, 3);
    d.field(u"备注"_s, u"Edit16"_s, u"备注："_s, u"bz"_s).at(10, 0, 3);
    d.field(u"任课班级"_s, u"ComboBox9"_s, u"任课班级："_s, u"rkbj"_s).at(12, 0).list(kClasses);
    d.field(u"任课主科目"_s, u"ComboBox10"_s, u"任课主科目："_s, u"rkzkm"_s)
        .at(12, 1)
        .list(kCourses);
    d.field(u"任课副科目"_s, u"ComboBox11"_s, u"任课副科目："_s, u"rkfkm"_s)
        .at(13, 0)
        .list(kCourses);
    d.field(u"任课科目三"_s, u"ComboBox12"_s, u"任课科目三："_s, u"rkkms"_s)
        .at(13, 1)
        .list(kCourses);
    d.successMessage = u"员工档案录入成功！"_s;
    // The department number and [民族] stay for the next entry of the same
    // department; so do the combo boxes.
    d.emptiedAfterAdd = {u"Edit1"_s,  u"Edit2"_s,     u"Edit4"_s,     u"Edit5"_s,    u"Edit6"_s,
                         u"Edit7"_s,  u"Edit8"_s,     u"Edit9"_s,     u"Edit10"_s,   u"Edit11"_s,
                         u"Edit12"_s, u"Edit13"_s,    u"Edit14"_s,    u"Edit15"_s,   u"Edit16"_s,
                         u"Memo1"_s,  u"DateEdit1"_s, u"DateEdit2"_s, u"DateEdit3"_s};
    // Ties number and name together in both directions: the first statement finds the number for a
    // department name, the second the name for a number. The parameters :bmmc and :bmbh match the
    // short names given to these two fields above.
    d.lookup(u"Edit3"_s, u"ComboBox2"_s, u"select [部门编号] from [部门] where [部门名称]=:bmmc"_s,
             u"select [部门名称] from [部门] where [部门编号]=:bmbh"_s);

    // The query window: thirty criteria in two columns, the pair below.
    d.queryCaption = u"员工档案查询"_s;
    d.querySize = {820, 560};
    // These two numbers follow directly on the thirty criteria, whose boxes are named from their
    // number; a thirty-first criterion would clash with CheckBox31 unless this pair is renumbered.
    d.full(u"CheckBox31"_s, u"CheckBox32"_s);
    // The number n settles both the check box name and the place: 7 gives CheckBox7 at row 3,
    // column 0, and 8 stands beside it at row 3, column 1; 30 ends at row 14. The criterion is
    // returned by reference so that fixed(), list() or keys() can be chained on it. The capture of
    // d by reference is sound because c is used only while d is being filled.
    const auto c = [&d](int n, const QString &column, Match m, const QString &control,
                        const QString &to = {}) -> browse::Criterion & {
      return d.criterion(u"CheckBox%1"_s.arg(n), column, column, m, control, to)
          .at((n - 1) / 2, (n - 1) % 2);
    };
    // Control names here belong to the query window and are separate from those of the entry
    // window: Edit4 is the age there but [民族] here. Every entry field has a criterion except [简历]
    // and [备注].
    c(1, u"员工编号"_s, Match::Fuzzy, u"Edit1"_s);
    c(2, u"姓名"_s, Match::Fuzzy, u"Edit2"_s);
    c(3, u"性别"_s, Match::Exact, u"ComboBox1"_s).fixed(kSexes);
    // Criteria with a drop-down list match exactly. Typed texts are mostly Fuzzy, but the
    // department number, [民族] and [证件名称] are Exact.
    c(4, u"部门编号"_s, Match::Exact, u"Edit3"_s);
    c(5, u"部门名称"_s, Match::Exact, u"ComboBox2"_s).list(kDepartments);
    c(6, u"身份"_s, Match::Exact, u"ComboBox3"_s).fixed(kRoles);
    c(7, u"民族"_s, Match::Exact, u"Edit4"_s);
    // A date range needs two controls, its start and its end; the other kinds of match leave the
    // last argument empty.
    c(8, u"出生日期"_s, Match::DateRange, u"DateEdit1"_s, u"DateEdit2"_s);
    // The one criterion using Compare, and the one whose typing is limited to whole numbers.
    c(9, u"年龄"_s, Match::Compare, u"Edit6"_s).keys(KeyFamily::WholeNumber);
    c(10, u"婚否"_s, Match::Exact, u"ComboBox5"_s).fixed(kMarried);
    c(11, u"政治面貌"_s, Match::Exact, u"ComboBox6"_s).fixed(kPolitics);
    c(12, u"家庭住址"_s, Match::Fuzzy, u"Edit7"_s);
    c(13, u"联系电话"_s, Match::Fuzzy, u"Edit8"_s);
    c(14, u"籍贯"_s, Match::Fuzzy, u"Edit9"_s);
    c(15, u"户籍所在地"_s, Match::Fuzzy, u"Edit10"_s);
    c(16, u"毕业学校"_s, Match::Fuzzy, u"Edit11"_s);
    c(17, u"毕业日期"_s, Match::DateRange, u"DateEdit3"_s, u"DateEdit4"_s);
    c(18, u"学历"_s, Match::Exact, u"ComboBox7"_s).fixed(kSchooling);
    c(19, u"职称等级"_s, Match::Exact, u"ComboBox8"_s).fixed(kTitles);
    c(20, u"证件名称"_s, Match::Exact, u"Edit14"_s);
    c(21, u"证件号码"_s, Match::Fuzzy, u"Edit15"_s);
    c(22, u"被聘日期"_s, Match::DateRange, u"DateEdit5"_s, u"DateEdit6"_s);
    c(23, u"主要职务"_s, Match::Fuzzy, u"Edit18"_s);
    c(24, u"其它兼职"_s, Match::Fuzzy, u"Edit19"_s);
    c(25, u"办公电话"_s, Match::Fuzzy, u"Edit20"_s);
    c(26, u"其它电话"_s, Match::Fuzzy, u"Edit21"_s);
    c(27, u"任课班级"_s, Match::Exact, u"ComboBox9"_s).list(kClasses);
    c(28, u"任课主科目"_s, Match::Exact, u"ComboBox10"_s).list(kCourses);
    c(29, u"任课副科目"_s, Match::Exact, u"ComboBox11"_s).list(kCourses);
    c(30, u"任课科目三"_s, Match::Exact, u"ComboBox12"_s).list(kCourses);

    // "打印": one staff member per page.
    d.reportCaption = u"员工档案报表"_s;
    // The sheet is put together anew at each call, with the orientation passed in, so nothing is
    // read from the schema for it while the table is being declared.
    d.makeReport = [](QPageLayout::Orientation o) { return staffSheet().make(o); };
    return d;
  }();
  return t;
}

// Uses the shared table, so a call made before any other builds it.
std::unique_ptr<browse::ImportTarget> staffImport() { return browse::listImport(staffList()); }

} // namespace staff
