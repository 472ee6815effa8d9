#include "basic/kccx.h"

#include "basic/lists.h"
#include "browse/formparts.h"
#include "platform/widgets/combobox.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace browse;

TkccxForm::TkccxForm(QWidget *parent) : QueryWindow(basic::courseList(), parent) {
  setWindowTitle(QStringLiteral(u"课程信息查询"));
  setFixedSize(300, 170);
  CheckBox1 = parts::check(this, "CheckBox1", QStringLiteral(u"课程编号 "));
  Edit1 = parts::edit(this, "Edit1");
  CheckBox2 = parts::check(this, "CheckBox2", QStringLiteral(u"课程名称"));
  Edit2 = parts::edit(this, "Edit2");
  CheckBox3 = parts::check(this, "CheckBox3", QStringLiteral(u"类型"));
  ComboBox1 = parts::combo(this, "ComboBox1", true);
  parts::rowsWindow(this, {{CheckBox1, Edit1}, {CheckBox2, Edit2}, {CheckBox3, ComboBox1}},
                    {parts::button(this, "BitBtn1", QStringLiteral(u"确定")),
                     parts::button(this, "BitBtn2", QStringLiteral(u"取消"))});
  finishSetup();
}
