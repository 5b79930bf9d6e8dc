// Benchmarks of the street table, each beside a floor measured in the same run:
//  - open: read a 1,331-record block and put it in name order; floor: one
//    pass summing the block's bytes;
//  - filter_change: set a two-letter Cyrillic prefix with the filter on, which
//    re-scans all records; floor: one pass comparing every name's first byte
//    with a byte.
// The block is resources/streets.pkt when that file exists, otherwise a
// synthetic one of the same shape made with the packet writer. After the run
// a summary gives each figure's ratio to its floor.

#include "table/Cp1251.h"
#include "table/NameOrder.h"
#include "table/NamePrefix.h"
#include "table/StreetTable.h"
#include "tools/PacketWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Block = std::vector<std::uint8_t>;

constexpr int kStreets = 1331;
constexpr const char* kPrefix = "Ле";  // what a user types first, UTF-8

// A small deterministic generator, so every run measures the same block.
class Random {
 public:
  std::uint32_t below(std::uint32_t bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33) % bound;
  }

 private:
  std::uint64_t state_ = 1;
};

// Windows-1251 words: a capital (for names) or small first letter, then small letters.
std::string word(Random& random, int length, bool capital) {
  static constexpr std::string_view kCapitals =
      "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xCA\xCB\xCC"
      "\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD7\xD8\xDF";
  std::string text(1, capital ? kCapitals[random.below(kCapitals.size())]
                              : static_cast<char>(0xE0 + random.below(32)));
  while (static_cast<int>(text.size()) < length)
    text += static_cast<char>(0xE0 + random.below(32));
  return text;
}

std::string sentence(Random& random, int length) {
  std::string text;
  while (static_cast<int>(text.size()) < length)
    text += word(random, 2 + static_cast<int>(random.below(9)), false) + ' ';
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// 1,331 streets in name order with texts of the carried sizes: names of 3 to
// 30 characters, 44 of them repeated (98 records); a location text for every
// street (up to 219 characters), directions for all but one (up to 1,095)
// and a note for 240 (up to 207). About 322 KB in all.
Block syntheticBlock() {
  Random random;
  std::vector<std::string> names;
  while (names.size() < kStreets - (98 - 44)) {
    std::string name = word(random, 3 + static_cast<int>(random.below(10)), true);
    if (random.below(3) == 0)
      name += ' ' + word(random, 3 + static_cast<int>(random.below(12)), true);
    names.push_back(name.substr(0, 30));
  }
  for (int i = 0; names.size() < kStreets; ++i)
    names.push_back(names[static_cast<std::size_t>(i % 44) * 20]);
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return compareNames(a, b) < 0;
  });

  std::vector<StreetRow> rows;
  for (int i = 0; i < kStreets; ++i) {
    StreetRow row{10 * (i + 1), 100, names[static_cast<std::size_t>(i)], {}, {}, {}};
    row.geocont = sentence(random, i % 100 == 0 ? 219 : 40 + static_cast<int>(random.below(140)));
    if (i != 700) {
      const bool long_ = random.below(20) == 0;
      row.geoplace = sentence(random, long_ ? 300 + static_cast<int>(random.below(796))
                                            : 15 + static_cast<int>(random.below(66)));
    }
    if (i * 240 % kStreets < 240)  // exactly 240 streets, spread out
      row.namedesc = sentence(random, 60 + static_cast<int>(random.below(148)));
    rows.push_back(std::move(row));
  }
  return writeDataBlock(streetPacket(rows));
}

Block loadBlock(std::string& source) {
  std::ifstream file(STREETS_PACKET_FILE, std::ios::binary);
  if (file) {
    source = STREETS_PACKET_FILE;
    return Block(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  source = "synthetic (no resources/streets.pkt)";
  return syntheticBlock();
}

void open(benchmark::State& state, const Block& block) {
  for (auto _ : state) {
    StreetTable table;
    table.open(block);
    benchmark::DoNotOptimize(table.count());
  }
}

void sumBytes(benchmark::State& state, const Block& block) {
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (const std::uint8_t byte : block)
      sum += byte;
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }
}

void filterChange(benchmark::State& state, const Block& block) {
  StreetTable table;
  table.open(block);
  table.filterOn();
  for (auto _ : state) {
    table.setFilterCondition(NamePrefix::fromUtf8(kPrefix));
    benchmark::DoNotOptimize(table.count());
  }
  state.counters["matching"] = table.count();
}

void compareFirstBytes(benchmark::State& state, const Block& block) {
  StreetTable table;
  table.open(block);
  std::vector<std::string_view> names;
  for (int row = 0; row < table.count(); ++row)
    names.push_back(table.recordAt(row).descript.value_or(""));
  const char first = cp1251::toLower(cp1251::fromUtf8(kPrefix)->front());
  for (auto _ : state) {
    int matching = 0;
    for (const std::string_view name : names)
      matching += !name.empty() && name.front() == first;
    benchmark::DoNotOptimize(matching);
    benchmark::ClobberMemory();
  }
}

// The console report, keeping each benchmark's time per iteration (the
// median when repeated) for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
        continue;
      microseconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }

  void printSummary() const {
    std::printf("\n");
    line("open", "open_floor", "target: at most 5 x floor");
    line("filter_change", "filter_floor", "target: under 10 us");
  }

 private:
  void line(const std::string& name, const std::string& floor, const char* target) const {
    const auto figure = microseconds_.find(name);
    const auto base = microseconds_.find(floor);
    if (figure == microseconds_.end() || base == microseconds_.end())
      return;
    std::printf("%-14s %9.2f us  floor %8.2f us  ratio %6.2f  (%s)\n", name.c_str(), figure->second,
                base->second, figure->second / base->second, target);
  }

  std::map<std::string, double> microseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  std::string source;
  const Block block = loadBlock(source);
  benchmark::AddCustomContext("block", source + ", " + std::to_string(block.size()) + " bytes");

  const auto add = [&block](const char* name, void (*run)(benchmark::State&, const Block&)) {
    benchmark::RegisterBenchmark(name, [&block, run](benchmark::State& state) {
      run(state, block);
    })->Unit(benchmark::kMicrosecond);
  };
  add("open", open);
  add("open_floor", sumBytes);
  add("filter_change", filterChange);
  add("filter_floor", compareFirstBytes);

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printSummary();
  benchmark::Shutdown();
  return 0;
}
