// How rows read from the engine come back: every storage class and the date
// forms a date column may hold (the program's own and those other programs
// write), statements whose parameters share places but not names, and many
// rows written with multi-row inserts. The row store's two writers agree; a
// dataset on either engine reads every kind of value, and a read that fails
// halfway keeps nothing.
#include "platform/db/connection.h"
#include "platform/db/insertrows.h"
#include "platform/db/query.h"
#include "platform/db/rowstore.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

struct Db {
  QTemporaryDir dir;
  db::Connection conn;
  Db() {
    const QString path = dir.filePath(QStringLiteral("rows.vqd"));
    db::Connection::createFile(path, QStringLiteral("pw"));
    conn.setConnectionString(QStringLiteral("Jet OLEDB:Database Password=pw;Data Source=") +
                             db::ConnectionText::quoteValue(path));
    conn.open();
    conn.execute(QStringLiteral("create table [值] ([文本] TEXT, [整数] INTEGER, [小数] REAL, "
                                "[日期] DATE, [是否] BOOLEAN, [图] BLOB, [任意])"));
  }
};

} // namespace

class EngineRowsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void everyStorageClass() {
    Db d;
    d.conn.execute(
        QStringLiteral("insert into [值] values ('张三', 42, 2.5, '2024-02-29', 1, x'00ff10', 7);"
                       "insert into [值] values ('', 0, 0, null, 0, x'', 'x');"
                       "insert into [值] values (null, null, null, null, null, null, null)"));
    db::Query q(&d.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select *, [整数]*2 as [二倍] from [值]"));
    q.open();
    QCOMPARE(q.recordCount(), 3);
    QCOMPARE(q.field(0), QVariant(QStringLiteral("张三")));
    QCOMPARE(q.field(1), QVariant(qint64(42)));
    QCOMPARE(q.field(2), QVariant(2.5));
    QCOMPARE(q.field(3), QVariant(QDate(2024, 2, 29)));
    QCOMPARE(q.field(4), QVariant(true));
    QCOMPARE(q.field(5), QVariant(QByteArray("\x00\xff\x10", 3)));
    QCOMPARE(q.field(6), QVariant(qint64(7)));
    QCOMPARE(q.field(7), QVariant(qint64(84))); // undeclared: the kind of the first row
    q.next();
    QCOMPARE(q.field(0), QVariant(QString(u""_qs)));
    QVERIFY(!q.field(0).toString().isNull());
    QCOMPARE(q.field(4), QVariant(false));
    QCOMPARE(q.field(5).toByteArray(), QByteArray());
    QCOMPARE(q.field(6), QVariant(QStringLiteral("x")));
    q.next();
    for (int i = 0; i < q.fieldCount(); ++i)
      QVERIFY2(!q.field(i).isValid(), qPrintable(q.fieldName(i)));
  }

  // The row store keeps each value in its shortest form and reads every form
  // back as written, at the edges of each form and in a row too long for
  // narrow offsets.
  void rowStoreKeepsEveryValue_data() {
    QTest::addColumn<QVariantList>("values");
    const qint64 i32max = std::numeric_limits<qint32>::max(),
                 i32min = std::numeric_limits<qint32>::min();
    QTest::newRow("integers") << QVariantList{
        qint64(0),    qint64(127),
        qint64(-128), qint64(128),
        qint64(-129), i32max,
        i32min,       i32max + 1,
        i32min - 1,   qint64(std::numeric_limits<qint64>::max())};
    QTest::newRow("reals") << QVariantList{
        85.0, -0.0, 0.5, 1e300, double(i32max), double(i32max) + 1, -3.0};
    QTest::newRow("texts") << QVariantList{QString(), QString(255, u'a'), QString(256, u'b'),
                                           QStringLiteral("张三"), QVariant()};
    QTest::newRow("blobs") << QVariantList{QByteArray(255, '\x01'), QByteArray(256, '\x02'),
                                           QVariant()};
    QTest::newRow("wide row") << QVariantList{qint64(7), QString(70000, u'长'), 2.5,
                                              QStringLiteral("尾")};
    // One text cell of 5 + n bytes behind a flag byte and one offset of two:
    // 65,535 bytes in all still take narrow offsets, one more wide ones.
    QTest::newRow("narrow at the edge") << QVariantList{QString(0xFFFF - 8, u'a')};
    QTest::newRow("wide at the edge") << QVariantList{QString(0xFFFF - 7, u'a')};
  }
  void rowStoreKeepsEveryValue() {
    QFETCH(QVariantList, values);
    const db::RowData row = db::encodeValues(QVector<QVariant>(values.begin(), values.end()));
    const db::RowData copy = row; // a copy is a block of its own
    for (int i = 0; i < values.size(); ++i) {
      const QVariant &v = values[i];
      const db::Cell c = db::cellAt(copy, i);
      switch (v.typeId()) {
      case QMetaType::LongLong:
        QCOMPARE(c.tag, db::TagInt);
        QCOMPARE(c.integer, v.toLongLong());
        break;
      case QMetaType::Double:
        QCOMPARE(c.tag, db::TagReal);
        QCOMPARE(c.real, v.toDouble());
        QCOMPARE(std::signbit(c.real), std::signbit(v.toDouble()));
        break;
      case QMetaType::QString:
      case QMetaType::QByteArray: {
        const bool text = v.typeId() == QMetaType::QString;
        const QByteArray bytes = text ? v.toString().toUtf8() : v.toByteArray();
        QCOMPARE(c.tag, text ? db::TagText : db::TagBlob);
        QCOMPARE(QByteArray(c.bytes, c.length), bytes);
        break;
      }
      default:
        QCOMPARE(c.tag, db::TagNull);
      }
    }
  }

