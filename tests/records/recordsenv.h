#pragma once
// The fixture of the record tests: a started program with a class, a
// department and a course whose names were changed after rows were stored
// under the old ones, and the helpers that read a row back from the file.
#include "app/schoolmsDM.h"
#include "platform/db/query.h"
#include "support/listenv.h"

#include <QHash>

namespace testsupport {

struct RecordsEnv : ListEnv {
  bool begin() {
    if (!start())
      return false;
    // 旧一班 became 新一班 (G1), 旧教务科 became 教务科 (D99); the course
    // 旧语文 and the attendance type 旷工 were deleted.
    exec(QStringLiteral(u"insert into [班级] ([班级编号],[班级名称]) values('G1','新一班'),"
                        u"('G2','二班')"));
    exec(QStringLiteral(u"insert into [部门] ([部门编号],[部门名称]) values('D99','教务科'),"
                        u"('D02','财务室')"));
    exec(QStringLiteral(u"insert into [课程] ([课程编号],[课程名称]) values('K1','数学')"));
    exec(QStringLiteral(u"insert into [考勤类型] ([考勤类型]) values('病假')"));
    return true;
  }
  // The one row of a table (or the first by `where`), column by column as
  // shown (dates "yyyy-MM-dd", NULL empty).
  static QHash<QString, QString> row(const QString &table, const QString &where = {}) {
    db::Query q(app::dm().mainADOC, QStringLiteral("row"));
    q.setSQL(QStringLiteral("select * from [%1]").arg(table) +
             (where.isEmpty() ? QString() : QStringLiteral(" where ") + where));
    q.open();
    QHash<QString, QString> out;
    for (int c = 0; c < q.fieldCount() && !q.isEmpty(); ++c)
      out.insert(q.fieldName(c), db::Query::displayText(q.field(c)));
    return out;
  }
  static QStringList column(const QString &sql) { return app::dm().listValues(sql); }
};

} // namespace testsupport
