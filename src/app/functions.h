#pragma once
// The functions of the program, stated once: the name under which a
// permission is stored (and the caption of the function's list window and
// side-bar item), the refusal message of the gate, and the side-bar section
// that holds it. The main window's items, the permission gate, the function
// catalogue of new databases and the list declarations all read this list.
#include <QList>
#include <QString>

namespace app {

// In the order of the main window's functions.
// clang-format off
enum class Function {
  bjdj, kcdj, ssdj, bmdj, qtdj,                   // 基本信息
  ygda, xsda,                                     // 档案管理
  ygbd, xsbd,                                     // 人事变动
  cjlr, xscjcx, xscjtj, bjgmd, dkmc, zfmc, cjtzd, // 学生成绩
  ygkq, xskq,                                     // 考勤管理
  xsbm, zcfy, ygpx, xstj, rkgl, ygjc, xsjc,       // 其它管理
  czqx, sjbf, sjhf, sjys, sjql, sjdr, jbdr,       // 系统维护
};
// clang-format on

struct FunctionInfo {
  Function id;
  QString name;     // "宿舍登记"
  QString refusal;  // "对不起，你无权进行宿舍登记！"
  QString category; // "基本信息"
};

// Every function, in the order above.
const QList<FunctionInfo> &functions();
const FunctionInfo &function(Function id);
// The function of that name, or nullptr.
const FunctionInfo *functionNamed(const QString &name);
inline QString functionName(Function id) { return function(id).name; }

} // namespace app
