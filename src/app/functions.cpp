/*
 * Keeps one growing table of the program's functions and answers look-ups on it by id, name,
 * dataset and side-bar position. The table is built at the first call that reaches it, and a row
 * appended by addFunction() is seen by the next look-up. A row's position is also its id, which
 * lets function() index directly, while searches by name or dataset walk the rows from the front.
 * Side-bar places aren't stored but counted from row order and category. Appending can move the
 * rows in memory, so references and pointers handed out earlier must not be kept across
 * addFunction().
 */
#include "app/functions.h"

using namespace Qt::Literals::StringLiterals;

namespace app {

namespace {

using F = Function;
using namespace schema;
using namespace schema::columns;

// id, name, refusal, category, menu item, menu caption, dataset, statement, table.
QList<FunctionInfo> &rows() {
  // clang-format off
  static QList<FunctionInfo> all = {
      {F::bjdj, u"班级登记"_s, u"对不起，你无权进行班级登记！"_s, u"基本信息"_s, u"N9"_s, {}, u"ADODS_bjdj"_s, {},
       keyed(u"班级", {t(u"班级编号"), t(u"班级名称"), t(u"年段"), t(u"班主任"), t(u"类别"), i(u"班级人数"), t(u"系组"), t(u"备注")})},
      {F::kcdj, u"课程登记"_s, u"对不起，你无权进行课程登记！"_s, u"基本信息"_s, u"N10"_s, {}, u"ADODS_kcdj"_s, {},
       keyed(u"课程", {t(u"课程编号"), t(u"课程名称"), t(u"类型"), t(u"备注")})},
      {F::ssdj, u"宿舍登记"_s, u"对不起，你无权进行宿舍登记！"_s, u"基本信息"_s, u"N11"_s, {}, u"ADODS_ssdj"_s, {},
       keyed(u"宿舍", {t(u"宿舍号"), t(u"宿舍电话"), i(u"人数"), t(u"备注")})},
      {F::bmdj, u"部门登记"_s, u"对不起，你无权进行部门登记！"_s, u"基本信息"_s, u"N12"_s, {}, u"ADODS_bmdj"_s, {},
       keyed(u"部门", {t(u"部门编号"), t(u"部门名称"), i(u"人数"), t(u"备注")})},
      {F::qtdj, u"其它"_s, u"对不起，你无权进行此项操作！"_s, u"基本信息"_s, u"N13"_s},
      {F::ygda, u"员工档案基本信息"_s, u"对不起，你无权进行员工档案管理！"_s, u"档案管理"_s, u"N14"_s, u"员工档案管理"_s, u"ADODS_ygda"_s, {},
       keyed(u"员工档案", {t(u"员工编号"), t(u"姓名"), t(u"性别"), t(u"部门编号"), t(u"部门名称"), t(u"身份"), d(u"出生日期"), i(u"年龄"), t(u"民族"), t(u"家庭住址"), t(u"联系电话"), t(u"籍贯"), t(u"户籍所在地"), t(u"政治面貌"), t(u"婚否"), t(u"职称等级"), t(u"学历"), t(u"毕业学校"), d(u"毕业日期"), t(u"证件名称"), t(u"证件号码"), d(u"被聘日期"), t(u"主要职务"), t(u"其它兼职"), t(u"任课班级"), t(u"任课主科目"), t(u"任课副科目"), t(u"任课科目三"), t(u"办公电话"), t(u"其它电话"), t(u"简历"), t(u"备注")})},
      {F::xsda, u"学生档案基本信息"_s, u"对不起，你无权进行学生档案管理！"_s, u"档案管理"_s, u"N15"_s, u"学生档案管理"_s, u"ADODS_xsda"_s, {},
       plain(u"学生档案", {t(u"学籍号"), d(u"入学时间"), t(u"姓名"), t(u"性别"), t(u"当前状态"), d(u"出生日期"), i(u"年龄"), t(u"民族"), t(u"籍贯"), t(u"身体状况"), t(u"政治面貌"), t(u"家长姓名"), t(u"家庭地址"), t(u"联系电话"), t(u"宿舍号"), t(u"宿舍电话"), t(u"所在班级"), i(u"年段"), t(u"备注"), t(u"照片")})},
      {F::ygbd, u"员工变动管理"_s, u"对不起，你无权进行员工变动管理！"_s, u"人事变动"_s, u"N16"_s, {}, u"ADODS_ygbd"_s, {},
       keyed(u"员工变动", {t(u"员工编号"), t(u"姓名"), t(u"变动类型"), d(u"变动日期"), t(u"原位置"), t(u"新位置"), d(u"辞职日期"), t(u"辞职原因"), d(u"解聘日期"), t(u"解聘原因"), t(u"备注")})},
      {F::xsbd, u"学生变动管理"_s, u"对不起，你无权进行学生变动管理！"_s, u"人事变动"_s, u"N17"_s, {}, u"ADODS_xsbd"_s, {},
       keyed(u"学生变动", {t(u"学籍号"), t(u"姓名"), t(u"班级名称"), t(u"变动类型"), d(u"变动日期"), t(u"原位置"), t(u"新位置"), d(u"逃学日期"), t(u"逃学原因"), d(u"休学起始日期"), d(u"休学截止日期"), t(u"休学原因"), d(u"复学日期"), t(u"复学编入班级"), d(u"转学日期"), t(u"转学原因"), t(u"转至学校"), d(u"退学日期"), t(u"退学原因")})},
      {F::cjlr, u"成绩录入"_s, u"对不起，你无权进行成绩录入！"_s, u"学生成绩"_s, u"N20"_s},
      {F::xscjcx, u"成绩查询"_s, u"对不起，你无权进行学生成绩查询！"_s, u"学生成绩"_s, u"N21"_s},
      {F::xscjtj, u"成绩统计"_s, u"对不起，你无权进行学生成绩统计！"_s, u"学生成绩"_s, u"N22"_s},
      {F::bjgmd, u"不及格名单"_s, u"对不起，你无权查看学生成绩不及格名单！"_s, u"学生成绩"_s, u"N23"_s},
      {F::dkmc, u"学生单科名次"_s, u"对不起，你无权查看学生单科名次！"_s, u"学生成绩"_s, u"N24"_s},
      {F::zfmc, u"学生总分名次"_s, u"对不起，你无权查看学生总分名次！"_s, u"学生成绩"_s, u"N25"_s},
      {F::cjtzd, u"成绩通知单"_s, u"对不起，你无权进行成绩通知单操作！"_s, u"学生成绩"_s, u"N26"_s},
      {F::ygkq, u"员工考勤管理"_s, u"对不起，你无权进行员工考勤管理！"_s, u"考勤管理"_s, u"N18"_s, {}, u"ADODS_ygkq"_s, {},
       keyed(u"员工考勤", {t(u"员工编号"), t(u"姓名"), t(u"部门编号"), t(u"部门名称"), d(u"日期"), t(u"考勤类型"), i(u"天数"), t(u"备注")})},
      {F::xskq, u"学生考勤管理"_s, u"对不起，你无权进行学生考勤管理！"_s, u"考勤管理"_s, u"N19"_s, {}, u"ADODS_xskq"_s, {},
       keyed(u"学生考勤", {t(u"学籍号"), t(u"姓名"), t(u"所在班级"), d(u"日期"), t(u"考勤类型"), i(u"天(节)数"), t(u"备注")})},
      {F::xsbm, u"学生报名"_s, u"对不起，你无权进行学生报名管理！"_s, u"其它管理"_s, u"N40"_s, {}, u"ADODS_xsbm"_s, {},
       keyed(u"学生报名", {t(u"姓名"), t(u"身份证号码"), t(u"班级"), n(u"学费"), n(u"考核费")})},
      {F::zcfy, u"支出费用"_s, u"对不起，你无权进行支出费用管理！"_s, u"其它管理"_s, u"N41"_s, {}, u"ADODS_zcfy"_s, u"select * from [支出费用] order by [支出时间] DESC"_s,
       keyed(u"支出费用", {d(u"支出时间"), n(u"课时费"), n(u"机房使用费"), n(u"教室使用费"), n(u"考核费"), n(u"鉴定费"), n(u"餐费"), n(u"场地费"), n(u"车费"), n(u"广告宣传费"), n(u"其它费用")})},
      {F::ygpx, u"员工培训"_s, u"对不起，你无权进行员工培训管理！"_s, u"其它管理"_s, u"N27"_s, {}, u"ADODS_ygpx"_s, {},
       keyed(u"员工培训", {t(u"员工编号"), t(u"姓名"), d(u"培训起始日期"), d(u"培训截止日期"), t(u"培训项目"), t(u"培训地点"), d(u"业务考核日期"), t(u"考核项目"), n(u"考核成绩")})},
      {F::xstj, u"学生体检"_s, u"对不起，你无权进行学生体检管理！"_s, u"其它管理"_s, u"N28"_s, {}, u"ADODS_xstj"_s, {},
       keyed(u"学生体检", {t(u"学籍号"), t(u"姓名"), t(u"所在班级"), d(u"体检日期"), n(u"身高"), n(u"体重"), t(u"血型"), n(u"左眼视力"), n(u"右眼视力"), t(u"疾病"), t(u"备注")})},
      {F::rkgl, u"任课管理"_s, u"对不起，你无权进行任课管理！"_s, u"其它管理"_s, u"N29"_s, {}, u"ADODS_rkgl"_s, {},
       keyed(u"任课", {t(u"员工编号"), t(u"姓名"), t(u"班级编号"), t(u"班级名称"), t(u"课程编号"), t(u"课程名称"), t(u"备注")})},
      {F::ygjc, u"员工奖惩管理"_s, u"对不起，你无权进行员工奖惩管理！"_s, u"其它管理"_s, u"N30"_s, {}, u"ADODS_ygjc"_s, {},
       keyed(u"员工奖惩", {t(u"员工编号"), t(u"姓名"), d(u"日期"), t(u"奖惩类型"), t(u"原因或内容"), t(u"备注")})},
      {F::xsjc, u"学生奖惩管理"_s, u"对不起，你无权进行学生奖惩管理！"_s, u"其它管理"_s, u"N31"_s, {}, u"ADODS_xsjc"_s, {},
       keyed(u"学生奖惩", {t(u"学籍号"), t(u"姓名"), t(u"所在班级"), d(u"日期"), t(u"奖惩类型"), t(u"原因或内容"), t(u"备注")})},
      {F::czqx, u"操作权限"_s, u"对不起，您无权进行操作权限设置！"_s, u"系统维护"_s, u"N32"_s},
      {F::sjbf, u"数据备份"_s, u"对不起，你无权进行数据备份！"_s, u"系统维护"_s, u"N33"_s},
      {F::sjhf, u"数据恢复"_s, u"对不起，你无权进行数据恢复！"_s, u"系统维护"_s, u"N34"_s},
      {F::sjys, u"数据压缩"_s, u"对不起，你无权进行数据压缩！"_s, u"系统维护"_s, u"N35"_s},
      {F::sjql, u"数据清理"_s, u"对不起，你无权进行数据清理！"_s, u"系统维护"_s, u"N36"_s},
      {F::sjdr, u"数据导入"_s, u"对不起，你无权进行数据导入！"_s, u"系统维护"_s, u"N43"_s},
      {F::jbdr, u"旧版数据导入"_s, u"对不起，你无权进行旧版数据导入！"_s, u"系统维护"_s, u"N44"_s},
  };
  // clang-format on
  return all;
}

} // namespace

// A statement of the row's own wins, as for 支出费用 with its descending sort. Otherwise a row with a
// dataset reads its whole table, so 课程登记 yields "select * from [课程]", and a row with neither, such
// as 数据备份, yields an empty string.
QString FunctionInfo::datasetSql() const {
  if (!statement.isEmpty() || dataset.isEmpty())
    return statement;
  return u"select * from ["_s + table.name + u']';
}

// Functions refer to a section by the first text of an entry, and the entry's position is the
// number categoryIndex() returns. Reordering the entries therefore changes what sidePlace()
// reports.
const QList<Category> &categories() {
  static const QList<Category> all = {
      {u"基本信息"_s, u"基本信息"_s, u"N1"_s},     {u"档案管理"_s, u"人事档案管理"_s, u"N2"_s},
      {u"人事变动"_s, u"人事变动管理"_s, u"N3"_s}, {u"学生成绩"_s, u"学生成绩管理"_s, u"N4"_s},
      {u"考勤管理"_s, u"考勤管理"_s, u"N5"_s},     {u"其它管理"_s, u"其它管理"_s, u"N6"_s},
      {u"系统维护"_s, u"系统维护"_s, u"N7"_s},     {u"系统信息"_s, u"系统信息"_s, u"N8"_s},
  };
  return all;
}

// Compares with the section, not the heading: "档案管理" gives 1, while "人事档案管理" gives -1.
int categoryIndex(const QString &section) {
  for (qsizetype i = 0; i < categories().size(); ++i)
    if (categories()[i].section == section)
      return int(i);
  return -1;
}

const QList<FunctionInfo> &functions() { return rows(); }

// The table is in the order of the enumeration, so an id is its index.
const FunctionInfo &function(Function id) {
  // Holds only while the rows follow the enumeration: a row inserted without its enumerator at the
  // same place would make later ids return a neighbour's data. The id must come from the
  // enumeration or from addFunction().
  Q_ASSERT(rows()[int(id)].id == id);
  return rows()[int(id)];
}

// The name is compared exactly, and the pointer refers into the table itself, not to a copy.
const FunctionInfo *functionNamed(const QString &name) {
  for (const FunctionInfo &f : functions())
    if (f.name == name)
      return &f;
  return nullptr;
}

const FunctionInfo *functionWithDataset(const QString &dataset) {
  // Many rows have no dataset, so without the first test an empty argument would match 其它, the
  // first of them.
  for (const FunctionInfo &f : functions())
    if (!f.dataset.isEmpty() && f.dataset == dataset)
      return &f;
  return nullptr;
}

Function addFunction(FunctionInfo row) {
  // The name is the key: a second declaration under a known name changes nothing, and its other
  // fields are dropped.
  if (const FunctionInfo *there = functionNamed(row.name))
    return there->id;
  Q_ASSERT(categoryIndex(row.category) >= 0);
  // The size before the append is the new row's index, which keeps id and index equal whatever id
  // the caller filled in. With the 32 rows above, the first function added gets 32.
  row.id = Function(rows().size());
  rows().push_back(std::move(row));
  return rows().last().id;
}

// The item index is the number of earlier rows in the same category. For xskq the section is 4 and
// only ygkq precedes it there, so the result is {4, 1}.
SidePlace sidePlace(Function id) {
  const FunctionInfo &f = function(id);
  SidePlace p{categoryIndex(f.category), 0};
  for (const FunctionInfo &g : functions()) {
    if (g.id == id)
      break;
    // Rows of one category need not be adjacent: an added function stands at the end of the table,
    // yet still counts its section's earlier rows.
    if (g.category == f.category)
      ++p.item;
  }
  return p;
}

} // namespace app
