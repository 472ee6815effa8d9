/*
 * Builds the dormitory query window from two pairs of tick box and editor, named as in the
 * criteria of basic::dormitoryList(). finishSetup() follows once both rows are in place.
 */
#include "basic/sscx.h"

#include "basic/lists.h"
#include "browse/formparts.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace browse;

TsscxForm::TsscxForm(QWidget *parent) : QueryWindow(basic::dormitoryList(), parent) {
  CheckBox1 = parts::checkBox(this, "CheckBox1", QStringLiteral(u"宿舍号 "));
  Edit1 = parts::edit(this, "Edit1");
  CheckBox2 = parts::checkBox(this, "CheckBox2", QStringLiteral(u"宿舍电话"));
  Edit2 = parts::edit(this, "Edit2");
  parts::okCancelWindow(this, QStringLiteral(u"宿舍信息查询"), QSize(300, 140),
                        {{CheckBox1, Edit1}, {CheckBox2, Edit2}});
  finishSetup();
}
