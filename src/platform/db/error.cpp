/*
 * Puts a Chinese sentence in front of an engine message that begins with a known SQLite result
 * text; other messages pass through as they came.
 */
#include "platform/db/error.h"

#include <sqlcipher/sqlite3.h>

namespace db {

QString operatorText(const QString &engineText) {
  struct Known {
    int code;
    const char16_t *text;
  };
  static const Known known[] = {
      {SQLITE_FULL, u"磁盘空间不足，数据没有写入。"},
      {SQLITE_READONLY, u"数据库文件是只读的，不能写入。"},
      {SQLITE_BUSY, u"数据库文件正被其它程序使用，请稍后再试。"},
      {SQLITE_LOCKED, u"数据库文件正被其它程序使用，请稍后再试。"},
      {SQLITE_NOTADB, u"这不是本系统的数据库文件，或者数据库密码不对。"},
      {SQLITE_CANTOPEN, u"数据库文件打不开。"},
      {SQLITE_IOERR, u"磁盘读写出错。"},
      {SQLITE_CORRUPT, u"数据库文件已损坏。"},
      {SQLITE_PERM, u"没有访问数据库文件的权限。"},
  };
  for (const Known &k : known) {
    // Asking the library for its own wording keeps the table free of English texts, and matching
    // by prefix still works when details follow it.
    if (engineText.startsWith(QString::fromUtf8(sqlite3_errstr(k.code)), Qt::CaseInsensitive))
      return QString::fromUtf16(k.text) + QStringLiteral("（") + engineText + QStringLiteral("）");
  }
  return engineText;
}

} // namespace db
