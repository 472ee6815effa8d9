// Rows stepped through without a dataset and rows written from cells, on
// both engines: every kind of value read as the engine holds it and as the
// caller asks for it, a failure inside a scan, texts written from where the
// caller keeps them (empty ones staying texts), and the refusal of values
// that do not match the statement.
#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/error.h"
#include "platform/db/insertrows.h"
#include "platform/db/query.h"
#include "platform/db/scan.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Db {
  QTemporaryDir dir;
  db::Connection conn;
  Db() {
    conn.setConnectionString(testsupport::emptyDatabase(dir.filePath(u"scan.vqd"_s)));
    conn.open();
    conn.execute(u"create table [值] ([序] INTEGER, [文本] TEXT, [整数] INTEGER, [小数] REAL, "
                 u"[是否] BOOLEAN, [图] BLOB)"_s);
  }
  void add(int order, const QVariant &text, const QVariant &integer, const QVariant &real,
           const QVariant &yes, const QVariant &blob) {
    db::Query q(&conn, u"add"_s);
    q.setSQL(u"insert into [值] values (:x,:t,:i,:r,:b,:g)"_s);
    q.setParam(u"x"_s, order);
    q.setParam(u"t"_s, text);
    q.setParam(u"i"_s, integer);
    q.setParam(u"r"_s, real);
    q.setParam(u"b"_s, yes);
    q.setParam(u"g"_s, blob);
    q.execSQL();
  }
  // Every row as "tag:value" per column, the bytes of texts and blobs in hex.
  QStringList cells(const QString &sql, const db::Params &params = {}) {
    QStringList out;
    db::scan(conn, sql, params, [&out](const db::ScanRow &r) {
      QStringList row;
      for (int c = 0; c < r.count(); ++c) {
        const db::Cell &cell = r.cell(c);
        switch (cell.tag) {
        case db::TagInt:
          row << u"i:"_s + QString::number(cell.integer);
          break;
        case db::TagReal:
          row << u"r:"_s + QString::number(cell.real);
          break;
        case db::TagText:
          row << u"t:"_s + QString::fromUtf8(cell.bytes, cell.length);
          break;
        case db::TagBlob:
          row << u"b:"_s + QString::fromLatin1(QByteArray(cell.bytes, cell.length).toHex());
          break;
        default:
          row << u"null"_s;
        }
      }
      out << row.join(u'|');
    });
    return out;
  }
};

db::Cell text(const std::string &s) { return {db::TagText, 0, 0, s.data(), qsizetype(s.size())}; }
db::Cell integer(qint64 v) { return {db::TagInt, v, 0, nullptr, 0}; }
db::Cell real(double v) { return {db::TagReal, 0, v, nullptr, 0}; }

} // namespace

class EngineScanTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void scanReadsEveryKind() {
    Db d;
    d.add(1, u"张三"_s, 42, 2.5, true, QByteArray("\x00\xff\x10", 3));
    d.add(2, u""_s, 0, -0.5, false, QByteArray(""));
    d.add(3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant());
    d.add(4, u" 85 "_s, -7, 90.0, false, QVariant());
    const QString all = u"select [文本],[整数],[小数],[是否],[图] from [值] "_s
                        u"where [序]>=:from order by [序]"_s;
    QCOMPARE(d.cells(all, {{u"from"_s, 1}}),
             (QStringList{u"t:张三|i:42|r:2.5|i:1|b:00ff10"_s, u"t:|i:0|r:-0.5|i:0|b:"_s,
                          u"null|null|null|null|null"_s, u"t: 85 |i:-7|r:90|i:0|null"_s}));
    QCOMPARE(d.cells(all, {{u"from"_s, 4}}), QStringList{u"t: 85 |i:-7|r:90|i:0|null"_s});

