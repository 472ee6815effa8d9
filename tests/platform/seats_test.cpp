// Several seats on one server database: a change or deletion of a row another
// seat changed or deleted since it was read is refused and overwrites nothing;
// rows added at the same time all arrive; scratch tables are each seat's own;
// a connection lost in the middle of a save is reported and leaves nothing
// half written. The statement translation of the server engine.
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/pgengine.h"
#include "platform/db/pgsql.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Plays two seats against one server database: both read, one writes, and the other's later write
// must fail with the conflict text below. Each test builds its own Seats, so rows and numbers
// start afresh; refusal turns the expected db::Error into a string to compare, and age reads back
// what is really stored. The order of reading and writing is what each test is about, so moving a
// read past a write changes its meaning. The last class checks only the translation of statements
// and opens no connection.
const QString kConflict = QStringLiteral(u"该记录已被其他用户修改，请刷新后重试。");

// Two seats on one fresh server database with a keyed and a keyless table.
struct Seats {
  // Declared before the connections, so the directory is removed only after both are destroyed.
  QTemporaryDir dir;
  QString text;
  db::Connection a, b;
  Seats() {
    text = testsupport::emptyDatabase(dir.filePath(QStringLiteral("seats.vqd")));
    a.setConnectionString(text);
    a.open();
    // On the fresh table 甲 gets number 1 with age 30 and 乙 number 2 with age 40; later tests use
    // these numbers directly.
    a.execute(QStringLiteral("create table [人员] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, "
                             "[姓名] TEXT, [年龄] INTEGER)"));
    a.execute(QStringLiteral("create table [权限] ([人员] TEXT, [功能] TEXT, [许可] BOOLEAN)"));
    a.execute(QStringLiteral("insert into [人员] ([姓名],[年龄]) values ('甲', 30), ('乙', 40)"));
    a.execute(QStringLiteral("insert into [权限] values ('甲', '查询', '0'), ('甲', '打印', '0')"));
    b.setConnectionString(text);
    b.open();
  }
  // The query keeps a pointer to the connection, so the result must not outlive the Seats it came
  // from. Tests declare it after Seats and edit the first row without moving to it.
  static std::unique_ptr<db::Query> list(db::Connection &c, const QString &sql) {
    auto q = std::make_unique<db::Query>(&c, QStringLiteral("list"));
    q->setSQL(sql);
    q->open();
    return q;
  }
  // An invalid QVariant means that no row has this name, which is how tests tell a deleted row
  // from one with a value.
  QVariant age(const QString &name) {
    db::Query q(&a, QStringLiteral("age"));
    q.setSQL(QStringLiteral("select [年龄] from [人员] where [姓名]=:n"));
    q.setParam(QStringLiteral("n"), name);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0);
  }
};

// If nothing is thrown, the returned text differs from every expected message, so a write that
// wrongly succeeds fails the comparison. Exceptions other than db::Error pass through.
template <class F> QString refusal(F &&f) {
  try {
    f();
  } catch (const db::Error &e) {
    return e.message();
  }
  return QStringLiteral("not refused");
}

} // namespace

class SeatsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt Test calls this before each test function, so a skip here skips them all.
  void init() {
    if (!testsupport::onServer())
      QSKIP("several seats share a server database only");
  }

  // Through the rows of a dataset.
  void secondEditOfTheSameRowIsRefused() {
    Seats s;
    auto qa = Seats::list(s.a, QStringLiteral("select * from [人员] order by [编号]"));
    // Both lists are read before either seat writes, so each holds age 30 for 甲. Reading this one
    // after the first post would leave no conflict to find.
    auto qb = Seats::list(s.b, QStringLiteral("select * from [人员] order by [编号]"));
    qa->setField(QStringLiteral("年龄"), 31);
    qa->post();
    qb->setField(QStringLiteral("年龄"), 99);
    QCOMPARE(refusal([&] { qb->post(); }), kConflict);
    QCOMPARE(s.age(QStringLiteral("甲")).toInt(), 31); // nothing overwritten
    // Read again, the change goes through.
    qb->close();
    qb->open();
    qb->setField(QStringLiteral("年龄"), 32);
    qb->post();
    QCOMPARE(s.age(QStringLiteral("甲")).toInt(), 32);
    // The seat's own second change needs no new read.
    qb->setField(QStringLiteral("年龄"), 33);
    // The post that stored 32 must also renew what this seat remembers of the row; otherwise 33
    // would be refused as if a stranger had made the change.
    qb->post();
    QCOMPARE(s.age(QStringLiteral("甲")).toInt(), 33);
  }

  void deletingARowTheOtherChangedIsRefused() {
    Seats s;
    auto qa = Seats::list(s.a, QStringLiteral("select * from [人员] order by [编号]"));
    auto qb = Seats::list(s.b, QStringLiteral("select * from [人员] order by [编号]"));
    qa->setField(QStringLiteral("姓名"), QStringLiteral("甲改"));
    qa->post();
    QCOMPARE(refusal([&] { qb->deleteRecord(); }), kConflict);
    // Finding age 30 under the new name shows that the row survived the refused deletion.
    QCOMPARE(s.age(QStringLiteral("甲改")).toInt(), 30);
    // A row the other seat deleted cannot be changed either.
    qa->deleteRecord();
    qb->close();
    qb->open();
    // 甲改 is gone by now, so this list holds 乙 alone and record 0 below is that row.
    auto qc = Seats::list(s.b, QStringLiteral("select * from [人员] order by [编号]"));
    qa->deleteRecord(); // 乙, deleted after seat b read it
    qc->setRecNo(0);
    qc->setField(QStringLiteral("年龄"), 1);
    QCOMPARE(refusal([&] { qc->post(); }), kConflict);
    QVERIFY(!s.age(QStringLiteral("乙")).isValid());
  }

  // Through statements, as entry windows save: the seat read the list, closed
  // it and runs "update ... where [编号]=:bh".
  void statementsCheckWhatTheSeatRead_data() {
    // Seat a runs "other" and then seat b runs "mine", both on row 1.
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("mine");
    QTest::newRow("changed, then changed")
        << "update [人员] set [年龄]=50 where [编号]=:bh"
        << "update [人员] set [姓名]=:xm,[年龄]=:nl where [编号]=:bh";
    QTest::newRow("changed, then deleted") << "update [人员] set [年龄]=50 where [编号]=:bh"
                                           << "delete from [人员] where [编号]=:bh";
    QTest::newRow("deleted, then changed")
        << "delete from [人员] where [编号]=:bh"
        << "update [人员] set [姓名]=:xm,[年龄]=:nl where [编号]=:bh";
  }
  void statementsCheckWhatTheSeatRead() {
    QFETCH(QString, other);
    QFETCH(QString, mine);
    Seats s;
    // The query is closed and destroyed at once, so what the seat read has to be remembered
    // outside it for the later statement to be checked.
    Seats::list(s.b, QStringLiteral("select * from [人员]"))->close();
    db::Query qa(&s.a, QStringLiteral("a"));
    qa.setSQL(other);
    qa.setParam(QStringLiteral("bh"), 1);
    QCOMPARE(qa.execSQL(), 1);
    // This is 50 after an update and invalid after a deletion, so one comparison below serves both
    // kinds of row.
    const QVariant before = s.age(QStringLiteral("甲"));
    db::Query qb(&s.b, QStringLiteral("b"));
    qb.setSQL(mine);
    qb.setParam(QStringLiteral("xm"), QStringLiteral("甲"));
    qb.setParam(QStringLiteral("nl"), 77);
    qb.setParam(QStringLiteral("bh"), 1);
    QCOMPARE(refusal([&] { qb.execSQL(); }), kConflict);
    QCOMPARE(s.age(QStringLiteral("甲")), before);
    // The other row, unchanged since it was read, takes the change.
    qb.setSQL(QStringLiteral("update [人员] set [年龄]=:nl where [编号]=:bh"));
    qb.setParam(QStringLiteral("nl"), 41);
    qb.setParam(QStringLiteral("bh"), 2);
    QCOMPARE(qb.execSQL(), 1);
    // 乙 goes from 40 to 41 although 甲 in the same table is stale for this seat: the check is by
    // row, not by table.
    QCOMPARE(s.age(QStringLiteral("乙")).toInt(), 41);
  }

  // A batch (the permission toggles) is written whole or not at all.
  void batchWithAChangedRowWritesNothing() {
    Seats s;
    auto qb = Seats::list(s.b, QStringLiteral("select * from [权限] where [人员]='甲'"));
    // In batch mode post only collects the change and updateBatch writes it. Were the first row
    // written at once, the check for a half-written batch would fail.
    qb->setBatchMode(true);
    qb->setRecNo(0);
    qb->setField(QStringLiteral("许可"), true);
    qb->post();
    qb->setRecNo(1);
    qb->setField(QStringLiteral("许可"), true);
    qb->post();
    db::Query qa(&s.a, QStringLiteral("a"));
    // Only 打印 is changed, which leaves the batch with one stale row and one that could be written.
    qa.setSQL(QStringLiteral("update [权限] set [许可]='1' where [功能]='打印'"));
    QCOMPARE(qa.execSQL(), 1);
    QCOMPARE(refusal([&] { qb->updateBatch(); }), kConflict);
    // Sorting by 功能 puts 打印 first and 查询 second, the order the checks rely on. The true in 打印
    // comes from seat a; the false in 查询 shows that nothing of the batch was kept.
    auto check =
        Seats::list(s.a, QStringLiteral("select [功能],[许可] from [权限] order by [功能]"));
    QCOMPARE(check->fieldText(QStringLiteral("功能")), QStringLiteral("打印"));
    QCOMPARE(check->field(QStringLiteral("许可")).toBool(), true);
    check->next();
    QCOMPARE(check->field(QStringLiteral("许可")).toBool(), false); // not half written
    // Read again, the batch goes through.
    qb->cancelBatch();
    // There is no post in this loop: moving on with next has to keep the edit, or 打印 would still
    // be true at the last check.
    for (qb->first(); !qb->eof(); qb->next())
      qb->setField(QStringLiteral("许可"), false);
    qb->updateBatch();
    check->close();
    check->open();
    QCOMPARE(check->field(QStringLiteral("许可")).toBool(), false);
  }

  void rowsAddedAtTheSameTimeAllArrive() {
    Seats s;
    // Both transactions are open while the inserts alternate, so numbers are handed out before
    // either seat can see the other's rows.
    db::Transaction ta(s.a);
    db::Transaction tb(s.b);
    for (int i = 0; i < 5; ++i) {
      for (db::Connection *c : {&s.a, &s.b}) {
        db::Query q(c, QStringLiteral("add"));
        q.setSQL(QStringLiteral("insert into [人员] ([姓名],[年龄]) values (:xm, :nl)"));
        q.setParam(QStringLiteral("xm"), c == &s.a ? QStringLiteral("a") : QStringLiteral("b"));
        q.setParam(QStringLiteral("nl"), i);
        q.execSQL();
      }
    }
    tb.commit();
    ta.commit();
    auto q =
        Seats::list(s.a, QStringLiteral("select count(*), count(distinct [编号]) from [人员]"));
    // Two starting rows plus five from each seat make 12; an equal distinct count means no number
    // was given twice.
    QCOMPARE(q->field(0).toInt(), 12);
    QCOMPARE(q->field(1).toInt(), 12);
  }

  void scratchTablesAreEachSeatsOwn() {
    Seats s;
    const QStringList scratch{QStringLiteral("create table [统计] ([班级] TEXT, [人数] INTEGER)")};
    for (db::Connection *c : {&s.a, &s.b}) {
      c->close();
      // The list is set while the connection is closed, and after open the table is there without
      // the test creating it.
      c->setScratchTables(scratch);
      c->open();
    }
    s.a.execute(QStringLiteral("insert into [统计] values ('一班', 40), ('二班', 41)"));
    s.b.execute(QStringLiteral("insert into [统计] values ('三班', 39)"));
    auto qa = Seats::list(s.a, QStringLiteral("select * from [统计] order by [班级]"));
    auto qb = Seats::list(s.b, QStringLiteral("select * from [统计]"));
    // Two rows and one, not three in both: the same name leads each seat to a table of its own.
    QCOMPARE(qa->recordCount(), 2);
    QCOMPARE(qb->recordCount(), 1);
    QCOMPARE(qb->fieldText(QStringLiteral("班级")), QStringLiteral("三班"));
    // Grids change and delete rows of scratch tables too.
    qa->setField(QStringLiteral("人数"), 45);
    qa->post();
    qa->next();
    qa->deleteRecord();
    qa->close();
    // Reopening reads the table again, so the changes are seen as stored and not just as held in
    // the dataset: 一班 went from 40 to 45 and 二班 is gone.
    qa->open();
    QCOMPARE(qa->recordCount(), 1);
    QCOMPARE(qa->field(QStringLiteral("人数")).toInt(), 45);
  }

  // The server goes away in the middle of a save (its process for this seat
  // ends): the save fails with a clear message and nothing of it is stored.
  void connectionLostInTheMiddleOfASave() {
    Seats s;
    // The process number must be asked through seat b, since pg_backend_pid names the process
    // serving the asking connection.
    auto pid = Seats::list(s.b, QStringLiteral("select pg_backend_pid()"));
    const qint64 backend = pid->field(0).toLongLong();
    QString message;
    try {
      // When the error leaves this block, the transaction is destroyed on a dead connection, so
      // its destructor must not throw; a second exception during unwinding would end the program.
      db::Transaction t(s.b);
      db::Query q(&s.b, QStringLiteral("save"));
      q.setSQL(QStringLiteral("insert into [人员] ([姓名],[年龄]) values ('丙', 1)"));
      q.execSQL();
      // Seat a ends the process, after 丙 has been inserted but not committed. The server discards
      // that open transaction, and the next insert meets the broken connection.
      db::Query kill(&s.a, QStringLiteral("kill"));
      kill.setSQL(QStringLiteral("select pg_terminate_backend(:p)"));
      kill.setParam(QStringLiteral("p"), backend);
      kill.open();
      q.setSQL(QStringLiteral("insert into [人员] ([姓名],[年龄]) values ('丁', 2)"));
      q.execSQL();
      t.commit();
    } catch (const db::Error &e) {
      message = e.message();
    }
    // The message stays empty if nothing was thrown, so a save that seems to succeed fails here.
    QVERIFY2(message.startsWith(QStringLiteral(u"与数据库服务器的连接已中断")),
             qPrintable(message));
    // Seat a's connection is untouched and can still look for the rows.
    QVERIFY(!s.age(QStringLiteral("丙")).isValid());
    QVERIFY(!s.age(QStringLiteral("丁")).isValid());
  }

  void passwordNeverComesFromTheConnectionText() {
    db::Connection c;
    c.setConnectionString(db::ConnectionText::buildServer(
        testsupport::serverConninfo(QStringLiteral("postgres")) + QStringLiteral(" password=x")));
    // The refusal has to name PGPASSWORD, the environment variable the PostgreSQL client library
    // reads, so the operator learns where the password belongs.
    QVERIFY(refusal([&] { c.open(); }).contains(QStringLiteral("PGPASSWORD")));
    QVERIFY(!c.isOpen());
  }
};

