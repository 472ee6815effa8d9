// The engine's common failures reach the operator in Chinese, the engine's own
// text after them; other texts pass unchanged.
#include "platform/db/error.h"
#include "support/testsupport.h"

#include <QTest>

// Passes sample engine messages to db::operatorText and looks at the string that comes back. A
// recognised message must carry its Chinese words and end with the untouched original in
// full-width brackets; anything else must come back equal to the input.
class ErrorTextTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void commonFailuresInChinese_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("words");
    QTest::newRow("disk full") << "database or disk is full" << QStringLiteral("磁盘空间不足");
    QTest::newRow("read-only") << "attempt to write a readonly database" << QStringLiteral("只读");
    QTest::newRow("locked") << "database is locked" << QStringLiteral("正被其它程序使用");
    QTest::newRow("not a database")
        << "file is encrypted or is not a database" << QStringLiteral("不是本系统的数据库文件");
    // A path follows the phrase here, so recognition has to work on part of the message; comparing
    // whole messages would miss it.
    QTest::newRow("cannot open") << "unable to open database file: /x/school.vqd"
                                 << QStringLiteral("打不开");
    QTest::newRow("damaged") << "database disk image is malformed" << QStringLiteral("已损坏");
  }
  void commonFailuresInChinese() {
    QFETCH(QString, engine);
    QFETCH(QString, words);
    const QString text = db::operatorText(engine);
    QVERIFY2(text.startsWith(words) || text.contains(words), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("（") + engine + QStringLiteral("）")), qPrintable(text));
  }

  void otherTextsUnchanged() {
    // The second text contains an engine phrase but already opens in Chinese, so it must not be
    // wrapped again. The null string stays empty.
    for (const QString &t :
         {QStringLiteral("no such table: x"),
          QStringLiteral("找不到数据库文件：/x\n\nunable to open database file"), QString()})
      QCOMPARE(db::operatorText(t), t);
  }
};

SCHOOLMS_TEST(ErrorTextTest)
#include "errortext_test.moc"
