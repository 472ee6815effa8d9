/*
 * Reads an old Jet file once, table by table in the order of the schema, and converts each row to
 * the schema's column kinds. The dry run and the import share this single pass and differ only in
 * whether a target connection is given, so their conversions and counts follow the same rules.
 * Rows with a value that cannot be kept are still stored, with a note of what changed. With a
 * target, the tables are emptied first, rows go in by batches, and the counts are checked
 * afterwards. The import relies on the caller's transaction, because an error can come after the
 * deletes.
 */
#include "maintenance/jetimport.h"

#include "app/password.h"
#include "app/permission.h"
#include "app/schema.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/insertrows.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/jet/jetfile.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace maint {

namespace {

constexpr int kTextLimit = 255;
constexpr int kRowsPerInsert = 2000;

QString quoted(const QString &s) { return QStringLiteral(u"“%1”").arg(s); }

// These columns are exempt from the 255-character cut: 备注 in every table, 简历 only in 员工档案.
bool isMemo(const QString &table, const QString &column) {
  return column == u"备注" || (table == u"员工档案" && column == u"简历");
}

bool isWholeNumberType(jet::Type t) {
  return t == jet::Type::Byte || t == jet::Type::Integer || t == jet::Type::LongInteger ||
         t == jet::Type::Bool;
}

// A date written as text in the old file: 2019-09-01, 2019-9-1, 2019/9/1,
// optionally with a time.
QVariant dateFromText(const QString &text) {
  const QString t = text.trimmed();
  // Formats with a time are tried first, and midnight is reduced to a plain date: "2019-9-1
  // 00:00:00" fails the first format, matches the second and returns the date 2019-09-01. Text
  // that fits no format gives an invalid value.
  for (const char *f : {"yyyy-MM-dd HH:mm:ss", "yyyy-M-d H:m:s", "yyyy/M/d H:m:s"}) {
    const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
    if (dt.isValid())
      return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
  }
  for (const char *f : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy.M.d"}) {
    const QDate d = QDate::fromString(t, QString::fromLatin1(f));
    if (d.isValid())
      return d;
  }
  return {};
}

// One value of the old file as a value of the column's kind; on a value the
// kind cannot hold, `note` says why and what is stored instead.
QVariant convert(const schema::Column &column, const QString &table, jet::Type type,
                 const QVariant &value, QString &note) {
  // An empty field of the old file stays empty and is not noted, since nothing is lost.
  if (!value.isValid())
    return {};
  if (value.typeId() == QMetaType::QByteArray) {
    note = QStringLiteral(u"[%1]：旧版中是二进制数据，存为空").arg(column.name);
    return {};
  }
  const QString text = value.toString();
  const auto wrong = [&](const QString &what) {
    note = QStringLiteral(u"[%1]：%2不是%3，存为空").arg(column.name, quoted(text), what);
    return QVariant();
  };
  switch (column.kind) {
  case schema::Kind::Text: {
    QString t = text;
    // A date going into a text column is rewritten in the program's display form; if it cannot be
    // parsed, the original text is kept.
    if (type == jet::Type::DateTime) {
      const QVariant d = dateFromText(text);
      if (d.isValid())
        t = db::displayText(d);
    }
    if (t.size() > kTextLimit && !isMemo(table, column.name)) {
      note = QStringLiteral(u"[%1]：文字有 %2 个字符，超过 %3 个，只存前 %3 个")
                 .arg(column.name)
                 .arg(t.size())
                 .arg(kTextLimit);
      t.truncate(kTextLimit);
    }
    return t;
  }
  case schema::Kind::AutoNumber:
  case schema::Kind::Integer: {
    bool ok = false;
    // Whole numbers are parsed directly as 64-bit integers, without a detour through floating
    // point.
    if (isWholeNumberType(type)) {
      const qint64 n = text.toLongLong(&ok);
      if (ok)
        return n;
    }
    // Other types may still hold a whole number: "12.0" is stored as 12, while "12.5" and blank
    // text are noted and stored empty. The bound of 9.0e15 lies just below 2^53, up to which a
    // double represents every integer exactly, and it keeps the cast to qint64 in range.
    const double d = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
      return qint64(d);
    return wrong(QStringLiteral(u"整数"));
  }
  case schema::Kind::Number: {
    // Money and scaled decimals come as their exact decimal text, which
    // reads back as the same decimal.
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(d))
      return d;
    return wrong(QStringLiteral(u"数字"));
  }
  case schema::Kind::Date: {
    const QVariant d = dateFromText(text);
    if (d.isValid()) {
      const int y = d.typeId() == QMetaType::QDate ? d.toDate().year() : d.toDateTime().date().year();
      if (y >= 1 && y <= 9999)
        return d;
    }
    return wrong(QStringLiteral(u"有效的日期"));
  }
  case schema::Kind::Bool: {
    const QString t = text.trimmed().toLower();
    // In a whole-number column any nonzero value is true, so 2 and -1 both count. In a text column
    // only the words and digits listed below are accepted: "Yes" is true after lowering, blank
    // text is false, but "2" is noted and stored empty.
    if (type == jet::Type::Bool || isWholeNumberType(type)) {
      bool ok = false;
      const qint64 n = t.toLongLong(&ok);
      if (ok)
        return n != 0;
    }
    if (t == u"是" || t == u"true" || t == u"yes" || t == u"-1" || t == u"1" || t == u"√")
      return true;
    if (t == u"否" || t == u"false" || t == u"no" || t == u"0" || t.isEmpty())
      return false;
    return wrong(QStringLiteral(u"是否值"));
  }
  }
  return text;
}