// Compares translated text and parameter lists with PostgreSQL statements written out by hand.
class ServerStatementsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void translation_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("params");
    QTest::newRow("names and parameters")
        << "select [姓名] from [学生档案] where [所在班级]=:szbj and [当前状态]='在校'"
        << "select \"姓名\" from \"学生档案\" where \"所在班级\"=$1 and \"当前状态\"='在校'"
        << QStringList{"szbj"};
    // Numbers follow first appearance: x is $1 in both places and y is $2, so params holds one
    // entry per name and values must be bound in that order.
    QTest::newRow("a parameter used twice is one")
        << "update [t] set [a]=:x where [b]=:x or [c]=:y"
        << "update \"t\" set \"a\"=$1 where \"b\"=$1 or \"c\"=$2" << QStringList{"x", "y"};
    // Brackets and colons inside quotes are data. The doubled quote in O''Brien does not end the
    // literal, so :z is not taken for a parameter.
    QTest::newRow("literals stay as they are")
        << "select * from [t] where [a]='[x]:y' and [b]='O''Brien :z'"
        << "select * from \"t\" where \"a\"='[x]:y' and \"b\"='O''Brien :z'" << QStringList{};
    // A double quote inside a name is doubled, as it would otherwise end the quoted identifier.
    QTest::newRow("quotes in names") << "select [a\"b] from [t]"
                                     << "select \"a\"\"b\" from \"t\"" << QStringList{};
    // PostgreSQL's own LIKE tells capitals from small letters, hence ILIKE.
    QTest::newRow("like ignores the case of Latin letters")
        << "select * from [t] where [a] like :p"
        << "select * from \"t\" where \"a\" ILIKE $1" << QStringList{"p"};
    // The types widen because PostgreSQL's integer has 32 bits and its real single precision. "By
    // default" still lets an insert supply its own number.
    QTest::newRow("autonumber")
        << "CREATE TABLE [班级] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [人数] INTEGER, [分] "
           "REAL)"
        << "CREATE TABLE \"班级\" (\"编号\" bigint generated by default as identity primary key, "
           "\"人数\" bigint, \"分\" double precision)"
        << QStringList{};
    // The hidden _rowid goes after the declared columns, so an insert without a column list still
    // fills those in order.
    QTest::newRow("a table without a key gets a hidden one")
        << "CREATE TABLE [名单] ([名单] TEXT)"
        << "CREATE TABLE \"名单\" (\"名单\" TEXT, \"_rowid\" bigint generated by default as "
           "identity primary key)"
        << QStringList{};
  }
  void translation() {
    QFETCH(QString, sql);
    QFETCH(QString, text);
    QFETCH(QStringList, params);
    const db::pg::Translated t = db::pg::translate(sql);
    QCOMPARE(t.text, text);
    QCOMPARE(t.params, params);
  }
};

SCHOOLMS_TEST(SeatsTest)
SCHOOLMS_TEST(ServerStatementsTest)
#include "seats_test.moc"
