#include "maintsupport.h"

#include "app/schema.h"
#include "maintenance/databasefile.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace mainttest {

std::unique_ptr<db::Connection> openFile(const QString &path, const QString &password) {
  auto c = std::make_unique<db::Connection>();
  c->setConnectionString(db::ConnectionText::build(path, password));
  c->open();
  return c;
}

QStringList classNames(db::Connection &c) {
  db::Query q(&c, QStringLiteral("names"));
  q.setSQL(QStringLiteral("select [班级名称] from [班级] order by [班级名称]"));
  q.open();
  QStringList out;
  for (q.first(); !q.eof(); q.next())
    out << q.fieldText(QStringLiteral("班级名称"));
  return out;
}

void addClass(db::Connection &c, const QString &name) {
  db::Query q(&c, QStringLiteral("add"));
  q.setSQL(QStringLiteral("insert into [班级] ([班级名称]) values (:n)"));
  q.setParam(QStringLiteral("n"), name);
  q.execSQL();
}

qint64 rowCount(db::Connection &c, const QString &table) {
  db::Query q(&c, QStringLiteral("count"));
  q.setSQL(QStringLiteral("select count(*) as [n] from [%1]").arg(table));
  q.open();
  return q.field(QStringLiteral("n")).toLongLong();
}

QByteArray contentsHash(db::Connection &c) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  db::Query q(&c, QStringLiteral("rows"));
  for (const schema::Table &t : schema::tables()) {
    h.addData(t.name.toUtf8());
    q.setSQL(QStringLiteral("select * from [%1] order by 1").arg(t.name));
    q.open();
    for (q.first(); !q.eof(); q.next())
      for (int i = 0; i < q.fieldCount(); ++i) {
        const QVariant v = q.field(i);
        h.addData(v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                                                      : db::Query::displayText(v).toUtf8());
        h.addData(QByteArrayView("\x1f"));
      }
  }
  return h.result();
}

QByteArray fileHash(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  QCryptographicHash h(QCryptographicHash::Sha256);
  h.addData(&f);
  return h.result();
}

QStringList entries(const QString &folder) {
  return QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace mainttest
