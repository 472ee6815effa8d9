/*
 * Builds the department query window from two pairs of tick box and editor, named as in the
 * criteria of basic::departmentList(). finishSetup() follows once both rows are in place.
 */
#include "basic/bmcx.h"

#include "basic/lists.h"
#include "browse/formparts.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace browse;

TbmcxForm::TbmcxForm(QWidget *parent) : QueryWindow(basic::departmentList(), parent) {
  CheckBox1 = parts::checkBox(this, "CheckBox1", QStringLiteral(u"部门编号"));
  Edit1 = parts::edit(this, "Edit1");
  CheckBox2 = parts::checkBox(this, "CheckBox2", QStringLiteral(u"部门名称"));
  Edit2 = parts::edit(this, "Edit2");
  parts::okCancelWindow(this, QStringLiteral(u"部门信息查询"), QSize(300, 140),
                        {{CheckBox1, Edit1}, {CheckBox2, Edit2}});
  finishSetup();
}