// The photos copied into one folder, by their names as Windows compares them.
QHash<QString, QString> photoFiles(const QString &folder) {
  QHash<QString, QString> files;
  if (folder.isEmpty())
    return files;
  const QDir dir(folder);
  // Keys are lower-cased names, so names that differ only in case share one entry and the last one
  // read wins. Subfolders are not searched.
  for (const QFileInfo &f : dir.entryInfoList(QDir::Files))
    files.insert(f.fileName().toLower(), QDir::toNativeSeparators(f.absoluteFilePath()));
  return files;
}

qint64 countRows(db::Connection &c, const QString &table) {
  db::Query q(&c, QStringLiteral("count"));
  q.setSQL(QStringLiteral("select count(*) from [%1]").arg(table));
  q.open();
  return q.field(0).toLongLong();
}

// The one pass over the old file: the dry run without a target, the import
// with one.
JetPlan run(const QString &path, const JetOptions &options, db::Connection *target) {
  JetPlan plan;
  jet::File file;
  QString why;
  if (!file.open(path, &why)) {
    plan.problem = why;
    return plan;
  }
  plan.version = file.version();
  // A file without a password is accepted whatever the operator typed; otherwise the two must
  // match exactly.
  if (!file.password().isEmpty() && file.password() != options.password) {
    plan.problem = QStringLiteral(u"旧版数据库的密码不对：这个文件的数据库密码不是所给的密码。"
                                  u"请输入旧版设置中的数据库密码（DatabasePassword）。");
    return plan;
  }
  // Either table is enough to accept the file; it is refused only when both are absent.
  if (!file.table(QStringLiteral(u"学生档案")) && !file.table(QStringLiteral(u"操作人员"))) {
    plan.problem = QStringLiteral(u"这个 Jet 数据库不是旧版学校管理系统的数据库"
                                  u"（没有 [学生档案] 和 [操作人员] 表）。");
    return plan;
  }

  for (const jet::Table &t : file.tables()) {
    const schema::Table *tb = schema::table(t.name);
    if (!tb)
      plan.leftOut << QStringLiteral(u"表 [%1]：本系统没有这个表").arg(t.name);
    else if (tb->scratch)
      plan.leftOut << QStringLiteral(u"表 [%1]：成绩计算的结果表，各座位自己重新计算").arg(t.name);
  }

  const bool onServer =
      target && db::ConnectionText::parse(target->connectionString()).isServer();
  // Comes after all the checks that refuse a file, so a refused file deletes nothing. Tables the
  // old file lacks are emptied too, and end up empty as `missing` reports.
  if (target)
    for (const schema::Table &tb : schema::tables())
      if (!tb.scratch)
        target->execute(QStringLiteral("delete from [%1]").arg(tb.name));

  const QHash<QString, QString> photos = photoFiles(options.photoFolder);
  const QRegularExpression separators(QStringLiteral("[\\\\/]"));
  bool superUser = false;
  // Notes beyond kMaxNotes are counted but not kept, which bounds the memory a badly damaged file
  // can take.
  const auto note = [&](const QString &table, qint64 row, const QString &reason) {
    if (plan.notes.size() < kMaxNotes)
      plan.notes.push_back({table, row, reason});
    ++plan.notesTotal;
  };

  for (const schema::Table &tb : schema::tables()) {
    if (tb.scratch)
      continue;
    const jet::Table *old = file.table(tb.name);
    if (!old) {
      plan.missing << QStringLiteral(u"表 [%1]：旧版文件中没有，导入后为空").arg(tb.name);
      continue;
    }
    // Maps each schema column to its position in the old table, with -1 for a column the old table
    // lacks. It runs parallel to `names` and tb.columns, so the rows come out in schema order
    // whatever the old order was.
    QList<int> source;
    QStringList names;
    for (const schema::Column &c : tb.columns) {
      int found = -1;
      for (int i = 0; i < old->columns.size(); ++i)
        if (old->columns[i].name == c.name)
          found = i;
      if (found < 0)
        plan.missing << QStringLiteral(u"表 [%1] 的列 [%2]：旧版文件中没有，存为空")
                            .arg(tb.name, c.name);
      source << found;
      names << c.name;
    }
    for (const jet::Column &c : old->columns)
      if (!names.contains(c.name))
        plan.leftOut << QStringLiteral(u"表 [%1] 的列 [%2]：本系统没有这个列").arg(tb.name, c.name);

    const bool students = tb.name == u"学生档案";
    const bool operators = tb.name == u"操作人员";
    // An index of -1 switches off the special handling below, in other tables as well as where the
    // column is not in the schema.
    const int numberColumn = students ? int(names.indexOf(QStringLiteral(u"学籍号"))) : -1;
    const int photoColumn = students ? int(names.indexOf(QStringLiteral(u"照片"))) : -1;
    const int nameColumn = operators ? int(names.indexOf(QStringLiteral(u"操作人员"))) : -1;
    const int passwordColumn = operators ? int(names.indexOf(QStringLiteral(u"操作密码"))) : -1;
    // Holds the first row of each 学籍号. If 1001 occurs in rows 3, 7 and 9, row 3 keeps it and the
    // other two are stored without it, both notes naming row 3. Empty numbers are never entered,
    // so they do not count as duplicates.
    QHash<QString, qint64> numbers;
    JetTableCount count;
    count.table = tb.name;
    QVariantList batch;
    // Without a target this only empties the batch.
    const auto flush = [&] {
      if (target && !batch.isEmpty())
        db::insertRows(*target, tb.name, names, batch);
      batch.clear();
    };
    // Row 0 announces a new table; the import window relies on it to change its stage text. Later
    // calls start at row 20000, so they never repeat it.
    if (options.progress)
      options.progress(tb.name, 0, old->rows);
    QVariantList values(tb.columns.size());
    const bool read = file.readRows(
        tb.name,
        [&](const jet::Row &row) {
          const qint64 r = ++count.found;
          QStringList reasons;
          // Every cell is assigned again for each row, because `values` is reused and would
          // otherwise carry over data from the row before.
          for (int c = 0; c < tb.columns.size(); ++c) {
            const int s = source[c];
            QString wrong;
            values[c] = s < 0 ? QVariant()
                              : convert(tb.columns[c], tb.name, old->columns[s].type, row[s], wrong);
            if (!wrong.isEmpty())
              reasons << wrong;
          }
          if (numberColumn >= 0) {
            const QString number = values[numberColumn].toString();
            if (!number.isEmpty()) {
              const auto first = numbers.constFind(number);
              if (first != numbers.constEnd()) {
                reasons << QStringLiteral(u"[学籍号]：%1与第 %2 行重复，存为空学籍号")
                               .arg(quoted(number))
                               .arg(*first);
                values[numberColumn] = QString();
              } else {
                numbers.insert(number, r);
              }
            }
          }
          if (photoColumn >= 0 && !options.photoFolder.isEmpty()) {
            const QString stored = values[photoColumn].toString().trimmed();
            if (!stored.isEmpty()) {
              // Only the last part of the old path counts: "D:\Photos\A.JPG" is looked up as
              // "a.jpg". Without a match the old path is kept and the row gets no note.
              const QString name = stored.section(separators, -1).toLower();
              const auto there = photos.constFind(name);
              if (there != photos.constEnd()) {
                values[photoColumn] = *there;
                ++plan.photosFound;
              } else {
                ++plan.photosMissing;
              }
            }
          }
          if (operators) {
            if (nameColumn >= 0 && values[nameColumn].toString() == security::superUser())
              superUser = true;
            // Stored as typed in the old file (NULL reads as empty text).
            if (passwordColumn >= 0 && target)
              values[passwordColumn] = security::hashPassword(values[passwordColumn].toString());
          }
          // A row with several faults counts once, with its reasons joined into a single note.
          if (!reasons.isEmpty()) {
            ++count.noted;
            note(tb.name, r, reasons.join(QStringLiteral(u"；")));
          }
          ++count.stored;
          batch.append(values);
          // The batch is one flat list of cells, so its size is rows times columns: with 10
          // columns it is flushed at 20000 values, which is 2000 rows. A dry run drops each row at
          // once instead.
          if (batch.size() >= kRowsPerInsert * values.size())
            flush();
          else if (!target)
            batch.clear();
          if (options.progress && r % 20000 == 0)
            options.progress(tb.name, r, old->rows);
          return true;
        },
        &why);
    // The dry run hands back the reason in the plan. The import has already deleted and perhaps
    // inserted rows, so it throws to keep the caller from committing.
    if (!read) {
      plan.problem = why;
      if (target)
        throw db::Error(why);
      return plan;
    }
    // Writes the last, partly filled batch; without it up to 1999 rows would be lost.
    flush();
    plan.tables.push_back(count);
  }

  // Also applies when the old file has no 操作人员 table at all. The note raises notesTotal but no
  // table's own count.
  if (!superUser)
    note(QStringLiteral(u"操作人员"), 0,
         QStringLiteral(u"旧版数据库中没有超级用户 cpei：加入 cpei，密码为 9742"));
  if (!target)
    return plan;

  // Every table holds the rows stored, no more and no fewer.
  for (const JetTableCount &t : std::as_const(plan.tables)) {
    // Must run before the super user is added below, since that row is not in the stored count and
    // would make 操作人员 look one row too large.
    const qint64 n = countRows(*target, t.table);
    if (n != t.stored)
      throw db::Error(QStringLiteral(u"表 [%1]：存入 %2 行，库中却有 %3 行")
                          .arg(t.table)
                          .arg(t.stored)
                          .arg(n));
  }
  if (!superUser)
    db::insertRows(*target, QStringLiteral(u"操作人员"),
                   {QStringLiteral(u"操作人员"), QStringLiteral(u"操作密码")},
                   QVariantList{security::superUser(), security::hashPassword(QStringLiteral("9742"))});
  // The functions added since the earlier release, granted to nobody.
  security::addMissingFunctions(*target);
  // Follows the last insert, so that the reset takes in all the rows now stored. It is skipped for
  // a connection that is not to a server.
  if (onServer)
    for (const QString &sql : schema::autonumberResetStatements())
      target->execute(sql);
  return plan;
}

} // namespace

qint64 JetPlan::rowsFound() const {
  qint64 n = 0;
  for (const JetTableCount &t : tables)
    n += t.found;
  return n;
}

qint64 JetPlan::rowsStored() const {
  qint64 n = 0;
  for (const JetTableCount &t : tables)
    n += t.stored;
  return n;
}

JetPlan planJetImport(const QString &path, const JetOptions &options) {
  return run(path, options, nullptr);
}

JetPlan importJet(db::Connection &target, const QString &path, const JetOptions &options) {
  return run(path, options, &target);
}

} // namespace maint
