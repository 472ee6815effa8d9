#include "maintenance/databasefile.h"

#include "app/schema.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QFileInfo>
#include <QSet>

namespace maint {

QString checkSystemDatabase(const QString &path, const QString &password) {
  db::Connection conn;
  conn.setConnectionString(db::ConnectionText::build(path, password));
  try {
    conn.open();
    db::Query q(&conn, QStringLiteral("check"));
    // The cheapest check that still refuses a damaged file: it reads every
    // page in use, and a page whose bytes were changed fails its check code
    // as it is read. The full integrity check costs five times as much and
    // only adds cross-checks of the indexes against the rows.
    q.setSQL(QStringLiteral("PRAGMA quick_check"));
    q.open();
    const QString verdict = q.isEmpty() ? QString() : q.fieldText(q.fieldName(0));
    if (verdict != u"ok")
      return QStringLiteral("文件已损坏（%1）").arg(verdict);
    q.setSQL(QStringLiteral("select [name] from [sqlite_master] where [type]='table'"));
    q.open();
    QSet<QString> tables;
    for (q.first(); !q.eof(); q.next())
      tables.insert(q.fieldText(QStringLiteral("name")));
    for (const schema::Table &t : schema::tables()) {
      if (!tables.contains(t.name))
        return QStringLiteral("文件中没有本系统的表 [%1]").arg(t.name);
      QString bracketed = t.name;
      bracketed.replace(u']', QStringLiteral("]]"));
      q.setSQL(QStringLiteral("PRAGMA table_info([%1])").arg(bracketed));
      q.open();
      QSet<QString> columns;
      for (q.first(); !q.eof(); q.next())
        columns.insert(q.fieldText(QStringLiteral("name")));
      for (const schema::Column &c : t.columns)
        if (!columns.contains(c.name))
          return QStringLiteral("表 [%1] 中没有列 [%2]").arg(t.name, c.name);
    }
  } catch (const db::Error &e) {
    return QStringLiteral("文件打不开：%1").arg(e.message());
  }
  return {};
}

} // namespace maint
