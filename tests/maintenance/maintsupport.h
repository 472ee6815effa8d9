#pragma once
// Helpers of the maintenance tests: reading a database file directly, the
// rows of every table as one fingerprint, marker rows in [班级].
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
}

namespace mainttest {

// A connection of its own on a database file (throws db::Error).
std::unique_ptr<db::Connection> openFile(const QString &path, const QString &password);

// The class names in [班级], sorted.
QStringList classNames(db::Connection &c);
void addClass(db::Connection &c, const QString &name);
qint64 rowCount(db::Connection &c, const QString &table);

// Every row of every table of the schema, as one hash.
QByteArray contentsHash(db::Connection &c);
QByteArray fileHash(const QString &path);

// The page size of a closed database file, and the file rewritten in place
// with pages of `bytes` (as the earlier releases wrote it, with 1 KB).
int pageSizeOf(const QString &path, const QString &password);
void rewriteWithPageSize(const QString &path, const QString &password, int bytes);
// Overwrites bytes in the middle of the one page that holds the rows of a
// small table (or the entries of a small index) of a file without free pages,
// leaving every other page as it was.
void damageRootPage(const QString &path, const QString &password, const QString &object);
// Makes free pages at the end of a file without free pages (rows written to
// [班级] and deleted again) and overwrites bytes in the middle of each; the
// number of pages damaged.
int damageFreePages(const QString &path, const QString &password);
// PRAGMA freelist_count of a closed file.
qint64 freePages(const QString &path, const QString &password);

// The entries of a folder other than "." and "..", sorted.
QStringList entries(const QString &folder);

} // namespace mainttest