  // A row written at its known size, cell by cell, is byte for byte the row
  // the encoder makes of the same values.
  void writerMatchesEncoder_data() { rowStoreKeepsEveryValue_data(); }
  void writerMatchesEncoder() {
    QFETCH(QVariantList, values);
    const db::RowData encoded = db::encodeValues(QVector<QVariant>(values.begin(), values.end()));
    QVector<QVariant> stored;
    QVector<QByteArray> bytes;
    qsizetype size = 0;
    for (const QVariant &v : values) {
      stored << db::toStorage(v);
      bytes << (stored.last().typeId() == QMetaType::QString ? stored.last().toString().toUtf8()
                                                             : stored.last().toByteArray());
      switch (stored.last().typeId()) {
      case QMetaType::LongLong:
        size += db::RowWriter::integerSize(stored.last().toLongLong());
        break;
      case QMetaType::Double:
        size += db::RowWriter::realSize(stored.last().toDouble());
        break;
      case QMetaType::QString:
      case QMetaType::QByteArray:
        size += db::RowWriter::bytesSize(bytes.last().size());
        break;
      default:
        size += db::RowWriter::nullSize;
      }
    }
    db::RowWriter w(int(values.size()), size);
    for (qsizetype i = 0; i < stored.size(); ++i) {
      switch (stored[i].typeId()) {
      case QMetaType::LongLong:
        w.integer(stored[i].toLongLong());
        break;
      case QMetaType::Double:
        w.real(stored[i].toDouble());
        break;
      case QMetaType::QString:
      case QMetaType::QByteArray:
        w.bytes(stored[i].typeId() == QMetaType::QString ? db::TagText : db::TagBlob,
                bytes[i].constData(), bytes[i].size());
        break;
      default:
        w.null();
      }
    }
    const db::RowData written = w.take();
    QCOMPARE(QByteArray(written.constData(), written.size()),
             QByteArray(encoded.constData(), encoded.size()));
  }

