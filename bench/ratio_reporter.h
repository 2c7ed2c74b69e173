#pragma once
// What the benchmarks that race a runtime call against a floor share: a console report that keeps
// each benchmark's time per iteration (the median of its repetitions when it ran several, with
// --benchmark_repetitions, else its one run), and the ratios of pairs of benchmarks that ran with
// the same argument, printed after the runs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Iteration) {
        times_[name] = run.GetAdjustedRealTime();
      }
    }
  }

  std::map<std::string, double> Times() const {
    std::map<std::string, double> all = medians_;
    all.insert(times_.begin(), times_.end());  // keeps the medians where there are both
    return all;
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> medians_;
};

struct Pair {
  const char* ours;  // the benchmark's name, without its argument
  const char* other;
  const char* label;
};

// Runs the benchmarks the command line asks for, then prints "label, <argument> <unit> = ratio"
// for each pair that both ran.
inline int RunAndPrintRatios(int argc, char** argv, const std::vector<Pair>& pairs,
                             const char* unit) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const std::map<std::string, double> times = reporter.Times();
  for (const Pair& pair : pairs) {
    const std::string prefix = std::string(pair.ours) + "/";
    for (const auto& [name, ourTime] : times) {
      if (!name.starts_with(prefix)) continue;
      const std::string argument = name.substr(prefix.size());
      const auto other = times.find(std::string(pair.other) + "/" + argument);
      if (other == times.end()) continue;
      std::printf("%s, %s %s = %.2f\n", pair.label, argument.c_str(), unit,
                  ourTime / other->second);
    }
  }
  return 0;
}

}  // namespace bench
