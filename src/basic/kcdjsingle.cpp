/*
 * Builds the course entry window: four labelled editors in rows, with the control names that the
 * fields of basic::courseList() use. finishSetup() runs after the layout, when all four exist.
 */
#include "basic/kcdjsingle.h"

#include "basic/lists.h"
#include "browse/formparts.h"
#include "platform/widgets/combobox.h"

#include <QLineEdit>

using namespace browse;

TkcdjsingleForm::TkcdjsingleForm(QWidget *parent) : EntryWindow(basic::courseList(), parent) {
  // The window starts out of add mode.
  addMode = false;
  Edit1 = parts::edit(this, "Edit1");
  Edit2 = parts::edit(this, "Edit2");
  ComboBox1 = parts::combo(this, "ComboBox1");
  Edit3 = parts::edit(this, "Edit3");
  // Spaces inside the shorter labels stretch them to the width of the four-character ones.
  parts::okCancelWindow(this, QStringLiteral(u"课程信息登记"), QSize(320, 200),
                        {{parts::label(QStringLiteral(u"课程编号：")), Edit1},
                         {parts::label(QStringLiteral(u"课程名称：")), Edit2},
                         {parts::label(QStringLiteral(u"类    型：")), ComboBox1},
                         {parts::label(QStringLiteral(u"备    注：")), Edit3}});
  finishSetup();
}
