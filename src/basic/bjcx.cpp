/*
 * Builds the class query window: one tick box and one editor for each of six criteria, laid out in
 * rows as pairs. The control names are the ones that the criteria of basic::classList() refer to,
 * so a rename has to be made in both places.
 */
#include "basic/bjcx.h"

#include "basic/lists.h"
#include "browse/formparts.h"
#include "platform/widgets/combobox.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace browse;

TbjcxForm::TbjcxForm(QWidget *parent) : QueryWindow(basic::classList(), parent) {
  CheckBox1 = parts::checkBox(this, "CheckBox1", QStringLiteral(u"班级编号"));
  Edit1 = parts::edit(this, "Edit1");
  CheckBox2 = parts::checkBox(this, "CheckBox2", QStringLiteral(u"班级名称"));
  Edit2 = parts::edit(this, "Edit2");
  CheckBox3 = parts::checkBox(this, "CheckBox3", QStringLiteral(u"年段"));
  Edit3 = parts::edit(this, "Edit3");
  // From here the numbers of box and editor part: CheckBox4 goes with ComboBox1, CheckBox5 with
  // Edit4 and CheckBox6 with ComboBox2.
  CheckBox4 = parts::checkBox(this, "CheckBox4", QStringLiteral(u"类别"));
  ComboBox1 = parts::combo(this, "ComboBox1", true);
  CheckBox5 = parts::checkBox(this, "CheckBox5", QStringLiteral(u"班主任"));
  Edit4 = parts::edit(this, "Edit4");
  CheckBox6 = parts::checkBox(this, "CheckBox6", QStringLiteral(u"系组"));
  ComboBox2 = parts::combo(this, "ComboBox2", true);
  parts::okCancelWindow(this, QStringLiteral(u"班级信息查询"), QSize(300, 260),
                        {{CheckBox1, Edit1},
                         {CheckBox2, Edit2},
                         {CheckBox3, Edit3},
                         {CheckBox4, ComboBox1},
                         {CheckBox5, Edit4},
                         {CheckBox6, ComboBox2}});
  // Called last, when all the contros exist and are laid out.
  finishSetup();
}
