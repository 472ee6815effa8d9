#include "basic/sscx.h"

#include "basic/lists.h"
#include "browse/formparts.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace browse;

TsscxForm::TsscxForm(QWidget *parent) : QueryWindow(basic::dormitoryList(), parent) {
  setWindowTitle(QStringLiteral(u"宿舍信息查询"));
  setFixedSize(300, 140);
  CheckBox1 = parts::check(this, "CheckBox1", QStringLiteral(u"宿舍号 "));
  Edit1 = parts::edit(this, "Edit1");
  CheckBox2 = parts::check(this, "CheckBox2", QStringLiteral(u"宿舍电话"));
  Edit2 = parts::edit(this, "Edit2");
  parts::rowsWindow(this, {{CheckBox1, Edit1}, {CheckBox2, Edit2}},
                    {parts::button(this, "BitBtn1", QStringLiteral(u"确定")),
                     parts::button(this, "BitBtn2", QStringLiteral(u"取消"))});
  finishSetup();
}