    // As the caller asks: numbers from numbers and from texts, texts only
    // from texts.
    QStringList asked;
    db::scan(d.conn, all, {{u"from"_s, 1}}, [&asked](const db::ScanRow &r) {
      asked << u"%1 %2 %3 %4 [%5|%6] %7"_s.arg(r.real(0))
                   .arg(r.integer(0))
                   .arg(r.real(1))
                   .arg(r.integer(2))
                   .arg(QString::fromUtf8(r.text(0)), QString::fromUtf8(r.text(1)),
                        r.isNull(4) ? u"null"_s : u"set"_s);
    });
    QCOMPARE(asked, (QStringList{u"0 0 42 2 [张三|] set"_s, u"0 0 0 0 [|] set"_s,
                                 u"0 0 0 0 [|] null"_s, u"85 85 -7 90 [ 85 |] null"_s}));
  }

  // A failure inside a scan, or of the statement, reaches the caller; the
  // statement then runs again from its first row.
  void scanFailures() {
    Db d;
    for (int i = 1; i <= 3; ++i)
      d.add(i, u"行%1"_s.arg(i), i, i, false, QVariant());
    const QString sql = u"select [整数] from [值] order by [序]"_s;
    int seen = 0;
    QVERIFY_THROWS_EXCEPTION(db::Error, db::scan(d.conn, sql, {}, [&seen](const db::ScanRow &) {
                               if (++seen == 2)
                                 throw db::Error(u"停"_s);
                             }));
    QCOMPARE(seen, 2);
    QCOMPARE(d.cells(sql), (QStringList{u"i:1"_s, u"i:2"_s, u"i:3"_s}));
    QVERIFY_THROWS_EXCEPTION(db::Error, d.cells(u"select [无此列] from [值]"_s));
    QVERIFY_THROWS_EXCEPTION(db::Error, d.cells(u"select [整数] from [值] where [序]=:x"_s));
  }

  // A row handler may run statements of its own: the one the scan steps
  // through is never reset or dropped under it, whether the handler runs the
  // same text again or enough other texts to fill the engine's statement
  // cache, and every statement is usable again afterwards.
  void statementsRunInsideAScan_data() {
    QTest::addColumn<bool>("sameText");
    QTest::newRow("the same statement again") << true;
    QTest::newRow("more statements than the cache holds") << false;
  }
  void statementsRunInsideAScan() {
    QFETCH(bool, sameText);
    Db d;
    for (int i = 1; i <= 3; ++i)
      d.add(i, u"行%1"_s.arg(i), i, i, false, QVariant());
    const QString sql = u"select [整数] from [值] order by [序]"_s;
    QStringList outer, inner;
    db::scan(d.conn, sql, {}, [&](const db::ScanRow &r) {
      outer << QString::number(r.cell(0).integer);
      if (outer.size() != 1)
        return;
      if (sameText) {
        inner = d.cells(sql);
        return;
      }
      for (int k = 0; k < 100; ++k)
        inner << d.cells(u"select count(*) from [值] where [序]<>%1"_s.arg(k));
    });
    QCOMPARE(outer, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(inner.size(), sameText ? 3 : 100);
    QCOMPARE(d.cells(sql), (QStringList{u"i:1"_s, u"i:2"_s, u"i:3"_s}));
  }

  // Many rows from cells through a few multi-row inserts: each row once with
  // its values, texts long and short read from where they are kept, an
  // empty text given without bytes still a text.
  void insertRowsFromCells_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("one") << 1;
    QTest::newRow("several statements") << 301;
  }
  void insertRowsFromCells() {
    QFETCH(int, rows);
    Db d;
    std::vector<std::string> texts;
    for (int i = 0; i < rows; ++i)
      texts.push_back(i % 3 == 1   ? std::string(300, 'x') + std::to_string(i)
                      : i % 3 == 2 ? std::string()
                                   : "学生" + std::to_string(i));
    std::vector<db::Cell> cells;
    for (int i = 0; i < rows; ++i)
      cells.insert(cells.end(),
                   {integer(i),
                    i % 3 == 2 ? db::Cell{db::TagText, 0, 0, nullptr, 0} : text(texts[size_t(i)]),
                    real(i + 0.25), db::Cell()});
    QCOMPARE(db::insertRows(d.conn, u"值"_s, {u"序"_s, u"文本"_s, u"小数"_s, u"整数"_s}, cells),
             rows);
    QStringList written;
    for (int i = 0; i < rows; ++i)
      written << u"i:%1|t:%2|r:%3|null"_s.arg(i)
                     .arg(QString::fromStdString(texts[size_t(i)]))
                     .arg(i + 0.25);
    QCOMPARE(d.cells(u"select [序],[文本],[小数],[整数] from [值] order by [序]"_s), written);
  }

  // Values that do not fit the statement are refused before anything is
  // written.
  void cellsMustMatchTheStatement() {
    Db d;
    const std::vector<db::Cell> three{integer(1), integer(2), integer(3)};
    QVERIFY_THROWS_EXCEPTION(db::Error,
                             db::insertRows(d.conn, u"值"_s, {u"序"_s, u"整数"_s}, three));
    QVERIFY_THROWS_EXCEPTION(
        db::Error, d.conn.engine().runCells(u"insert into [值] ([序],[整数]) values (:a,:b)"_s,
                                            three.data(), 3));
    QVERIFY_THROWS_EXCEPTION(
        db::Error, d.conn.engine().runCells(u"insert into [值] ([序],[整数]) values (:a,:b)"_s,
                                            three.data(), 1));
    QCOMPARE(d.cells(u"select count(*) from [值]"_s), QStringList{u"i:0"_s});
    QCOMPARE(d.conn.engine().runCells(u"insert into [值] ([序],[整数]) values (:a,:b)"_s,
                                      three.data(), 2),
             1);
    QCOMPARE(d.cells(u"select [序],[整数] from [值]"_s), QStringList{u"i:1|i:2"_s});
  }
};

SCHOOLMS_TEST(EngineScanTest)

#include "db_scan_test.moc"
