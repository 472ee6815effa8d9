// The earlier release's Jet database: the reader over libmdb against
// mdb-export (on the two files of the real engine and on the writer's), the
// command mkdb --from-jet with its conversions, passwords, photos, and each
// kind of old file that must be refused.
#include "jetfiles.h"

#include "app/functions.h"
#include "app/password.h"
#include "maintenance/jetimport.h"
#include "mkdb/copy.h"
#include "mkdb/fromjet.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/jet/jetfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
namespace jetw = testsupport::jetw;

namespace {

QString samples() { return u"/work/shared/jet-samples/"_s; }

// The values of a table read through our reader.
QList<QVariantList> readAll(jet::File &f, const QString &table) {
  QList<QVariantList> rows;
  QString why;
  if (!f.readRows(table, [&](const jet::Row &r) {
        rows << r;
        return true;
      }, &why))
    qWarning() << why;
  return rows;
}

// The target of a new database: a file that does not exist yet, or a fresh
// empty server database.
QString newTarget(const QTemporaryDir &dir) {
  const QString path = dir.filePath(u"new.vqd"_s);
  return testsupport::onServer() ? testsupport::emptyDatabase(path)
                                 : db::ConnectionText::build(path, testsupport::defaultPassword());
}

QVariant one(db::Connection &c, const QString &sql) {
  db::Query q(&c, u"one"_s);
  q.setSQL(sql);
  q.open();
  return q.isEmpty() ? QVariant() : q.field(0);
}

} // namespace

class JetReaderTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The files of the real engine read as mdb-export reads them: every table,
  // every row, every column but the pictures (OLE). A Jet 3 file holds its
  // text in the code page of the Windows that wrote it, which its header
  // records: the same file recorded as written on a Chinese Windows (936)
  // reads as MDB Tools reads it in that code page.
  void realFilesReadAsMdbExport_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("codePage"); // recorded in a copy; 0: the file as it is
    QTest::addColumn<QString>("nonAscii"); // a table name read in that code page
    QTest::newRow("Jet 4: dates, times, memo, text") << u"DateTestDatabase.mdb"_s << 4 << 0
                                                     << QString();
    QTest::newRow("Jet 3: 10 tables, Umsätze") << u"nwind.mdb"_s << 3 << 0 << u"Umsätze"_s;
    QTest::newRow("Jet 3 from a Chinese Windows")
        << u"nwind.mdb"_s << 3 << 936 << QString(u"Ums"_s + QChar(0x92de) + u"ze"_s);
  }
  void realFilesReadAsMdbExport() {
    QFETCH(QString, file);
    QFETCH(int, version);
    QFETCH(int, codePage);
    QFETCH(QString, nonAscii);
    QString path = samples() + file;
    if (!QFile::exists(path))
      QSKIP("the sample files are not on this machine");
    QTemporaryDir dir;
    QString charset;
    if (codePage) {
      const QString copy = dir.filePath(file);
      QVERIFY(QFile::copy(path, copy));
      QVERIFY(QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
      QVERIFY(jetw::setCodePage(copy, codePage));
      path = copy;
      charset = u"CP%1"_s.arg(codePage);
    }
    jet::File f;
    QString why;
    QVERIFY2(f.open(path, &why), qPrintable(why));
    QCOMPARE(f.version(), version);
    const QStringList listed = jettest::mdbTool(u"mdb-tables"_s, {u"-1"_s, path}, nullptr, charset)
                                   .split(u'\n', Qt::SkipEmptyParts);
    QStringList ours;
    for (const jet::Table &t : f.tables())
      ours << t.name;
    QCOMPARE(ours, listed);
    int values = 0;
    for (const jet::Table &t : f.tables()) {
      const QList<QVariantList> theirs = jettest::mdbExport(path, t.name, charset);
      const QList<QVariantList> mine = readAll(f, t.name);
      QCOMPARE(mine.size(), theirs.size());
      for (int r = 0; r < mine.size(); ++r)
        for (int c = 0; c < t.columns.size(); ++c) {
          if (t.columns[c].type == jet::Type::Ole)
            continue;
          const QVariant a = mine[r].value(c), b = theirs[r].value(c);
          if (a.isValid() != b.isValid() || a.toString() != b.toString())
            QFAIL(qPrintable(u"%1 row %2 %3: ours %4, mdb-export %5"_s.arg(t.name)
                                 .arg(r + 1)
                                 .arg(t.columns[c].name, a.toString(), b.toString())));
          ++values;
        }
    }
    QVERIFY(values > 0);
    if (!nonAscii.isEmpty())
      QVERIFY2(ours.contains(nonAscii), qPrintable(ours.join(u' ')));
  }

  // The writer's file, checked by MDB Tools first, reads back through our
  // reader as written: compressed and plain UCS-2, memos in the row and on
  // their own page, NULL against empty, money exactly, the password.
  void writtenFileReadsBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"school.vqd"_s);
    jetw::Options o;
    o.password = u"pq35mz09bkds"_s;
    QVERIFY(jettest::writeChecked(path, jettest::oldSchool(), o));
    jet::File f;
    QString why;
    QVERIFY2(f.open(path, &why), qPrintable(why));
    QCOMPARE(f.version(), 4);
    QCOMPARE(f.password(), u"pq35mz09bkds"_s);
    const QList<QVariantList> students = readAll(f, u"学生档案"_s);
    QCOMPARE(students.size(), 5);
    QCOMPARE(students[0][16].toString(), u"初一(1)班 Room 101"_s);
    QCOMPARE(students[0][18].toString(), QString(u"三好学生，数学竞赛一等奖。"_s).repeated(120));
    // Empty and NULL alike read as no value, in libmdb as in mdb-export.
    QVERIFY(!students[1][18].isValid());
    QVERIFY(!students[2][18].isValid());
    const QList<QVariantList> spent = readAll(f, u"支出费用"_s);
    QCOMPARE(spent[0][2].toString(), u"1234.5678"_s);
    QCOMPARE(spent[0][7].toString(), u"-0.5000"_s);
    // Compressed where shorter, plain where a character's low byte is zero.
    QCOMPARE(jetw::encodeText(u"Room 101"_s).left(2), QByteArray("\xff\xfe", 2));
    QCOMPARE(jetw::encodeText(u"张三"_s).size(), 4);
    QCOMPARE(jetw::encodeText(u"一班 Room"_s).size(), 14);
  }
};

class JetCommandTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // mkdb --from-jet on the old school: every table, every row, each column
  // in this schema's kind, and the rows that cannot be stored as they are
  // listed with what was stored instead; a file written by Jet 3 (on a
  // Chinese Windows: its text in code page 936) the same as a Jet 4 one.
  void carriesTheSchoolOver_data() {
    QTest::addColumn<int>("version");
    QTest::newRow("Jet 4") << 4;
    QTest::newRow("Jet 3") << 3;
  }
  void carriesTheSchoolOver() {
    QFETCH(int, version);
    QTemporaryDir dir;
    const QString old = dir.filePath(u"old.vqd"_s);
    jetw::Options o;
    o.password = testsupport::defaultPassword();
    o.version = version;
    QVERIFY(jettest::writeChecked(old, jettest::oldSchool(), o));
    const QString target = newTarget(dir);
    QCOMPARE(mkdb::fromJet(old, target, testsupport::defaultPassword(), QString()), 0);

    maint::JetOptions options;
    options.password = testsupport::defaultPassword();
    const maint::JetPlan plan = maint::planJetImport(old, options);
    QVERIFY2(plan.ok(), qPrintable(plan.problem));
    QVERIFY(plan.leftOut.contains(u"表 [旧版临时表]：本系统没有这个表"_s));
    QVERIFY(plan.leftOut.contains(u"表 [不及格名单]：成绩计算的结果表，各座位自己重新计算"_s));
    QVERIFY(plan.leftOut.contains(u"表 [班级] 的列 [旧列]：本系统没有这个列"_s));
    QStringList notes;
    for (const maint::JetNote &n : plan.notes)
      notes << u"%1 %2: %3"_s.arg(n.table).arg(n.row).arg(n.reason);
    QCOMPARE(notes,
             QStringList({u"员工档案 1: [家庭住址]：文字有 300 个字符，超过 255 个，只存前 255 个"_s,
                          u"学生档案 2: [出生日期]：“1900-01-00 00:00:00”不是有效的日期，存为空；"
                          u"[年龄]：“十二”不是整数，存为空"_s,
                          u"学生档案 3: [学籍号]：“S001”与第 1 行重复，存为空学籍号"_s}));

    db::Connection c;
    c.setConnectionString(target);
    c.open();
    for (const maint::JetTableCount &t : plan.tables) {
      QCOMPARE(t.stored, t.found);
      // The catalogue gets the functions added since the earlier release.
      if (t.table != u"操作权限集合表")
        QCOMPARE(one(c, u"select count(*) from [%1]"_s.arg(t.table)).toLongLong(), t.stored);
    }
    QCOMPARE(one(c, u"select count(*) from [操作权限集合表]"_s).toInt(), int(app::functions().size()));
    QCOMPARE(one(c, u"select count(*) from [学生档案] where coalesce([学籍号],'')=''"_s).toInt(), 3);
    QCOMPARE(one(c, u"select [姓名] from [学生档案] where [学籍号]='S001'"_s).toString(), u"张三"_s);
    QVERIFY(!one(c, u"select [出生日期] from [学生档案] where [学籍号]='S002'"_s).isValid());
    QCOMPARE(one(c, u"select [出生日期] from [学生档案] where [学籍号]='S001'"_s).toString(),
             u"2007-03-15"_s);
    QCOMPARE(one(c, u"select [年龄] from [学生档案] where [学籍号]='S001'"_s).toInt(), 12);
    QCOMPARE(one(c, u"select [课时费] from [支出费用]"_s).toDouble(), 1234.5678);
    QCOMPARE(one(c, u"select [餐费] from [支出费用]"_s).toDouble(), -0.5);
    QVERIFY(!one(c, u"select [鉴定费] from [支出费用]"_s).isValid());
    // A time of day stays with the date in the file (the server's date
    // columns hold the day).
    QCOMPARE(one(c, u"select [被聘日期] from [员工档案]"_s).toDateTime(),
             QDateTime(QDate(2001, 8, 20),
                       testsupport::onServer() ? QTime(0, 0) : QTime(14, 5, 9)));
    QCOMPARE(one(c, u"select [简历] from [员工档案]"_s).toString().size(), 13 * 120);
    QCOMPARE(one(c, u"select [编号] from [班级]"_s).toInt(), 7);
    QCOMPARE(one(c, u"select [缺考标志] from [学生成绩] where [学籍号]='S002'"_s).toBool(), true);
    QCOMPARE(one(c, u"select [缺考标志] from [学生成绩] where [学籍号]='S001'"_s).toBool(), false);
    QCOMPARE(one(c, u"select [照片] from [学生档案] where [学籍号]='S001'"_s).toString(),
             u"D:\\照片\\S001.JPG"_s);
    // The functions added since the earlier release are in the catalogue.
    QCOMPARE(one(c, u"select count(*) from [操作权限集合表] where [系统功能名称]='数据导入'"_s).toInt(),
             1);
    // A new row numbers after the copied ones.
    c.execute(u"insert into [班级] ([班级名称]) values ('初一(2)班')"_s);
    QCOMPARE(one(c, u"select max([编号]) from [班级]"_s).toInt(), 8);
  }

  // Operators' passwords, typed as stored in the old file (spaces and all,
  // none at all), are Argon2id hashes that the typed password matches; the
  // permissions are as they were.
  void passwordsBecomeHashes() {
    QTemporaryDir dir;
    const QString old = dir.filePath(u"old.vqd"_s);
    QVERIFY(jettest::writeChecked(old, jettest::oldSchool(), {u"pq35mz09bkds"_s}));
    const QString target = newTarget(dir);
    QCOMPARE(mkdb::fromJet(old, target, u"pq35mz09bkds"_s, QString()), 0);
    db::Connection c;
    c.setConnectionString(target);
    c.open();
    const auto stored = [&](const QString &op) {
      return one(c, u"select [操作密码] from [操作人员] where [操作人员]='%1'"_s.arg(op));
    };
    QVERIFY(stored(u"cpei"_s).toString().startsWith(u"$argon2id$"_s));
    QVERIFY(security::verifyPassword(stored(u"cpei"_s), u"9742"_s));
    QVERIFY(security::verifyPassword(stored(u"王老师"_s), u" ab c1"_s));
    QVERIFY(!security::verifyPassword(stored(u"王老师"_s), u"ab c1"_s));
    QVERIFY(security::verifyPassword(stored(u"教务处"_s), u""_s));
    QCOMPARE(one(c, u"select count(*) from [操作人员] where [操作密码] like '%9742%'"_s).toInt(), 0);
    QCOMPARE(one(c, u"select [操作权限] from [工作人员操作权限] where [系统功能名称]='学生档案基本信息'"_s)
                 .toBool(),
             true);
    QCOMPARE(one(c, u"select [操作权限] from [工作人员操作权限] where [系统功能名称]='数据备份'"_s)
                 .toBool(),
             false);
  }

  // Given the folder the photos were copied into, a photo path becomes the
  // file of the same name there (Windows does not tell case apart); a photo
  // not there keeps its old path; both are counted.
  void photosFromTheirFolder() {
    QTemporaryDir dir;
    const QString old = dir.filePath(u"old.vqd"_s);
    QVERIFY(jettest::writeChecked(old, jettest::oldSchool(), {u"pq35mz09bkds"_s}));
    QDir().mkpath(dir.filePath(u"照片"_s));
    QFile photo(dir.filePath(u"照片/s001.jpg"_s));
    QVERIFY(photo.open(QIODevice::WriteOnly));
    photo.write("jpeg");
    photo.close();
    maint::JetOptions options{u"pq35mz09bkds"_s, dir.filePath(u"照片"_s), {}};
    const maint::JetPlan plan = maint::planJetImport(old, options);
    QCOMPARE(plan.photosFound, 1);
    QCOMPARE(plan.photosMissing, 1);
    const QString target = newTarget(dir);
    QCOMPARE(mkdb::fromJet(old, target, u"pq35mz09bkds"_s, dir.filePath(u"照片"_s)), 0);
    db::Connection c;
    c.setConnectionString(target);
    c.open();
    QCOMPARE(one(c, u"select [照片] from [学生档案] where [学籍号]='S001'"_s).toString(),
             QDir::toNativeSeparators(dir.filePath(u"照片/s001.jpg"_s)));
    QCOMPARE(one(c, u"select [照片] from [学生档案] where [学籍号]='S002'"_s).toString(),
             u"D:\\照片\\S002.jpg"_s);
  }

  // Old files as they come: each refused with its reason, and nothing is
  // written (no new file, the server database still empty).
  void refusesBadFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("another password") << u"password"_s << u"旧版数据库的密码不对"_s;
    QTest::newRow("Jet 3, not the old school") << u"jet3"_s << u"不是旧版学校管理系统的数据库"_s;
    QTest::newRow("a damaged data page") << u"damaged"_s << u"文件已损坏"_s;
    QTest::newRow("cut short inside a page") << u"cut"_s << u"可能在复制时被截断"_s;
    QTest::newRow("cut short at a page") << u"cutPages"_s << u"文件已损坏"_s;
    QTest::newRow("a Jet 3 school cut short") << u"jet3Cut"_s << u"可能在复制时被截断"_s;
    QTest::newRow("a Jet 3 school cut at a page") << u"jet3CutPages"_s << u"文件已损坏"_s;
    QTest::newRow("not a Jet database") << u"text"_s << u"不是 Jet 数据库文件"_s;
    QTest::newRow("this system's own file") << u"ours"_s << u"不是 Jet 数据库文件"_s;
    QTest::newRow("missing") << u"missing"_s << u"找不到文件"_s;
  }
  void refusesBadFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString old = dir.filePath(u"old.vqd"_s);
    jetw::Options o;
    o.password = kind == u"password" ? u"另一个密码"_s : u"pq35mz09bkds"_s;
    o.version = kind.startsWith(u"jet3Cut"_s) ? 3 : 4;
    QVERIFY(jettest::writeChecked(old, jettest::oldSchool(), o));
    QFile f(old);
    if (kind == u"jet3") {
      old = samples() + u"nwind.mdb"_s;
      if (!QFile::exists(old))
        QSKIP("the sample files are not on this machine");
    } else if (kind == u"damaged") {
      // The first data page of [学生档案] (after its definition) overwritten.
      jet::File j;
      QString why;
      QVERIFY(j.open(old, &why));
      j.close();
      QVERIFY(f.open(QIODevice::ReadWrite));
      const QByteArray all = f.readAll();
      const qsizetype at = all.indexOf(QByteArray("\xff\xfeS002", 6));
      QVERIFY(at > 0);
      f.seek(at / 4096 * 4096 + 14);
      f.write(QByteArray(200, '\x7f'));
      f.close();
    } else if (kind == u"cut" || kind == u"jet3Cut") {
      QVERIFY(f.resize(f.size() - 1000));
    } else if (kind == u"cutPages") {
      QVERIFY(f.resize(f.size() - 3 * 4096));
    } else if (kind == u"jet3CutPages") {
      QVERIFY(f.resize(f.size() - 3 * 2048));
    } else if (kind == u"text") {
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(QByteArray("学籍号,姓名\nS001,张三\n").repeated(500));
      f.close();
    } else if (kind == u"ours") {
      old = testsupport::freshDatabase(dir);
    } else if (kind == u"missing") {
      old = dir.filePath(u"none.vqd"_s);
    }
    const maint::JetPlan plan = maint::planJetImport(old, {u"pq35mz09bkds"_s, {}, {}});
    QVERIFY2(plan.problem.contains(reason), qPrintable(plan.problem));
    const QString path = dir.filePath(u"new.vqd"_s);
    const QString target = newTarget(dir);
    QCOMPARE(mkdb::fromJet(old, target, u"pq35mz09bkds"_s, QString()), 1);
    if (testsupport::onServer()) {
      db::Connection c;
      c.setConnectionString(target);
      c.open();
      QCOMPARE(one(c, u"select count(*) from pg_tables where schemaname = current_schema()"_s)
                   .toInt(),
               0);
    } else {
      QVERIFY(!QFile::exists(path));
    }
  }

  // The row counts of every table are checked before the import commits: a
  // target that lets rows go silently (here a trigger or rule dropping every
  // class) fails the whole run, and nothing is written.
  void rowCountsCheckedAfterTheRun() {
    QTemporaryDir dir;
    const QString old = dir.filePath(u"old.vqd"_s);
    QVERIFY(jettest::writeChecked(old, jettest::oldSchool(), {u"pq35mz09bkds"_s}));
    const QString target = newTarget(dir);
    QString failure;
    try {
      mkdb::fillNewDatabase(target, [&](db::Connection &c) {
        c.execute(testsupport::onServer()
                      ? u"create rule drop_classes as on insert to [班级] do instead nothing"_s
                      : u"create trigger drop_classes before insert on [班级] "
                        u"begin select raise(ignore); end"_s);
        const maint::JetPlan plan = maint::importJet(c, old, {u"pq35mz09bkds"_s, {}, {}});
        QVERIFY2(false, "the import went through");
      });
    } catch (const db::Error &e) {
      failure = e.message();
    }
    QCOMPARE(failure, u"表 [班级]：存入 1 行，库中却有 0 行"_s);
    if (!testsupport::onServer())
      QVERIFY(!QFile::exists(dir.filePath(u"new.vqd"_s)));
  }

  // The file's own password opens it.
  void anotherPasswordGiven() {
    QTemporaryDir dir;
    const QString old = dir.filePath(u"old.vqd"_s);
    QVERIFY(jettest::writeChecked(old, jettest::oldSchool(), {u"另一个密码"_s}));
    QCOMPARE(mkdb::fromJet(old, newTarget(dir), u"另一个密码"_s, QString()), 0);
  }
};

SCHOOLMS_TEST(JetReaderTest)
SCHOOLMS_TEST(JetCommandTest)
#include "jet_test.moc"
