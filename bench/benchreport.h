#pragma once
// What every benchmark program shares: the registration settings, a reporter
// that keeps the real time of each benchmark (the fastest or the median of its
// repetitions), the runner, the ratio lines "ratio <name> <value>" that end
// every program's output, and the resident-memory probe. Header only and free
// of the engine, so that the Qt SQL comparison program can use it too.
#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace benchsupport {

// The fastest repetition: the machine's load only ever slows a run down, so
// the minimum is the steadiest figure when other work shares the machine.
inline double minimum(const std::vector<double> &v) {
  return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// The settings of a benchmark that loops in process: figures in milliseconds,
// and the minimum among the statistics. Use as
// BENCHMARK(f)->Apply(benchsupport::timed).
inline void timed(benchmark::internal::Benchmark *b) {
  b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);
}

// The settings of a benchmark whose every step is long and varies with the
// disk or the process start (a child program, a file copy): figures in
// milliseconds from the time each step reports (State::SetIterationTime), one
// step per repetition and the median of `runs` of them. The repetitions are
// interleaved with those of the other benchmarks like all repetitions here.
inline benchmark::internal::Benchmark *medianOfSteps(benchmark::internal::Benchmark *b, int runs) {
  return b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(runs);
}

// Benchmarks that show windows run headless unless the caller chose a
// platform; a child program started afterwards inherits the choice. Call
// before the application object is made.
inline void headless() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Real time per iteration, in milliseconds, of every benchmark run so far:
// with repetitions, their minimum (or median, when no minimum is computed).
class TimeCollector : public benchmark::ConsoleReporter {
public:
  // Colours only on a terminal, so that the output reads well in a file.
  TimeCollector() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &r : runs) {
      if (r.error_occurred)
        continue;
      int rank = 0; // which figure wins: min over median over a single run
      if (r.run_type == Run::RT_Aggregate)
        rank = r.aggregate_name == "min" ? 2 : r.aggregate_name == "median" ? 1 : -1;
      if (rank < 0)
        continue;
      const std::string &name = r.run_name.function_name;
      const auto known = m_rank.find(name);
      if (known != m_rank.end() && known->second > rank)
        continue;
      const double seconds =
          r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      m_ms[name] = seconds * 1000.0;
      m_rank[name] = rank;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // -1 when the benchmark did not run.
  double ms(const std::string &name) const {
    const auto it = m_ms.find(name);
    return it == m_ms.end() ? -1.0 : it->second;
  }

private:
  std::map<std::string, double> m_ms;
  std::map<std::string, int> m_rank;
};

// A ratio is the time of one benchmark over the time of another.
struct Ratio {
  std::string name;
  std::string numerator;
  std::string denominator;
};

// Reads the command line. Options are those of Google Benchmark; unless they
// say otherwise each benchmark runs in seven repetitions (or those it was
// registered with), interleaved at random with the others so that a change in
// the machine's load strikes both sides of a ratio alike.
inline void initialize(int argc, char **argv) {
  std::vector<char *> args(argv, argv + argc);
  bool repetitions = false;
  for (int i = 1; i < argc; ++i)
    repetitions = repetitions || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
  static char reps[] = "--benchmark_repetitions=7";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  if (!repetitions) {
    args.push_back(reps);
    args.push_back(interleave);
    args.push_back(aggregates);
  }
  int count = int(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
}

// Runs the benchmarks registered so far with the collector. A program whose
// benchmarks need different set-ups in turn may register and run them more
// than once between initialize() and benchmark::Shutdown().
inline void runRegistered(TimeCollector &collector) {
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::fflush(stdout);
}

// initialize(), runRegistered() and benchmark::Shutdown() at once.
inline void runBenchmarks(int argc, char **argv, TimeCollector &collector) {
  initialize(argc, argv);
  runRegistered(collector);
  benchmark::Shutdown();
}

// Registers a timed benchmark that runs one step of a set-up object again
// and again, after `setUp` (untimed, once a repetition) when one is given.
template <class P>
void addStep(const char *name, P &p, void (P::*step)(), void (P::*setUp)() = nullptr) {
  benchmark::RegisterBenchmark(name, [&p, step, setUp](benchmark::State &s) {
    if (setUp)
      (p.*setUp)();
    for (auto _ : s)
      (p.*step)();
  })->Apply(timed);
}

// Prints the line "ratio <name> <a / b>", or a comment line when a figure is
// missing (< 0, or b not above 0); true when the ratio was measured.
inline bool printRatio(const std::string &name, double a, double b) {
  const bool measured = a >= 0 && b > 0;
  if (measured)
    std::printf("ratio %s %.3f\n", name.c_str(), a / b);
  else
    std::printf("# ratio %s not measured\n", name.c_str());
  return measured;
}

// Prints one line a ratio, as printRatio(); true when every ratio was
// measured.
inline bool printRatios(const TimeCollector &c, const std::vector<Ratio> &ratios) {
  bool all = true;
  for (const Ratio &r : ratios) {
    if (!printRatio(r.name, c.ms(r.numerator), c.ms(r.denominator))) {
      std::printf("# (%s or %s did not run)\n", r.numerator.c_str(), r.denominator.c_str());
      all = false;
    }
  }
  std::fflush(stdout);
  return all;
}

// The resident set of this process in megabytes (VmRSS of /proc/self/status).
inline double residentMB() {
  std::FILE *f = std::fopen("/proc/self/status", "r");
  if (!f)
    return -1;
  char line[256];
  double kb = -1;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) {
      kb = std::strtod(line + 6, nullptr);
      break;
    }
  }
  std::fclose(f);
  return kb / 1024.0;
}

} // namespace benchsupport
