#include "app/functions.h"

namespace app {

const QList<FunctionInfo> &functions() {
  using F = Function;
  static const QList<FunctionInfo> all = [] {
    struct Row {
      F id;
      const char16_t *name, *refusal, *category;
    };
    const Row rows[] = {
        {F::bjdj, u"班级登记", u"对不起，你无权进行班级登记！", u"基本信息"},
        {F::kcdj, u"课程登记", u"对不起，你无权进行课程登记！", u"基本信息"},
        {F::ssdj, u"宿舍登记", u"对不起，你无权进行宿舍登记！", u"基本信息"},
        {F::bmdj, u"部门登记", u"对不起，你无权进行部门登记！", u"基本信息"},
        {F::qtdj, u"其它", u"对不起，你无权进行此项操作！", u"基本信息"},
        {F::ygda, u"员工档案基本信息", u"对不起，你无权进行员工档案管理！", u"档案管理"},
        {F::xsda, u"学生档案基本信息", u"对不起，你无权进行学生档案管理！", u"档案管理"},
        {F::ygbd, u"员工变动管理", u"对不起，你无权进行员工变动管理！", u"人事变动"},
        {F::xsbd, u"学生变动管理", u"对不起，你无权进行学生变动管理！", u"人事变动"},
        {F::cjlr, u"成绩录入", u"对不起，你无权进行成绩录入！", u"学生成绩"},
        {F::xscjcx, u"成绩查询", u"对不起，你无权进行学生成绩查询！", u"学生成绩"},
        {F::xscjtj, u"成绩统计", u"对不起，你无权进行学生成绩统计！", u"学生成绩"},
        {F::bjgmd, u"不及格名单", u"对不起，你无权查看学生成绩不及格名单！", u"学生成绩"},
        {F::dkmc, u"学生单科名次", u"对不起，你无权查看学生单科名次！", u"学生成绩"},
        {F::zfmc, u"学生总分名次", u"对不起，你无权查看学生总分名次！", u"学生成绩"},
        {F::cjtzd, u"成绩通知单", u"对不起，你无权进行成绩通知单操作！", u"学生成绩"},
        {F::ygkq, u"员工考勤管理", u"对不起，你无权进行员工考勤管理！", u"考勤管理"},
        {F::xskq, u"学生考勤管理", u"对不起，你无权进行学生考勤管理！", u"考勤管理"},
        {F::xsbm, u"学生报名", u"对不起，你无权进行学生报名管理！", u"其它管理"},
        {F::zcfy, u"支出费用", u"对不起，你无权进行支出费用管理！", u"其它管理"},
        {F::ygpx, u"员工培训", u"对不起，你无权进行员工培训管理！", u"其它管理"},
        {F::xstj, u"学生体检", u"对不起，你无权进行学生体检管理！", u"其它管理"},
        {F::rkgl, u"任课管理", u"对不起，你无权进行任课管理！", u"其它管理"},
        {F::ygjc, u"员工奖惩管理", u"对不起，你无权进行员工奖惩管理！", u"其它管理"},
        {F::xsjc, u"学生奖惩管理", u"对不起，你无权进行学生奖惩管理！", u"其它管理"},
        {F::czqx, u"操作权限", u"对不起，您无权进行操作权限设置！", u"系统维护"},
        {F::sjbf, u"数据备份", u"对不起，你无权进行数据备份！", u"系统维护"},
        {F::sjhf, u"数据恢复", u"对不起，你无权进行数据恢复！", u"系统维护"},
        {F::sjys, u"数据压缩", u"对不起，你无权进行数据压缩！", u"系统维护"},
        {F::sjql, u"数据清理", u"对不起，你无权进行数据清理！", u"系统维护"},
        {F::sjdr, u"数据导入", u"对不起，你无权进行数据导入！", u"系统维护"},
        {F::jbdr, u"旧版数据导入", u"对不起，你无权进行旧版数据导入！", u"系统维护"},
    };
    QList<FunctionInfo> l;
    for (const Row &r : rows) {
      // The table is in the order of the enumeration, so an id is its index.
      Q_ASSERT(int(r.id) == l.size());
      l.push_back({r.id, QString::fromUtf16(r.name), QString::fromUtf16(r.refusal),
                   QString::fromUtf16(r.category)});
    }
    return l;
  }();
  return all;
}

const FunctionInfo &function(Function id) { return functions()[int(id)]; }

const FunctionInfo *functionNamed(const QString &name) {
  for (const FunctionInfo &f : functions())
    if (f.name == name)
      return &f;
  return nullptr;
}

} // namespace app
