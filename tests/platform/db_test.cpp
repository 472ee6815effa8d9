// The engine layer: opening, parameters, row sets, filters, batch mode,
// transactions, compaction and the grid model, on small encrypted databases.
#include "app/config.h"
#include "platform/db/connection.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/filekey.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/commits.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both kinds of quote, the separators ; and = and a space are in the password on purpose. The
// tests that open a database through connText thereby also check that the connection text carries
// such a password unchanged.
const QString kPassword = QStringLiteral("k;ey=\"with\" 'odd' chars");

// The default password matches the files makeDb creates. A test that wants the open refused passes
// another one.
QString connText(const QString &path, const QString &pw = kPassword) {
  return db::ConnectionText::build(path, pw);
}

// A small database: a keyed table and a keyless one.
QString makeDb(const QTemporaryDir &dir, const QString &name = QStringLiteral("t.vqd")) {
  const QString path = dir.filePath(name);
  // The password goes in here as it stands, while open() below gets it through the connection
  // text. The two must agree, or the new file is refused as not being a database.
  db::Connection::createFile(path, kPassword);
  db::Connection c;
  c.setConnectionString(connText(path));
  c.open();
  // Tests read these columns by position as well as by name: 0 is the autonumber, 1 the name, 3
  // the pay and 4 the date. AUTOINCREMENT matters too, since the compaction test expects numbers
  // of deleted rows not to be given out again.
  c.execute(QStringLiteral(
      "create table [人员] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [姓名] TEXT, [年龄] INTEGER, "
      "[工资] REAL, [日期] DATE, [在职] BOOLEAN)"));
  // With no key declared, two rows may be equal in every column and only the rowid tells them
  // apart.
  c.execute(QStringLiteral("create table [名单] ([姓名] TEXT, [分数] REAL)"));
  return path;
}

// Holds an open connection for the length of a test. Queries keep a pointer to conn, so tests
// declare them after the Open object and they are destroyed before it. A failed open leaves the
// constructor as a db::Error.
struct Open {
  db::Connection conn;
  explicit Open(const QString &path) {
    conn.setConnectionString(connText(path));
    conn.open();
  }
  // The rows of [名单] that satisfy a where clause.
  int listRows(const QString &where = QStringLiteral("1")) {
    // The clause is pasted into the SQL as it stands, so it must be valid SQL; the default 1 is
    // true for every row. The count comes from the table itself, so changes that a dataset in
    // batch mode still holds back do not show in it.
    db::Query c(&conn, QStringLiteral("count"));
    c.setSQL(QStringLiteral("select count(*) from [名单] where ") + where);
    c.open();
    return c.field(0).toInt();
  }
  // An invalid QVariant is stored as null, which is how tests make rows without an age, pay or
  // date.
  void insert(const QString &name, const QVariant &age, const QVariant &pay, const QVariant &date,
              const QVariant &on) {
    db::Query q(&conn, QStringLiteral("ins"));
    q.setSQL(QStringLiteral("insert into [人员] ([姓名],[年龄],[工资],[日期],[在职]) values "
                            "(:xm,:nl,:gz,:rq,:zz)"));
    q.setParam(QStringLiteral("xm"), name);
    q.setParam(QStringLiteral("nl"), age);
    q.setParam(QStringLiteral("gz"), pay);
    q.setParam(QStringLiteral("rq"), date);
    q.setParam(QStringLiteral("zz"), on);
    // execSQL returns the number of rows changed, here the one inserted. By default a failing
    // QCOMPARE leaves only this helper, and the calling test runs on, already marked as failed.
    QCOMPARE(q.execSQL(), 1);
  }
};

} // namespace

class EngineOpenTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void failures_data() {
    // kind selects the fault that failures() sets up, and message is a part of the expected error
    // text. A wrong password gives the same text as a file of another kind, because a file
    // decrypted with the wrong key does not look like a database.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << 0 << "unable to open database file";
    QTest::newRow("not a database") << 1 << "is not a database";
    QTest::newRow("wrong password") << 2 << "is not a database";
  }
  void failures() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Only the wrong password case opens this file; the other two replace the path.
    QString path = makeDb(dir);
    QString pw = kPassword;
    if (kind == 0) {
      path = dir.filePath(QStringLiteral("absent.vqd"));
    } else if (kind == 1) {
      path = dir.filePath(QStringLiteral("text.vqd"));
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // The file needs some content: SQLite takes a file of zero length for a new, empty database
      // and would not refuse it.
      f.write(QByteArray(4096, 'x'));
    } else {
      pw = QStringLiteral("wrong");
    }
    db::Connection c;
    c.setConnectionString(connText(path, pw));
    try {
      c.open();
      QFAIL("open succeeded");
    } catch (const db::Error &e) {
      // Only a part of the message is compared, so the error may carry more text around it.
      QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // A failed open must leave the connection closed, not half open.
    QVERIFY(!c.isOpen());
  }

  // The connection text survives ";", "=", quotes and spaces in the password
  // and in the folder, as the program builds it.
  void connectionTextRoundTrip_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("password");
    // The passwords must come back character for character: spaces at both ends are not trimmed,
    // and two quotes in a row stay two.
    QTest::newRow("plain") << "data"
                           << "pq35mz09bkds";
    QTest::newRow("separators") << "data"
                                << "a;b=c";
    QTest::newRow("quotes") << "data"
                            << "\"x\";\"\"y";
    QTest::newRow("spaces") << "我的 学校"
                            << "  pad  ";
    QTest::newRow("semicolon folder") << "a;b"
                                      << "p";
  }
  void connectionTextRoundTrip() {
    QFETCH(QString, folder);
    QFETCH(QString, password);
    QTemporaryDir dir;
    // The folder stands for the program's own, and the data path is added below it: folder "data"
    // gives data/data/school.vqd inside the temporary directory. The test creates none of these
    // folders itself.
    const QString exe = dir.filePath(folder) + u'/';
    const QString text = app::BuildConnectionString(exe, password);
    const db::ConnectionText parsed = db::ConnectionText::parse(text);
    QCOMPARE(parsed.password, password);
    QCOMPARE(parsed.dataSource, exe + QStringLiteral("data/school.vqd"));
    // The file is made with the password as given but opened through the text, so the open
    // succeeds only if both lead to the same key.
    db::Connection::createFile(parsed.dataSource, password);
    db::Connection c;
    c.setConnectionString(text);
    c.open();
    QVERIFY(c.isOpen());
  }

  // An open started in the background is finished by open(): its failure is
  // reported there, and a changed connection text is opened afresh.
  void openInBackground() {
    QTemporaryDir dir;
    const QString path = makeDb(dir);
    db::Connection c;
    c.setConnectionString(connText(path, QStringLiteral("wrong")));
    c.openInBackground();
    // Until open() is called the connection counts as closed, however far the background work has
    // got. Without that rule this check would depend on timing.
    QVERIFY(!c.isOpen());
    QVERIFY_THROWS_EXCEPTION(db::Error, c.open());
    c.openInBackground();
    // The background open just started still has the wrong password. Since the text changes before
    // open(), its result must be discarded, or open() would report a failure that belongs to the
    // old text.
    c.setConnectionString(connText(path));
    c.open();
    QVERIFY(c.isOpen());
    c.close();
    c.openInBackground();
    c.close(); // abandoned: nothing stays open
    QVERIFY(!c.isOpen());
    // An abandoned background open must not get in the way of a later one on the same connection;
    // the query below shows that the connection really works.
    c.openInBackground();
    c.open();
    db::Query q(&c, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select count(*) from [人员]"));
    q.open();
    QCOMPARE(q.field(0).toInt(), 0);
  }

  void oneStatementAtATime() {
    QTemporaryDir dir;
    Open o(makeDb(dir));
    db::Query q(&o.conn, QStringLiteral("q"));
    // The second statement makes the whole call fail. Counting [名单] afterwards shows that the
    // table was not dropped.
    q.setSQL(QStringLiteral("delete from [人员]; drop table [名单]"));
    QVERIFY_THROWS_EXCEPTION(db::Error, q.execSQL());
    // A semicolon with nothing after it is no second statement and is accepted.
    q.setSQL(QStringLiteral("select count(*) from [名单];"));
    q.open();
    QCOMPARE(q.field(0).toInt(), 0);
  }

  void closingTheConnectionClosesDatasets() {
    QTemporaryDir dir;
    Open o(makeDb(dir));
    db::Query q(&o.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select * from [人员]"));
    q.open();
    QVERIFY(q.isOpen());
    // The connection closes the datasets opened on it, so q does not go on showing rows of a
    // closed database. The query object itself stays usable.
    o.conn.close();
    QVERIFY(!q.isOpen());
    o.conn.open();
    QVERIFY(!q.isOpen()); // reopening the connection reopens nothing
  }
};

// Values go in through named parameters and come back typed by the declared column type, with null
// as an invalid QVariant. The tests also cover the texts shown for them and how a dataset moves
// over its rows.
class EngineValuesTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void parametersOfEveryKind() {
    QTemporaryDir dir;
    Open o(makeDb(dir));
    // The apostrophe needs no doubling here, because a parameter's value is never part of the SQL
    // text.
    o.insert(QStringLiteral("O'Brien"), 41, 1234.5, QDate(2024, 2, 29), true);
    o.insert(QStringLiteral("空值"), QVariant(), QVariant(), QVariant(), QVariant());
    db::Query q(&o.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select * from [人员] where [姓名]=:xm"));
    q.setParam(QStringLiteral("xm"), QStringLiteral("O'Brien"));
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.field(QStringLiteral("年龄")).toLongLong(), 41);
    QCOMPARE(q.field(QStringLiteral("工资")).toDouble(), 1234.5);
    QCOMPARE(q.field(QStringLiteral("日期")).toDate(), QDate(2024, 2, 29));
    // SQLite has no boolean storage class and keeps such a value as an integer, so the bool has to
    // come from the declared type BOOLEAN.
    QCOMPARE(q.field(QStringLiteral("在职")).typeId(), int(QMetaType::Bool));
    QCOMPARE(q.fieldText(QStringLiteral("日期")), QStringLiteral("2024-02-29"));
    QCOMPARE(q.field(0).toLongLong(), 1); // the autonumber
    q.close();
    q.setSQL(QStringLiteral("select * from [人员] where [姓名]=:xm"));
    q.setParam(QStringLiteral("xm"), QStringLiteral("空值"));
    q.open();
    // Null must stay distinct from 0, false and an empty date: the value is invalid and its text
    // is empty.
    for (const char *f : {"年龄", "工资", "日期", "在职"}) {
      QVERIFY(!q.field(QString::fromUtf8(f)).isValid());
      QCOMPARE(q.fieldText(QString::fromUtf8(f)), QString());
    }
    // A date with a time keeps it; the stored text carries it only then.
    db::Query w(&o.conn, QStringLiteral("w"));
    w.setSQL(QStringLiteral("update [人员] set [日期]=:rq where [姓名]='空值'"));
    w.setParam(QStringLiteral("rq"), QDateTime(QDate(2025, 1, 2), QTime(8, 30)));
    w.execSQL();
    // The open dataset holds the rows as they were read, so it must be closed and opened again to
    // see the update made through w. The parameter xm stays set across this.
    q.close();
    q.open();
    QCOMPARE(q.fieldText(QStringLiteral("日期")), QStringLiteral("2025-01-02 08:30:00"));
  }

  void missingParameterIsAnError() {
    QTemporaryDir dir;
    Open o(makeDb(dir));
    db::Query q(&o.conn, QStringLiteral("q"));
    // SQLite itself treats an unbound parameter as null. The comparison would then be true for no
    // row and the delete would quietly do nothing, so a forgotten parameter has to raise an error
    // instead.
    q.setSQL(QStringLiteral("delete from [人员] where [姓名]=:xm"));
    QVERIFY_THROWS_EXCEPTION(db::Error, q.execSQL());
  }

  void navigation() {
    QTemporaryDir dir;
    Open o(makeDb(dir));
    for (int i = 1; i <= 3; ++i)
      o.insert(QStringLiteral("n%1").arg(i), i, 0.0, QVariant(), false);
    db::Query q(&o.conn, QStringLiteral("q"));
    // Descending order differs from the order of insertion, so the expected n3, n2, n1 can only
    // come from the query.
    q.setSQL(QStringLiteral("select [姓名],[年龄] from [人员] order by [年龄] desc"));
    q.open();
    QCOMPARE(q.fieldCount(), 2);
    QCOMPARE(q.fieldName(1), QStringLiteral("年龄"));
    QStringList seen;
    // The next() after the last row sets eof but does not move, which is why field(1) still gives
    // 1, the age of n1, after the loop.
    for (q.first(); !q.eof(); q.next())
      seen << q.field(0).toString();
    QCOMPARE(seen, QStringList({"n3", "n2", "n1"}));
    QCOMPARE(q.field(1).toInt(), 1); // stays on the last row after the end
    // The dataset is still open when its text is replaced; the open() that follows must show the
    // new result. With no rows, eof is true at once, without a call to first().
    q.setSQL(QStringLiteral("select * from [人员] where [年龄]>99"));
    q.open();
    QVERIFY(q.eof());
    QCOMPARE(q.recordCount(), 0);
  }
};

