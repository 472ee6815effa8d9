/*
 * Builds an encrypted database file with its schema and first rows, and lets a caller add more
 * before the file appears under its final name. createDatabase writes everything in one
 * transaction and deletes the file on failure. writeDatabaseFile runs it on a temporary file,
 * passes a second connection to the fill function, and renames the result once all has succeeded.
 */
#include "mkdb/database.h"

#include "app/config.h"
#include "app/password.h"
#include "app/permission.h"
#include "app/schema.h"
#include "mkdb/insert.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mkdb {

namespace {

void insertList(sqlite3 *h, const QString &table, const QStringList &values) {
  Insert ins(h, table);
  for (const QString &v : values)
    ins.text(v).row();
}

// Works on the raw handle inside the transaction of createDatabase, so these rows stand or fall
// with the schema. No column is named in the chains: the order of the values is what assigns them.
void writeShippedRows(sqlite3 *h) {
  // The super user; its initial password is the one the login window's hint tells.
  Insert(h, QStringLiteral(u"操作人员"))
      .text(QStringLiteral("cpei"))
      .text(security::hashPassword(QStringLiteral("9742")))
      .row();

  Insert catalogue(h, QStringLiteral(u"操作权限集合表"));
  for (const FunctionEntry &f : functionCatalogue())
    catalogue.text(f.category).text(f.name).row();

  Insert(h, QStringLiteral(u"用户信息"))
      .text(QStringLiteral(u"禾鸣实验学校"))
      .text(QStringLiteral("0571-88012345"))
      .text(QStringLiteral("office@heming-school.edu.cn"))
      .text(QStringLiteral("http://www.heming-school.edu.cn"))
      .text(QStringLiteral(u"浙江省杭州市西湖区文三路 188 号"))
      .text(QStringLiteral(""))
      .row();

  insertList(h, QStringLiteral(u"考勤类型"),
             {QStringLiteral(u"事假"), QStringLiteral(u"病假"), QStringLiteral(u"旷课"),
              QStringLiteral(u"迟到"), QStringLiteral(u"早退"), QStringLiteral(u"公假"),
              QStringLiteral(u"旷工")});
  insertList(h, QStringLiteral(u"考试类型"),
             {QStringLiteral(u"期中考试"), QStringLiteral(u"期末考试"), QStringLiteral(u"月考"),
              QStringLiteral(u"单元测验"), QStringLiteral(u"模拟考试")});
  insertList(h, QStringLiteral(u"时间段"),
             {QStringLiteral(u"2024-2025学年第一学期"), QStringLiteral(u"2024-2025学年第二学期"),
              QStringLiteral(u"2025-2026学年第一学期"), QStringLiteral(u"2025-2026学年第二学期")});
  // The category list also supplies the course types, so it names school stages.
  insertList(h, QStringLiteral(u"班级类别"), {QStringLiteral(u"初中"), QStringLiteral(u"高中")});
  insertList(h, QStringLiteral(u"班级系组"),
             {QStringLiteral(u"文科"), QStringLiteral(u"理科"), QStringLiteral(u"综合")});
}

} // namespace

QString defaultDatabasePassword() { return app::Config::defaultDatabasePassword(); }

const QList<FunctionEntry> &functionCatalogue() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid; the order is that of functionNames().
  static const QList<FunctionEntry> entries = [] {
    QList<FunctionEntry> l;
    for (const QString &name : security::functionNames())
      l.push_back({security::functionCategory(name), name});
    return l;
  }();
  return entries;
}

void createDatabase(const QString &path, const QString &password) {
  // Outside the try, so a failure here does not delete what already lies at the path.
  db::Connection::createFile(path, password);
  try {
    db::Connection c;
    c.setConnectionString(db::ConnectionText::build(path, password));
    c.open();
    db::Transaction tx(c);
    for (const QString &sql : schema::createStatements())
      c.execute(sql);
    writeShippedRows(c.handle());
    // SQLite keeps user_version in the database header, so it is committed or rolled back together
    // with the tables.
    c.execute(QStringLiteral("PRAGMA user_version=%1").arg(schema::version()));
    tx.commit();
  } catch (...) {
    // Never leave a file without its schema behind.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    throw;
  }
}

void writeDatabaseFile(const QString &target, const QString &password,
                       const std::function<void(db::Connection &)> &fill) {
  const QString path = QFileInfo(target).absoluteFilePath();
  if (QFileInfo::exists(path))
    throw db::Error(QStringLiteral("%1 already exists").arg(QDir::toNativeSeparators(path)));
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    throw db::Error(QStringLiteral("cannot create the folder %1")
                        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
  // Lies beside the target so that the rename stays within one folder, and carries the process id
  // so that two processes do not share it: school.vqd becomes school.vqd.4321.tmp in process 4321.
  const QString temp = path + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
  const auto removeTemp = [&] {
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
  };
  // Clears what an earlier process with the same id may have left.
  removeTemp();
  try {
    createDatabase(temp, password);
    if (fill) {
      db::Connection c;
      c.setConnectionString(db::ConnectionText::build(temp, password));
      c.open();
      fill(c);
      // Closed before the rename, since Windows refuses to move a file that is still open.
      c.close();
    }
  } catch (...) {
    removeTemp();
    throw;
  }
  // QFile::rename does not overwrite, so a file that appeared at the target in the meantime is
  // kept and this call fails.
  if (!QFile::rename(temp, path)) {
    removeTemp();
    throw db::Error(
        QStringLiteral("cannot move the new database to %1").arg(QDir::toNativeSeparators(path)));
  }
}

void writeShippedDatabase(const QString &target, const QString &password) {
  writeDatabaseFile(target, password, {});
}

} // namespace mkdb
