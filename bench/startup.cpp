// Start-up time: from process start to the login window shown and painted,
// against a minimal Qt program that opens the same database and shows one
// dialog. Both run as child processes, headless, on a demo database in a
// folder of their own; the program is a copy of build/schoolms ended by
// SCHOOLMS_EXIT_WHEN_SHOWN right after its first window has been painted.
// The program makes its other windows after that moment, while the operator
// types; `startup_all_windows` times it until the last of them is made
// (SCHOOLMS_EXIT_WHEN_SHOWN=all) against the same minimal program.
//
//   startup [benchmark options]      the comparison
//   startup --baseline <folder>      the minimal program (run by the comparison)
#include "app/config.h"
#include "app/firstpaint.h"
#include "benchdata.h"
#include "benchreport.h"
#include "platform/db/connection.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstring>

namespace {

// --- the minimal program ------------------------------------------------------

int runBaseline(int argc, char **argv, const QString &folder) {
  QApplication application(argc, argv);
  db::Connection connection;
  connection.setConnectionString(
      app::BuildConnectionString(folder + u'/', app::Config::defaultDatabasePassword()));
  connection.open();
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral(u"欢迎使用"));
  auto *layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral(u"操作人员"), &dialog));
  app::exitAfterFirstPaint(&dialog);
  dialog.show();
  return application.exec();
}

// --- the comparison -----------------------------------------------------------

struct Setup {
  QTemporaryDir dir;
  QString program;  // the copy of schoolms
  QString baseline; // this program
};
Setup *g_setup = nullptr;

bool prepare(Setup &s) {
  const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../schoolms");
  s.program = s.dir.filePath(QStringLiteral("schoolms"));
  if (!QFile::copy(built, s.program)) {
    std::fprintf(stderr, "cannot copy %s\n", qPrintable(built));
    return false;
  }
  QFile::setPermissions(s.program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  s.baseline = QCoreApplication::applicationFilePath();
  // The program may write to its database: it gets a copy of the demo school.
  benchsupport::copyOfDemo(s.dir.filePath(QStringLiteral("data/school.vqd")), 1000);
  return true;
}

// Runs one child to its end; the wall time in milliseconds, or < 0 on failure.
double runChild(const QString &program, const QStringList &args,
                const QString &exitWhen = QStringLiteral("1")) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("SCHOOLMS_EXIT_WHEN_SHOWN"), exitWhen);
  p.setProcessEnvironment(env);
  p.setStandardErrorFile(QProcess::nullDevice());
  p.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer t;
  t.start();
  p.start(program, args);
  if (!p.waitForFinished(30000))
    return -1;
  const double ms = double(t.nsecsElapsed()) / 1e6;
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? ms : -1;
}

enum class Side { Program, ProgramAllWindows, Baseline };

void measure(benchmark::State &state, Side side) {
  Setup &s = *g_setup;
  for (auto _ : state) {
    const double ms = side == Side::Program ? runChild(s.program, {})
                      : side == Side::ProgramAllWindows
                          ? runChild(s.program, {}, QStringLiteral("all"))
                          : runChild(s.baseline, {QStringLiteral("--baseline"), s.dir.path()});
    if (ms < 0) {
      state.SkipWithError("the child program failed");
      break;
    }
    state.SetIterationTime(ms / 1000.0);
  }
}

void BM_StartupProgram(benchmark::State &state) { measure(state, Side::Program); }
void BM_StartupAllWindows(benchmark::State &state) { measure(state, Side::ProgramAllWindows); }
void BM_StartupBaseline(benchmark::State &state) { measure(state, Side::Baseline); }

} // namespace

int main(int argc, char **argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--baseline") == 0)
    return runBaseline(argc, argv, QString::fromLocal8Bit(argv[2]));

  QCoreApplication core(argc, argv);
  Setup setup;
  if (!prepare(setup))
    return 1;
  g_setup = &setup;
  // A warm-up run of each first takes the cold file cache out of both
  // figures; the runs that count alternate at random between the two.
  runChild(setup.program, {});
  runChild(setup.baseline, {QStringLiteral("--baseline"), setup.dir.path()});
  benchsupport::medianOfSteps(benchmark::RegisterBenchmark("startup/program", BM_StartupProgram),
                              20);
  benchsupport::medianOfSteps(
      benchmark::RegisterBenchmark("startup/program_all_windows", BM_StartupAllWindows), 20);
  benchsupport::medianOfSteps(benchmark::RegisterBenchmark("startup/baseline", BM_StartupBaseline),
                              20);
  benchsupport::TimeCollector collector;
  benchsupport::runBenchmarks(argc, argv, collector);
  std::printf("median program %.1f ms, every window made %.1f ms, baseline %.1f ms\n",
              collector.ms("startup/program"), collector.ms("startup/program_all_windows"),
              collector.ms("startup/baseline"));
  return benchsupport::printRatios(collector, {{"startup", "startup/program", "startup/baseline"},
                                               {"startup_all_windows",
                                                "startup/program_all_windows", "startup/baseline"}})
             ? 0
             : 1;
}
