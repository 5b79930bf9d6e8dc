// Benchmarks of the search engine, each beside its peer or floor measured in
// the same run on the same data:
//  - fts5_<query>/<streets>: SQLite's FTS5 answering the prefix query a user
//    of it would write ("побед*"), over the same folded texts in four
//    columns, the rows read out in order; the faster of a plain table and
//    one with prefix indexes is the peer;
//  - finder_<query>/<streets>: StreetFinder's answer over all four texts;
//  - search_<query>/<streets>: the engine's whole answer, tiers and all;
//  - build/<streets>: the engine built over an open table, beside the
//    finder's build alone, which folds the texts and indexes their words
//    (finder_build/<streets>), and FTS5's filling of its table
//    (fts5_build/<streets>);
//  - near_<query>/<streets>: a forgiving query (tier 4), beside the exact
//    query it stands for (exact_<query>), at most 20 ms at 133,100;
//  - hostile_<shape>/1331: a query of up to 32,767 characters, at most 20 ms.
// Blocks of 1,331, 13,310 and 133,100 streets (StreetBlocks.h). A summary
// after the run gives every ratio with its target.

#include "bench/BenchReporter.h"
#include "bench/StreetBlocks.h"
#include "table/Cp1251.h"
#include "table/StreetSearch.h"
#include "table/StreetTable.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An in-memory FTS5 table of the folded texts, one row per street in name
// order (rowid = row + 1).
class Fts5Table {
 public:
  Fts5Table(std::string_view folded, const char* options) {
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK)
      throw std::runtime_error("sqlite3_open");
    exec(std::string("CREATE VIRTUAL TABLE streets USING fts5(name, location, directions, note") +
         options + ")");
    exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db_,
                       "INSERT INTO streets(rowid, name, location, directions, note) "
                       "VALUES (?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    std::int64_t row = 0;
    std::size_t at = 0;
    while (at < folded.size()) {
      sqlite3_bind_int64(insert, 1, ++row);
      for (int field = 0; field < 4; ++field) {
        const std::size_t end = folded.find(static_cast<char>(field + 1), at);
        const std::string text = cp1251::toUtf8(folded.substr(at, end - at));
        sqlite3_bind_text(insert, field + 2, text.c_str(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        at = end + 1;
      }
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec("COMMIT");
    sqlite3_prepare_v2(db_, "SELECT rowid FROM streets WHERE streets MATCH ?", -1, &match_,
                       nullptr);
  }
  Fts5Table(const Fts5Table&) = delete;
  Fts5Table& operator=(const Fts5Table&) = delete;
  ~Fts5Table() {
    sqlite3_finalize(match_);
    sqlite3_close(db_);
  }

  // The rows (from 0) that match an FTS5 query, in rowid order.
  std::vector<int> find(const std::string& query) {
    std::vector<int> rows;
    sqlite3_bind_text(match_, 1, query.c_str(), static_cast<int>(query.size()), SQLITE_STATIC);
    while (sqlite3_step(match_) == SQLITE_ROW)
      rows.push_back(static_cast<int>(sqlite3_column_int64(match_, 0)) - 1);
    sqlite3_reset(match_);
    return rows;
  }

 private:
  void exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* match_ = nullptr;
};

struct Directory {
  StreetBlock block;
  StreetTable table;
  std::unique_ptr<StreetSearch> search;
  std::unique_ptr<Fts5Table> fts5;
  std::unique_ptr<Fts5Table> fts5Prefixed;
};

Directory& directory(int copies) {
  static std::map<int, std::unique_ptr<Directory>> directories;
  auto& made = directories[copies];
  if (!made) {
    made = std::make_unique<Directory>();
    made->block = repeatedStreetBlock(copies);
    made->table.open(made->block);
    made->search = std::make_unique<StreetSearch>(made->table);
    const std::string_view folded = made->search->finder().foldedTexts();
    made->fts5 = std::make_unique<Fts5Table>(folded, "");
    made->fts5Prefixed = std::make_unique<Fts5Table>(folded, ", prefix='1 2 3'");
  }
  return *made;
}

// What a user types, and what a user of FTS5 would ask it for the same.
struct Query {
  const char* label;
  const char* text;
  const char* fts5;
};
constexpr Query kQueries[] = {
    {"inside_name", "побед", "побед*"},
    {"district", "заречн", "заречн*"},
    {"e_for_yo", "молодеж", "молодеж*"},
    {"one_letter", "п", "п*"},
    {"two_words", "ленин проспект", "ленин* проспект*"},
    {"three_words", "кировск авт рынок", "кировск* авт* рынок*"},
    // FTS5 knows no route lists: the vehicle word as the texts write it and the number.
    {"tram_4", "трамвай 4", "трамв 4"},
};

// Forgiving queries and the exact ones they stand for.
constexpr Query kNear[] = {
    {"typo", "пушкнна", "пушкина"},          {"two_typos", "лермнтва", "лермонтова"},
    {"layout", "vjkjlt;yfz", "молодежная"},  {"latin", "chekhova", "чехова"},
    {"typo_house", "омскя 15", "омская 15"},
};

constexpr int kCopies[] = {1, 10, 100};

std::string sized(const std::string& label, int copies) {
  return label + "/" + std::to_string(1331 * copies);
}

void fts5(benchmark::State& state, const Query& query, int copies, bool prefixed) {
  Directory& d = directory(copies);
  Fts5Table& table = prefixed ? *d.fts5Prefixed : *d.fts5;
  std::size_t found = 0;
  for (auto _ : state) {
    found = table.find(query.fts5).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}

void finder(benchmark::State& state, const Query& query, int copies) {
  Directory& d = directory(copies);
  const FindQuery parsed = FindQuery::parse(query.text);
  std::size_t found = 0;
  for (auto _ : state) {
    found = d.search->finder().find(parsed, kAllFindFields).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}

void search(benchmark::State& state, const char* text, int copies) {
  Directory& d = directory(copies);
  std::size_t found = 0;
  for (auto _ : state) {
    found = d.search->search(text, kAllFindFields).hits.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
  state.counters["heap_per_block"] =
      static_cast<double>(d.search->heapBytes()) / static_cast<double>(d.block.size());
}

void build(benchmark::State& state, int copies) {
  Directory& d = directory(copies);
  for (auto _ : state) {
    StreetSearch made(d.table);
    benchmark::DoNotOptimize(made.heapBytes());
  }
}

void finderBuild(benchmark::State& state, int copies) {
  Directory& d = directory(copies);
  for (auto _ : state) {
    StreetFinder made(d.table);
    benchmark::DoNotOptimize(made.foldedTexts().size());
  }
}

void fts5Build(benchmark::State& state, int copies) {
  Directory& d = directory(copies);
  for (auto _ : state) {
    Fts5Table made(d.search->finder().foldedTexts(), "");
    benchmark::ClobberMemory();
  }
}

// Queries as long as the find window's box takes (32,767 characters).
std::string hostile(const std::string& shape) {
  std::string query;
  const auto fill = [&](const std::string& piece) {
    while (query.size() + piece.size() <= 32767)
      query += piece;
  };
  if (shape == "words")
    fill("ул ");
  else if (shape == "typos")
    fill("пушкнна ");  // two bytes a letter: 16,383 characters
  else if (shape == "one_word")
    fill("a");
  else if (shape == "phrase")
    query = "\"" + std::string(32765, 'x') + "\"";
  else if (shape == "six_typos")
    query = "пушкнна лермнтва гагрина кирвоа молодежнаяя садвая";
  return query;
}
constexpr const char* kHostile[] = {"words", "typos", "one_word", "phrase", "six_typos"};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  const auto us = benchmark::kMicrosecond;
  for (const int copies : kCopies) {
    benchmark::RegisterBenchmark(sized("finder_build", copies).c_str(), finderBuild, copies)
        ->Unit(us);
    auto* fts5Built =
        benchmark::RegisterBenchmark(sized("fts5_build", copies).c_str(), fts5Build, copies);
    fts5Built->Unit(us);
    if (copies == 100)
      fts5Built->Iterations(1);
    benchmark::RegisterBenchmark(sized("build", copies).c_str(), build, copies)->Unit(us);
    for (const Query& query : kQueries) {
      const std::string label = query.label;
      benchmark::RegisterBenchmark(sized("fts5_" + label, copies).c_str(), fts5, query, copies,
                                   false)
          ->Unit(us);
      benchmark::RegisterBenchmark(sized("fts5p_" + label, copies).c_str(), fts5, query, copies,
                                   true)
          ->Unit(us);
      benchmark::RegisterBenchmark(sized("finder_" + label, copies).c_str(), finder, query, copies)
          ->Unit(us);
      benchmark::RegisterBenchmark(sized("search_" + label, copies).c_str(), search, query.text,
                                   copies)
          ->Unit(us);
    }
    for (const Query& query : kNear) {
      const std::string label = query.label;
      benchmark::RegisterBenchmark(sized("exact_" + label, copies).c_str(), search, query.fts5,
                                   copies)
          ->Unit(us);
      benchmark::RegisterBenchmark(sized("near_" + label, copies).c_str(), search, query.text,
                                   copies)
          ->Unit(us);
    }
  }
  static std::vector<std::string> hostileQueries;
  for (const char* shape : kHostile)
    hostileQueries.push_back(hostile(shape));
  for (std::size_t k = 0; k < hostileQueries.size(); ++k) {
    benchmark::RegisterBenchmark(sized(std::string("hostile_") + kHostile[k], 1).c_str(), search,
                                 hostileQueries[k].c_str(), 1)
        ->Unit(us);
  }
  BenchReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  // The peer of a query is the faster of the two FTS5 tables.
  const auto peer = [&](const std::string& label, int copies) {
    const auto plain = reporter.microseconds(sized("fts5_" + label, copies));
    const auto prefixed = reporter.microseconds(sized("fts5p_" + label, copies));
    return plain && prefixed && *prefixed < *plain ? sized("fts5p_" + label, copies)
                                                   : sized("fts5_" + label, copies);
  };
  for (const int copies : kCopies) {
    for (const Query& query : kQueries) {
      const char* target = copies == 100 ? "target: at most 1 x FTS5" : "beside FTS5";
      reporter.printRatio(sized("finder_" + std::string(query.label), copies),
                          peer(query.label, copies), target);
      reporter.printRatio(sized("search_" + std::string(query.label), copies),
                          peer(query.label, copies), target);
    }
  }
  for (const int copies : kCopies) {
    reporter.printRatio(sized("build", copies), sized("fts5_build", copies),
                        copies == 100 ? "target: under 1 s"
                        : copies == 1 ? "target: under 10 ms"
                                      : "beside FTS5's build");
    reporter.printRatio(sized("build", copies), sized("finder_build", copies),
                        "beside the finder's build");
  }
  for (const int copies : kCopies) {
    for (const Query& query : kNear) {
      reporter.printRatio(sized("near_" + std::string(query.label), copies),
                          sized("exact_" + std::string(query.label), copies),
                          copies == 100 ? "target: at most 20 ms" : "beside the exact query");
    }
  }
  // All the heap the engine takes, the folded texts included, and what of
  // it lies beyond those texts.
  for (const int copies : kCopies) {
    const Directory& d = directory(copies);
    const auto block = static_cast<double>(d.block.size());
    const auto all = static_cast<double>(d.search->heapBytes());
    const auto indexes = all - static_cast<double>(d.search->finder().foldedTexts().size());
    std::printf("%-28s %10.2f MB  block %10.2f MB  ratio %7.3f  (target: at most 2 x block)\n",
                sized("heap_all", copies).c_str(), all / 1e6, block / 1e6, all / block);
    std::printf("%-28s %10.2f MB  block %10.2f MB  ratio %7.3f  (beyond the folded texts)\n",
                sized("heap_indexes", copies).c_str(), indexes / 1e6, block / 1e6, indexes / block);
  }
  for (const char* shape : kHostile) {
    if (const auto time = reporter.microseconds(sized(std::string("hostile_") + shape, 1)))
      std::printf("%-28s %10.2f us  (target: at most 20 ms)\n",
                  sized(std::string("hostile_") + shape, 1).c_str(), *time);
  }
  benchmark::Shutdown();
  return 0;
}
