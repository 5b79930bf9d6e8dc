// Benchmarks of the street table and the window, each beside a baseline that
// does the same work on the same data in the same run, at three sizes: the
// carried block (1,331 streets) and blocks of 13,310 and 133,100 made from it;
// the keystroke also at 1,331,000.
//  - open: read the block and put it in name order; baseline: one pass
//    summing the block's bytes. Also the heap the open table holds, beside
//    the block's size.
//  - filter: one keystroke's filter change as the window makes it (filter on,
//    then the new condition); baseline: a QSortFilterProxyModel over the same
//    names whose filterAcceptsRow calls startsWith(…, Qt::CaseInsensitive).
//  - keystroke: the real window, offscreen: the search text changes and the
//    whole window repaints; baseline: the same window repainting whole with
//    nothing changed. A keystroke should cost the same however big the
//    directory: its ratio at 1,331,000 streets against its ratio at 1,331.
// The search text alternates between "Л" and "Ле", a letter typed and erased.
// Each figure carries its baseline's time (base_us) and the ratio to it;
// a summary with the targets follows the table. Repeated runs
// (--benchmark_repetitions) show their medians.

#include "app/Startup.h"
#include "app/UnitMain.h"
#include "bench/BenchReporter.h"
#include "bench/StreetBlocks.h"
#include "bench/WindowBenchApplication.h"
#include "table/NamePrefix.h"
#include "table/StreetTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStringListModel>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a user types and erases, in turn.
constexpr const char* kPrefixes[] = {"Л", "Ле"};

const char* prefixForIteration(std::size_t iteration) {
  return kPrefixes[iteration % 2];
}

// The prefix whose matches the filter figures count, the same for the
// filter and its baseline whichever prefix their last iteration typed.
constexpr const char* kCountedPrefix = "Ле";

// The heap in use now, in bytes.
std::size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void open(benchmark::State& state, const StreetBlock& block) {
  for (auto _ : state) {
    StreetTable table;
    table.open(block);
    benchmark::DoNotOptimize(table.count());
  }
  const std::size_t before = heapInUse();
  {
    StreetTable table;
    table.open(block);
    const double heap = static_cast<double>(heapInUse() - before);
    state.counters["heap_kB"] = heap / 1000;
    state.counters["block_kB"] = static_cast<double>(block.size()) / 1000;
    state.counters["heap/block"] = heap / static_cast<double>(block.size());
  }
}

void sumBytes(benchmark::State& state, const StreetBlock& block) {
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (const std::uint8_t byte : block)
      sum += byte;
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }
}

void filter(benchmark::State& state, const StreetBlock& block) {
  StreetTable table;
  table.open(block);
  table.filterOn();
  std::size_t iteration = 0;
  for (auto _ : state) {
    table.filterOn();
    table.setFilterCondition(NamePrefix::fromUtf8(prefixForIteration(iteration++)));
    benchmark::DoNotOptimize(table.count());
  }
  table.setFilterCondition(NamePrefix::fromUtf8(kCountedPrefix));
  state.counters["matching"] = table.count();
}

// The usual Qt way of narrowing a list to the names that begin with a prefix.
class PrefixProxy final : public QSortFilterProxyModel {
 public:
  void setPrefix(const QString& prefix) {
    prefix_ = prefix;
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    return sourceModel()
        ->index(row, 0, parent)
        .data()
        .toString()
        .startsWith(prefix_, Qt::CaseInsensitive);
  }

 private:
  QString prefix_;
};

void filterProxy(benchmark::State& state, const StreetBlock& block) {
  StreetTable table;
  table.open(block);
  QStringList names;
  for (int row = 0; row < table.count(); ++row)
    names << QString::fromStdString(
        StreetTable::fieldText(table.recordAt(row), StreetField::Descript));
  QStringListModel model(names);
  PrefixProxy proxy;
  proxy.setSourceModel(&model);
  std::size_t iteration = 0;
  for (auto _ : state) {
    proxy.setPrefix(QString::fromUtf8(prefixForIteration(iteration++)));
    benchmark::DoNotOptimize(proxy.rowCount());
  }
  proxy.setPrefix(QString::fromUtf8(kCountedPrefix));
  state.counters["matching"] = proxy.rowCount();
}

// The real window over `block`, shown and painted once.
std::unique_ptr<TFormMain> shownWindow(const StreetBlock& block) {
  auto form = std::make_unique<TFormMain>(block, carriedRoutesBlock());
  form->show();
  waitUntilExposed(*form);
  form->repaint();
  QCoreApplication::processEvents();
  return form;
}

