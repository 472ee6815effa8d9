// Data maintenance on a demo school of 5000 students: the backup copy (through
// a temporary file, flushed to disk and renamed into place) against a plain
// file copy, the check a restore makes of the chosen file, and the
// compaction.
#include "app/config.h"
#include "benchdata.h"
#include "benchreport.h"
#include "maintenance/databasefile.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct Setup {
  QTemporaryDir dir;
  QString live, password = app::Config::defaultDatabasePassword();
};
Setup *g_setup = nullptr;

bool prepare(Setup &s) {
  s.live = s.dir.filePath(QStringLiteral("data/school.vqd"));
  benchsupport::copyOfDemo(s.live, 5000);
  return true;
}

// The time of f alone, each step.
template <class F> void timed(benchmark::State &state, F f) {
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    f();
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
  }
}

void BM_BackupSafe(benchmark::State &state) {
  Setup &s = *g_setup;
  const QString to = s.dir.filePath(QStringLiteral("school.vqb"));
  timed(state, [&] {
    if (!files::copyFileSafely(s.live, to))
      state.SkipWithError("copy failed");
  });
}

void BM_BackupPlain(benchmark::State &state) {
  Setup &s = *g_setup;
  const QString to = s.dir.filePath(QStringLiteral("plain.vqb"));
  timed(state, [&] {
    QFile::remove(to);
    if (!QFile::copy(s.live, to))
      state.SkipWithError("copy failed");
  });
}

void BM_RestoreCheck(benchmark::State &state) {
  Setup &s = *g_setup;
  timed(state, [&] {
    if (!maint::checkSystemDatabase(s.live, s.password).isEmpty())
      state.SkipWithError("check failed");
  });
}

void BM_Compact(benchmark::State &state) {
  Setup &s = *g_setup;
  const QString to = s.dir.filePath(QStringLiteral("data/school1.vqd"));
  timed(state, [&] {
    QFile::remove(to);
    db::compactDatabase(db::ConnectionText::build(s.live, s.password),
                        db::ConnectionText::build(to, s.password));
  });
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication core(argc, argv);
  Setup setup;
  if (!prepare(setup))
    return 1;
  g_setup = &setup;
  std::printf("database %lld bytes\n", static_cast<long long>(QFile(setup.live).size()));
  for (auto [name, fn] : {std::pair{"maintenance/backup_safe", &BM_BackupSafe},
                          std::pair{"maintenance/backup_plain", &BM_BackupPlain},
                          std::pair{"maintenance/restore_check", &BM_RestoreCheck},
                          std::pair{"maintenance/compact", &BM_Compact}})
    benchsupport::medianOfSteps(benchmark::RegisterBenchmark(name, fn), 15);
  benchsupport::TimeCollector collector;
  benchsupport::runBenchmarks(argc, argv, collector);
  const bool all = benchsupport::printRatios(
      collector,
      {{"backup_safe_vs_plain_copy", "maintenance/backup_safe", "maintenance/backup_plain"},
       {"compaction_vs_plain_copy", "maintenance/compact", "maintenance/backup_plain"}});
  return all ? 0 : 1;
}
