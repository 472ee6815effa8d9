#pragma once
// The functions of the program, one row each: the name under which a
// permission is stored (and the caption of the function's list window and
// side-bar item), the refusal message of the gate, the side-bar section that
// holds it, its menu item, and for a list its dataset (name and statement)
// and its table of the schema. The main window's menu and side bar, the
// permission gate and its catalogue, the data module's datasets of the
// lists, the schema and the list declarations all read these rows.
//
// A new function is one row: in the table of functions.cpp, or declared by
// addFunction() where its windows are (before anything reads the functions
// it is to appear among: the schema, the data module, the main window).
#include "app/tabledecl.h"

#include <QList>
#include <QString>

namespace app {

// The functions that code names, in the order of the main window. A function
// added by addFunction() has a number after these.
// clang-format off
enum class Function : int {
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
  QString name;        // "宿舍登记"
  QString refusal;     // "对不起，你无权进行宿舍登记！"
  QString category;    // "基本信息": the side-bar section and the menu heading
  QString menuItem;    // "N11": the menu item's name
  QString menuCaption; // the menu item's caption; empty: the name
  // A list's dataset in the data module ("ADODS_ssdj") and its statement
  // (empty: every row of the table, "select * from [宿舍]"); empty: none.
  QString dataset;
  QString statement;
  // The table the list shows; no name: none.
  schema::Table table;

  QString caption() const { return menuCaption.isEmpty() ? name : menuCaption; }
  QString datasetSql() const;
};

// A section of the side bar and its heading in the menu, in their order.
struct Category {
  QString section; // "档案管理"
  QString heading; // "人事档案管理"
  QString menu;    // "N2": the heading's menu
};
const QList<Category> &categories();
// The index of a category among them, or -1.
int categoryIndex(const QString &section);

// Every function, in the order above, then those added.
const QList<FunctionInfo> &functions();
const FunctionInfo &function(Function id);
// The function of that name, or nullptr.
const FunctionInfo *functionNamed(const QString &name);
// The function whose list has that dataset, or nullptr.
const FunctionInfo *functionWithDataset(const QString &dataset);
inline QString functionName(Function id) { return function(id).name; }

// Adds a function after the others (its id is the next number); a function
// of that name already there is returned as it is. Its category must be one
// of categories(); it is the last item of that section.
Function addFunction(FunctionInfo row);

// The place of a function's item in the side bar: its section (categories())
// and its index among the section's items.
struct SidePlace {
  int section = -1;
  int item = -1;
};
SidePlace sidePlace(Function id);

} // namespace app
