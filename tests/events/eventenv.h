#pragma once
// The event windows' fixture: a started program with departments, classes
// (with their numbers), courses (two of one name) and attendance types, and
// the helpers that read and type their controls.
#include "browse/listwindow.h"
#include "platform/widgets/combobox.h"
#include "support/listenv.h"

#include <QLineEdit>

namespace testsupport {

struct EventEnv : ListEnv {
  bool begin() {
    if (!start())
      return false;
    exec(QStringLiteral(u"insert into [部门] ([部门编号],[部门名称]) values('01','教务处'),"
                        u"('02','总务处'),('03','教务处')"));
    exec(QStringLiteral(u"insert into [班级] ([班级编号],[班级名称]) values('G1','高一(1)班'),"
                        u"('G2','高一(2)班')"));
    exec(QStringLiteral(u"insert into [课程] ([课程编号],[课程名称]) values('K1','语文'),"
                        u"('K2','数学'),('K3','语文')"));
    exec(QStringLiteral(u"insert into [考勤类型] ([考勤类型]) values('病假'),('事假')"));
    return true;
  }
};

// The text a control shows: a combo box's choice, an edit's or date's text.
inline QString shown(browse::ListWindow *w, const QString &control) {
  if (widgets::ComboBox *c = w->combo(control))
    return c->currentText();
  return w->edit(control)->text();
}

// "Control=value" of ListEnv::type, taken apart.
inline QString controlOf(const QString &assignment) { return assignment.section(u'=', 0, 0); }
inline QString valueOf(const QString &assignment) { return assignment.section(u'=', 1).trimmed(); }

} // namespace testsupport
