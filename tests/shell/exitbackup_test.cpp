// The dated copy made at every exit, with a clock of the test's own.
#include "shell/exitbackup.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestExitBackup : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString m_db, m_folder;
  QDate m_today{2026, 3, 20};
  QHash<QString, QDate> m_created; // by file name; today when absent

  shell::BackupClock clock() {
    shell::BackupClock c;
    c.today = [this] { return m_today; };
    c.createdUtc = [this](const QFileInfo &fi) { return m_created.value(fi.fileName(), m_today); };
    return c;
  }

private Q_SLOTS:
  void init() {
    m_db = m_dir.filePath(QStringLiteral("school.vqd"));
    m_folder = m_dir.filePath(QStringLiteral(u"备份 hmbak"));
    QDir(m_folder).removeRecursively();
    m_created.clear();
    writeFile(m_db, "first exit");
  }

  void names() {
    QCOMPARE(shell::exitBackupName(QDate(2026, 3, 5)), QStringLiteral("school260305.vqb"));
    QCOMPARE(shell::exitBackupName(QDate(2009, 12, 31)), QStringLiteral("school091231.vqb"));
  }

  void sameDayOverwrites() {
    QVERIFY(shell::exitBackup(m_db, m_folder, clock()));
    writeFile(m_db, "second exit");
    QVERIFY(shell::exitBackup(m_db, m_folder, clock()));
    const QStringList files = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files, QStringList{QStringLiteral("school260320.vqb")});
    QCOMPARE(readFile(m_folder + QStringLiteral("/school260320.vqb")), QByteArray("second exit"));
    // The next day gets a file of its own.
    m_today = m_today.addDays(1);
    QVERIFY(shell::exitBackup(m_db, m_folder, clock()));
    QCOMPARE(QDir(m_folder).entryList(QDir::Files).size(), 2);
    m_today = QDate(2026, 3, 20);
  }

  void fifteenDayRule() {
    QDir().mkpath(m_folder);
    const QString kept = QStringLiteral("school260305.vqb");    // 15 days ago
    const QString removed = QStringLiteral("school260304.vqb"); // 16 days ago
    const QString other = QStringLiteral("old.txt");            // not a copy
    const QString upper = QStringLiteral("OLD.VQB");            // any case of the pattern
    // Two recent copies, so that with today's the newest three are recent.
    const QString recent1 = QStringLiteral("school260319.vqb"),
                  recent2 = QStringLiteral("school260318.vqb");
    for (const QString &n : {kept, removed, other, upper, recent1, recent2})
      writeFile(m_folder + u'/' + n, "old");
    m_created.insert(recent1, m_today.addDays(-1));
    m_created.insert(recent2, m_today.addDays(-2));
    QDir(m_folder).mkdir(QStringLiteral("folder.vqb"));
    m_created.insert(kept, m_today.addDays(-15));
    m_created.insert(removed, m_today.addDays(-16));
    m_created.insert(other, m_today.addDays(-100));
    m_created.insert(upper, m_today.addDays(-30));
    m_created.insert(QStringLiteral("folder.vqb"), m_today.addDays(-100));
    QVERIFY(shell::exitBackup(m_db, m_folder, clock()));
    QStringList left = QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, (QStringList{QStringLiteral("folder.vqb"), other, kept, recent2, recent1,
                                QStringLiteral("school260320.vqb")}));
  }

  void newestThreeStayWhateverTheirAge() {
    // Months without an exit: today's copy and the two newest old ones stay.
    QDir().mkpath(m_folder);
    const QStringList old{QStringLiteral("school251001.vqb"), QStringLiteral("school251101.vqb"),
                          QStringLiteral("school251201.vqb")};
    for (const QString &n : old) {
      writeFile(m_folder + u'/' + n, "old");
      m_created.insert(
          n, QDate::fromString(QStringLiteral("20") + n.mid(6, 6), QStringLiteral("yyyyMMdd")));
    }
    writeFile(m_folder + QStringLiteral("/school250901.vqb"), ""); // an empty file is no copy
    m_created.insert(QStringLiteral("school250901.vqb"), QDate(2025, 12, 31));
    QVERIFY(shell::exitBackup(m_db, m_folder, clock()));
    QCOMPARE(QDir(m_folder).entryList(QDir::Files, QDir::Name),
             (QStringList{old[1], old[2], QStringLiteral("school260320.vqb")}));
  }

  void failuresAreSilent() {
    // A folder that cannot be made: nothing is written anywhere.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    writeFile(blocker, "a file");
    QVERIFY(!shell::exitBackup(m_db, blocker + QStringLiteral("/hmbak"), clock()));
    QCOMPARE(readFile(blocker), QByteArray("a file"));
    // A missing database: no copy; today's earlier copy stays whole, and so
    // do the old ones, since no new copy took their place.
    QDir().mkpath(m_folder);
    writeFile(m_folder + QStringLiteral("/school260320.vqb"), "earlier today");
    // Old copies beyond the three newest, which a successful exit would remove.
    QStringList old;
    for (int day = 1; day <= 4; ++day) {
      old << QStringLiteral("school25010%1.vqb").arg(day);
      writeFile(m_folder + u'/' + old.last(), "old");
      m_created.insert(old.last(), QDate(2025, 1, day));
    }
    QVERIFY(!shell::exitBackup(m_dir.filePath(QStringLiteral("missing.vqd")), m_folder, clock()));
    QCOMPARE(readFile(m_folder + QStringLiteral("/school260320.vqb")), QByteArray("earlier today"));
    QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             old + QStringList{QStringLiteral("school260320.vqb")});
  }

  void systemClockReadsTheFile() {
    const shell::BackupClock c = shell::BackupClock::system();
    QCOMPARE(c.today(), QDate::currentDate());
    const QDate created = c.createdUtc(QFileInfo(m_db));
    QVERIFY(created.isValid());
    QVERIFY(qAbs(created.daysTo(QDateTime::currentDateTimeUtc().date())) <= 1);
  }
};

SCHOOLMS_TEST(TestExitBackup)
#include "exitbackup_test.moc"
