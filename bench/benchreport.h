#pragma once
// What every benchmark program shares: a reporter that keeps the real time of
// each benchmark, the main that runs them and ends the output with the ratio
// lines "ratio <name> <value>", and the resident-memory probe. Header only and
// free of the engine, so that the Qt SQL comparison program can use it too.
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

// The settings of every benchmark here: figures in milliseconds, and the
// minimum among the statistics. Use as BENCHMARK(f)->Apply(benchsupport::timed).
inline void timed(benchmark::internal::Benchmark *b) {
  b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);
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
  const char *name;
  const char *numerator;
  const char *denominator;
};

// Runs the registered benchmarks with the collector. Command-line options are
// those of Google Benchmark; unless they say otherwise each benchmark runs in
// seven repetitions, interleaved at random with the others so that a change
// in the machine's load strikes both sides of a ratio alike.
inline void runBenchmarks(int argc, char **argv, TimeCollector &collector) {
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
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  std::fflush(stdout);
}

inline void printRatios(const TimeCollector &c, const std::vector<Ratio> &ratios) {
  for (const Ratio &r : ratios) {
    const double a = c.ms(r.numerator);
    const double b = c.ms(r.denominator);
    if (a < 0 || b <= 0)
      std::printf("# ratio %s not measured (%s or %s did not run)\n", r.name, r.numerator,
                  r.denominator);
    else
      std::printf("ratio %s %.3f\n", r.name, a / b);
  }
  std::fflush(stdout);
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
