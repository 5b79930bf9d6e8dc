// Benchmarks of the finder, each beside its floor measured in the same run on
// the same folded texts: one pass of std::string_view::find (memchr, then a
// compare) counting every place where the query's longest word occurs.
//  - find_<query>/<streets>: the answer to a query over all four texts, the
//    last keystroke of typing it (building the finder, which folds, is
//    outside the timing); floor_<query>/<streets>: the pass for its longest word.
// Blocks of 1,331, 13,310 and 133,100 streets: the carried block and 10 and
// 100 copies of it (StreetBlocks.h).
// Each find row carries its floor's time (base_us) and the ratio to it, and
// a summary after the run gives them again with the targets.

#include "bench/BenchReporter.h"
#include "bench/StreetBlocks.h"
#include "table/FindQuery.h"
#include "table/StreetFinder.h"
#include "table/StreetTable.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One open table and its finder per block size.
struct Directory {
  StreetBlock block;
  StreetTable table;
  std::unique_ptr<StreetFinder> finder;
};

Directory& directory(int copies) {
  static std::map<int, std::unique_ptr<Directory>> directories;
  auto& made = directories[copies];
  if (!made) {
    made = std::make_unique<Directory>();
    made->block = repeatedStreetBlock(copies);
    made->table.open(made->block);
    made->finder = std::make_unique<StreetFinder>(made->table);  // folds the texts
  }
  return *made;
}

std::string longestWord(const FindQuery& query) {
  std::string longest;
  for (const FindTerm& term : query.terms()) {
    if (term.text.size() > longest.size())
      longest = term.text;
  }
  return longest;
}

void find(benchmark::State& state, const char* utf8Query, int copies) {
  Directory& d = directory(copies);
  const FindQuery query = FindQuery::parse(utf8Query);
  std::size_t found = 0;
  for (auto _ : state) {
    found = d.finder->find(query, kAllFindFields).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
  state.counters["heap_per_block"] =
      static_cast<double>(d.finder->heapBytes()) / static_cast<double>(d.block.size());
}

void floorPass(benchmark::State& state, const char* utf8Query, int copies) {
  Directory& d = directory(copies);
  const std::string word = longestWord(FindQuery::parse(utf8Query));
  const std::string_view texts = d.finder->foldedTexts();
  std::size_t places = 0;
  for (auto _ : state) {
    places = 0;
    for (std::size_t at = texts.find(word); at != std::string_view::npos;
         at = texts.find(word, at + 1))
      ++places;
    benchmark::DoNotOptimize(places);
  }
  state.counters["places"] = static_cast<double>(places);
}

// What a user types: a word inside a name, a district, a name with е for ё,
// the first letter of anything, two words, a route (whose floor is the pass
// for its number).
struct Query {
  const char* label;
  const char* text;
};
constexpr Query kQueries[] = {
    {"inside_name", "побед"}, {"district", "заречн"},      {"e_for_yo", "молодеж"},
    {"one_letter", "п"},      {"two_words", "заречн р-н"}, {"tram_4", "трамвай 4"},
};
constexpr int kCopies[] = {1, 10, 100};

// The figure "find_inside_name/1331" is measured beside "floor_inside_name/1331".
std::string floorOf(const std::string& name) {
  return name.starts_with("find_") ? "floor_" + name.substr(5) : std::string();
}

std::string suffix(const Query& query, int copies) {
  return std::string(query.label) + "/" + std::to_string(1331 * copies);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  for (const int copies : kCopies) {
    for (const Query& query : kQueries) {
      benchmark::RegisterBenchmark(("floor_" + suffix(query, copies)).c_str(), floorPass,
                                   query.text, copies)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("find_" + suffix(query, copies)).c_str(), find, query.text,
                                   copies)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  BenchReporter reporter(floorOf);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const int copies : kCopies) {
    for (const Query& query : kQueries) {
      reporter.printRatio("find_" + suffix(query, copies), "floor_" + suffix(query, copies),
                          copies == 100 ? "target: at most 3 x floor" : "beside its floor");
    }
  }
  benchmark::Shutdown();
  return 0;
}
