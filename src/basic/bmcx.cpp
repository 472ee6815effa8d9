#include "basic/bmcx.h"

#include "basic/lists.h"
#include "browse/formparts.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace browse;

TbmcxForm::TbmcxForm(QWidget *parent) : QueryWindow(basic::departmentList(), parent) {
  setWindowTitle(QStringLiteral(u"部门信息查询"));
  setFixedSize(300, 140);
  CheckBox1 = parts::check(this, "CheckBox1", QStringLiteral(u"部门编号"));
  Edit1 = parts::edit(this, "Edit1");
  CheckBox2 = parts::check(this, "CheckBox2", QStringLiteral(u"部门名称"));
  Edit2 = parts::edit(this, "Edit2");
  parts::rowsWindow(this, {{CheckBox1, Edit1}, {CheckBox2, Edit2}},
                    {parts::button(this, "BitBtn1", QStringLiteral(u"确定")),
                     parts::button(this, "BitBtn2", QStringLiteral(u"取消"))});
  finishSetup();
}
