// The route schematic the program carries: resources/schematic.pkt is
// exactly what the source reader and the packet writer make of
// resources/source/schematic.tsv; with the carried route network it makes a
// plan that places every stop and platform and colours every route; and
// drawn, at every step of zoom from the least to the largest, no name
// covers another name, a line or a station (judged from what is painted),
// and at the largest every stop has its name.

#include "app/SchematicPlan.h"
#include "controls/SchematicView.h"
#include "table/Cp1251.h"
#include "table/RouteNetwork.h"
#include "table/RouteSchematic.h"
#include "tests/support/RecordingPainter.h"
#include "tests/support/SourceFile.h"
#include "tools/PacketWriter.h"
#include "tools/SchematicSource.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>

class TestSchematicData : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void blockIsMadeFromTheSource();
  void placesTheWholeNetwork();
  void drawnLabelsKeepClear_data();
  void drawnLabelsKeepClear();

 private:
  QByteArray routeBlock_;
  QByteArray schematicBlock_;
  RouteNetwork network_;
  RouteSchematic schematic_;
};

void TestSchematicData::initTestCase() {
  routeBlock_ = readSourceFile("resources/routes.pkt");
  schematicBlock_ = readSourceFile("resources/schematic.pkt");
  network_.open(bytesOf(routeBlock_));
  schematic_.open(bytesOf(schematicBlock_));
}

void TestSchematicData::blockIsMadeFromTheSource() {
  const QByteArray source = readSourceFile("resources/source/schematic.tsv");
  const auto made = writeDataBlock(
      schematicPacket(parseSchematicSource({source.constData(), size_t(source.size())})));
  const auto carried = bytesOf(schematicBlock_);
  QCOMPARE(made.size(), carried.size());
  QVERIFY2(std::equal(made.begin(), made.end(), carried.begin()),
           "the committed block differs from what the source makes");
}

void TestSchematicData::placesTheWholeNetwork() {
  const TSchematicPlan plan = schematicPlanOf(network_, schematic_);
  QCOMPARE(plan.stations.size(), network_.stopCount());
  QCOMPARE(plan.lines.size(), network_.routeCount());
  // 121 town stops and 11 platforms; each platform joined to its town stop.
  QCOMPARE(plan.stations.size(), std::size_t(132));
  QCOMPARE(plan.links.size(), std::size_t(11));
  std::set<QString> colours;
  for (const TPlanLine& line : plan.lines)
    colours.insert(line.colour.name());
  QCOMPARE(colours.size(), plan.lines.size());
  QCOMPARE(plan.lines.front().name, QStringLiteral("трамв. 1"));
  QCOMPARE(plan.lines.back().name, QStringLiteral("электропоезд восточного направления"));
  QCOMPARE(plan.lines.back().style, TLineStyle::Railway);
  QCOMPARE(plan.rivers.size(), std::size_t(2));
  QCOMPARE(plan.areas.size(), std::size_t(6));
  // Every way runs straight or turns once as the plan says: the drawing takes it.
  const TSchematicGeometry geometry(plan);
  QCOMPARE(geometry.plan().stations.size(), plan.stations.size());
}

void TestSchematicData::drawnLabelsKeepClear_data() {
  QTest::addColumn<int>("steps");  // zoom steps in from the least scale
  for (int steps = 0; steps <= 16; steps += 2)
    QTest::addRow("%d steps in", steps) << steps;
}

// The whole schematic at one scale, painted as the window paints it, with
// the program's font: every text's rectangle against every other text,
// every band (a stroke in a line's colour, or faded towards the
// background) and every marker. The counts are printed for the record.
void TestSchematicData::drawnLabelsKeepClear() {
  QFETCH(int, steps);
  TSchematicView view;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  view.setFont(font);
  view.setPlan(schematicPlanOf(network_, schematic_));
  view.resize(960, 640);
  view.fit();
  view.zoomBy(0.01, QPointF(480, 320));  // the least scale
  view.zoomBy(std::pow(TSchematicView::kZoomStep, steps), QPointF(480, 320));
  const QRectF whole = view.sceneRectOf(TSchematicView::Extent::Whole);
  TRecordingDevice device(whole.size().toSize());
  {
    QPainter painter(&device);
    view.renderTo(painter, QRectF(QPointF(0, 0), whole.size()), TSchematicView::Extent::Whole);
  }
  const TRecordingEngine& drawn = device.engine();
  const TSchematicPlan& plan = view.geometry().plan();
  const QColor background = view.look().background;
  std::vector<const TRecordedStroke*> bands;
  for (const TRecordedStroke& stroke : drawn.strokes) {
    // A band's colour, faded or not, lies on the way from its line's colour
    // to the background; rivers and bridges are far wider than a band.
    const bool lineColour =
        std::any_of(plan.lines.begin(), plan.lines.end(), [&](const TPlanLine& line) {
          for (double t = 0; t <= 0.8; t += 0.05) {
            const QColor c = stroke.pen.color();
            const auto near = [t](double a, double b, double x) {
              return std::abs(a + (b - a) * t - x) < 0.02;
            };
            if (near(line.colour.redF(), background.redF(), c.redF()) &&
                near(line.colour.greenF(), background.greenF(), c.greenF()) &&
                near(line.colour.blueF(), background.blueF(), c.blueF()))
              return true;
          }
          return false;
        });
    if (lineColour && stroke.pen.widthF() <= view.scene().metrics().bold + 0.01)
      bands.push_back(&stroke);
  }
  const TTextOverlaps overlaps = textOverlaps(drawn, bands);
  qInfo(
      "scale %.1f: %zu names drawn of %zu stations; overlaps: name-name %d, name-line %d, "
      "name-station %d",
      view.scale(), view.scene().stationLabels().size(), plan.stations.size(), overlaps.texts,
      overlaps.bands, overlaps.ellipses);
  if (view.scale() == TSchematicView::kMostScale) {
    // At the largest scale every stop is named; a platform of the same name
    // as the town stop beside it shares that stop's name.
    QStringList unnamed;
    for (std::size_t st = 0; st < plan.stations.size(); ++st) {
      if (view.scene().labelOf(int(st)))
        continue;
      unnamed.append(plan.stations[st].name);
      const bool twin = std::any_of(plan.links.begin(), plan.links.end(), [&](const TPlanLink& l) {
        const int other = l.from == int(st) ? l.to : l.to == int(st) ? l.from : -1;
        return other >= 0 && plan.stations[std::size_t(other)].name == plan.stations[st].name &&
               view.scene().labelOf(other);
      });
      QVERIFY2(twin, qPrintable(plan.stations[st].name));
    }
    qInfo("named by the stop beside them at the largest scale: %s",
          qPrintable(unnamed.join(QStringLiteral(", "))));
  }
  QVERIFY(!bands.empty());
  QCOMPARE(overlaps.texts, 0);
  QCOMPARE(overlaps.bands, 0);
  QCOMPARE(overlaps.ellipses, 0);
}

QTEST_MAIN(TestSchematicData)
#include "tst_schematicdata.moc"
