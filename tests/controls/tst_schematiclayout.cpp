// The schematic's geometry without painting: the plans it refuses, the lanes
// of lines that share a stretch, and where labels go at each scale, on the
// hand-made plan of SchematicFixture.h.

#include "controls/SchematicLayout.h"

#include "SchematicFixture.h"

#include <QLineF>
#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(TSchematicPlan)

namespace {

constexpr TSceneMetrics kMetrics{};

// Labels of a made-up measure: 7 pixels a letter, 12 high.
std::vector<TLabelSize> labelSizes(const TSchematicPlan& plan) {
  std::vector<TLabelSize> sizes;
  for (const TPlanStation& station : plan.stations) {
    TLabelSize size{QSizeF(7.0 * double(station.name.size()), 12), std::nullopt};
    if (const auto split = splitLabel(station.name))
      size.twoLines = QSizeF(7.0 * double(std::max(split->first.size(), split->second.size())), 24);
    sizes.push_back(size);
  }
  return sizes;
}

std::vector<QSizeF> areaSizes(const TSchematicPlan& plan) {
  return std::vector<QSizeF>(plan.areas.size(), QSizeF(90, 16));
}

// The y of a polyline where it passes x, for a polyline that runs across x once.
double yAt(const QPolygonF& polyline, double x) {
  for (qsizetype i = 0; i + 1 < polyline.size(); ++i) {
    const QPointF a = polyline[i];
    const QPointF b = polyline[i + 1];
    if ((a.x() - x) * (b.x() - x) <= 0 && a.x() != b.x())
      return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
  }
  return std::nan("");
}

// The overlaps among a scene's labels, and between its labels and its bands
// and markers, worked out here from the scene's own figures.
int overlaps(const TSchematicScene& scene) {
  const TSchematicPlan& plan = scene.geometry().plan();
  int found = 0;
  const auto& labels = scene.stationLabels();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const QRectF& rect = labels[i].rect;
    for (std::size_t j = i + 1; j < labels.size(); ++j)
      found += rect.intersects(labels[j].rect);
    for (const auto& area : scene.areaLabels())
      found += rect.intersects(area.rect);
    for (std::size_t line = 0; line < plan.lines.size(); ++line) {
      const QPolygonF& band = scene.band(int(line));
      bool touched = false;
      for (qsizetype k = 0; k + 1 < band.size() && !touched; ++k) {
        // Sampled along the band every half pixel: a point inside the label,
        // or within half a bold band of its edge, is a touch.
        const QPointF a = band[k];
        const QPointF b = band[k + 1];
        const int steps = std::max(1, int(QLineF(a, b).length() * 2));
        for (int s = 0; s <= steps && !touched; ++s) {
          const QPointF p = a + (b - a) * (double(s) / steps);
          touched = rect.adjusted(-kMetrics.bold / 2, -kMetrics.bold / 2, kMetrics.bold / 2,
                                  kMetrics.bold / 2)
                        .contains(p);
        }
      }
      found += touched;
    }
    for (std::size_t s = 0; s < plan.stations.size(); ++s) {
      const QPointF c = scene.stationPoint(int(s));
      const double r = scene.markerRadius(int(s));
      const double dx = std::max({rect.left() - c.x(), 0.0, c.x() - rect.right()});
      const double dy = std::max({rect.top() - c.y(), 0.0, c.y() - rect.bottom()});
      found += std::hypot(dx, dy) < r;
    }
  }
  return found;
}

}  // namespace

class TestSchematicLayout : public QObject {
  Q_OBJECT

 private slots:
  void refuses_data();
  void refuses();
  void sharedStretchesRunSideBySide();
  void linesThatPartDoNotCross();
  void stretchRunsFromStationToStation();
  void labelOrder();
  void labelsKeepClear_data();
  void labelsKeepClear();
  void crowdedLabelsGiveWay();
  void splitsAtTheMiddleSpace_data();
  void splitsAtTheMiddleSpace();
  void findsWhatIsUnderThePointer();
};

void TestSchematicLayout::refuses_data() {
  QTest::addColumn<TSchematicPlan>("plan");
  QTest::addColumn<QString>("message");
  TSchematicPlan plan = fixturePlan();
  plan.lines[LineC].stations = {Rynok};
  QTest::newRow("one station") << plan << QStringLiteral("fewer than two stations");
  plan = fixturePlan();
  plan.lines[LineC].stations.push_back(99);
  QTest::newRow("no such station") << plan << QStringLiteral("a station the plan does not have");
  plan = fixturePlan();
  plan.stations[Most].at = QPoint(11, 1);
  QTest::newRow("not straight") << plan
                                << QStringLiteral(
                                       "cannot run straight or at 45° from Центр to Мост");
  plan = fixturePlan();
  plan.bends[0].at = QPoint(9, -4);
  QTest::newRow("a bend's leg not straight") << plan << QStringLiteral("from Завод to Школа");
  plan = fixturePlan();
  plan.bends[0].to = 42;
  QTest::newRow("a bend without its station") << plan << QStringLiteral("a bend names a station");
}

