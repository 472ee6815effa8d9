// The schema as the engine stores it, the rows a new database ships with, the
// demo school and the operator password rules.
#include "app/functions.h"
#include "app/password.h"
#include "app/schema.h"
#include "mkdb/database.h"
#include "mkdb/demo.h"
#include "platform/db/connection.h"
#include "platform/db/sqliteengine.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <sqlcipher/sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

using Rows = QList<QVariantList>;

// Reads every row of a statement straight from the engine.
Rows rows(sqlite3 *h, const QString &sql) {
  // An SQL text that does not compile logs a warning and gives an empty list, so callers see the
  // same result as for a query that finds no row.
  Rows out;
  sqlite3_stmt *st = nullptr;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(h, text.constData(), -1, &st, nullptr) != SQLITE_OK) {
    qWarning("%s: %s", text.constData(), sqlite3_errmsg(h));
    // After a failed prepare the statement pointer is null, and finalizing a null statement does
    // nothing.
    sqlite3_finalize(st);
    return out;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    QVariantList row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      // SQLite keeps a type with each value rather than with the column, so the variant follows
      // the value actually stored: a DATE column holding text arrives here as text, and a BOOLEAN
      // holding 1 as an integer.
      switch (sqlite3_column_type(st, i)) {
      case SQLITE_NULL:
        row << QVariant();
        break;
      case SQLITE_INTEGER:
        row << QVariant(qint64(sqlite3_column_int64(st, i)));
        break;
      case SQLITE_FLOAT:
        row << QVariant(sqlite3_column_double(st, i));
        break;
      // Text and blobs both end here and are read as UTF-8 up to the first zero byte.
      default:
        row << QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
      }
    }
    out << row;
  }
  sqlite3_finalize(st);
  return out;
}

// The first column of the first row. With no row the result is a null variant, which turns into 0
// or an empty text when the caller converts it.
QVariant scalar(sqlite3 *h, const QString &sql) {
  const Rows r = rows(h, sql);
  return r.isEmpty() ? QVariant() : r.first().value(0);
}

// The square brackets quote the table name for SQLite, so a name is taken literally, whatever
// characters it holds apart from a closing bracket.
qint64 count(sqlite3 *h, const QString &table) {
  return scalar(h, QStringLiteral("select count(*) from [%1]").arg(table)).toLongLong();
}

// Turns one column into texts, so that a whole result can be compared with a list literal.
// Integers become decimal text (3 gives "3"), and NULL or an index past the end of the row gives
// an empty text.
QStringList column(const Rows &r, int i) {
  QStringList out;
  for (const QVariantList &row : r)
    out << row.value(i).toString();
  return out;
}

// A database of the given kind in a folder of its own, open for the test.
struct Db {
  // Zero students gives the database as it ships; a positive number gives one with the demo school
  // of that many students. Either way the file lies in dir and is opened with the default
  // password.
  explicit Db(int demoStudents = 0) {
    const QString path = demoStudents > 0 ? testsupport::demoDatabase(dir, demoStudents)
                                          : testsupport::freshDatabase(dir);
    c.setConnectionString(db::ConnectionText::build(path, testsupport::defaultPassword()));
    c.open();
  }
  // The SQLite handle behind c, borrowed from the connection: the tests read and write through it
  // but leave closing to c.
  sqlite3 *h() const { return db::SqliteEngine::fileHandle(c); }
  // The folder is declared before the connection on purpose: members are destroyed in reverse
  // order, so c goes first and the database is no longer held by it when the folder is removed.
  QTemporaryDir dir;
  db::Connection c;
};

