#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The console table of a benchmark run, keeping each benchmark's result for
// the summary printed after it. Of the aggregates of repeated runs
// (--benchmark_repetitions) the table shows and keeps the median alone.
//
// A figure measured beside a baseline gets two more columns: the baseline's
// time (base_us) and the ratio to it. The baseline must run before its
// figure, so that its time is known when the figure's row is printed.
//
// Every benchmark reported must use microseconds (benchmark::kMicrosecond).
class BenchReporter : public benchmark::ConsoleReporter {
 public:
  // The name of a benchmark's baseline; empty when it has none.
  using BaselineOf = std::function<std::string(const std::string& name)>;

  explicit BenchReporter(BaselineOf baselineOf = {})
      : ConsoleReporter(OO_Tabular), baselineOf_(std::move(baselineOf)) {}

  void ReportRuns(const std::vector<Run>& reported) override {
    std::vector<Run> runs;
    for (const Run& run : reported) {
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
        runs.push_back(run);
    }
    for (Run& run : runs) {
      if (const auto base = baselineOf_ ? microseconds(baselineOf_(name(run))) : std::nullopt) {
        run.counters["base_us"] = *base;
        run.counters["ratio"] = run.GetAdjustedRealTime() / *base;
      }
      // A median comes after the runs it sums up, and replaces them here.
      results_.insert_or_assign(name(run), run);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The result of benchmark `name`: the median of repeated runs, or the one
  // run; nullptr when it has not run.
  const Run* result(const std::string& name) const {
    const auto found = results_.find(name);
    return found == results_.end() ? nullptr : &found->second;
  }

  // The time per iteration of benchmark `name`; nullopt when it has not run.
  std::optional<double> microseconds(const std::string& name) const {
    const Run* run = result(name);
    return run ? std::optional<double>(run->GetAdjustedRealTime()) : std::nullopt;
  }

  // The time of benchmark `figure` over that of `baseline`; nullopt when
  // either has not run.
  std::optional<double> ratio(const std::string& figure, const std::string& baseline) const {
    const auto time = microseconds(figure);
    const auto base = microseconds(baseline);
    return time && base ? std::optional<double>(*time / *base) : std::nullopt;
  }

  // One line of the summary: the figure's time, its baseline's and the ratio,
  // with the target in words. Prints nothing when either has not run.
  void printRatio(const std::string& figure, const std::string& baseline,
                  const char* target) const {
    if (const auto r = ratio(figure, baseline)) {
      std::printf("%-28s %10.2f us  baseline %10.2f us  ratio %7.3f  (%s)\n", figure.c_str(),
                  *microseconds(figure), *microseconds(baseline), *r, target);
    }
  }

 private:
  static std::string name(const Run& run) { return run.run_name.function_name; }

  BaselineOf baselineOf_;
  std::map<std::string, Run> results_;
};
