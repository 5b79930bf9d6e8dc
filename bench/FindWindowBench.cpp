// The find window at 1,331 streets, on the offscreen platform: one keystroke
// in the query field over all four texts, up to the repainted result list.
//  - window_keystroke/<query>: typing the last letter of the query or
//    taking it back with Backspace, in turn, then letting the window answer
//    and the list lay out its items (from the event loop, as they do) and
//    repainting it at once; exact and forgiving queries;
//  - floor_find/<query>: the engine's answer to the same query alone;
//  - floor_repaint: repainting a result list with nothing changed.
// After the run a summary gives each keystroke beside both floors.

#include "app/FindWindow.h"
#include "app/Startup.h"
#include "app/UnitMain.h"
#include "bench/BenchReporter.h"
#include "bench/WindowBenchApplication.h"
#include "table/StreetSearch.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Windows {
  std::unique_ptr<TFormMain> form =
      std::make_unique<TFormMain>(carriedBlock(), carriedRoutesBlock());
  TFindWindow* find = nullptr;
  QLineEdit* query = nullptr;
  QListView* results = nullptr;

  Windows() {
    form->show();
    form->actFindAllExecute();
    find = form->findChild<TFindWindow*>();
    query = find->findChild<QLineEdit*>(QStringLiteral("query"));
    results = find->findChild<QListView*>(QStringLiteral("results"));
    // The size it opens at where the desktop has room beside the main window.
    find->resize(560, 440);
    query->setText(QStringLiteral("побе"));
    waitUntilExposed(*find);
    QApplication::processEvents();
    find->repaint();  // the first whole paint, which the window system has not asked for yet
  }

  void key(Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(query, &press);
    QApplication::sendEvent(query, &release);
  }
};

// Made in main() once the application object exists, ended before it.
std::unique_ptr<Windows> shown;

Windows& windows() {
  return *shown;
}

// Counts the paint events of a widget, to show the repaints really paint.
class PaintCounter final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++paints;
    return false;
  }
  long paints = 0;
};

// What a user types, the last key of which the keystroke types and takes back.
struct Query {
  const char* label;
  const char* text;
};
constexpr Query kQueries[] = {
    {"exact", "побед"},   {"typo", "пушкнна"},   {"layout", "vjkjlt;yfz"},
    {"latin", "gorkogo"}, {"house", "омскя 15"}, {"texts_and_near", "амурской"},
};

void keystroke(benchmark::State& state, const Query& query) {
  Windows& w = windows();
  const QString whole = QString::fromUtf8(query.text);
  w.query->setText(whole.chopped(1));
  QApplication::processEvents();
  w.results->viewport()->repaint();
  PaintCounter counter;
  w.results->viewport()->installEventFilter(&counter);
  for (auto _ : state) {
    if (w.query->text() == whole)
      w.key(Qt::Key_Backspace, {});
    else
      w.key(Qt::Key_unknown, whole.right(1));
    // The window answers and the list lays its items out from the event
    // loop; then they are painted.
    QApplication::processEvents();
    w.results->viewport()->repaint();
  }
  state.counters["found"] = w.results->model()->rowCount();
  state.counters["paints_per_key"] =
      static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
  w.results->viewport()->removeEventFilter(&counter);
}

void findOnly(benchmark::State& state, const Query& query) {
  const StreetSearch search(windows().form->streets());
  for (auto _ : state)
    benchmark::DoNotOptimize(search.search(query.text, kAllFindFields).hits.size());
}

void repaintOnly(benchmark::State& state) {
  Windows& w = windows();
  w.query->setText(QStringLiteral("побед"));
  QApplication::processEvents();
  for (auto _ : state)
    w.results->viewport()->repaint();
}

std::string labelled(const char* what, const Query& query) {
  return std::string(what) + "/" + query.label;
}

void printSummary(const BenchReporter& reporter) {
  std::printf("\n");
  const auto repaint = reporter.microseconds("floor_repaint");
  for (const Query& query : kQueries) {
    const auto figure = reporter.microseconds(labelled("window_keystroke", query));
    const auto find = reporter.microseconds(labelled("floor_find", query));
    if (figure && find && repaint) {
      std::printf(
          "%-32s %9.2f us  floor: find %7.2f us + repaint %7.2f us  (target: under 1000 us at "
          "1331)\n",
          labelled("window_keystroke", query).c_str(), *figure, *find, *repaint);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const WindowBenchApplication application(argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  for (const Query& query : kQueries) {
    benchmark::RegisterBenchmark(labelled("window_keystroke", query).c_str(), keystroke, query)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(labelled("floor_find", query).c_str(), findOnly, query)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("floor_repaint", repaintOnly)->Unit(benchmark::kMicrosecond);
  shown = std::make_unique<Windows>();
  BenchReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printSummary(reporter);
  benchmark::Shutdown();
  shown.reset();
  return 0;
}
