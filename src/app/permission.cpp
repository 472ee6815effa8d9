#include "app/permission.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "platform/dialogs/dialogs.h"

#include <QHash>

namespace security {

namespace {

struct Function {
  const char16_t *name;
  const char16_t *refusal;
  const char16_t *category; // the side-bar section that holds the function
};

const Function kFunctions[] = {
    {u"班级登记", u"对不起，你无权进行班级登记！", u"基本信息"},
    {u"课程登记", u"对不起，你无权进行课程登记！", u"基本信息"},
    {u"宿舍登记", u"对不起，你无权进行宿舍登记！", u"基本信息"},
    {u"部门登记", u"对不起，你无权进行部门登记！", u"基本信息"},
    {u"其它", u"对不起，你无权进行此项操作！", u"基本信息"},
    {u"员工档案基本信息", u"对不起，你无权进行员工档案管理！", u"档案管理"},
    {u"学生档案基本信息", u"对不起，你无权进行学生档案管理！", u"档案管理"},
    {u"员工变动管理", u"对不起，你无权进行员工变动管理！", u"人事变动"},
    {u"学生变动管理", u"对不起，你无权进行学生变动管理！", u"人事变动"},
    {u"成绩录入", u"对不起，你无权进行成绩录入！", u"学生成绩"},
    {u"成绩查询", u"对不起，你无权进行学生成绩查询！", u"学生成绩"},
    {u"成绩统计", u"对不起，你无权进行学生成绩统计！", u"学生成绩"},
    {u"不及格名单", u"对不起，你无权查看学生成绩不及格名单！", u"学生成绩"},
    {u"学生单科名次", u"对不起，你无权查看学生单科名次！", u"学生成绩"},
    {u"学生总分名次", u"对不起，你无权查看学生总分名次！", u"学生成绩"},
    {u"成绩通知单", u"对不起，你无权进行成绩通知单操作！", u"学生成绩"},
    {u"员工考勤管理", u"对不起，你无权进行员工考勤管理！", u"考勤管理"},
    {u"学生考勤管理", u"对不起，你无权进行学生考勤管理！", u"考勤管理"},
    {u"学生报名", u"对不起，你无权进行学生报名管理！", u"其它管理"},
    {u"支出费用", u"对不起，你无权进行支出费用管理！", u"其它管理"},
    {u"员工培训", u"对不起，你无权进行员工培训管理！", u"其它管理"},
    {u"学生体检", u"对不起，你无权进行学生体检管理！", u"其它管理"},
    {u"任课管理", u"对不起，你无权进行任课管理！", u"其它管理"},
    {u"员工奖惩管理", u"对不起，你无权进行员工奖惩管理！", u"其它管理"},
    {u"学生奖惩管理", u"对不起，你无权进行学生奖惩管理！", u"其它管理"},
    {u"操作权限", u"对不起，您无权进行操作权限设置！", u"系统维护"},
    {u"数据备份", u"对不起，你无权进行数据备份！", u"系统维护"},
    {u"数据恢复", u"对不起，你无权进行数据恢复！", u"系统维护"},
    {u"数据压缩", u"对不起，你无权进行数据压缩！", u"系统维护"},
    {u"数据清理", u"对不起，你无权进行数据清理！", u"系统维护"},
};

} // namespace

const QStringList &functionNames() {
  static const QStringList names = [] {
    QStringList l;
    for (const Function &f : kFunctions)
      l << QString::fromUtf16(f.name);
    return l;
  }();
  return names;
}

QString refusalMessage(const QString &functionName) {
  for (const Function &f : kFunctions)
    if (functionName == QString::fromUtf16(f.name))
      return QString::fromUtf16(f.refusal);
  return {};
}

QString functionCategory(const QString &functionName) {
  for (const Function &f : kFunctions)
    if (functionName == QString::fromUtf16(f.name))
      return QString::fromUtf16(f.category);
  return {};
}

bool isGranted(const QString &op, const QString &functionName) {
  if (op == superUser())
    return true;
  db::Query *q = app::dm().ADOQ_findgzqx;
  q->close();
  q->setParam(QStringLiteral("czry"), op);
  q->setParam(QStringLiteral("mc"), functionName);
  q->open();
  bool granted = false;
  if (!q->isEmpty()) {
    const QVariant v = q->field(0);
    granted = v.isValid() && !v.isNull() && v.toDouble() != 0.0;
  }
  q->close();
  return granted;
}

bool CheckPermission(const QString &functionName, const QString &refusal, QWidget *parent) {
  if (isGranted(app::ctx().currentOperator(), functionName))
    return true;
  dialogs::error(parent, refusal);
  return false;
}

} // namespace security
