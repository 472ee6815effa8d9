/*
 * Builds a database file in layers. writeFile() creates the file and commits schema, rows and
 * version together; writeDatabaseFile() runs that under a temporary name, lets fill add its data
 * over a second connection, and renames last. Shipped rows go through insert(), which takes the
 * column names from the schema, so the value lists here must follow the column order declared
 * there.
 */
#include "app/shippeddb.h"

#include "app/config.h"
#include "app/password.h"
#include "app/permission.h"
#include "app/schema.h"
#include "platform/db/connection.h"
#include "platform/db/insertrows.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantList>

namespace app {

namespace {

// Rows of a table of the schema, each the values of its columns in order (the
// autonumber [编号] left to the engine).
void insert(db::Connection &c, const QString &table, const QVariantList &values) {
  const schema::Table *t = schema::table(table);
  if (!t)
    throw db::Error(QStringLiteral("Unknown table: ") + table);
  QStringList columns;
  for (const schema::Column &col : t->columns)
    if (col.kind != schema::Kind::AutoNumber)
      columns << col.name;
  // The values are one flat list without a row count, so the number of columns sets the row
  // length: seven texts for [考勤类型] make seven rows, while [操作权限集合表] takes two values per row.
  db::insertRows(c, table, columns, values);
}

QVariantList texts(const QStringList &l) {
  QVariantList v;
  for (const QString &s : l)
    v << s;
  return v;
}

void writeShippedRows(db::Connection &c) {
  // The super user; its initial password is the one the login window's hint tells.
  insert(c, QStringLiteral(u"操作人员"),
         {QStringLiteral("cpei"), security::hashPassword(QStringLiteral("9742"))});

  QVariantList catalogue;
  // Category first, as the table declares its columns. Both are text, so swapped values would be
  // stored without an error.
  for (const QString &name : security::functionNames())
    catalogue << security::functionCategory(name) << name;
  insert(c, QStringLiteral(u"操作权限集合表"), catalogue);

  insert(c, QStringLiteral(u"用户信息"),
         {QStringLiteral(u"禾鸣实验学校"), QStringLiteral("0571-88012345"),
          QStringLiteral("office@heming-school.edu.cn"),
          QStringLiteral("http://www.heming-school.edu.cn"),
          QStringLiteral(u"浙江省杭州市西湖区文三路 188 号"), QStringLiteral("")});

  insert(c, QStringLiteral(u"考勤类型"),
         texts({QStringLiteral(u"事假"), QStringLiteral(u"病假"), QStringLiteral(u"旷课"),
                QStringLiteral(u"迟到"), QStringLiteral(u"早退"), QStringLiteral(u"公假"),
                QStringLiteral(u"旷工")}));
  insert(c, QStringLiteral(u"考试类型"),
         texts({QStringLiteral(u"期中考试"), QStringLiteral(u"期末考试"), QStringLiteral(u"月考"),
                QStringLiteral(u"单元测验"), QStringLiteral(u"模拟考试")}));
  insert(
      c, QStringLiteral(u"时间段"),
      texts({QStringLiteral(u"2024-2025学年第一学期"), QStringLiteral(u"2024-2025学年第二学期"),
             QStringLiteral(u"2025-2026学年第一学期"), QStringLiteral(u"2025-2026学年第二学期")}));
  // The category list also supplies the course types, so it names school stages.
  insert(c, QStringLiteral(u"班级类别"), texts({QStringLiteral(u"初中"), QStringLiteral(u"高中")}));
  insert(c, QStringLiteral(u"班级系组"),
         texts({QStringLiteral(u"文科"), QStringLiteral(u"理科"), QStringLiteral(u"综合")}));
}

} // namespace

QString defaultDatabasePassword() { return app::Config::defaultDatabasePassword(); }

namespace {
void writeFile(const QString &path, const QString &password, bool shippedRows) {
  // Stays outside the try block: it throws when the file already exists, and the handler below
  // would then delete that existing file.
  db::Connection::createFile(path, password);
  try {
    // Declared inside the try block so that on an exception tx and then c are destroyed before the
    // handler removes the file.
    db::Connection c;
    c.setConnectionString(db::ConnectionText::build(path, password));
    c.open();
    db::Transaction tx(c);
    for (const QString &sql : schema::createStatements())
      c.execute(sql);
    if (shippedRows)
      writeShippedRows(c);
    c.execute(QStringLiteral("PRAGMA user_version=%1").arg(schema::version()));
    tx.commit();
  } catch (...) {
    // Never leave a file without its schema behind.
    QFile::remove(path);
    // SQLite keeps its rollback journal under this name; a stale one could be applied to a later
    // file at the same path.
    QFile::remove(path + QStringLiteral("-journal"));
    throw;
  }
}
} // namespace

void createDatabase(const QString &path, const QString &password) {
  writeFile(path, password, true);
}

void createEmptyDatabase(const QString &path, const QString &password) {
  writeFile(path, password, false);
}

void writeDatabaseFile(const QString &target, const QString &password,
                       const std::function<void(db::Connection &)> &fill) {
  const QString path = QFileInfo(target).absoluteFilePath();
  if (QFileInfo::exists(path))
    throw db::Error(QStringLiteral("%1 already exists").arg(QDir::toNativeSeparators(path)));
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    throw db::Error(QStringLiteral("cannot create the folder %1")
                        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
  // Beside the target, so the rename stays within one folder. With process 4321, school.db is
  // written as school.db.4321.tmp, and two running processes do not share a name.
  const QString temp = path + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
  const auto removeTemp = [&] {
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
  };
  // Clears what a killed run with the same process number left, which would make createDatabase()
  // throw.
  removeTemp();
  try {
    createDatabase(temp, password);
    // An empty function tests false, which is how writeShippedDatabase() skips this step.
    if (fill) {
      db::Connection c;
      c.setConnectionString(db::ConnectionText::build(temp, password));
      c.open();
      fill(c);
      c.close();
    }
  } catch (...) {
    removeTemp();
    throw;
  }
  // QFile::rename() does not overwrite, so a target that appeared since the check above is kept
  // and the new file is dropped.
  if (!QFile::rename(temp, path)) {
    removeTemp();
    throw db::Error(
        QStringLiteral("cannot move the new database to %1").arg(QDir::toNativeSeparators(path)));
  }
}

void writeShippedDatabase(const QString &target, const QString &password) {
  writeDatabaseFile(target, password, {});
}

} // namespace app
