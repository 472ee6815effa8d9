/*
 * Declares the four basic lists: for each, its grid widths, the fields of its entry window, the
 * criteria of its query window and the columns of its report. Each function builds its table on
 * the first call and then returns the same object, so the windows of one list share one
 * declaration. Controls are referred to by name, and those names tie fields and criteria to the
 * editors.
 */
#include "basic/lists.h"

#include "browse/registerlist.h"

using namespace Qt::Literals::StringLiterals;
using browse::ListTable;
using browse::Match;
using F = app::Function;

namespace basic {

namespace {
// Feeds the class category and the course type alike, in entry and query, so a change here reaches
// both lists.
const QString kCategories = u"select [类别] from [班级类别]"_s;
const QString kGroups = u"select [系组] from [班级系组]"_s;
// Courses, dormitories and departments share their column widths.
const QList<int> kFourColumns = {120, 120, 120, 250};
// The entry window size for the three lists with four fields; the class list has eight and sets
// its own.
const QSize kFourRows = {320, 200};

// Keeps the order caption, field, width, as the report column expects; the first two are both
// strings and easily swapped unnoticed.
report::ListColumn column(const QString &caption, const QString &field, int width) {
  return {caption, field, width};
}
} // namespace

// The reference is to the one shared table, so a change made through it is seen by everyone who
// uses the list. Do not call these functions while another file's globals are being initialised:
// the constants above may not be built yet.
ListTable &classList() {
  static ListTable t = [] {
    ListTable d(F::bjdj);
    d.widths = {80, 100, 70, 80, 80, 80, 80, 150};
    d.entryCaption = u"班级信息登记"_s;
    d.entrySize = {436, 238};
    // A field names its column, its control, its label and a short name; at() gives row and then
    // column in a layout two columns wide.
    d.field(u"班级编号"_s, u"Edit1"_s, u"班级编号："_s, u"bjbh"_s).at(0, 0);
    // The name is the one field marked as required; the class number is not.
    d.field(u"班级名称"_s, u"Edit2"_s, u"班级名称："_s, u"bjmc"_s).at(0, 1).require();
    d.field(u"年段"_s, u"Edit3"_s, u"年    段："_s, u"nd"_s).at(1, 0);
    d.field(u"班主任"_s, u"Edit4"_s, u"班 主 任："_s, u"bzr"_s).at(2, 0);
    d.field(u"班级人数"_s, u"Edit5"_s, u"班级人数："_s, u"bjrs"_s).at(2, 1);
    // Order of declaration and place on the window differ: this field is declared sixth but sits
    // at (1, 1), beside 年段.
    d.field(u"类别"_s, u"ComboBox1"_s, u"类    别："_s, u"lb"_s).at(1, 1).list(kCategories);
    d.field(u"系组"_s, u"ComboBox2"_s, u"系    组："_s, u"xz"_s).at(3, 0).list(kGroups);
    d.field(u"备注"_s, u"Edit6"_s, u"备    注："_s, u"bz"_s).at(4, 0, 2);
    d.queryCaption = u"班级信息查询"_s;
    d.querySize = {300, 260};
    // A criterion names its tick box, the caption, the column compared and the editor holding the
    // value. Caption and column are separate, so a caption may be changed without touching the
    // query.
    d.criterion(u"CheckBox1"_s, u"班级编号"_s, u"班级编号"_s, Match::Exact, u"Edit1"_s);
    d.criterion(u"CheckBox2"_s, u"班级名称"_s, u"班级名称"_s, Match::Exact, u"Edit2"_s);
    d.criterion(u"CheckBox3"_s, u"年段"_s, u"年段"_s, Match::Exact, u"Edit3"_s);
    d.criterion(u"CheckBox4"_s, u"类别"_s, u"类别"_s, Match::Exact, u"ComboBox1"_s)
        .list(kCategories);
    d.criterion(u"CheckBox5"_s, u"班主任"_s, u"班主任"_s, Match::Exact, u"Edit4"_s);
    d.criterion(u"CheckBox6"_s, u"系组"_s, u"系组"_s, Match::Exact, u"ComboBox2"_s).list(kGroups);
    d.reportCaption = u"班级登记报表"_s;
    d.report.title = u"班 级 登 记 表"_s;
    // The same captions and widths appear in bjdjreport.cpp, so keep the two in step.
    d.report.columns = {
        column(u"班级编号"_s, u"班级编号"_s, 80), column(u"班级名称"_s, u"班级名称"_s, 120),
        column(u"年段"_s, u"年段"_s, 80),         column(u"班主任"_s, u"班主任"_s, 80),
        column(u"类别"_s, u"类别"_s, 130),        column(u"班级人数"_s, u"班级人数"_s, 85),
        column(u"系组"_s, u"系组"_s, 140)};
    return d;
  }();
  return t;
}

ListTable &courseList() {
  static ListTable t = [] {
    ListTable d(F::kcdj);
    d.widths = kFourColumns;
    d.entryCaption = u"课程信息登记"_s;
    d.entrySize = kFourRows;
    // No at() in this list: the four fields are simply declared in the order 编号, 名称, 类型, 备注.
    d.field(u"课程编号"_s, u"Edit1"_s, u"课程编号："_s, u"kcbh"_s);
    d.field(u"课程名称"_s, u"Edit2"_s, u"课程名称："_s, u"kcmc"_s).require();
    d.field(u"类型"_s, u"ComboBox1"_s, u"类    型："_s, u"lx"_s).list(kCategories);
    d.field(u"备注"_s, u"Edit3"_s, u"备    注："_s, u"bz"_s);
    d.queryCaption = u"课程信息查询"_s;
    d.querySize = {300, 170};
    // Only the caption carries the trailing space; the column name must stay without it.
    d.criterion(u"CheckBox1"_s, u"课程编号 "_s, u"课程编号"_s, Match::Exact, u"Edit1"_s);
    d.criterion(u"CheckBox2"_s, u"课程名称"_s, u"课程名称"_s, Match::Exact, u"Edit2"_s);
    d.criterion(u"CheckBox3"_s, u"类型"_s, u"类型"_s, Match::Exact, u"ComboBox1"_s)
        .list(kCategories);
    d.reportCaption = u"课程登记表"_s;
    d.report.title = u"课 程 登 记 表"_s;
    // This list sets its margins itself; the other three leave them at the default of the report
    // type.
    d.report.leftMargin = d.report.rightMargin = 20;
    d.report.columns = {column(u"课程编号"_s, u"课程编号"_s, 100),
                        column(u"课程名称"_s, u"课程名称"_s, 190),
                        column(u"类型"_s, u"类型"_s, 100), column(u"备      注"_s, u"备注"_s, 250)};
    return d;
  }();
  return t;
}

ListTable &dormitoryList() {
  static ListTable t = [] {
    ListTable d(F::ssdj);
    d.widths = kFourColumns;
    d.entryCaption = u"宿舍信息登记"_s;
    d.entrySize = kFourRows;
    // Dormitories have no name column, so here the number is the required field.
    d.field(u"宿舍号"_s, u"Edit1"_s, u"宿 舍 号："_s, u"ssh"_s).require();
    d.field(u"宿舍电话"_s, u"Edit2"_s, u"宿舍电话："_s, u"ssdh"_s);
    d.field(u"人数"_s, u"Edit3"_s, u"人    数："_s, u"rs"_s);
    d.field(u"备注"_s, u"Edit4"_s, u"备    注："_s, u"bz"_s);
    // Set for dormitories and departments; classes and courses keep the default.
    d.valuesWord = u"Values"_s;
    d.queryCaption = u"宿舍信息查询"_s;
    d.querySize = {300, 140};
    d.criterion(u"CheckBox1"_s, u"宿舍号 "_s, u"宿舍号"_s, Match::Exact, u"Edit1"_s);
    d.criterion(u"CheckBox2"_s, u"宿舍电话"_s, u"宿舍电话"_s, Match::Exact, u"Edit2"_s);
    d.reportCaption = u"宿舍登记表"_s;
    d.report.title = u"宿 舍 登 记 表"_s;
    // The widths total 715, as in the class and department reports.
    d.report.columns = {column(u"宿舍号"_s, u"宿舍号"_s, 150),
                        column(u"宿舍电话"_s, u"宿舍电话"_s, 150),
                        column(u"人数"_s, u"人数"_s, 100), column(u"备      注"_s, u"备注"_s, 315)};
    return d;
  }();
  return t;
}

ListTable &departmentList() {
  static ListTable t = [] {
    ListTable d(F::bmdj);
    d.widths = kFourColumns;
    d.entryCaption = u"部门信息登记"_s;
    d.entrySize = kFourRows;
    d.field(u"部门编号"_s, u"Edit1"_s, u"部门编号："_s, u"bmbh"_s);
    // As with classes and courses, the name is required and the number may be left out.
    d.field(u"部门名称"_s, u"Edit2"_s, u"部门名称："_s, u"bmmc"_s).require();
    // The count takes digits only: not even backspace erases.
    d.field(u"人数"_s, u"Edit3"_s, u"人    数："_s, u"rs"_s).keys(widgets::KeyFamily::DigitsOnly);
    d.field(u"备注"_s, u"Edit4"_s, u"备    注："_s, u"bz"_s);
    d.valuesWord = u"Values"_s;
    d.queryCaption = u"部门信息查询"_s;
    d.querySize = {300, 140};
    d.criterion(u"CheckBox1"_s, u"部门编号"_s, u"部门编号"_s, Match::Exact, u"Edit1"_s);
    d.criterion(u"CheckBox2"_s, u"部门名称"_s, u"部门名称"_s, Match::Exact, u"Edit2"_s);
    d.reportCaption = u"部门登记表"_s;
    d.report.title = u"部 门 登 记 表"_s;
    // The caption is spaced for print, but the field has to be the plain column name 备注.
    d.report.columns = {column(u"部门编号"_s, u"部门编号"_s, 100),
                        column(u"部门名称"_s, u"部门名称"_s, 200),
                        column(u"人数"_s, u"人数"_s, 100), column(u"备      注"_s, u"备注"_s, 315)};
    return d;
  }();
  return t;
}

} // namespace basic