void TestSchematicLayout::refuses() {
  QFETCH(TSchematicPlan, plan);
  QFETCH(QString, message);
  try {
    TSchematicGeometry geometry(plan);
    QFAIL("the plan was taken");
  } catch (const PlanError& error) {
    QVERIFY2(QString::fromStdString(error.what()).contains(message), error.what());
  }
}

void TestSchematicLayout::sharedStretchesRunSideBySide() {
  const TSchematicGeometry geometry(fixturePlan());
  const double scale = 10;
  const TSchematicScene scene(geometry, kMetrics, scale, labelSizes(geometry.plan()),
                              areaSizes(geometry.plan()));
  const double lane = kMetrics.lane;
  // Вокзал–Рынок (x 0..40): B half a lane north (up), A half a lane south.
  QCOMPARE(yAt(scene.band(LineB), 20), -lane / 2);
  QCOMPARE(yAt(scene.band(LineA), 20), lane / 2);
  // Рынок–Центр (x 40..80): B a lane north, C on the middle, A a lane south.
  QCOMPARE(yAt(scene.band(LineB), 60), -lane);
  QCOMPARE(yAt(scene.band(LineC), 60), 0.0);
  QCOMPARE(yAt(scene.band(LineA), 60), lane);
  // Центр–Мост: C alone, on the middle.
  QCOMPARE(yAt(scene.band(LineC), 100), 0.0);
  // The bands through Центр reach one lane from it: its marker is an interchange's.
  QVERIFY(geometry.isInterchange(Tsentr));
  QCOMPARE(geometry.reach(Tsentr), 1.0);
  QVERIFY(!geometry.isInterchange(Park));
}

void TestSchematicLayout::linesThatPartDoNotCross() {
  const TSchematicGeometry geometry(fixturePlan());
  const TSchematicScene scene(geometry, kMetrics, 12, labelSizes(geometry.plan()),
                              areaSizes(geometry.plan()));
  for (const auto& [first, second] : {std::pair{LineA, LineB}, {LineA, LineC}, {LineB, LineC}}) {
    const QPolygonF& a = scene.band(first);
    const QPolygonF& b = scene.band(second);
    for (qsizetype i = 0; i + 1 < a.size(); ++i) {
      for (qsizetype j = 0; j + 1 < b.size(); ++j) {
        QPointF at;
        QVERIFY2(QLineF(a[i], a[i + 1]).intersects(QLineF(b[j], b[j + 1]), &at) !=
                     QLineF::BoundedIntersection,
                 qPrintable(QStringLiteral("lines %1 and %2 cross at %3, %4")
                                .arg(first)
                                .arg(second)
                                .arg(at.x())
                                .arg(at.y())));
      }
    }
  }
}

void TestSchematicLayout::stretchRunsFromStationToStation() {
  const TSchematicGeometry geometry(fixturePlan());
  const TSchematicScene scene(geometry, kMetrics, 10, labelSizes(geometry.plan()),
                              areaSizes(geometry.plan()));
  // A from Рынок (position 1) to Парк (3): from Рынок in the lane it takes
  // towards Центр (within half a lane of the station, where it moves over),
  // then down from Центр on the middle of the way.
  const QPolygonF stretch = scene.stretch(LineA, 1, 3);
  QVERIFY(std::abs(stretch.first().x() - 40) <= kMetrics.lane / 2);
  QCOMPARE(stretch.first().y(), kMetrics.lane);
  QCOMPARE(stretch.last(), QPointF(80, 40));
  QVERIFY(stretch.contains(QPointF(80, kMetrics.lane)));
  QCOMPARE(scene.stretch(LineA, 3, 1).first(), QPointF(80, 40));
  // D turns at its bend: (8,-4) → (10,-6) → (14,-6).
  const QPolygonF rail = scene.stretch(LineD, 0, 1);
  QCOMPARE(rail, QPolygonF({QPointF(80, -40), QPointF(100, -60), QPointF(140, -60)}));
}

void TestSchematicLayout::labelOrder() {
  const TSchematicGeometry geometry(fixturePlan());
  // Interchanges (Рынок and Центр of three lines, Вокзал and Завод of two),
  // then the termini (Парк, Мост, Школа).
  const std::vector<int> expected{Rynok, Tsentr, Vokzal, Zavod, Park, Most, Shkola};
  QCOMPARE(geometry.labelOrder(), expected);
  // A second Школа linked to the first (a platform beside a stop) shares its label.
  TSchematicPlan plan = fixturePlan();
  plan.stations.push_back({QStringLiteral("Школа"), {15, -5}});
  plan.links.push_back({Shkola, int(plan.stations.size()) - 1});
  const TSchematicGeometry linked(plan);
  const std::vector<int> once{Rynok, Tsentr, Vokzal, Zavod, Shkola, Park, Most};
  QCOMPARE(linked.labelOrder(), once);
}

