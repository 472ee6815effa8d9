// Cleanup: the fourteen record tables emptied in one transaction; basic
// information, operators and settings kept.
#include "app/password.h"
#include "app/schema.h"
#include "app/schoolmsDM.h"
#include "maintenance/sjql.h"
#include "app/ysgc.h"
#include "maintsupport.h"
#include "platform/db/connection.h"
#include "support/appfixture.h"
#include "support/commits.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using testsupport::AppFixture;

namespace {
// Maps each schema table's name to its row count, read through the application's shared
// connection, so a fixture must have started first. Every call walks the same table list, so two
// results hold the same keys and can be compared whole with ==.
QHash<QString, qint64> counts() {
  QHash<QString, qint64> out;
  for (const schema::Table &t : schema::tables())
    out.insert(t.name, mainttest::rowCount(*app::dm().mainADOC, t.name));
  return out;
}
} // namespace

class CleanupTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void cleanupKeepsExactlyTheKeptTables() {
    AppFixture f(40);
    QVERIFY(f.start());
    const auto before = counts();
    // A table that was empty from the start would pass the later check for zero without any
    // deletion, so each cleared table must hold rows first.
    for (const QString &t : TsjqlForm::clearedTables())
      QVERIFY2(before.value(t) > 0, qPrintable(t)); // the demo fills every one

    // Created after the first counts and just before the click, so that filling the demo data
    // stays out of the tally.
    testsupport::CommitCounter counter(*app::dm().mainADOC);
    app::window<TsjqlForm>()->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("数据清理完毕！")});
    if (counter.counting())
      QCOMPARE(counter.commits(), 1); // fourteen deletions, one transaction
    QCOMPARE(f.dialogs.messages.last().icon, dialogs::Icon::Warning);
    QVERIFY(!app::window<TysgcForm>()->isVisible());
    // Hiding the window leaves its label text in place, so the notice can still be read after the
    // click has returned.
    QCOMPARE(app::window<TysgcForm>()->Panel1->text(), QStringLiteral("正在清理，请稍候......"));

    const auto after = counts();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
      // A cleared table with 40 rows must end at 0, while a kept table with 6 must still have 6.
      const qint64 expected = TsjqlForm::clearedTables().contains(it.key()) ? 0 : it.value();
      QVERIFY2(after.value(it.key()) == expected, qPrintable(it.key()));
    }
    // For a kept table without rows the loop would only compare 0 with 0, so these two must have
    // had some.
    QVERIFY(before.value(QStringLiteral("班级")) > 0);
    QVERIFY(before.value(QStringLiteral("操作人员")) > 0);
    // The super user still logs in with the shipped password.
    const QStringList hash = app::dm().listValues(
        QStringLiteral("select [操作密码] from [操作人员] where [操作人员]='cpei'"));
    // A failed QCOMPARE leaves the test function, so first() below is never reached on an empty
    // list.
    QCOMPARE(hash.size(), 1);
    QVERIFY(security::verifyPassword(hash.first(), QStringLiteral("9742")));
  }

  // The fourteen deletions, each on its own and in this order; a trigger on
  // every table logs the order in which the rows go.
  void cleanupDeletesTheFourteenTablesInOrder() {
    SCHOOLMS_FILE_ONLY(); // the order is watched by triggers of the file engine
    const QStringList expected = {
        QStringLiteral("任课"),     QStringLiteral("学生变动"), QStringLiteral("学生成绩"),
        QStringLiteral("学生档案"), QStringLiteral("学生奖惩"), QStringLiteral("学生考勤"),
        QStringLiteral("学生体检"), QStringLiteral("员工变动"), QStringLiteral("员工档案"),
        QStringLiteral("员工奖惩"), QStringLiteral("员工考勤"), QStringLiteral("员工培训"),
        QStringLiteral("学生报名"), QStringLiteral("支出费用")};
    QCOMPARE(TsjqlForm::clearedTables(), expected);

    AppFixture f(20);
    QVERIFY(f.start());
    db::Connection &c = *app::dm().mainADOC;
    // Temp objects are visible only to the connection that made them, so they go on the one the
    // form deletes through. The integer key grows with each insert and so records the sequence.
    c.execute(QStringLiteral("create temp table [deleted] ([n] integer primary key, [t] text)"));
    // Kept tables get a trigger too: a row deleted from one would add its name to the log and
    // break the final comparison.
    for (const schema::Table &t : schema::tables())
      c.execute(QStringLiteral("create temp trigger [log_%1] after delete on main.[%1] begin "
                               "insert into [deleted] ([t]) values ('%1'); end")
                    .arg(t.name));
    app::window<TsjqlForm>()->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("数据清理完毕！")});

    QStringList order;
    // Each table counts once, at its first logged row: entries 1 and 2 from 任课 and 3 from 学生变动
    // give 任课, 学生变动.
    for (const QString &t : app::dm().listValues(
             QStringLiteral("select [t] from [deleted] group by [t] order by min([n])")))
      order << t;
    QCOMPARE(order, expected);
  }

  // The blocked table is the last in the deletion order, so the thirteen before it have already
  // been emptied when the error comes; equal counts afterwards show that they were rolled back.
  void failedDeletionUndoesEveryDeletion() {
    AppFixture f(20);
    QVERIFY(f.start());
    // The last deletion is refused by the engine.
    if (testsupport::onServer())
      app::dm().mainADOC->execute(QStringLiteral(
          "create function keep() returns trigger language plpgsql as "
          "$$begin raise exception '不许删除'; end$$; "
          "create trigger [keep] before delete on [支出费用] execute function keep()"));
    else
      app::dm().mainADOC->execute(
          QStringLiteral("create trigger [keep] before delete on [支出费用] "
                         "begin select raise(abort, '不许删除'); end"));
    const auto before = counts();
    app::window<TsjqlForm>()->BitBtn1->click();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.lastText().contains(QStringLiteral("不许删除")),
             qPrintable(f.dialogs.lastText()));
    QCOMPARE(f.dialogs.messages.last().icon, dialogs::Icon::Error);
    QVERIFY(!app::window<TysgcForm>()->isVisible());
    QVERIFY(counts() == before);
    // The connection is usable afterwards (no transaction left open).
    app::dm().change(QStringLiteral("insert into [班级] ([班级名称]) values ('之后')"));
    // The insert would also succeed inside a transaction still open, so the depth is checked
    // separately.
    QCOMPARE(app::dm().mainADOC->transactionDepth(), 0);
  }
};

SCHOOLMS_TEST(CleanupTest)
#include "sjql_test.moc"
