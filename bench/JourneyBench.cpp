// Benchmarks of the journey planner over the carried streets (1,331) and
// routes, each beside a floor measured in the same run:
//  - plan: one query as the window asks it, the options and their
//    paragraphs, for 1,000 seeded pairs of streets in turn; floor: the
//    rounds from the first street to every stop alone (ridesFrom), the
//    least a query does.
//  - plan_3_changes: the same for pairs that need three changes, where the
//    search goes deepest; floor: their rounds.
//  - coverage: the fewest changes of every ordered pair of streets
//    (1,331²), with the shares of pairs at each count; floor: a visit of
//    every pair that sums the numbers of stops of both ends.
//  - planner: building the planner, which reads every street's directions.
// The summary gives each figure beside its floor and target, then the
// coverage's shares over all pairs and over the pairs of streets that have
// directions. Repeated runs (--benchmark_repetitions) show their medians.

#include "bench/BenchReporter.h"
#include "bench/StreetBlocks.h"
#include "table/JourneyPlanner.h"
#include "table/JourneyText.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// The carried streets and routes, open, with a planner and each street's end.
struct Carried {
  Carried() : streetBlock(carriedStreetBlock()), routeBlock(carriedRouteBlock()) {
    table.open(streetBlock);
    network.open(routeBlock);
    planner.emplace(table, network);
    for (int row = 0; row < table.recordCount(); ++row)
      ends.push_back(planner->end({row, {}}));
  }

  StreetBlock streetBlock;
  StreetBlock routeBlock;
  StreetTable table;
  RouteNetwork network;
  std::optional<JourneyPlanner> planner;
  std::vector<JourneyEnd> ends;
};

Carried& carried() {
  static Carried c;
  return c;
}

// How many ordered pairs need each number of rides: [0] a stop serves both
// (nothing to ride), [k] k - 1 changes, [5] none within three changes or an
// end without directions.
using Shares = std::array<long, 6>;
constexpr std::size_t kNoJourney = 5;

Shares countPairs(const Carried& c) {
  Shares shares{};
  for (const JourneyEnd& from : c.ends) {
    const StopRides rides = c.planner->ridesFrom(from);
    for (const JourneyEnd& to : c.ends) {
      const auto count = c.planner->ridesTo(rides, to);
      ++shares[count ? static_cast<std::size_t>(*count) : kNoJourney];
    }
  }
  return shares;
}

Pairs seededPairs() {
  std::mt19937 random(1331);
  std::uniform_int_distribution<int> row(0, carried().table.recordCount() - 1);
  Pairs pairs;
  for (int k = 0; k < 1000; ++k)
    pairs.emplace_back(row(random), row(random));
  return pairs;
}

// 256 pairs spread evenly over all those that need three changes.
Pairs threeChangePairs() {
  const Carried& c = carried();
  Pairs all;
  for (int a = 0; a < static_cast<int>(c.ends.size()); ++a) {
    const StopRides rides = c.planner->ridesFrom(c.ends[a]);
    for (int b = 0; b < static_cast<int>(c.ends.size()); ++b) {
      if (c.planner->ridesTo(rides, c.ends[b]) == JourneyPlanner::kMostChanges + 1)
        all.emplace_back(a, b);
    }
  }
  Pairs spread;
  for (std::size_t k = 0; k < 256 && !all.empty(); ++k)
    spread.push_back(all[k * all.size() / 256]);
  return spread;
}

void plan(benchmark::State& state, const Pairs& pairs) {
  const Carried& c = carried();
  std::size_t next = 0;
  std::size_t paragraphs = 0;
  for (auto _ : state) {
    const auto [from, to] = pairs[next++ % pairs.size()];
    const JourneyPlan journeys = c.planner->plan({from, {}}, {to, {}});
    paragraphs += journey_text::planParagraphs(*c.planner, journeys).size();
    benchmark::DoNotOptimize(paragraphs);
  }
  state.counters["pairs"] = static_cast<double>(pairs.size());
}

void roundsFloor(benchmark::State& state, const Pairs& pairs) {
  const Carried& c = carried();
  std::size_t next = 0;
  for (auto _ : state) {
    const StopRides rides = c.planner->ridesFrom(c.ends[pairs[next++ % pairs.size()].first]);
    benchmark::DoNotOptimize(rides.rides.data());
  }
}

