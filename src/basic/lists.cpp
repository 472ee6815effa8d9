#include "basic/lists.h"

#include "basic/bjcx.h"
#include "basic/bjdjsingle.h"
#include "basic/bmcx.h"
#include "basic/bmdjsingle.h"
#include "basic/kccx.h"
#include "basic/kcdjsingle.h"
#include "basic/qtdj.h"
#include "basic/sscx.h"
#include "basic/ssdjsingle.h"
#include "browse/bjdj.h"

using namespace Qt::Literals::StringLiterals;
using browse::CriterionKind;
using browse::ValueKind;

namespace basic {

namespace {
const QString kCategories = u"select [类别] from [班级类别]"_s;
const QString kGroups = u"select [系组] from [班级系组]"_s;
// Courses, dormitories and departments share their column widths.
const QList<int> kFourColumns = {120, 120, 120, 250};
} // namespace

browse::ListDescriptor &classList() {
  static browse::ListDescriptor l = [] {
    browse::ListDescriptor d;
    d.function = u"班级登记"_s;
    d.dataset = &TschoolmsDMForm::ADODS_bjdj;
    d.widths = {80, 100, 70, 80, 80, 80, 80, 150};
    d.entry = [] { return app::window<TbjdjsingleForm>(); };
    d.fields = {{u"班级编号"_s, u"Edit1"_s, ValueKind::Text, u"bjbh"_s},
                {u"班级名称"_s, u"Edit2"_s, ValueKind::Text, u"bjmc"_s},
                {u"年段"_s, u"Edit3"_s, ValueKind::Text, u"nd"_s},
                {u"班主任"_s, u"Edit4"_s, ValueKind::Text, u"bzr"_s},
                {u"类别"_s, u"ComboBox1"_s, ValueKind::PickList, u"lb"_s},
                {u"班级人数"_s, u"Edit5"_s, ValueKind::Integer, u"bjrs"_s},
                {u"系组"_s, u"ComboBox2"_s, ValueKind::PickList, u"xz"_s},
                {u"备注"_s, u"Edit6"_s, ValueKind::Text, u"bz"_s}};
    d.insertSql = u"insert into [班级] ([班级编号],[班级名称],[年段],[班主任],[类别],[班级人数],"
                  u"[系组],[备注]) values(:bjbh,:bjmc,:nd,:bzr,:lb,:bjrs,:xz,:bz)"_s;
    d.updateSql = u"update [班级] set [班级编号]=:bjbh,[班级名称]=:bjmc,[年段]=:nd,[班主任]=:bzr,"
                  u"[类别]=:lb,[班级人数]=:bjrs,[系组]=:xz,[备注]=:bz where [编号]=:bh"_s;
    d.required = {{u"Edit2"_s, u"班级名称不能为空！"_s}};
    d.pickLists = {{{u"ComboBox1"_s}, kCategories}, {{u"ComboBox2"_s}, kGroups}};
    d.addEmpties = {u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit4"_s, u"Edit5"_s, u"Edit6"_s};
    d.addNoSelection = {u"ComboBox1"_s, u"ComboBox2"_s};
    d.successMessage = u"班级信息录入成功！"_s;
    d.emptiedAfterAdd = d.addEmpties;
    d.query = [] { return app::window<TbjcxForm>(); };
    d.criteria = {{u"CheckBox1"_s, u"班级编号"_s, CriterionKind::Exact, u"Edit1"_s},
                  {u"CheckBox2"_s, u"班级名称"_s, CriterionKind::Exact, u"Edit2"_s},
                  {u"CheckBox3"_s, u"年段"_s, CriterionKind::Exact, u"Edit3"_s},
                  {u"CheckBox4"_s, u"类别"_s, CriterionKind::Exact, u"ComboBox1"_s},
                  {u"CheckBox5"_s, u"班主任"_s, CriterionKind::Exact, u"Edit4"_s},
                  {u"CheckBox6"_s, u"系组"_s, CriterionKind::Exact, u"ComboBox2"_s}};
    d.dropDowns = {{u"ComboBox1"_s, kCategories}, {u"ComboBox2"_s, kGroups}};
    return d;
  }();
  return l;
}

browse::ListDescriptor &courseList() {
  static browse::ListDescriptor l = [] {
    browse::ListDescriptor d;
    d.function = u"课程登记"_s;
    d.dataset = &TschoolmsDMForm::ADODS_kcdj;
    d.widths = kFourColumns;
    d.entry = [] { return app::window<TkcdjsingleForm>(); };
    d.fields = {{u"课程编号"_s, u"Edit1"_s, ValueKind::Text, u"kcbh"_s},
                {u"课程名称"_s, u"Edit2"_s, ValueKind::Text, u"kcmc"_s},
                {u"类型"_s, u"ComboBox1"_s, ValueKind::PickList, u"lx"_s},
                {u"备注"_s, u"Edit3"_s, ValueKind::Text, u"bz"_s}};
    d.insertSql = u"insert into [课程] ([课程编号],[课程名称],[类型],[备注]) "
                  u"values(:kcbh,:kcmc,:lx,:bz)"_s;
    d.updateSql = u"update [课程] set [课程编号]=:kcbh,[课程名称]=:kcmc,[类型]=:lx,[备注]=:bz "
                  u"where [编号]=:bh"_s;
    d.required = {{u"Edit2"_s, u"课程名称不能为空！"_s}};
    d.pickLists = {{{u"ComboBox1"_s}, kCategories}};
    d.addEmpties = {u"Edit1"_s, u"Edit2"_s, u"Edit3"_s};
    d.addNoSelection = {u"ComboBox1"_s};
    d.successMessage = u"课程信息录入成功！"_s;
    d.emptiedAfterAdd = d.addEmpties;
    d.query = [] { return app::window<TkccxForm>(); };
    d.criteria = {{u"CheckBox1"_s, u"课程编号"_s, CriterionKind::Exact, u"Edit1"_s},
                  {u"CheckBox2"_s, u"课程名称"_s, CriterionKind::Exact, u"Edit2"_s},
                  {u"CheckBox3"_s, u"类型"_s, CriterionKind::Exact, u"ComboBox1"_s}};
    d.dropDowns = {{u"ComboBox1"_s, kCategories}};
    return d;
  }();
  return l;
}

namespace {
// Dormitories and departments are built alike: four columns, the third a
// count, the first two the criteria of the query window.
struct Counted {
  QString function, table; // the table names the record: "宿舍信息录入成功！"
  db::Query *TschoolmsDMForm::*dataset;
  QStringList columns, params;
  int required; // index of the required column
};

browse::ListDescriptor counted(const Counted &c) {
  browse::ListDescriptor d;
  d.function = c.function;
  d.dataset = c.dataset;
  d.widths = kFourColumns;
  const ValueKind kinds[] = {ValueKind::Text, ValueKind::Text, ValueKind::Integer, ValueKind::Text};
  QStringList names, values, sets;
  for (int i = 0; i < 4; ++i) {
    d.fields.push_back({c.columns[i], u"Edit"_s + QString::number(i + 1), kinds[i], c.params[i]});
    names << u'[' + c.columns[i] + u']';
    values << u':' + c.params[i];
    sets << names.last() + u'=' + values.last();
  }
  d.insertSql =
      u"insert into [%1] (%2) Values(%3)"_s.arg(c.table, names.join(u','), values.join(u','));
  d.updateSql = u"update [%1] set %2 where [编号]=:bh"_s.arg(c.table, sets.join(u','));
  d.required = {{d.fields[c.required].control, c.columns[c.required] + u"不能为空！"_s}};
  d.addEmpties = {u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit4"_s};
  d.successMessage = c.table + u"信息录入成功！"_s;
  d.emptiedAfterAdd = d.addEmpties;
  d.criteria = {{u"CheckBox1"_s, c.columns[0], CriterionKind::Exact, u"Edit1"_s},
                {u"CheckBox2"_s, c.columns[1], CriterionKind::Exact, u"Edit2"_s}};
  return d;
}
} // namespace

browse::ListDescriptor &dormitoryList() {
  static browse::ListDescriptor l = [] {
    browse::ListDescriptor d = counted({u"宿舍登记"_s,
                                        u"宿舍"_s,
                                        &TschoolmsDMForm::ADODS_ssdj,
                                        {u"宿舍号"_s, u"宿舍电话"_s, u"人数"_s, u"备注"_s},
                                        {u"ssh"_s, u"ssdh"_s, u"rs"_s, u"bz"_s},
                                        0});
    d.entry = [] { return app::window<TssdjsingleForm>(); };
    d.query = [] { return app::window<TsscxForm>(); };
    return d;
  }();
  return l;
}

browse::ListDescriptor &departmentList() {
  static browse::ListDescriptor l = [] {
    browse::ListDescriptor d = counted({u"部门登记"_s,
                                        u"部门"_s,
                                        &TschoolmsDMForm::ADODS_bmdj,
                                        {u"部门编号"_s, u"部门名称"_s, u"人数"_s, u"备注"_s},
                                        {u"bmbh"_s, u"bmmc"_s, u"rs"_s, u"bz"_s},
                                        1});
    d.entry = [] { return app::window<TbmdjsingleForm>(); };
    d.query = [] { return app::window<TbmcxForm>(); };
    return d;
  }();
  return l;
}

void registerFunctions(app::WindowRegistry &registry) {
  auto *browser = registry.get<TbjdjForm>();
  for (browse::ListDescriptor *l :
       {&classList(), &courseList(), &dormitoryList(), &departmentList()}) {
    if (!l->print)
      l->print = browse::previewReport;
    browser->addList(l);
    registry.setFunction(l->function, [l] { browse::openList(*l); });
  }
  registry.setFunction(u"其它"_s, [] { app::window<TqtdjForm>()->run(); });
}

} // namespace basic