  // A dataset on the engine of this run reads back every kind of value as
  // written: NULLs, empty texts, the edges of the integers, reals, dates,
  // yes/no, blobs, texts longer than 255 bytes.
  void datasetReadsEveryKind() {
    QTemporaryDir dir;
    db::Connection c;
    c.setConnectionString(testsupport::emptyDatabase(dir.filePath(QStringLiteral("kinds.vqd"))));
    c.open();
    c.execute(QStringLiteral("create table [值] ([序] INTEGER, [文本] TEXT, [整数] INTEGER, "
                             "[小数] REAL, [日期] DATE, [是否] BOOLEAN, [图] BLOB)"));
    const QList<QVariantList> rows{
        {qint64(1), QStringLiteral("张三"), qint64(42), 2.5, QDate(2024, 2, 29), true,
         QByteArray("\x00\xff\x10", 3)},
        {qint64(2), QString(u""_qs), qint64(-7), -0.5, QDate(999, 1, 31), false,
         QByteArray("\\x'", 3)},
        {qint64(3), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {qint64(4), QString(300, u'长'), qint64(std::numeric_limits<qint64>::min()), 1e300,
         QDate(2025, 10, 1), true, QByteArray(300, '\x7f')},
        {qint64(5), QStringLiteral(" 85 "), qint64(std::numeric_limits<qint64>::max()), 85.0,
         QDate(2000, 1, 1), false, QVariant()},
    };
    db::Query w(&c, QStringLiteral("w"));
    for (const QVariantList &row : rows) {
      w.setSQL(QStringLiteral("insert into [值] values (:a,:b,:c,:d,:e,:f,:g)"));
      for (int k = 0; k < row.size(); ++k)
        w.setParam(QString(QChar(u'a' + k)), row[k]);
      w.execSQL();
    }
    db::Query q(&c, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select * from [值] order by [序]"));
    q.open();
    QCOMPARE(q.fieldCount(), 7);
    QCOMPARE(q.recordCount(), int(rows.size()));
    for (const QVariantList &row : rows) {
      for (int k = 0; k < row.size(); ++k)
        QVERIFY2(q.field(k) == row[k],
                 qPrintable(QStringLiteral("%1: %2 for %3")
                                .arg(q.fieldName(k), q.field(k).toString(), row[k].toString())));
      q.next();
    }
    q.first();
    q.next();
    QVERIFY(!q.field(1).toString().isNull()); // an empty text is not NULL
  }

  // A read that fails after its first rows arrived keeps none of them, and
  // the connection goes on with the next statement.
  void readFailingHalfwayKeepsNothing() {
    QTemporaryDir dir;
    db::Connection c;
    c.setConnectionString(testsupport::emptyDatabase(dir.filePath(QStringLiteral("half.vqd"))));
    c.open();
    c.execute(QStringLiteral("create table [数] ([序] INTEGER, [值] INTEGER)"));
    QVariantList values;
    for (int i = 1; i <= 300; ++i)
      values << i << (i == 250 ? QVariant(std::numeric_limits<qint64>::min()) : QVariant(i));
    QCOMPARE(db::insertRows(c, QStringLiteral("数"), {QStringLiteral("序"), QStringLiteral("值")},
                            values),
             300);
    db::Query q(&c, QStringLiteral("q"));
    // The absolute value of the smallest integer overflows on either engine,
    // at the 250th row.
    q.setSQL(QStringLiteral("select [序], abs([值]) as [绝对值] from [数]"));
    QVERIFY_THROWS_EXCEPTION(db::Error, q.open());
    QVERIFY(!q.isOpen());
    QCOMPARE(q.recordCount(), 0);
    q.setSQL(QStringLiteral("select [序], abs([值]) as [绝对值] from [数] where [值] > 0"));
    q.open();
    QCOMPARE(q.recordCount(), 299);
    q.last();
    QCOMPARE(q.field(1), QVariant(qint64(300)));
  }

  void dateForms_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("program form") << "2025-10-01" << QVariant(QDate(2025, 10, 1)) << "2025-10-01";
    QTest::newRow("early year") << "0999-01-31" << QVariant(QDate(999, 1, 31)) << "0999-01-31";
    QTest::newRow("no such day") << "2025-02-30" << QVariant(QStringLiteral("2025-02-30"))
                                 << "2025-02-30";
    QTest::newRow("month 13") << "2025-13-01" << QVariant(QStringLiteral("2025-13-01"))
                              << "2025-13-01";
    QTest::newRow("short form") << "2025-3-1" << QVariant(QDate(2025, 3, 1)) << "2025-03-01";
    QTest::newRow("slashes") << "2025/03/01" << QVariant(QStringLiteral("2025/03/01"))
                             << "2025/03/01";
    QTest::newRow("with a time") << "2025-01-02 08:30:00"
                                 << QVariant(QDateTime(QDate(2025, 1, 2), QTime(8, 30)))
                                 << "2025-01-02 08:30:00";
    QTest::newRow("words") << "下周一上午" << QVariant(QStringLiteral("下周一上午"))
                           << "下周一上午";
  }
  void dateForms() {
    QFETCH(QString, stored);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    Db d;
    db::Query w(&d.conn, QStringLiteral("w"));
    w.setSQL(QStringLiteral("insert into [值] ([日期]) values (:rq)"));
    w.setParam(QStringLiteral("rq"), stored);
    w.execSQL();
    db::Query q(&d.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select [日期] from [值]"));
    q.open();
    QCOMPARE(q.field(0), value);
    QCOMPARE(q.fieldText(QStringLiteral("日期")), shown);
    // Written back as it was read, the date is stored in the program's form.
    if (value.typeId() == QMetaType::QDate) {
      w.setSQL(QStringLiteral("update [值] set [日期]=:rq"));
      w.setParam(QStringLiteral("rq"), value);
      w.execSQL();
      db::Query raw(&d.conn, QStringLiteral("raw"));
      raw.setSQL(QStringLiteral("select cast([日期] as text) as [t] from [值]"));
      raw.open();
      QCOMPARE(raw.field(0).toString(), shown);
    }
  }

  // Many rows through a few multi-row inserts: every row once, in order, with
  // its values (short and long texts, numbers), whatever the row count.
  void insertRowsWritesEveryRow_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("several statements") << 301;
  }
  void insertRowsWritesEveryRow() {
    QFETCH(int, rows);
    Db d;
    const QString longText = QString(200, u'长');
    QVariantList values;
    for (int i = 0; i < rows; ++i)
      values << (i % 2 ? longText + QString::number(i) : QStringLiteral("学生%1").arg(i)) << i
             << i + 0.5;
    QCOMPARE(db::insertRows(
                 d.conn, QStringLiteral("值"),
                 {QStringLiteral("文本"), QStringLiteral("整数"), QStringLiteral("小数")}, values),
             rows);
    db::Query q(&d.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select [文本],[整数],[小数] from [值] order by [整数]"));
    q.open();
    QCOMPARE(q.recordCount(), rows);
    for (int i = 0; i < rows; ++i, q.next()) {
      QCOMPARE(q.field(0), values[3 * i]);
      QCOMPARE(q.field(1).toInt(), i);
      QCOMPARE(q.field(2).toDouble(), i + 0.5);
    }
    // Values that do not fill whole rows are refused before anything is written.
    QVERIFY_THROWS_EXCEPTION(
        db::Error, db::insertRows(d.conn, QStringLiteral("值"),
                                  {QStringLiteral("文本"), QStringLiteral("整数")}, {1, 2, 3}));
  }

  // One query object runs statements whose parameters stand in the same
  // places under other names; each binds by its own names.
  void parametersFollowTheirNames() {
    Db d;
    db::Query q(&d.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("insert into [值] ([文本],[整数]) values (:a,:b)"));
    q.setParam(QStringLiteral("a"), QStringLiteral("一"));
    q.setParam(QStringLiteral("b"), 1);
    q.execSQL();
    q.setSQL(QStringLiteral("insert into [值] ([整数],[文本]) values (:b,:a)"));
    q.setParam(QStringLiteral("a"), QStringLiteral("二"));
    q.setParam(QStringLiteral("b"), 2);
    q.execSQL();
    q.setSQL(QStringLiteral("insert into [值] ([文本],[整数]) values (:c,:a)"));
    q.setParam(QStringLiteral("a"), 3);
    q.setParam(QStringLiteral("c"), QStringLiteral("三"));
    q.execSQL();
    // A name may be given with its colon; setting a parameter again replaces it.
    q.setSQL(QStringLiteral("insert into [值] ([文本],[整数]) values (:c,:a)"));
    q.setParam(QStringLiteral(":c"), QStringLiteral("四"));
    q.setParam(QStringLiteral("a"), 0);
    q.setParam(QStringLiteral("a"), 4);
    QCOMPARE(q.param(QStringLiteral("a")).toInt(), 4);
    q.execSQL();
    q.setSQL(QStringLiteral("insert into [值] ([文本],[整数]) values (:c,:d)"));
    q.setParam(QStringLiteral("c"), QStringLiteral("五"));
    QVERIFY_THROWS_EXCEPTION(db::Error, q.execSQL()); // :d has no value
    q.setParam(QStringLiteral("d"), 5);
    q.clearParams();
    QVERIFY(!q.param(QStringLiteral("c")).isValid());
    QVERIFY_THROWS_EXCEPTION(db::Error, q.execSQL());
    q.setSQL(QStringLiteral("select [文本],[整数] from [值] order by [整数]"));
    q.open();
    QCOMPARE(q.recordCount(), 4);
    for (const auto &[text, number] :
         {std::pair{u"一"_qs, 1}, {u"二"_qs, 2}, {u"三"_qs, 3}, {u"四"_qs, 4}}) {
      QCOMPARE(q.field(0).toString(), text);
      QCOMPARE(q.field(1).toLongLong(), number);
      q.next();
    }
  }
};

SCHOOLMS_TEST(EngineRowsTest)

#include "db_rows_test.moc"
