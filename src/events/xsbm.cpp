#include "events/xsbm.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "app/studentrecords.h"
#include "browse/controls.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

TxsbmForm::TxsbmForm(QWidget *parent) : EntryWindow(events::registrations(), parent) {
  CheckBox1 = new QCheckBox(u"增加学生档案"_s, Panel1);
  CheckBox1->setObjectName(u"CheckBox1"_s);
  CheckBox1->setChecked(true);
  place(3, 0, 2, new QLabel(Panel1), CheckBox1);
}

// The new student's file has no number yet: grades a deleted student left
// under the empty number would pass to it.
bool TxsbmForm::validate() {
  if (!addMode || !CheckBox1->isChecked())
    return true;
  const QString taken = app::numberTakenByGrades(QString());
  return taken.isEmpty() || browse::refuse(this, u"CheckBox1"_s, taken);
}

void TxsbmForm::writeAlso() {
  if (!addMode || !CheckBox1->isChecked())
    return;
  // The new student's file: the name and class of the registration, this
  // year's grade, everything else empty. An empty number never meets the
  // unique index over the students' numbers, which holds only non-empty ones.
  const QString name = browse::controlText(control(u"Edit1"_s)).trimmed();
  const QString klass = browse::controlText(control(u"ComboBox1"_s)).trimmed();
  EntryWindow::Params p = {{u"xjh"_s, QString()}, {u"rxsj"_s, QVariant()}, {u"xm"_s, name},
                           {u"xb"_s, QString()},  {u"dqzt"_s, QString()},  {u"csrq"_s, QVariant()},
                           {u"nl"_s, qint64(0)}};
  for (const QString &param : {u"mz"_s, u"jg"_s, u"stzk"_s, u"zzmm"_s, u"jzxm"_s, u"jtdz"_s,
                               u"lxdh"_s, u"ssh"_s, u"ssdh"_s})
    p.push_back({param, QString()});
  p.push_back({u"szbj"_s, klass});
  p.push_back({u"nd"_s, qint64(QDate::currentDate().year())});
  p.push_back({u"bz"_s, QString()});
  p.push_back({u"zp"_s, QString()});
  app::dm().change(
      u"insert into [学生档案] ([学籍号],[入学时间],[姓名],[性别],[当前状态],[出生日期],"
      u"[年龄],[民族],[籍贯],[身体状况],[政治面貌],[家长姓名],[家庭地址],[联系电话],"
      u"[宿舍号],[宿舍电话],[所在班级],[年段],[备注],[照片])\n"
      u" values(:xjh,:rxsj,:xm,:xb,:dqzt,:csrq,:nl,:mz,:jg,:stzk,:zzmm,:jzxm,:jtdz,:lxdh,"
      u":ssh,:ssdh,:szbj,:nd,:bz,:zp)"_s,
      p);
}