// One letter per column: A autonumber, T text, I integer, N number, D date, B yes/no.
QString declaredType(QChar kind) {
  // Autonumber and integer columns are both declared INTEGER. SQLite makes a primary key the row
  // number itself only when the type is spelled exactly so, which is why no separate type name can
  // tell the two apart here.
  switch (kind.unicode()) {
  case 'A':
  case 'I':
    return QStringLiteral("INTEGER");
  case 'T':
    return QStringLiteral("TEXT");
  case 'N':
    return QStringLiteral("REAL");
  case 'D':
    return QStringLiteral("DATE");
  case 'B':
    return QStringLiteral("BOOLEAN");
  }
  // An unknown letter gives an empty type, so a slip in a kinds text shows up as a mismatch
  // against the declared type.
  return QString();
}

// The tables of the system's own, in catalogue order; the lists' tables
// follow them in the order of the function table.
const QStringList kOwnTables = {u"用户信息"_s,           u"操作人员"_s,
                                u"登录失败"_s,           u"工作人员操作权限"_s,
                                u"操作权限集合表"_s,     u"班级类别"_s,
                                u"班级系组"_s,           u"考勤类型"_s,
                                u"考试类型"_s,           u"时间段"_s,
                                u"学生成绩"_s,           u"临时学生成绩"_s,
                                u"及格分优秀分设置"_s,   u"班级成绩统计表"_s,
                                u"不及格名单"_s,         u"单科成绩名次表"_s,
                                u"总分成绩名次表"_s,     u"临时单科成绩名次表"_s,
                                u"临时总分成绩名次表"_s, u"选择班级1"_s,
                                u"选择班级2"_s,          u"成绩通知单名单"_s};

// The order is part of the expectation: it is compared both with the order of creation in the file
// and with the order of schema::tables(). A function that has no table of its own adds nothing, so
// there are fewer names than functions.
QStringList catalogue() {
  QStringList names = kOwnTables;
  for (const app::FunctionInfo &f : app::functions())
    if (!f.table.name.isEmpty())
      names << f.table.name;
  return names;
}

// The tables without an autonumber. autonumberKeysTheTablesThatHaveOne takes a table not listed
// here to start with the column 编号, so a new table without that column must be added to this list.
const QStringList kKeyless = {u"用户信息"_s,           u"操作人员"_s,           u"登录失败"_s,
                              u"工作人员操作权限"_s,   u"操作权限集合表"_s,     u"学生档案"_s,
                              u"学生成绩"_s,           u"临时学生成绩"_s,       u"班级成绩统计表"_s,
                              u"不及格名单"_s,         u"单科成绩名次表"_s,     u"总分成绩名次表"_s,
                              u"临时单科成绩名次表"_s, u"临时总分成绩名次表"_s, u"选择班级1"_s,
                              u"选择班级2"_s,          u"成绩通知单名单"_s};

// Used from both sides: these tables must be empty in a database as it ships and must hold rows
// once the demo has been written.
const QStringList kEventTables = {u"员工变动"_s, u"学生变动"_s, u"员工考勤"_s, u"学生考勤"_s,
                                  u"员工培训"_s, u"学生体检"_s, u"任课"_s,     u"员工奖惩"_s,
                                  u"学生奖惩"_s, u"学生报名"_s, u"支出费用"_s};

} // namespace

