// The route schematic over the carried network and plan, in a control of
// 1000 x 720 pixels, on the offscreen platform:
//  - schematic_first_paint: from the carried blocks to the first picture:
//    the network and the schematic opened, the plan made and set, and the
//    whole schematic painted, fitted;
//  - schematic_zoom_step: one step of the wheel, in or out in turn (each
//    time at a scale not drawn before, so that the scene is laid out
//    anew), and the repaint;
//  - schematic_pan_step: an arrow key's move and the repaint;
//  - floor_blank: painting the same control with no plan (the background);
//  - floor_repaint: repainting the fitted schematic with nothing changed.
// After the run a summary gives each figure beside its floor and target.

#include "app/SchematicPlan.h"
#include "app/Startup.h"
#include "bench/BenchReporter.h"
#include "bench/WindowBenchApplication.h"
#include "controls/SchematicView.h"
#include "table/RouteNetwork.h"
#include "table/RouteSchematic.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdio>
#include <memory>

namespace {

const QSize kSize(1000, 720);

QFont schematicFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  return font;
}

// A control showing the carried plan, fitted, painted once.
struct Shown {
  RouteNetwork network;
  RouteSchematic schematic;
  TSchematicView view;
  QImage picture{kSize, QImage::Format_RGB32};

  Shown() {
    network.open(carriedRoutesBlock());
    schematic.open(carriedSchematicBlock());
    view.setFont(schematicFont());
    view.resize(kSize);
    view.setPlan(schematicPlanOf(network, schematic));
    paint();
  }
  void paint() { view.render(&picture); }
};

std::unique_ptr<Shown> shown;  // made in main() once the application object exists

void firstPaint(benchmark::State& state) {
  QImage picture(kSize, QImage::Format_RGB32);
  std::size_t labels = 0;
  for (auto _ : state) {
    RouteNetwork network;
    network.open(carriedRoutesBlock());
    RouteSchematic schematic;
    schematic.open(carriedSchematicBlock());
    TSchematicView view;
    view.setFont(schematicFont());
    view.resize(kSize);
    view.setPlan(schematicPlanOf(network, schematic));
    view.render(&picture);
    labels = view.scene().stationLabels().size();
  }
  state.counters["names"] = double(labels);
}

void zoomStep(benchmark::State& state) {
  Shown& s = *shown;
  s.view.fit();
  s.view.zoomBy(4, QPointF(500, 360));  // where most names show
  const QPointF middle(500, 360);
  long step = 0;
  for (auto _ : state) {
    // In and out in turn, a hair off the step each time: every scale is new.
    const double hair = 1 + 1e-6 * double(step % 100000);
    s.view.zoomBy(step % 2 == 0 ? TSchematicView::kZoomStep * hair : 1 / TSchematicView::kZoomStep,
                  middle);
    s.paint();
    ++step;
  }
  state.counters["scale"] = s.view.scale();
}

void panStep(benchmark::State& state) {
  Shown& s = *shown;
  s.view.fit();
  s.view.zoomBy(4, QPointF(500, 360));
  long step = 0;
  for (auto _ : state) {
    s.view.panBy(QPointF(step % 2 == 0 ? 125 : -125, 0));  // an arrow key's eighth of the width
    s.paint();
    ++step;
  }
}

void blank(benchmark::State& state) {
  TSchematicView view;
  view.resize(kSize);
  QImage picture(kSize, QImage::Format_RGB32);
  for (auto _ : state)
    view.render(&picture);
}

void repaintOnly(benchmark::State& state) {
  Shown& s = *shown;
  s.view.fit();
  s.view.zoomBy(4, QPointF(500, 360));
  s.paint();
  for (auto _ : state)
    s.paint();
}

void printSummary(const BenchReporter& reporter) {
  const auto line = [&reporter](const char* figure, const char* floor, double target) {
    const auto time = reporter.microseconds(figure);
    const auto base = reporter.microseconds(floor);
    if (time && base) {
      std::printf("%-22s %9.2f ms  floor (%s) %7.2f ms  (target: under %g ms)\n", figure,
                  *time / 1000, floor, *base / 1000, target);
    }
  };
  std::printf("\n");
  line("schematic_first_paint", "floor_blank", 30);
  line("schematic_zoom_step", "floor_repaint", 8);
  line("schematic_pan_step", "floor_repaint", 8);
}

}  // namespace

int main(int argc, char** argv) {
  const WindowBenchApplication application(argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RegisterBenchmark("floor_blank", blank)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("schematic_first_paint", firstPaint)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("floor_repaint", repaintOnly)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("schematic_zoom_step", zoomStep)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("schematic_pan_step", panStep)->Unit(benchmark::kMicrosecond);
  shown = std::make_unique<Shown>();
  BenchReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printSummary(reporter);
  benchmark::Shutdown();
  shown.reset();
  return 0;
}