void coverage(benchmark::State& state) {
  const Carried& c = carried();
  Shares shares{};
  for (auto _ : state) {
    shares = countPairs(c);
    benchmark::DoNotOptimize(shares.data());
  }
  const double pairs = static_cast<double>(c.ends.size() * c.ends.size());
  const char* names[] = {"same_stop_%", "0_changes_%", "1_change_%",
                         "2_changes_%", "3_changes_%", "none_%"};
  for (std::size_t k = 0; k < shares.size(); ++k)
    state.counters[names[k]] = 100.0 * static_cast<double>(shares[k]) / pairs;
}

void pairsFloor(benchmark::State& state) {
  const Carried& c = carried();
  for (auto _ : state) {
    std::size_t sum = 0;
    for (const JourneyEnd& from : c.ends) {
      for (const JourneyEnd& to : c.ends)
        sum += from.stops.size() + to.stops.size();
    }
    benchmark::DoNotOptimize(sum);
  }
}

void buildPlanner(benchmark::State& state) {
  const Carried& c = carried();
  for (auto _ : state) {
    const JourneyPlanner planner(c.table, c.network);
    benchmark::DoNotOptimize(&planner);
  }
}

std::string baselineOf(const std::string& name) {
  if (name == "plan/1331")
    return "rounds_floor/1331";
  if (name == "plan_3_changes/1331")
    return "rounds_floor_3_changes/1331";
  if (name == "coverage/1331")
    return "pairs_floor/1331";
  return {};
}

void printShares(const Carried& c) {
  const Shares shares = countPairs(c);
  long served = 0;
  for (const JourneyEnd& end : c.ends)
    served += end.stops.empty() ? 0 : 1;
  const double all = static_cast<double>(c.ends.size() * c.ends.size());
  const double servedPairs = static_cast<double>(served * served);
  std::printf("\ncoverage of the %zu x %zu ordered pairs of streets (%ld with directions):\n",
              c.ends.size(), c.ends.size(), served);
  const char* labels[] = {"at one stop, nothing to ride",
                          "without a change",
                          "1 change",
                          "2 changes",
                          "3 changes",
                          "no journey"};
  for (std::size_t k = 0; k < shares.size(); ++k) {
    std::printf("  %-30s %8ld  %7.3f %%\n", labels[k], shares[k],
                100.0 * static_cast<double>(shares[k]) / all);
  }
  long within = 0;
  for (std::size_t k = 0; k <= 3; ++k)
    within += shares[k];
  for (const auto& [changes, count] : {std::pair(2, within), std::pair(3, within + shares[4])}) {
    std::printf(
        "  within %d changes: %7.3f %% of all pairs, %7.3f %% of the pairs with "
        "directions (target %s)\n",
        changes, 100.0 * static_cast<double>(count) / all,
        100.0 * static_cast<double>(count) / servedPairs, changes == 2 ? "at least 99 %" : "100 %");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  const Pairs seeded = seededPairs();
  const Pairs deepest = threeChangePairs();
  benchmark::RegisterBenchmark("rounds_floor/1331", roundsFloor, seeded)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("plan/1331", plan, seeded)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("rounds_floor_3_changes/1331", roundsFloor, deepest)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("plan_3_changes/1331", plan, deepest)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("pairs_floor/1331", pairsFloor)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("coverage/1331", coverage)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("planner/1331", buildPlanner)->Unit(benchmark::kMicrosecond);

  BenchReporter reporter(baselineOf);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.printRatio("plan/1331", "rounds_floor/1331", "target: under 1,000 us");
  reporter.printRatio("plan_3_changes/1331", "rounds_floor_3_changes/1331",
                      "target: under 1,000 us");
  reporter.printRatio("coverage/1331", "pairs_floor/1331", "target: under 10 s");
  if (const auto build = reporter.microseconds("planner/1331"))
    std::printf("%-28s %10.2f us\n", "planner/1331", *build);
  printShares(carried());
  benchmark::Shutdown();
  return 0;
}