// Qt Test runs the private slots one by one and calls a slot once for each row of its "_data"
// partner. A slot that needs a database builds its own, so rows inserted or demo data written in
// one slot do not reach the next.
class SchemaTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Holds three descriptions against each other: the tables found in the file, the list in
  // schema::tables() and the names from catalogue(). A table added to only one of them fails here.
  void storedTablesMatchTheSchema() {
    Db d;
    // Names starting with "sqlite" are left out because SQLite adds tables of its own, such as
    // sqlite_sequence, which it creates for autoincrement keys. In a new file the rowid order of
    // sqlite_master is the order of creation.
    const QStringList stored =
        column(rows(d.h(), u"select name from sqlite_master where type='table' and name not like "
                           u"'sqlite%' order by rowid"_s),
               0);
    QCOMPARE(stored, catalogue());

    QStringList described;
    for (const schema::Table &t : schema::tables()) {
      described << t.name;
      // Compares addresses, not contents: the lookup must return the very element of
      // schema::tables(), not a copy of it.
      QCOMPARE(schema::table(t.name), &t);
      const Rows info = rows(d.h(), u"PRAGMA table_info([%1])"_s.arg(t.name));
      QCOMPARE(info.size(), t.columns.size());
      for (int i = 0; i < info.size(); ++i) {
        const schema::Column &col = t.columns[i];
        QCOMPARE(info[i][1].toString(), col.name);
        const QString type =
            col.kind == schema::Kind::AutoNumber ? u"INTEGER"_s : schema::sqlType(col.kind);
        QCOMPARE(info[i][2].toString(), type);
      }
    }
    QCOMPARE(described, catalogue());
    // An unknown name must give a null pointer, which callers can test for.
    QCOMPARE(schema::table(u"不存在"_s), nullptr);
  }

  // The expectations are written out by hand instead of being taken from schema::tables(), so a
  // wrong name, order or kind there is caught even though the file agrees with it. The letters
  // pair with the columns by position: in 班级 the seventh letter of ATTTTTITT is I, so 班级人数 must be
  // INTEGER.
  void columnsInOrder_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("kinds");
    QTest::newRow("班级") << u"班级"_s << QStringList{u"编号"_s,     u"班级编号"_s, u"班级名称"_s,
                                                      u"年段"_s,     u"班主任"_s,   u"类别"_s,
                                                      u"班级人数"_s, u"系组"_s,     u"备注"_s}
                          << u"ATTTTTITT"_s;
    QTest::newRow("员工档案") << u"员工档案"_s
                              << QStringList{u"编号"_s,       u"员工编号"_s,   u"姓名"_s,
                                             u"性别"_s,       u"部门编号"_s,   u"部门名称"_s,
                                             u"身份"_s,       u"出生日期"_s,   u"年龄"_s,
                                             u"民族"_s,       u"家庭住址"_s,   u"联系电话"_s,
                                             u"籍贯"_s,       u"户籍所在地"_s, u"政治面貌"_s,
                                             u"婚否"_s,       u"职称等级"_s,   u"学历"_s,
                                             u"毕业学校"_s,   u"毕业日期"_s,   u"证件名称"_s,
                                             u"证件号码"_s,   u"被聘日期"_s,   u"主要职务"_s,
                                             u"其它兼职"_s,   u"任课班级"_s,   u"任课主科目"_s,
                                             u"任课副科目"_s, u"任课科目三"_s, u"办公电话"_s,
                                             u"其它电话"_s,   u"简历"_s,       u"备注"_s}
                              << u"ATTTTTTDITTTTTTTTTTDTTDTTTTTTTTTT"_s;
    QTest::newRow("学生档案") << u"学生档案"_s
                              << QStringList{u"学籍号"_s,   u"入学时间"_s, u"姓名"_s,
                                             u"性别"_s,     u"当前状态"_s, u"出生日期"_s,
                                             u"年龄"_s,     u"民族"_s,     u"籍贯"_s,
                                             u"身体状况"_s, u"政治面貌"_s, u"家长姓名"_s,
                                             u"家庭地址"_s, u"联系电话"_s, u"宿舍号"_s,
                                             u"宿舍电话"_s, u"所在班级"_s, u"年段"_s,
                                             u"备注"_s,     u"照片"_s}
                              << u"TDTTTDITTTTTTTTTTITT"_s;
    QTest::newRow("学生考勤") << u"学生考勤"_s
                              << QStringList{u"编号"_s, u"学籍号"_s,   u"姓名"_s,     u"所在班级"_s,
                                             u"日期"_s, u"考勤类型"_s, u"天(节)数"_s, u"备注"_s}
                              << u"ATTTDTIT"_s;
    QTest::newRow("支出费用") << u"支出费用"_s
                              << QStringList{u"编号"_s,       u"支出时间"_s,   u"课时费"_s,
                                             u"机房使用费"_s, u"教室使用费"_s, u"考核费"_s,
                                             u"鉴定费"_s,     u"餐费"_s,       u"场地费"_s,
                                             u"车费"_s,       u"广告宣传费"_s, u"其它费用"_s}
                              << u"ADNNNNNNNNNN"_s;
    QTest::newRow("学生成绩") << u"学生成绩"_s
                              << QStringList{u"学籍号"_s, u"姓名"_s,     u"班级名称"_s,
                                             u"科目"_s,   u"时间段"_s,   u"考试类型"_s,
                                             u"成绩"_s,   u"补考成绩"_s, u"缺考标志"_s}
                              << u"TTTTTTNNB"_s;
    // The head counts are integers and the marks are real numbers, but the two rates 不及格率 and 优秀率
    // are text columns, the eighth and tenth letters.
    QTest::newRow("班级成绩统计表")
        << u"班级成绩统计表"_s
        << QStringList{u"科目"_s,     u"考试人次"_s,   u"缺考人次"_s, u"最高分"_s,   u"最低分"_s,
                       u"平均成绩"_s, u"不及格人数"_s, u"不及格率"_s, u"优秀人数"_s, u"优秀率"_s}
        << u"TIINNNITIT"_s;
    QTest::newRow("总分成绩名次表")
        << u"总分成绩名次表"_s
        << QStringList{u"名次"_s, u"学籍号"_s, u"姓名"_s, u"所在班级"_s, u"总分"_s, u"平均分"_s}
        << u"ITTTNN"_s;
    QTest::newRow("工作人员操作权限")
        << u"工作人员操作权限"_s
        << QStringList{u"操作人员"_s, u"系统功能类别"_s, u"系统功能名称"_s, u"操作权限"_s}
        << u"TTTB"_s;
  }
  void columnsInOrder() {
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QString, kinds);
    // Checks the test row itself first: with a letter too many or too few, the comparison of types
    // would blame the database for a slip in the table above.
    QCOMPARE(kinds.size(), columns.size());
    Db d;
    const Rows info = rows(d.h(), u"PRAGMA table_info([%1])"_s.arg(table));
    // Whole lists are compared, so a missing, extra or moved column fails as well as a renamed
    // one.
    QCOMPARE(column(info, 1), columns);
    QStringList expected;
    for (QChar k : kinds)
      expected << declaredType(k);
    QCOMPARE(column(info, 2), expected);
  }

  void autonumberKeysTheTablesThatHaveOne() {
    for (const schema::Table &t : schema::tables()) {
      const bool keyed = !kKeyless.contains(t.name);
      // Works in both directions: a keyed table must start with 编号, and a table listed in kKeyless
      // must not.
      QVERIFY2(keyed == (t.columns.first().name == u"编号"_s), qPrintable(t.name));
      for (int i = 0; i < t.columns.size(); ++i) {
        // The autonumber kind may appear only on the first column of a keyed table; on a later
        // column, or in a keyless table, it fails.
        const bool autoNumber = t.columns[i].kind == schema::Kind::AutoNumber;
        QVERIFY2(autoNumber == (keyed && i == 0), qPrintable(t.name));
      }
    }
    // Numbers are never handed out twice, not even after the last row is deleted.
    Db d;
    // A failed QCOMPARE returns only from this lambda. The failure is recorded, but the statements
    // after it still run.
    const auto exec = [&](const char16_t *sql) {
      QCOMPARE(sqlite3_exec(d.h(), QString::fromUtf16(sql).toUtf8().constData(), nullptr, nullptr,
                            nullptr),
               SQLITE_OK);
    };
    exec(u"insert into [班级]([班级名称]) values ('初一(1)班')");
    exec(u"insert into [班级]([班级名称]) values ('初一(2)班')");
    // The deleted row held the highest number. The rows got 1 and 2, and after 2 is deleted the
    // next one must get 3. A plain INTEGER PRIMARY KEY would take the highest number present plus
    // one and hand out 2 again; only AUTOINCREMENT remembers numbers already used.
    exec(u"delete from [班级] where [编号]=2");
    exec(u"insert into [班级]([班级名称]) values ('初一(3)班')");
    QCOMPARE(column(rows(d.h(), u"select [编号] from [班级] order by [编号]"_s), 0),
             (QStringList{u"1"_s, u"3"_s}));
  }

  void studentNumberIsUniqueAmongNonEmptyNumbers() {
    Db d;
    // Returns SQLite's own result code, so the caller can tell a stored row (SQLITE_DONE) from one
    // refused by the unique rule (SQLITE_CONSTRAINT).
    const auto insert = [&](const QVariant &number) {
      sqlite3_stmt *st = nullptr;
      sqlite3_prepare_v2(d.h(), "insert into [学生档案]([学籍号],[姓名]) values (?1, 'x')", -1, &st,
                         nullptr);
      // A parameter left unbound is NULL, which is how a null variant gets stored, while an empty
      // text is bound as an empty text. SQLITE_TRANSIENT makes SQLite copy the bytes, since the
      // temporary they come from is gone before the step runs.
      if (!number.isNull())
        sqlite3_bind_text(st, 1, number.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
      const int rc = sqlite3_step(st);
      sqlite3_finalize(st);
      return rc;
    };
    // Students without a number yet may be many, whether the number is empty or NULL, so repeats
    // of both must be accepted. An ordinary unique index would already refuse the second empty
    // text.
    QCOMPARE(insert(u""_s), SQLITE_DONE);
    QCOMPARE(insert(u""_s), SQLITE_DONE);
    QCOMPARE(insert(QVariant()), SQLITE_DONE);
    QCOMPARE(insert(QVariant()), SQLITE_DONE);
    QCOMPARE(insert(u"2025001"_s), SQLITE_DONE);
    QCOMPARE(insert(u"2025001"_s), SQLITE_CONSTRAINT);
    QCOMPARE(insert(u"2025002"_s), SQLITE_DONE);
    // Seven inserts, one of them refused: two empty, two NULL and two different numbers remain.
    QCOMPARE(count(d.h(), u"学生档案"_s), 6);
  }

  void superUserShipsWithItsHashedInitialPassword() {
    Db d;
    const Rows ops = rows(d.h(), u"select [操作人员],[操作密码] from [操作人员]"_s);
    QCOMPARE(ops.size(), 1);
    QCOMPARE(ops[0][0].toString(), u"cpei"_s);
    const QVariant stored = ops[0][1];
    // The stored text names its algorithm at the front, and the password must not be readable
    // anywhere in it.
    QVERIFY(stored.toString().startsWith(u"$argon2id$"_s));
    QVERIFY(!stored.toString().contains(u"9742"_s));
    QVERIFY(security::verifyPassword(stored, u"9742"_s));
    // Blanks count: the typed text is not trimmed on either side before it is checked.
    QVERIFY(!security::verifyPassword(stored, u"9742 "_s));
    QVERIFY(!security::verifyPassword(stored, u" 9742"_s));
    QVERIFY(!security::verifyPassword(QVariant(), u"9742"_s));
    // The permission table ships without a row, so the operator that ships has none recorded
    // there.
    QCOMPARE(count(d.h(), u"工作人员操作权限"_s), 0);
  }

  void functionCatalogueShipsEveryFunctionBySection() {
    Db d;
    // Read in the order of insertion, because the order of the functions is checked too and not
    // just their presence.
    const Rows r = rows(d.h(), u"select [系统功能类别],[系统功能名称] from [操作权限集合表] "
                               u"order by rowid"_s);
    const QStringList names = {
        u"班级登记"_s,     u"课程登记"_s,         u"宿舍登记"_s,         u"部门登记"_s,
        u"其它"_s,         u"员工档案基本信息"_s, u"学生档案基本信息"_s, u"员工变动管理"_s,
        u"学生变动管理"_s, u"成绩录入"_s,         u"成绩查询"_s,         u"成绩统计"_s,
        u"不及格名单"_s,   u"学生单科名次"_s,     u"学生总分名次"_s,     u"成绩通知单"_s,
        u"员工考勤管理"_s, u"学生考勤管理"_s,     u"学生报名"_s,         u"支出费用"_s,
        u"员工培训"_s,     u"学生体检"_s,         u"任课管理"_s,         u"员工奖惩管理"_s,
        u"学生奖惩管理"_s, u"操作权限"_s,         u"数据备份"_s,         u"数据恢复"_s,
        u"数据压缩"_s,     u"数据清理"_s,         u"数据导入"_s,         u"旧版数据导入"_s};
    QCOMPARE(column(r, 1), names);
    // Sections in side-bar order, with the number of functions each holds.
    const QList<std::pair<QString, int>> sections = {
        {u"基本信息"_s, 5}, {u"档案管理"_s, 2}, {u"人事变动"_s, 2}, {u"学生成绩"_s, 7},
        {u"考勤管理"_s, 2}, {u"其它管理"_s, 7}, {u"系统维护"_s, 7}};
    // Spreads the sections into one entry per function, to be compared row by row with the
    // category column. The counts 5, 2, 2, 7, 2, 7 and 7 add up to 32, the length of the names
    // list; a new function needs its name in its place above and its section's count raised.
    QStringList categories;
    for (const auto &[section, n] : sections)
      for (int i = 0; i < n; ++i)
        categories << section;
    QCOMPARE(column(r, 0), categories);
  }

  void schoolInformationAndStarterListsShip() {
    Db d;
    const Rows info = rows(d.h(), u"select * from [用户信息]"_s);
    QCOMPARE(info.size(), 1);
    // The query takes all columns in table order, so the fields are addressed by position: the
    // first five must be filled, and the sixth is the picture checked below. A new column placed
    // before them would shift both checks.
    for (int i = 0; i < 5; ++i)
      QVERIFY(!info[0][i].toString().isEmpty());
    QCOMPARE(info[0][5].toString(), QString()); // no background picture
    // Works only for lists whose single text column has the same name as the table, such as 考勤类型.
    // The class categories and departments name their columns differently and are therefore read
    // by statements of their own.
    const auto values = [&](const QString &table) {
      return column(rows(d.h(), u"select [%1] from [%1]"_s.arg(table)), 0);
    };
    QVERIFY(values(u"考勤类型"_s).contains(u"事假"_s));
    QVERIFY(values(u"考勤类型"_s).contains(u"旷课"_s));
    QVERIFY(values(u"考试类型"_s).contains(u"期中考试"_s));
    QVERIFY(values(u"考试类型"_s).contains(u"期末考试"_s));
    QVERIFY(!values(u"时间段"_s).isEmpty());
    QVERIFY(!column(rows(d.h(), u"select [类别] from [班级类别]"_s), 0).isEmpty());
    QVERIFY(!column(rows(d.h(), u"select [系组] from [班级系组]"_s), 0).isEmpty());
    // Tables the operators fill start empty.
    for (const QString &t : kEventTables + QStringList{u"班级"_s, u"学生档案"_s, u"学生成绩"_s})
      QVERIFY2(count(d.h(), t) == 0, qPrintable(t));
  }

  void demoFillsEveryTableOfASchool() {
    Db d(120);
    QCOMPARE(count(d.h(), u"学生档案"_s), 120);
    QCOMPARE(count(d.h(), u"学生考勤"_s), 240);
    for (const QString &t : kEventTables + QStringList{u"班级"_s, u"课程"_s, u"宿舍"_s, u"部门"_s,
                                                       u"员工档案"_s, u"及格分优秀分设置"_s})
      QVERIFY2(count(d.h(), t) > 0, qPrintable(t));

    // Students and staff have every column filled but the photo.
    for (const QString &t : {u"学生档案"_s, u"员工档案"_s}) {
      // Walks the columns of the schema instead of a fixed list, so a column added to either table
      // must also be filled by the demo. For 照片 the test is turned round: as many empty values as
      // rows, that is, no student has a photo.
      for (const schema::Column &c : schema::table(t)->columns) {
        const qint64 empty =
            scalar(d.h(),
                   u"select count(*) from [%1] where [%2] is null or [%2]=''"_s.arg(t, c.name))
                .toLongLong();
        QVERIFY2(c.name == u"照片"_s ? empty == count(d.h(), t) : empty == 0,
                 qPrintable(t + u'.' + c.name));
      }
    }
    // NULL is not counted by count(distinct), so 120 different numbers among 120 students means
    // that each has one and none is shared.
    QCOMPARE(scalar(d.h(), u"select count(distinct [学籍号]) from [学生档案]"_s).toLongLong(), 120);
    QVERIFY(
        scalar(d.h(), u"select count(*) from [学生档案] where [当前状态]='在校'"_s).toLongLong() >
        100);

    // Grades: several periods and exam types, every row naming a real student,
    // and some absences, whose score is 0.
    QVERIFY(scalar(d.h(), u"select count(distinct [时间段]) from [学生成绩]"_s).toInt() >= 2);
    QVERIFY(scalar(d.h(), u"select count(distinct [考试类型]) from [学生成绩]"_s).toInt() >= 2);
    // Counts the grades that have no matching student. Number and class must match the same
    // student row, so a grade naming a real student under another class counts as an error too.
    QCOMPARE(scalar(d.h(),
                    u"select count(*) from [学生成绩] g where not exists (select 1 from "
                    u"[学生档案] s where s.[学籍号]=g.[学籍号] and s.[所在班级]=g.[班级名称])"_s)
                 .toLongLong(),
             0);
    QVERIFY(scalar(d.h(), u"select count(*) from [学生成绩] where [缺考标志]=1"_s).toLongLong() >
            0);
    QCOMPARE(scalar(d.h(), u"select count(*) from [学生成绩] where [缺考标志]=1 and [成绩]<>0"_s)
                 .toLongLong(),
             0);
    // Each course needs its row of pass and excellent marks; the query counts the courses that
    // have none.
    QCOMPARE(scalar(d.h(), u"select count(*) from [课程] c where not exists (select 1 from "
                           u"[及格分优秀分设置] f where f.[科目]=c.[课程名称])"_s)
                 .toLongLong(),
             0);
    // Dates are stored as yyyy-MM-dd text, yes/no as 0 or 1.
    QCOMPARE(scalar(d.h(), u"select count(*) from [学生考勤] where [日期] not glob "
                           u"'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'"_s)
                 .toLongLong(),
             0);
    QCOMPARE(scalar(d.h(), u"select count(*) from [学生成绩] where [缺考标志] not in (0,1)"_s)
                 .toLongLong(),
             0);
  }

  void demoFollowsItsOptions() {
    // Writes a demo into a new database and returns its students, attendance and grades as one
    // list, so two runs can be compared with a single ==. The rows are copied out before the
    // connection goes; the folder belongs to the caller and outlives it.
    const auto write = [](const QTemporaryDir &dir, mkdb::DemoOptions o) {
      const QString path = testsupport::freshDatabase(dir);
      db::Connection c;
      c.setConnectionString(db::ConnectionText::build(path, testsupport::defaultPassword()));
      c.open();
      mkdb::writeDemo(c, o);
      return rows(db::SqliteEngine::fileHandle(c), u"select * from [学生档案]"_s) +
             rows(db::SqliteEngine::fileHandle(c), u"select * from [学生考勤]"_s) +
             rows(db::SqliteEngine::fileHandle(c), u"select * from [学生成绩]"_s);
    };
    QTemporaryDir a, b, other;
    // The first two options are the numbers of students and of attendance rows, as the counts at
    // the end of this test show. With the third one equal too, two separate databases must match
    // row for row; changing only that one from 3 to 4 must give different rows.
    const Rows first = write(a, {40, 7, 3});
    QCOMPARE(first, write(b, {40, 7, 3}));
    QVERIFY(first != write(other, {40, 7, 4}));

    Db d;
    mkdb::writeDemo(d.c, {30, 5, 1});
    QCOMPARE(count(d.h(), u"学生档案"_s), 30);
    QCOMPARE(count(d.h(), u"学生考勤"_s), 5);
  }

  void passwordRules_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    // Hashed while the rows are being built, so the damaged variants further down all derive from
    // one hash that is known to match in the first row.
    const QString hash = security::hashPassword(u"Abc9742"_s);
    const QString chinese = security::hashPassword(u"密码 12"_s);
    QTest::newRow("same text") << QVariant(hash) << u"Abc9742"_s << true;
    QTest::newRow("other case") << QVariant(hash) << u"abc9742"_s << false;
    QTest::newRow("trailing blank") << QVariant(hash) << u"Abc9742 "_s << false;
    QTest::newRow("empty typed") << QVariant(hash) << QString() << false;
    QTest::newRow("inner blank kept") << QVariant(chinese) << u"密码 12"_s << true;
    QTest::newRow("inner blank missing") << QVariant(chinese) << u"密码12"_s << false;
    // An empty password is a valid one as long as it has been hashed. The two rows after this one
    // are the opposite case: with no hash stored, an empty entry must not get in.
    QTest::newRow("empty hashed") << QVariant(security::hashPassword(QString())) << QString()
                                  << true;
    QTest::newRow("NULL stored") << QVariant() << QString() << false;
    QTest::newRow("empty stored") << QVariant(QString()) << QString() << false;
    // A stored text that is not a hash must not match, even when the typed text is identical to
    // it.
    QTest::newRow("plain text stored") << QVariant(u"Abc9742"_s) << u"Abc9742"_s << false;
    QTest::newRow("prefix only") << QVariant(u"$argon2id$"_s) << QString() << false;
    // From here on the right password is typed against a hash that was altered: cut short by three
    // characters, lengthened by 300, split by a zero character after the twentieth, or labelled as
    // another Argon2 variant. Each must come back as no match.
    QTest::newRow("broken hash") << QVariant(hash.left(hash.size() - 3)) << u"Abc9742"_s << false;
    QTest::newRow("overlong") << QVariant(hash + QString(300, u'A')) << u"Abc9742"_s << false;
    QTest::newRow("NUL inside") << QVariant(hash.left(20) + QChar(0) + hash.mid(20)) << u"Abc9742"_s
                                << false;
    QTest::newRow("argon2i") << QVariant(QString(hash).replace(u"$argon2id$"_s, u"$argon2i$"_s))
                             << u"Abc9742"_s << false;
  }
  void passwordRules() {
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    QCOMPARE(security::verifyPassword(stored, typed), matches);
  }

  // The two hashes of one password differ because each has its own salt. Comparing hash texts
  // therefore cannot check a password; verifyPassword has to recompute with the salt held in the
  // stored text, and it must accept both.
  void hashesAreSaltedAndNeverHoldThePassword() {
    const QString a = security::hashPassword(u"9742"_s), b = security::hashPassword(u"9742"_s);
    QVERIFY(a != b);
    QVERIFY(!a.contains(u"9742"_s));
    QVERIFY(security::verifyPassword(a, u"9742"_s) && security::verifyPassword(b, u"9742"_s));
  }
};

SCHOOLMS_TEST(SchemaTest)

#include "schema_test.moc"
