// Data maintenance on a demo school of 10,000 students, each function run as
// its window runs it (the real windows, their buttons pressed, the messages
// answered by a silent stand-in):
//  - backup ("备份": close the connection, copy through a temporary file that
//    is flushed and renamed into place, reopen) against `dd conv=fsync` of
//    the same file to the same folder;
//  - restore ("恢复": copy the backup beside the live file, check it, keep the
//    live file as a safety copy, rename the checked copy into place, reopen)
//    against the same `dd`;
//  - compaction ("开始压缩": close, rewrite every page in use into a new
//    encrypted file in one transaction, flush it, check its schema, rename it
//    into place, reopen) against the engine's own VACUUM of an encrypted copy
//    of the same database, open with its key derived beforehand (every page
//    in use decrypted, rewritten encrypted into a temporary file and copied
//    back through the journal, flushed) (target <= 1.5);
//    "compaction_vs_vacuum_unencrypted" puts it against VACUUM of an
//    unencrypted copy (no target: only one side encrypts);
//  - refusal of a chosen file that is no database ("恢复" on 1 GB of zeros,
//    looked at where it lies) against the same refusal of 1 MB of zeros: the
//    refusal costs the same whatever the file's size (target <= 1.5);
// and each once more with the files evicted from the page cache before every
// step (posix_fadvise DONTNEED), as after a cold start of the machine. Every
// figure on both sides is the median of nine steps timed alone.
#include "app/application.h"
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "root/startup.h"
#include "benchdata.h"
#include "benchreport.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "maintenance/sjys.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <fcntl.h>
#include <memory>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace {

constexpr int kStudents = 10000;

// Answers every message with OK and remembers the last text.
class SilentDialogs : public dialogs::Provider {
public:
  QString last;
  dialogs::Answer message(QWidget *, const QString &text, const QString &, dialogs::Icon,
                          dialogs::Buttons, dialogs::Answer) override {
    last = text;
    return dialogs::Answer::Ok;
  }
  int showModal(QDialog *) override { return 0; }
  QString openFile(QWidget *, const QString &, const QString &, const QString &) override {
    return {};
  }
  QString saveFile(QWidget *, const QString &, const QString &, const QString &) override {
    return {};
  }
  QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
  bool printerSetup(QWidget *, QPrinter *, int) override { return false; }
};

// Drops a file's pages from the page cache (its data are on disk).
void evict(const QString &path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0)
    return;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

struct Program {
  QTemporaryDir dir;
  SilentDialogs silent;
  std::unique_ptr<app::Context> context;
  QString live, backupFolder, backup, plain, encrypted, ddTarget, hugeJunk, smallJunk;
  // The encrypted copy for VACUUM, open with its key already derived.
  sqlite3 *encryptedHandle = nullptr;

