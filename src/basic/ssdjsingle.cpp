/*
 * Builds the entry window for one dormitory; the four edits are created before the layout call
 * because that call pairs each of them with its label.
 */
#include "basic/ssdjsingle.h"

#include "basic/lists.h"
#include "browse/formparts.h"
#include "platform/widgets/keyfilter.h"

#include <QLineEdit>

using namespace browse;

TssdjsingleForm::TssdjsingleForm(QWidget *parent) : EntryWindow(basic::dormitoryList(), parent) {
  addMode = false;
  Edit1 = parts::edit(this, "Edit1");
  Edit2 = parts::edit(this, "Edit2");
  Edit3 = parts::edit(this, "Edit3");
  Edit4 = parts::edit(this, "Edit4");
  parts::okCancelWindow(this, QStringLiteral(u"宿舍信息登记"), QSize(320, 200),
                        {{parts::label(QStringLiteral(u"宿 舍 号：")), Edit1},
                         {parts::label(QStringLiteral(u"宿舍电话：")), Edit2},
                         {parts::label(QStringLiteral(u"人    数：")), Edit3},
                         {parts::label(QStringLiteral(u"备    注：")), Edit4}});
  // Of the four edits only the head count gets a key filter here; the phone number gets none.
  widgets::installKeyFilter(Edit3, widgets::KeyFamily::WholeNumber);
  finishSetup();
}
