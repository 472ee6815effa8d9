/*
 * Builds the course query window from three criteria, the type being chosen in a combo box. The
 * control names match the criteria of basic::courseList().
 */
#include "basic/kccx.h"

#include "basic/lists.h"
#include "browse/formparts.h"
#include "platform/widgets/combobox.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace browse;

TkccxForm::TkccxForm(QWidget *parent) : QueryWindow(basic::courseList(), parent) {
  // The caption ends in a space, as it does in courseList(); the field name there has none.
  CheckBox1 = parts::checkBox(this, "CheckBox1", QStringLiteral(u"课程编号 "));
  Edit1 = parts::edit(this, "Edit1");
  CheckBox2 = parts::checkBox(this, "CheckBox2", QStringLiteral(u"课程名称"));
  Edit2 = parts::edit(this, "Edit2");
  CheckBox3 = parts::checkBox(this, "CheckBox3", QStringLiteral(u"类型"));
  ComboBox1 = parts::combo(this, "ComboBox1", true);
  parts::okCancelWindow(this, QStringLiteral(u"课程信息查询"), QSize(300, 170),
                        {{CheckBox1, Edit1}, {CheckBox2, Edit2}, {CheckBox3, ComboBox1}});
  finishSetup();
}