// Repaints every widget of the window. A top-level repaint() alone leaves out
// the widgets nothing marked dirty (the list's and panes' viewports, the
// gradient box and the labels over it), which a keystroke does repaint.
void repaintWhole(QWidget* form) {
  for (QWidget* widget : form->findChildren<QWidget*>())
    widget->update();
  form->repaint();
}

void keystroke(benchmark::State& state, const StreetBlock& block) {
  const auto form = shownWindow(block);
  auto* edit = form->findChild<QLineEdit*>(QStringLiteral("Edit"));
  std::size_t iteration = 0;
  for (auto _ : state) {
    edit->setText(QString::fromUtf8(prefixForIteration(iteration++)));
    repaintWhole(form.get());
  }
}

void repaintUnchanged(benchmark::State& state, const StreetBlock& block) {
  const auto form = shownWindow(block);
  form->findChild<QLineEdit*>(QStringLiteral("Edit"))->setText(QStringLiteral("Л"));
  QCoreApplication::processEvents();
  for (auto _ : state)
    repaintWhole(form.get());
}

// A figure, the baseline it is measured beside, and its target in words.
struct Figure {
  const char* name;      // "filter", measured as "filter/<streets>"
  const char* baseline;  // "filter_proxy"
  const char* target;
};
constexpr Figure kFigures[] = {
    {"open", "open_floor", "at most 5"},
    {"filter", "filter_proxy", "at most 0.02"},
    {"keystroke", "repaint", "at most 1.25 at 1331, 1.5 at 133100"},
};

// The keystroke is measured at this size too: 1,000 copies of the carried block.
constexpr int kKeystrokeOnlyCopies = 1000;
constexpr double kKeystrokeGrowthTarget = 1.25;

// The baseline of "filter/1331" is "filter_proxy/1331"; a baseline has none.
std::string baselineOf(const std::string& name) {
  const std::string figure = name.substr(0, name.find('/'));
  for (const Figure& f : kFigures) {
    if (figure == f.name)
      return f.baseline + name.substr(figure.size());
  }
  return {};
}

void printSummary(const BenchReporter& reporter, const std::vector<SizedStreetBlock>& blocks,
                  const SizedStreetBlock& keystrokeOnly) {
  std::printf("\n");
  for (const Figure& figure : kFigures) {
    for (const auto& sized : blocks) {
      reporter.printRatio(std::string(figure.name) + '/' + sized.label,
                          std::string(figure.baseline) + '/' + sized.label, figure.target);
    }
  }
  // The keystroke's ratio at the largest size against that at the smallest.
  const std::string smallest = blocks.front().label;
  const std::string largest = keystrokeOnly.label;
  reporter.printRatio("keystroke/" + largest, "repaint/" + largest, "its growth: the next line");
  const auto small = reporter.ratio("keystroke/" + smallest, "repaint/" + smallest);
  const auto large = reporter.ratio("keystroke/" + largest, "repaint/" + largest);
  if (small && large) {
    std::printf("%-28s ratio at %s / ratio at %s %7.3f  (at most %.2f)\n", "keystroke growth",
                largest.c_str(), smallest.c_str(), *large / *small, kKeystrokeGrowthTarget);
  }
  for (const auto& sized : blocks) {
    const std::string name = "open/" + sized.label;
    if (const auto* run = reporter.result(name)) {
      std::printf("%-28s heap after open / block %7.3f  (at most 2)\n", name.c_str(),
                  run->counters.at("heap/block").value);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const WindowBenchApplication application(argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;

  const std::vector<SizedStreetBlock> blocks = benchStreetBlocks();
  const SizedStreetBlock keystrokeOnly = sizedStreetBlock(kKeystrokeOnlyCopies);
  using Run = void (*)(benchmark::State&, const StreetBlock&);
  const auto add = [](const char* name, Run run, const SizedStreetBlock& sized) {
    benchmark::RegisterBenchmark(
        (std::string(name) + '/' + sized.label).c_str(),
        [&sized, run](benchmark::State& state) { run(state, sized.block); })
        ->Unit(benchmark::kMicrosecond);
  };
  const std::pair<const char*, Run> benchmarks[] = {
      {"open_floor", sumBytes},      {"open", open},
      {"filter_proxy", filterProxy}, {"filter", filter},
      {"repaint", repaintUnchanged}, {"keystroke", keystroke},
  };
  for (const auto& [name, run] : benchmarks) {
    for (const auto& sized : blocks)
      add(name, run, sized);
  }
  add("repaint", repaintUnchanged, keystrokeOnly);
  add("keystroke", keystroke, keystrokeOnly);

  BenchReporter reporter(baselineOf);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printSummary(reporter, blocks, keystrokeOnly);
  benchmark::Shutdown();
  return 0;
}