void TestSchematicLayout::labelsKeepClear_data() {
  QTest::addColumn<double>("scale");
  for (const double scale : {3.0, 6.0, 10.0, 16.0, 30.0, 64.0})
    QTest::addRow("%g pixels a grid unit", scale) << scale;
}

void TestSchematicLayout::labelsKeepClear() {
  QFETCH(double, scale);
  const TSchematicGeometry geometry(fixturePlan());
  const TSchematicScene scene(geometry, kMetrics, scale, labelSizes(geometry.plan()),
                              areaSizes(geometry.plan()));
  QCOMPARE(overlaps(scene), 0);
  // Each label stands beside its own station, at most two label heights farther out.
  for (const auto& label : scene.stationLabels()) {
    const QPointF c = scene.stationPoint(label.station);
    const double dx = std::max({label.rect.left() - c.x(), 0.0, c.x() - label.rect.right()});
    const double dy = std::max({label.rect.top() - c.y(), 0.0, c.y() - label.rect.bottom()});
    QVERIFY(std::hypot(dx, dy) < scene.markerRadius(label.station) + kMetrics.labelGap + 2 * 12 +
                                     2 * kMetrics.clearance);
  }
  // With room, every label shows.
  if (scale >= 16) {
    for (std::size_t st = 0; st < geometry.plan().stations.size(); ++st)
      QVERIFY2(scene.labelOf(int(st)), qPrintable(geometry.plan().stations[st].name));
    QCOMPARE(scene.areaLabels().size(), std::size_t(1));
  }
}

// Fifteen stations a grid unit apart on one line, at 3 pixels a unit: not
// every name has room. Those that do not give way; the two ends, which
// claim their room first, keep theirs.
void TestSchematicLayout::crowdedLabelsGiveWay() {
  TSchematicPlan plan;
  TPlanLine line{QStringLiteral("трамв. 9"), Qt::red, TLineStyle::Solid, {}};
  for (int k = 0; k < 15; ++k) {
    plan.stations.push_back({QStringLiteral("Остановка %1").arg(k), {k, 0}});
    line.stations.push_back(k);
  }
  plan.lines.push_back(line);
  const TSchematicGeometry geometry(plan);
  const TSchematicScene scene(geometry, kMetrics, 3, labelSizes(plan), areaSizes(plan));
  QVERIFY(scene.stationLabels().size() < plan.stations.size());
  QVERIFY(!scene.stationLabels().empty());
  QVERIFY(scene.labelOf(0));
  QVERIFY(scene.labelOf(14));
  QCOMPARE(overlaps(scene), 0);
}

void TestSchematicLayout::splitsAtTheMiddleSpace_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::newRow("two words") << QStringLiteral("Парк культуры") << QStringLiteral("Парк")
                             << QStringLiteral("культуры");
  QTest::newRow("the space nearest the middle")
      << QStringLiteral("Клуб железнодорожников имени") << QStringLiteral("Клуб железнодорожников")
      << QStringLiteral("имени");
  QTest::newRow("after a hyphen") << QStringLiteral("Сольвитинск-Пассажирский")
                                  << QStringLiteral("Сольвитинск-")
                                  << QStringLiteral("Пассажирский");
  QTest::newRow("a space nearer than the hyphen")
      << QStringLiteral("Ж.-д. вокзал") << QStringLiteral("Ж.-д.") << QStringLiteral("вокзал");
  QTest::newRow("one word") << QStringLiteral("Сортировка") << QString() << QString();
}

void TestSchematicLayout::splitsAtTheMiddleSpace() {
  QFETCH(QString, name);
  QFETCH(QString, first);
  QFETCH(QString, second);
  const auto split = splitLabel(name);
  QCOMPARE(bool(split), !first.isEmpty());
  if (split) {
    QCOMPARE(split->first, first);
    QCOMPARE(split->second, second);
  }
}

void TestSchematicLayout::findsWhatIsUnderThePointer() {
  const TSchematicGeometry geometry(fixturePlan());
  const TSchematicScene scene(geometry, kMetrics, 20, labelSizes(geometry.plan()),
                              areaSizes(geometry.plan()));
  QCOMPARE(scene.stationAt(QPointF(161, 1)), std::optional<int>(Tsentr));
  QCOMPARE(scene.stationAt(QPointF(130, 30)), std::nullopt);
  // Between Рынок and Центр, at B's lane a lane north of the middle: B first.
  const std::vector<int> near = scene.linesNear(QPointF(120, -kMetrics.lane), 1.0);
  QVERIFY(!near.empty());
  QCOMPARE(near.front(), int(LineB));
  QCOMPARE(scene.linesNear(QPointF(120, -30), 3.0), std::vector<int>());
}

QTEST_APPLESS_MAIN(TestSchematicLayout)
#include "tst_schematiclayout.moc"
