#include "basic/bjcx.h"

#include "basic/lists.h"
#include "browse/formparts.h"
#include "platform/widgets/combobox.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace browse;

TbjcxForm::TbjcxForm(QWidget *parent) : QueryWindow(basic::classList(), parent) {
  setWindowTitle(QStringLiteral(u"班级信息查询"));
  setFixedSize(300, 260);
  CheckBox1 = parts::check(this, "CheckBox1", QStringLiteral(u"班级编号"));
  Edit1 = parts::edit(this, "Edit1");
  CheckBox2 = parts::check(this, "CheckBox2", QStringLiteral(u"班级名称"));
  Edit2 = parts::edit(this, "Edit2");
  CheckBox3 = parts::check(this, "CheckBox3", QStringLiteral(u"年段"));
  Edit3 = parts::edit(this, "Edit3");
  CheckBox4 = parts::check(this, "CheckBox4", QStringLiteral(u"类别"));
  ComboBox1 = parts::combo(this, "ComboBox1", true);
  CheckBox5 = parts::check(this, "CheckBox5", QStringLiteral(u"班主任"));
  Edit4 = parts::edit(this, "Edit4");
  CheckBox6 = parts::check(this, "CheckBox6", QStringLiteral(u"系组"));
  ComboBox2 = parts::combo(this, "ComboBox2", true);
  parts::rowsWindow(this,
                    {{CheckBox1, Edit1},
                     {CheckBox2, Edit2},
                     {CheckBox3, Edit3},
                     {CheckBox4, ComboBox1},
                     {CheckBox5, Edit4},
                     {CheckBox6, ComboBox2}},
                    {parts::button(this, "BitBtn1", QStringLiteral(u"确定")),
                     parts::button(this, "BitBtn2", QStringLiteral(u"取消"))});
  finishSetup();
}