// A change starts with setField or append on the current row and reaches the table with post, with
// a move to another row or, in batch mode, with updateBatch. Where the table's content matters, a
// second query reads it, so that the dataset's own copy of the rows cannot hide a missing write.
class EngineChangesTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Rows of a table without a key are changed and deleted by their rowid.
  void keylessEditPostDeleteAppend() {
    QTemporaryDir dir;
    Open o(makeDb(dir));
    o.conn.execute(QStringLiteral("insert into [名单] values ('甲', 1), ('甲', 1), ('乙', 2)"));
    db::Query q(&o.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select * from [名单]"));
    q.open();
    // Record numbers start at 0, so this is the second 甲, with rowid 2. An update that looked for
    // equal values would change rowid 1 as well.
    q.setRecNo(1);
    q.edit();
    q.setField(QStringLiteral("分数"), 9.5);
    q.post();
    q.first();
    q.deleteRecord(); // the first of two equal rows only
    // Only the name is set, so the score stays null and the row reads 丙= in the result.
    q.append();
    q.setField(QStringLiteral("姓名"), QStringLiteral("丙"));
    q.post();
    db::Query check(&o.conn, QStringLiteral("c"));
    // Rowid order is the order of insertion here: 2 and 3 remain, and the new row comes after
    // them. The score 2 is shown without a decimal point although the column is REAL.
    check.setSQL(QStringLiteral("select [姓名],[分数] from [名单] order by _rowid_"));
    check.open();
    QStringList rows;
    for (check.first(); !check.eof(); check.next())
      rows << check.fieldText(QStringLiteral("姓名")) + u'=' +
                  check.fieldText(QStringLiteral("分数"));
    QCOMPARE(rows, QStringList({"甲=9.5", "乙=2", "丙="}));
  }

  // Moving off a new row nobody typed into drops it; a row with a value set is
  // written, as an explicit post would.
  void untouchedNewRowIsDropped() {
    QTemporaryDir dir;
    Open o(makeDb(dir));
    o.conn.execute(QStringLiteral("insert into [名单] values ('甲', 1)"));
    db::Query q(&o.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select * from [名单]"));
    q.open();
    q.append();
    q.first(); // leaves the untouched row
    QCOMPARE(q.recordCount(), 1);
    q.append();
    q.append(); // a second append drops the first, untouched one
    q.setField(QStringLiteral("姓名"), QStringLiteral("乙"));
    // Leaving the row posts it, since a value was set. The dataset's count and the table's count
    // are both checked, as a row kept only in memory would raise just the first.
    q.first();
    QCOMPARE(q.recordCount(), 2);
    QCOMPARE(o.listRows(), 2);
  }

  void appendShowsTheAutonumber() {
    QTemporaryDir dir;
    Open o(makeDb(dir));
    db::Query q(&o.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select * from [人员]"));
    q.open();
    q.append();
    q.setField(QStringLiteral("姓名"), QStringLiteral("新"));
    // The row stays current after the post and takes over the number SQLite gave it, so the key
    // can be read without opening the dataset again.
    q.post();
    QCOMPARE(q.field(QStringLiteral("编号")).toLongLong(), 1);
    QCOMPARE(q.recordCount(), 1);
  }

  void batchModeHoldsChangesUntilUpdate() {
    QTemporaryDir dir;
    Open o(makeDb(dir));
    o.conn.execute(QStringLiteral("insert into [名单] values ('甲', 1), ('乙', 2)"));
    auto count = [&](const QString &where) { return o.listRows(where); };
    db::Query q(&o.conn, QStringLiteral("q"));
    q.setBatchMode(true);
    q.setSQL(QStringLiteral("select * from [名单]"));
    q.open();
    // No edit() comes first: setField on the current row starts the edit itself.
    q.setField(QStringLiteral("分数"), 50);
    q.post();
    q.next();
    q.deleteRecord();
    q.append();
    q.setField(QStringLiteral("姓名"), QStringLiteral("丙"));
    q.post();
    QVERIFY(q.hasPendingUpdates());
    // The table still has both rows with their old scores, although the dataset already has one
    // changed, one deleted and one added.
    QCOMPARE(count(QStringLiteral("[分数]=50")), 0);
    QCOMPARE(count(QStringLiteral("[姓名]='乙'")), 1);
    q.close(); // closing without the batch update drops the changes
    QCOMPARE(count(QStringLiteral("1")), 2);
    // The dataset reads the two original rows again, and the same three changes are made once
    // more, this time to be kept.
    q.open();
    q.setField(QStringLiteral("分数"), 50);
    q.post();
    q.next();
    q.deleteRecord();
    q.append();
    q.setField(QStringLiteral("姓名"), QStringLiteral("丙"));
    // The appended row has not been posted. updateBatch must post it first, or 丙 would be missing
    // from the table.
    q.updateBatch();
    QVERIFY(!q.hasPendingUpdates());
    QCOMPARE(count(QStringLiteral("[分数]=50")), 1);
    QCOMPARE(count(QStringLiteral("[姓名]='乙'")), 0);
    QCOMPARE(count(QStringLiteral("[姓名]='丙'")), 1);
  }

  // Writes grouped by a transaction guard (nested ones included) or by a
  // batch update commit once; single statements commit one each.
  void groupedWritesCommitOnce() {
    QTemporaryDir dir;
    Open o(makeDb(dir));
    auto insert = [&](const QString &name) {
      db::Query q(&o.conn, QStringLiteral("ins"));
      q.setSQL(QStringLiteral("insert into [名单] ([姓名]) values (:xm)"));
      q.setParam(QStringLiteral("xm"), name);
      q.execSQL();
    };
    {
      // Each counter lives in a block of its own and so counts only the writes of that block.
      // Where counting() is false no number is available and the comparison is skipped.
      testsupport::CommitCounter counter(o.conn);
      insert(QStringLiteral("甲"));
      insert(QStringLiteral("乙"));
      if (counter.counting())
        QCOMPARE(counter.commits(), 2);
    }
    {
      testsupport::CommitCounter counter(o.conn);
      db::Transaction t(o.conn);
      for (int i = 0; i < 5; ++i)
        insert(QStringLiteral("丙%1").arg(i));
      {
        // The inner commit only joins its writes to the outer transaction; the file sees one
        // commit, at t.commit().
        db::Transaction inner(o.conn);
        insert(QStringLiteral("丁"));
        inner.commit();
      }
      t.commit();
      if (counter.counting())
        QCOMPARE(counter.commits(), 1);
    }
    {
      db::Query q(&o.conn, QStringLiteral("q"));
      q.setBatchMode(true);
      q.setSQL(QStringLiteral("select * from [名单]"));
      q.open();
      // Created after open(), so that only the writes of the batch are counted.
      testsupport::CommitCounter counter(o.conn);
      for (q.first(); !q.eof(); q.next()) {
        q.setField(QStringLiteral("分数"), 60);
        q.post();
      }
      q.first();
      q.deleteRecord();
      q.updateBatch();
      if (counter.counting())
        QCOMPARE(counter.commits(), 1);
    }
    // The table had 2 + 5 + 1 = 8 rows. All of them got the score 60 and the first was then
    // deleted, which leaves 7.
    QCOMPARE(o.listRows(QStringLiteral("[分数]=60")), 7);
  }

  void transactionRollsBackOnError() {
    QTemporaryDir dir;
    Open o(makeDb(dir));
    auto rows = [&] { return o.listRows(); };
    // The second insert fails because its table does not exist. The exception destroys t before
    // commit is reached, and that undoes the first insert. If nothing were thrown, the commit
    // would keep the row and the count of 0 below would fail.
    try {
      db::Transaction t(o.conn);
      o.conn.execute(QStringLiteral("insert into [名单] values ('甲', 1)"));
      o.conn.execute(QStringLiteral("insert into [没有这个表] values (1)"));
      t.commit();
    } catch (const db::Error &) {
    }
    QCOMPARE(rows(), 0);
    {
      db::Transaction t(o.conn); // an early return: no commit
      o.conn.execute(QStringLiteral("insert into [名单] values ('甲', 1)"));
    }
    QCOMPARE(rows(), 0);
    {
      // The inner guard ends without a commit, so 乙 is undone, while 甲, written before it began,
      // is kept by the outer commit.
      db::Transaction outer(o.conn);
      o.conn.execute(QStringLiteral("insert into [名单] values ('甲', 1)"));
      {
        db::Transaction inner(o.conn);
        o.conn.execute(QStringLiteral("insert into [名单] values ('乙', 1)"));
      } // the inner part alone is undone
      outer.commit();
    }
    QCOMPARE(rows(), 1);
  }
};

// A filter is a list of conditions joined by "and", each with a column in brackets, an operator
// and a literal. Literals are compared by the type of the column, and a star at either end of a
// like pattern stands for any text. A dataset tests its rows against the filter in memory and may
// also let the engine leave out rows that cannot pass; both ways must show the same rows.
class EngineFilterTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void filters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("equal") << "[姓名]='张三'" << QStringList{"张三"};
    QTest::newRow("contains") << "[姓名] like '*三*'" << QStringList{"张三", "李三丰"};
    QTest::newRow("latin case") << "[姓名] like '*smith*'" << QStringList{"John SMITH"};
    // Two quotes inside a literal stand for one, so the pattern asks for names that contain an
    // apostrophe.
    QTest::newRow("quote") << "[姓名] like '*''*'" << QStringList{"O'Neil"};
    // The signs % and _ are wildcards in SQL but ordinary characters here; otherwise this row and
    // the next would pass every name.
    QTest::newRow("percent") << "[姓名] like '*%*'" << QStringList{"100%"};
    QTest::newRow("underscore") << "[姓名] like '*_*'" << QStringList{"a_b"};
    // Only the outer stars are wildcards. The inner one stands for itself, so a*b passes and a_b
    // does not.
    QTest::newRow("star") << "[姓名] like '*a*b*'" << QStringList{"a*b"};
    // The whole text between the outer quotes is one value, ' or 1=1 --, which no name equals.
    QTest::newRow("sql text") << "[姓名]=''' or 1=1 --'" << QStringList{};
    QTest::newRow("number greater") << "[年龄]>9" << QStringList{"张三", "李三丰"};
    // The column is an integer, so even a quoted literal is compared as a number. As text, "10"
    // would come before "9" and 张三 would be lost.
    QTest::newRow("number as text") << "[年龄]>'9'" << QStringList{"张三", "李三丰"};
    // Both ends belong to the range: 2024-12-31 passes, while 2024-01-31 falls just outside.
    // O'Neil has no date, and null passes neither comparison.
    QTest::newRow("date range") << "[日期]>='2024-02-01' and [日期]<='2024-12-31'"
                                << QStringList{"李三丰", "100%"};
    // As text, "2024-03-09" comes before "2024-2-1" and would be dropped; compared as dates it
    // passes.
    QTest::newRow("date not text")
        << "[日期]>='2024-2-1'" << QStringList{"李三丰", "John SMITH", "100%"};
    QTest::newRow("joined") << "[姓名] like '*三*' and [年龄]<20" << QStringList{"张三"};
    QTest::newRow("empty") << "" << QStringList{"张三", "李三丰", "John SMITH", "O'Neil",
                                                "100%", "a_b",    "a*b"};
  }
  void filters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    Open o(makeDb(dir));
    o.insert(QStringLiteral("张三"), 10, 0.0, QDate(2023, 5, 1), true);
    o.insert(QStringLiteral("李三丰"), 80, 0.0, QDate(2024, 3, 9), true);
    o.insert(QStringLiteral("John SMITH"), 9, 0.0, QDate(2025, 1, 1), true);
    o.insert(QStringLiteral("O'Neil"), 2, 0.0, QVariant(), true);
    o.insert(QStringLiteral("100%"), 3, 0.0, QDate(2024, 12, 31), true);
    o.insert(QStringLiteral("a_b"), 4, 0.0, QDate(2024, 1, 31), true);
    o.insert(QStringLiteral("a*b"), 5, 0.0, QDate(2023, 1, 1), true);
    db::Query q(&o.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select * from [人员]"));
    q.open();
    q.setFilter(filter);
    // Setting a filter and switching it on are separate steps; the text is kept and readable
    // either way.
    q.setFiltered(true);
    QCOMPARE(q.filter(), filter);
    QVERIFY(q.filtered());
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
      seen << q.fieldText(QStringLiteral("姓名"));
    QCOMPARE(seen, names);

    // The same conditions handed over as they stand (column, operator,
    // value) pass the same rows, and their text reads back as them.
    QList<db::Condition> given;
    const db::Filter parsed = db::Filter::parse(filter);
    // The parsed literal is already free of its quotes, so the conditions handed over hold plain
    // values.
    for (const db::Condition &c : parsed.conditions())
      given.push_back({c.column, c.op, c.literal});
    // Filtering is still on, so the new filter takes effect without another setFiltered.
    q.setFilter(db::Filter::of(given));
    seen.clear();
    for (q.first(); !q.eof(); q.next())
      seen << q.fieldText(QStringLiteral("姓名"));
    QCOMPARE(seen, names);
    // The text is now built from the conditions rather than copied, so parsing it again shows that
    // quotes and operators are written correctly. For the empty filter both lists are empty.
    const QList<db::Condition> reread = db::Filter::parse(q.filter()).conditions();
    QCOMPARE(reread.size(), given.size());
    for (qsizetype i = 0; i < given.size(); ++i) {
      QCOMPARE(reread[i].column, given[i].column);
      QCOMPARE(reread[i].op, given[i].op);
      QCOMPARE(reread[i].literal, given[i].literal);
    }
    q.setFiltered(false); // off again: every row
    QCOMPARE(q.recordCount(), 7);
  }

  void malformedFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::newRow("open quote") << "[姓名]='abc";
    QTest::newRow("no operator") << "[姓名] 'abc'";
    QTest::newRow("no and") << "[姓名]='a' [年龄]=1";
    // This row and the next are well formed as text; they fail only against the columns of the
    // dataset.
    QTest::newRow("unknown column") << "[没有]='a'";
    QTest::newRow("bad number") << "[年龄]>'abc'";
  }
  void malformedFilters() {
    QFETCH(QString, filter);
    QTemporaryDir dir;
    Open o(makeDb(dir));
    o.insert(QStringLiteral("张三"), 10, 0.0, QDate(2023, 5, 1), true);
    db::Query q(&o.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select * from [人员]"));
    q.open();
    // Either call may report the error, so both stand in the block.
    QVERIFY_THROWS_EXCEPTION(db::Error, {
      q.setFilter(filter);
      q.setFiltered(true);
    });
  }

  // Filtering rows converts no literal: dates, numbers and patterns are
  // converted when the filter is set, once each.
  void literalsAreConvertedOnce() {
    QTemporaryDir dir;
    Open o(makeDb(dir));
    {
      db::Transaction t(o.conn);
      for (int i = 0; i < 300; ++i)
        o.insert(QStringLiteral("人%1").arg(i), i, 0.0, QDate(2024, 1, 1).addDays(i), true);
      t.commit();
    }
    db::Query q(&o.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select * from [人员]"));
    q.open();
    // The counter is shared by all filters of the process, so only the difference counts.
    const qint64 before = db::Filter::literalConversions();
    q.setFilter(QStringLiteral(
        "[姓名] like '*人1*' and [日期]>='2024-02-01' and [日期]<='2024-12-31' and [年龄]<200"));
    // One conversion for each of the four conditions, done while filtering is still off.
    QCOMPARE(db::Filter::literalConversions() - before, 4);
    q.setFiltered(true);
    // The pattern passes 1, 10 to 19 and 100 to 199. The lower date is day 31 counted from 0,
    // which drops the first eleven; the upper date lies beyond the last row, and the age limit
    // also allows no more than 199.
    QCOMPARE(q.recordCount(), 100); // 人100..人199
    q.setFiltered(false);
    q.close();
    // The filter is switched on while the dataset is closed, so the next open() has to apply it.
    q.setFiltered(true);
    q.open(); // a reload filters again, still without converting
    QCOMPARE(q.recordCount(), 100);
    QCOMPARE(db::Filter::literalConversions() - before, 4);
  }

  // A dataset opened with its filter on reads only what the filter may pass,
  // and shows exactly the rows the filter shows over every row in memory;
  // changing the filter and turning it off read again where needed.
  void pushedReadsServeTheFilter_data() {
    // The changed filter is set while the rows of the first are loaded. Some changes pass fewer of
    // those rows, others need rows that were not read.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("narrowed"); // the engine tested a part of it
    QTest::addColumn<QString>("changed");
    QTest::newRow("contains, then narrower")
        << "[姓名] like '*三*'" << true << "[姓名] like '*三*' and [年龄]<20";
    QTest::newRow("contains, then another") << "[姓名] like '*三*'" << true << "[姓名] like '*a*'";
    QTest::newRow("start") << "[姓名] like '李*'" << true << "[姓名] like '*丰'";
    // Without a star the pattern must fit the whole name, and the % is an ordinary character.
    QTest::newRow("whole") << "[姓名] like '100%'" << true << "[姓名]='100%'";
    QTest::newRow("percent") << "[姓名] like '*%*'" << true << "[姓名] like '*_*'";
    QTest::newRow("escape sign") << "[姓名] like '*!*'" << true << "[姓名] like '*''*'";
    // No part of a condition with Latin letters goes to the engine in this case, so every row is
    // read and tested in memory without regard to case.
    QTest::newRow("latin case") << "[姓名] like '*smith*'" << false << "[姓名]='JOHN smith'";
    QTest::newRow("date range") << "[日期]>='2024-02-01' and [日期]<='2024-12-31'" << true
                                << "[日期]>='2024-02-01'";
    QTest::newRow("date equal") << "[日期]='2024-02-01'" << true << "[日期]='2024-03-09'";
    QTest::newRow("date after") << "[日期]>'2024-02-01'" << true << "[日期]<'2024-03-10'";
    QTest::newRow("date until") << "[日期]<='2024-03-09'" << true << "[日期]<>'2024-03-09'";
    // The literal lacks leading zeros and so does not have the form of the stored dates. It is
    // left to the test in memory, where it counts as a date.
    QTest::newRow("date written otherwise") << "[日期]>='2024-2-1'" << false << "[日期]>'2024-2-1'";
    QTest::newRow("number") << "[年龄]>9" << false << "[年龄]>9 and [姓名] like '*三*'";
    QTest::newRow("equal") << "[姓名]='张三'" << true << "[姓名]='张三' and [日期]<'2024-01-01'";
  }
  void pushedReadsServeTheFilter() {
    QFETCH(QString, filter);
    QFETCH(bool, narrowed);
    QFETCH(QString, changed);
    QTemporaryDir dir;
    Open o(makeDb(dir));
    // Dates as stored by the program, a time after the day, and a date
    // written by hand without leading zeros.
    o.insert(u"张三"_s, 10, 0.0, QDate(2023, 5, 1), true);
    // A plain string is stored as it stands, so this date lacks its zeros. Compared as text with
    // 2024-02-01 it would sort differently from the other dates of March.
    o.insert(u"李三丰"_s, 80, 0.0, u"2024-3-9"_s, true);
    // The time puts this value on the last day of the range but after midnight, where a comparison
    // of texts and one of dates can differ.
    o.insert(u"John SMITH"_s, 9, 0.0, QDateTime(QDate(2024, 12, 31), QTime(10, 0)), true);
    o.insert(u"O'Neil"_s, 2, 0.0, QVariant(), true);
    o.insert(u"100%"_s, 3, 0.0, QDate(2024, 3, 9), true);
    o.insert(u"a_b"_s, 4, 0.0, QDateTime(QDate(2024, 2, 1), QTime(8, 30)), true);
    o.insert(u"a*b"_s, 5, 0.0, QDate(2024, 2, 1), true);
    o.insert(u"a!b"_s, 6, 0.0, QDate(2024, 2, 2), true);
    const auto names = [](db::Query &q) {
      QStringList seen;
      for (q.first(); !q.eof(); q.next())
        seen << q.fieldText(u"姓名"_s);
      return seen;
    };
    // The filters over every row in memory.
    db::Query whole(&o.conn, u"whole"_s);
    whole.setSQL(u"select * from [人员]"_s);
    whole.open();
    whole.setFilter(filter);
    whole.setFiltered(true);
    const QStringList expected = names(whole);
    whole.setFilter(changed);
    const QStringList expectedChanged = names(whole);
    // If this dataset had also read a part only, both sides of the comparisons below could be
    // wrong in the same way.
    QVERIFY(whole.holdsEveryRow());

    db::Query q(&o.conn, u"q"_s);
    q.setSQL(u"select * from [人员]"_s);
    q.open();
    q.close();
    // Set while the dataset is closed, so that open() already knows what it may leave out.
    q.setFilter(filter);
    q.setFiltered(true);
    q.open();
    QCOMPARE(q.holdsEveryRow(), !narrowed);
    QCOMPARE(names(q), expected);
    // When the new filter needs rows that were left out, such as *a* after *三*, the dataset must
    // read again; filtering the rows at hand would lose them.
    q.setFilter(changed);
    QCOMPARE(names(q), expectedChanged);
    q.setFiltered(false);
    QVERIFY(q.holdsEveryRow());
    QCOMPARE(q.recordCount(), 8);
    // Pending changes of batch mode need every row.
    q.close();
    q.setFilter(filter);
    q.setFiltered(true);
    q.open();
    // The switch is made on an open dataset that may hold a part only. It must fetch the rest at
    // once, while the filter stays on and shows the same rows.
    q.setBatchMode(true);
    QVERIFY(q.holdsEveryRow());
    QCOMPARE(names(q), expected);
  }

  // A stored value is tested on its bytes where they decide, and the answer is
  // the one the full value gives; other forms say so (-1) and are read.
  void storedBytesAgreeWithValues_data() {
    // expected is the answer of the condition, and fromBytes tells whether the stored form alone
    // is enough to give it.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<bool>("fromBytes");
    const int text = int(db::FieldKind::Text), date = int(db::FieldKind::Date),
              number = int(db::FieldKind::Integer), yesNo = int(db::FieldKind::Bool);
    QTest::newRow("chinese inside")
        << "[c] like '*三*'" << text << QVariant(u"李三丰"_s) << true << true;
    // 三 is inside the name but not at its start, so the answer is a definite no.
    QTest::newRow("chinese start")
        << "[c] like '三*'" << text << QVariant(u"李三丰"_s) << false << true;
    QTest::newRow("chinese end") << "[c] like '*丰'" << text << QVariant(u"李三丰"_s) << true
                                 << true;
    QTest::newRow("ascii case") << "[c] like '*smith*'" << text << QVariant(u"John SMITH"_s) << true
                                << true;
    // Latin letters next to Chinese ones are not decided on the bytes, though the value matches;
    // the pure ASCII name above is.
    QTest::newRow("latin in chinese")
        << "[c] like '*smith*'" << text << QVariant(u"张SMITH"_s) << true << false;
    QTest::newRow("accented case") << "[c]='élan'" << text << QVariant(u"ÉLAN"_s) << true << false;
    QTest::newRow("equal ignores case")
        << "[c]='abc'" << text << QVariant(u"ABC"_s) << true << true;
    QTest::newRow("not equal") << "[c]<>'张三'" << text << QVariant(u"张三"_s) << false << true;
    // The pattern is longer than the value, so it cannot fit, and the comparison must not run past
    // the end of the bytes.
    QTest::newRow("longer pattern")
        << "[c] like '*张三丰*'" << text << QVariant(u"张三"_s) << false << true;
    // The literal is already converted to a date, so its missing zeros do not matter; what counts
    // is that the stored text has the plain form of a day.
    QTest::newRow("date range") << "[c]>='2024-2-1'" << date << QVariant(u"2024-02-01"_s) << true
                                << true;
    QTest::newRow("date before") << "[c]<'2024-02-01'" << date << QVariant(u"2024-02-01"_s) << false
                                 << true;
    QTest::newRow("date contains")
        << "[c] like '*-03-*'" << date << QVariant(u"2024-03-09"_s) << true << true;
    QTest::newRow("date with time")
        << "[c]>='2024-02-01'" << date << QVariant(u"2024-02-01 08:30:00"_s) << true << false;
    QTest::newRow("number") << "[c]>9" << number << QVariant(qint64(10)) << true << true;
    // As numbers, 10 is greater than 9.5, so the answer is no. As text, "10" would come first and
    // pass.
    QTest::newRow("number as text")
        << "[c]<='9.5'" << number << QVariant(qint64(10)) << false << true;
    // Any number other than 0 counts as yes, so a stored 5 equals 1.
    QTest::newRow("yes/no") << "[c]=1" << yesNo << QVariant(qint64(5)) << true << true;
    // A null passes no comparison, and that is known without reading a value.
    QTest::newRow("null") << "[c]='x'" << text << QVariant() << false << true;
  }
  void storedBytesAgreeWithValues() {
    QFETCH(QString, filter);
    QFETCH(int, kind);
    QFETCH(QVariant, stored);
    QFETCH(bool, expected);
    QFETCH(bool, fromBytes);
    const db::Condition c = db::Filter::parse(filter).conditions().value(0);
    // The cell below only points into these bytes, so they must stay alive until matchesStored has
    // run.
    const QByteArray utf8 = stored.toString().toUtf8();
    db::Cell v;
    QVariant full = stored; // what the dataset reads the stored value as
    if (stored.typeId() == QMetaType::LongLong) {
      v.tag = db::TagInt;
      v.integer = stored.toLongLong();
      if (db::FieldKind(kind) == db::FieldKind::Bool)
        full = stored.toLongLong() != 0;
    } else if (stored.isValid()) {
      v.tag = db::TagText;
      v.bytes = utf8.constData();
      v.length = utf8.size();
      if (db::FieldKind(kind) == db::FieldKind::Date) {
        // The format demands a time, so a plain day gives an invalid result and is then read as a
        // date.
        const QDateTime when = QDateTime::fromString(stored.toString(), u"yyyy-MM-dd hh:mm:ss"_s);
        full = when.isValid() ? QVariant(when)
                              : QVariant(QDate::fromString(stored.toString(), Qt::ISODate));
      }
    }
    // The full value gives the reference answer; the stored form may decline to answer but must
    // not contradict it.
    QCOMPARE(db::Filter::matches(c, full), expected);
    // The result is 1 for a match, 0 for none and -1 where the bytes do not decide.
    const int r = db::Filter::matchesStored(c, db::FieldKind(kind), v);
    QCOMPARE(r >= 0, fromBytes);
    if (r >= 0)
      QCOMPARE(r == 1, expected);
  }

  void quoteLiteralDoublesQuotes() {
    // Each of the two inner quotes is doubled and one is put at each end; the parser below turns
    // the text back into the original.
    QCOMPARE(db::quoteLiteral(QStringLiteral("O'Ne'il")), QStringLiteral("'O''Ne''il'"));
    const db::Filter f =
        db::Filter::parse(QStringLiteral("[姓名]=") + db::quoteLiteral(QStringLiteral("O'Ne'il")));
    QCOMPARE(f.conditions().value(0).literal, QStringLiteral("O'Ne'il"));
  }
};

class EngineCompactionTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // A file's key is derived from the password once and then reused for
  // files with the same salt (the same file again, its compacted copy), never
  // for another password or another file's salt.
  void keysAreDerivedOncePerPasswordAndSalt() {
    SCHOOLMS_FILE_ONLY();
    QTemporaryDir dir;
    const QString a = makeDb(dir, QStringLiteral("a.vqd"));
    const QString b = makeDb(dir, QStringLiteral("b.vqd"));
    // The counter covers the whole process. It is read after both files are made, and each step
    // compares with the last reading and then moves it on.
    int derived = db::FileKey::derivations();
    // Each step: the file, the password, whether it opens, keys derived.
    auto step = [&](const QString &path, const QString &pw, bool opens, int derivations) {
      // The connection ends with the step, so a key reused in a later step must be kept outside
      // the connection.
      db::Connection c;
      c.setConnectionString(connText(path, pw));
      try {
        c.open();
        // The insert proves that the key really fits, and its rows are counted at the end: the
        // three successful steps on [a] leave three.
        c.execute(QStringLiteral("insert into [名单] values ('x', 1)"));
        QVERIFY2(opens, qPrintable(path + u' ' + pw));
      } catch (const db::Error &e) {
        QVERIFY2(!opens, qPrintable(e.message()));
        QVERIFY2(e.message().contains(u"is not a database"), qPrintable(e.message()));
      }
      QCOMPARE(db::FileKey::derivations() - derived, derivations);
      derived = db::FileKey::derivations();
    };
    step(a, kPassword, true, 1);
    step(a, kPassword, true, 0);
    step(b, kPassword, true, 1); // the same password, another salt
    step(a, QStringLiteral("wrong"), false, 1);
    step(a, QStringLiteral("wrong"), false, 1); // a refused key is not kept
    // The two refused attempts and the open of [b] in between have not pushed out the good key of
    // [a].
    step(a, kPassword, true, 0);
    // The compacted file keeps the source's salt; with another password it
    // gets a salt and a key of its own.
    const QString same = dir.filePath(QStringLiteral("same.vqd"));
    const QString other = dir.filePath(QStringLiteral("other.vqd"));
    const QString otherPassword = QStringLiteral("另一个密码");
    db::compactDatabase(connText(a), connText(same));
    db::compactDatabase(connText(a), connText(other, otherPassword));
    // Compacting may derive keys as well, so the counter is read again before the next steps.
    derived = db::FileKey::derivations();
    step(same, kPassword, true, 0);
    // The password is known, but the file has a salt of its own, so a key is derived and then
    // refused.
    step(other, kPassword, false, 1);
    step(other, otherPassword, true, 1);
    step(other, otherPassword, true, 0);
    Open o(same);
    QCOMPARE(o.listRows(), 4); // three rows from [a], one from the step above
  }

  void compactsIntoTarget() {
    QTemporaryDir dir;
    const QString src = makeDb(dir);
    {
      Open o(src);
      db::Transaction t(o.conn);
      for (int i = 0; i < 2000; ++i)
        o.insert(QStringLiteral("人%1").arg(i), i, i * 1.5, QDate(2024, 1, 1).addDays(i % 300),
                 i % 2 == 0);
      t.commit();
      // Ages 0 to 99 stay, 100 rows of 2000. By default SQLite keeps the freed pages in the file,
      // so the size read below still includes them.
      o.conn.execute(QStringLiteral("delete from [人员] where [年龄]>=100"));
    }
    const QString target = dir.filePath(QStringLiteral("school1.vqd"));
    const qint64 before = QFileInfo(src).size();
    db::compactDatabase(connText(src), connText(target));
    QVERIFY(QFileInfo(target).size() <= before);
    Open o(target);
    db::Query q(&o.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select count(*), sum([年龄]) from [人员]"));
    q.open();
    QCOMPARE(q.field(0).toInt(), 100);
    // The sum of 0 to 99 is 4950, so the right rows arrived and not just the right number of them.
    QCOMPARE(q.field(1).toInt(), 4950);
    // The autonumber continues after the highest ever given.
    o.insert(QStringLiteral("新"), 1, 0.0, QVariant(), false);
    // The highest number still in the table is 100, but 2000 were given out. The new row gets 2001
    // only if the copy carries over the counter of the autonumber; otherwise it would get 101.
    q.setSQL(QStringLiteral("select max([编号]) from [人员]"));
    q.open();
    QCOMPARE(q.field(0).toInt(), 2001);
  }

  void failsCleanly() {
    QTemporaryDir dir;
    const QString src = makeDb(dir);
    // The bytes are read while no connection has the file open, and are compared again after the
    // three failed attempts.
    const QByteArray original = [&] {
      QFile f(src);
      f.open(QIODevice::ReadOnly);
      return f.readAll();
    }();
    // A target in a folder that does not exist, then a target that exists.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/school1.vqd"));
    QVERIFY_THROWS_EXCEPTION(db::Error, db::compactDatabase(connText(src), connText(nowhere)));
    QVERIFY(!QFileInfo::exists(nowhere));
    const QString existing = dir.filePath(QStringLiteral("school1.vqd"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. Even an empty target must be refused rather than overwritten.
    QFile(existing).open(QIODevice::WriteOnly);
    QVERIFY_THROWS_EXCEPTION(db::Error, db::compactDatabase(connText(src), connText(existing)));
    // A source with the wrong password.
    QVERIFY_THROWS_EXCEPTION(db::Error,
                             db::compactDatabase(connText(src, QStringLiteral("bad")),
                                                 connText(dir.filePath(QStringLiteral("x.vqd")))));
    // The failure must not leave a target behind, as a file of that name would make the next
    // attempt fail too.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.vqd"))));
    QFile f(src);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), original);
  }
};

// The model shows the rows of a dataset in a view and keeps one current row for both, whichever
// side moves it. It follows filtering and closing without being told by the test.
class DatasetModelTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void showsRowsAndSharesTheCurrentRow() {
    QTemporaryDir dir;
    Open o(makeDb(dir));
    // The third row gets pay 3 / 2.0 = 1.5 and the date 2024-01-03, the values checked below at
    // model row 2.
    for (int i = 1; i <= 5; ++i)
      o.insert(QStringLiteral("n%1").arg(i), i, i / 2.0, QDate(2024, 1, i), i % 2);
    db::Query q(&o.conn, QStringLiteral("q"));
    q.setSQL(QStringLiteral("select * from [人员]"));
    q.open();
    db::DatasetModel model;
    model.setDataset(&q);
    QTableView view;
    model.attachView(&view);
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("姓名"));
    QCOMPARE(model.index(2, 4).data().toString(), QStringLiteral("2024-01-03"));
    QCOMPARE(model.index(2, 3).data().toString(), QStringLiteral("1.5"));
    // Moving in the view moves the dataset: row 3 counted from 0 is the fourth record, n4.
    view.setCurrentIndex(model.index(3, 1));
    QCOMPARE(q.recNo(), 3);
    QCOMPARE(q.fieldText(QStringLiteral("姓名")), QStringLiteral("n4"));
    // The other direction: moving the dataset moves the selection in the view.
    q.first();
    QCOMPARE(view.currentIndex().row(), 0);
    // Only ages 4 and 5 pass, and the model's row count must drop with the dataset's.
    q.setFilter(QStringLiteral("[年龄]>3"));
    q.setFiltered(true);
    QCOMPARE(model.rowCount(), 2);
    // A closed dataset has no rows to show, so the model must become empty instead of keeping the
    // old ones.
    q.close();
    QCOMPARE(model.rowCount(), 0);
  }
};

// The Q_OBJECT classes are defined in a source file, so the generated moc code has to be included
// after them, at the very end.
SCHOOLMS_TEST(EngineOpenTest)
SCHOOLMS_TEST(EngineValuesTest)
SCHOOLMS_TEST(EngineChangesTest)
SCHOOLMS_TEST(EngineFilterTest)
SCHOOLMS_TEST(EngineCompactionTest)
SCHOOLMS_TEST(DatasetModelTest)

#include "db_test.moc"