  Program() {
    live = dir.filePath(QStringLiteral("data/school.vqd"));
    benchsupport::copyOfDemo(live, kStudents);
    backupFolder = dir.filePath(QStringLiteral("backup"));
    QDir().mkpath(backupFolder);
    backup = backupFolder + QStringLiteral("/school.vqb");
    ddTarget = backupFolder + QStringLiteral("/dd.vqb");
    plain = dir.filePath(QStringLiteral("plain.db"));
    writePlainCopy();
    encrypted = dir.filePath(QStringLiteral("encrypted.db"));
    if (!QFile::copy(live, encrypted))
      throw db::Error(QStringLiteral("cannot write the encrypted copy"));
    encryptedHandle = db::Connection::openHandle(encrypted, benchsupport::password(), false);
    if (sqlite3_exec(encryptedHandle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
      throw db::Error(QStringLiteral("cannot read the encrypted copy"));
    hugeJunk = dir.filePath(QStringLiteral("huge.vqb"));
    smallJunk = dir.filePath(QStringLiteral("small.vqb"));
    for (const auto &[path, size] :
         {std::pair{hugeJunk, qint64(1) << 30}, std::pair{smallJunk, qint64(1) << 20}}) {
      QFile junk(path);
      if (!junk.open(QIODevice::WriteOnly) || !junk.resize(size)) // sparse zeros
        throw db::Error(QStringLiteral("cannot write ") + path);
    }
    dialogs::install(&silent);
    context = std::make_unique<app::Context>(dir.path());
    app::startup(*context);
    context->destroySplash();
    pressBackup(); // the file the restore benchmark restores
  }
  ~Program() {
    sqlite3_close(encryptedHandle);
    context.reset();
    dialogs::install(nullptr);
  }

  // The same database without encryption, for the engine's own VACUUM.
  void writePlainCopy() {
    sqlite3 *h = db::Connection::openHandle(live, benchsupport::password(), false);
    const QByteArray sql = "ATTACH DATABASE '" + QFile::encodeName(plain) +
                           "' AS plain KEY ''; SELECT sqlcipher_export('plain'); DETACH "
                           "DATABASE plain;";
    const int rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(h);
    if (rc != SQLITE_OK)
      throw db::Error(QStringLiteral("cannot write the unencrypted copy"));
  }

  void expect(const char *text) {
    if (silent.last != QString::fromUtf8(text))
      throw db::Error(QStringLiteral("unexpected message: ") + silent.last);
    silent.last.clear();
  }
  void pressBackup() {
    auto *w = app::window<TbackupForm>();
    w->Edit1->setText(backupFolder);
    w->BitBtn1->click();
    expect("恭喜，您已经备份数据成功！");
  }
  void pressRestore() {
    auto *w = app::window<TrestoreForm>();
    w->Edit1->setText(backup);
    w->BitBtn1->click();
    expect("恭喜，您已经恢复数据成功！");
  }
  void pressRestoreOf(const QString &file) {
    auto *w = app::window<TrestoreForm>();
    w->Edit1->setText(file);
    w->BitBtn1->click();
    if (!silent.last.startsWith(QStringLiteral("恢复失败！所选文件不是本系统的数据备份")))
      throw db::Error(QStringLiteral("unexpected message: ") + silent.last);
    silent.last.clear();
  }
  void refuseHuge() { pressRestoreOf(hugeJunk); }
  void refuseSmall() { pressRestoreOf(smallJunk); }
  void pressCompact() {
    app::window<TsjysForm>()->BitBtn1->click();
    expect("恭喜，您已经压缩数据成功！");
  }
  void dd() {
    QProcess p;
    p.start(QStringLiteral("dd"),
            {QStringLiteral("if=") + live, QStringLiteral("of=") + ddTarget,
             QStringLiteral("bs=1M"), QStringLiteral("conv=fsync"), QStringLiteral("status=none")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
      throw db::Error(QStringLiteral("dd failed"));
  }
  void vacuum() {
    sqlite3 *h = nullptr;
    sqlite3_open_v2(QFile::encodeName(plain).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    const int rc = sqlite3_exec(h, "VACUUM", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    if (rc != SQLITE_OK)
      throw db::Error(QStringLiteral("VACUUM failed"));
  }
  void vacuumEncrypted() {
    if (sqlite3_exec(encryptedHandle, "VACUUM", nullptr, nullptr, nullptr) != SQLITE_OK)
      throw db::Error(QStringLiteral("VACUUM of the encrypted copy failed"));
  }
};
Program *g = nullptr;

// One step timed alone; with `cold`, the files it reads are evicted first.
void step(benchmark::State &state, void (Program::*work)(), bool cold,
          const std::vector<QString Program::*> &reads) {
  for (auto _ : state) {
    if (cold)
      for (QString Program::*f : reads)
        evict(g->*f);
    QElapsedTimer t;
    t.start();
    try {
      (g->*work)();
    } catch (const db::Error &e) {
      state.SkipWithError(qPrintable(e.message()));
      return;
    }
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
  }
}

} // namespace

int main(int argc, char **argv) {
  benchsupport::headless();
  app::Application application(argc, argv);
  try {
    Program program;
    g = &program;
    std::printf("database %lld bytes\n", static_cast<long long>(QFile(program.live).size()));
    struct Case {
      const char *name;
      void (Program::*work)();
      std::vector<QString Program::*> reads;
    };
    const Case cases[] = {{"backup_window", &Program::pressBackup, {&Program::live}},
                          {"backup_dd", &Program::dd, {&Program::live}},
                          {"restore_window", &Program::pressRestore, {&Program::backup}},
                          {"compaction_window", &Program::pressCompact, {&Program::live}},
                          {"vacuum_encrypted", &Program::vacuumEncrypted, {&Program::encrypted}},
                          {"vacuum_unencrypted", &Program::vacuum, {&Program::plain}},
                          {"refuse_1gb_window", &Program::refuseHuge, {&Program::hugeJunk}},
                          {"refuse_1mb_window", &Program::refuseSmall, {&Program::smallJunk}}};
    for (const Case &c : cases)
      for (const bool cold : {false, true}) {
        const std::string name = std::string("maintenance/") + c.name + (cold ? "_cold" : "");
        benchsupport::medianOfSteps(
            benchmark::RegisterBenchmark(name.c_str(), step, c.work, cold, c.reads), 9);
      }
    benchsupport::TimeCollector collector;
    benchsupport::runBenchmarks(argc, argv, collector);
    std::vector<benchsupport::Ratio> ratios;
    for (const std::string cold : {"", "_cold"}) {
      const std::string m = "maintenance/";
      ratios.push_back({"backup_vs_dd" + cold, m + "backup_window" + cold, m + "backup_dd" + cold});
      ratios.push_back(
          {"restore_vs_dd" + cold, m + "restore_window" + cold, m + "backup_dd" + cold});
      ratios.push_back({"compaction_vs_vacuum" + cold, m + "compaction_window" + cold,
                        m + "vacuum_encrypted" + cold});
      ratios.push_back({"compaction_vs_vacuum_unencrypted" + cold, m + "compaction_window" + cold,
                        m + "vacuum_unencrypted" + cold});
      ratios.push_back({"refuse_1gb_vs_1mb" + cold, m + "refuse_1gb_window" + cold,
                        m + "refuse_1mb_window" + cold});
    }
    const bool all = benchsupport::printRatios(collector, ratios);
    return all ? 0 : 1;
  } catch (const db::Error &e) {
    std::fprintf(stderr, "maintenance benchmark: %s\n", qPrintable(e.message()));
    return 1;
  }
}
