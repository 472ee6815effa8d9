// Data maintenance on a demo school of 5000 students: the backup copy (through
// a temporary file, flushed to disk and renamed into place) against a plain
// file copy, the check a restore makes of the chosen file, and the
// compaction.
#include "app/config.h"
#include "maintenance/databasefile.h"
#include "mkdb/database.h"
#include "mkdb/demo.h"
#include "platform/db/connection.h"

#include "benchsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

struct Setup {
  QTemporaryDir dir;
  QString live, password = app::Config::defaultDatabasePassword();
  std::vector<double> safeMs, plainMs, compactMs;
};
Setup *g_setup = nullptr;

bool prepare(Setup &s) {
  s.live = s.dir.filePath(QStringLiteral("data/school.vqd"));
  mkdb::createDatabase(s.live, s.password);
  db::Connection c;
  c.setConnectionString(db::ConnectionText::build(s.live, s.password));
  c.open();
  mkdb::DemoOptions o;
  o.students = 5000;
  mkdb::writeDemo(c, o);
  return true;
}

template <class F> void timed(benchmark::State &state, std::vector<double> &out, F f) {
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    f();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    out.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
}

void BM_BackupSafe(benchmark::State &state) {
  Setup &s = *g_setup;
  const QString to = s.dir.filePath(QStringLiteral("school.vqb"));
  timed(state, s.safeMs, [&] {
    if (!files::copyFileSafely(s.live, to))
      state.SkipWithError("copy failed");
  });
}

void BM_BackupPlain(benchmark::State &state) {
  Setup &s = *g_setup;
  const QString to = s.dir.filePath(QStringLiteral("plain.vqb"));
  timed(state, s.plainMs, [&] {
    QFile::remove(to);
    if (!QFile::copy(s.live, to))
      state.SkipWithError("copy failed");
  });
}

void BM_RestoreCheck(benchmark::State &state) {
  Setup &s = *g_setup;
  std::vector<double> ignored;
  timed(state, ignored, [&] {
    if (!maint::checkSystemDatabase(s.live, s.password).isEmpty())
      state.SkipWithError("check failed");
  });
}

void BM_Compact(benchmark::State &state) {
  Setup &s = *g_setup;
  const QString to = s.dir.filePath(QStringLiteral("data/school1.vqd"));
  timed(state, s.compactMs, [&] {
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
    benchmark::RegisterBenchmark(name, fn)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(15);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double safe = benchsupport::median(setup.safeMs),
               plain = benchsupport::median(setup.plainMs),
               compact = benchsupport::median(setup.compactMs);
  if (safe <= 0 || plain <= 0 || compact <= 0)
    return 1;
  std::printf("ratio backup_safe_vs_plain_copy %.3f\n", safe / plain);
  std::printf("ratio compaction_vs_plain_copy %.3f\n", compact / plain);
  return 0;
}
