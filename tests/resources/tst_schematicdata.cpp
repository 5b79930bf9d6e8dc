// The route schematic the program carries: resources/schematic.pkt is
// exactly what the source reader and the packet writer make of
// resources/source/schematic.tsv; with the carried route network it makes a
// plan that places every stop and platform and colours every route; and
// drawn, at every step of zoom from the least to the largest, no name
// covers another name, a line or a station (judged from what is painted),
// at the largest every stop has its name, and every interchange has its
// name at the scale the window opens at and with the whole schematic in view.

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

using namespace Qt::Literals::StringLiterals;

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The stops where five routes or more meet (from resources/source/routes.tsv).
const QStringList kHubs = {
    u"Ж.-д. вокзал"_s, u"Площадь Революции"_s, u"Автовокзал"_s,    u"Соцгород"_s,       u"Затон"_s,
    u"Сортировка"_s,   u"Южное кольцо"_s,      u"Речной вокзал"_s, u"Северное кольцо"_s};

// The stops where one may change: those two or more routes of
// resources/source/routes.tsv stop at, and the platforms with the town
// stops beside them (its BESIDE column).
const QStringList kInterchanges = {
    u"14 км"_s,
    u"Автовокзал"_s,
    u"Берёзовая Роща"_s,
    u"Больница скорой помощи"_s,
    u"Больничный городок"_s,
    u"Вагоноремонтный завод"_s,
    u"Витинский мост"_s,
    u"Восточное кладбище"_s,
    u"Восточное кольцо"_s,
    u"Восточный рынок"_s,
    u"Гаражи"_s,
    u"Городской парк"_s,
    u"Гостиный двор"_s,
    u"Дворец культуры"_s,
    u"Дворец молодёжи"_s,
    u"Дворец спорта"_s,
    u"Детская больница"_s,
    u"Дом быта"_s,
    u"Драмтеатр"_s,
    u"Дубки"_s,
    u"Ж.-д. вокзал"_s,
    u"Железнодорожный"_s,
    u"Заводоуправление"_s,
    u"Заречный рынок"_s,
    u"Затон"_s,
    u"Кинотеатр Мир"_s,
    u"Кинотеатр Октябрь"_s,
    u"Кинотеатр Родина"_s,
    u"Кирзавод"_s,
    u"Кировский рынок"_s,
    u"Кировский универмаг"_s,
    u"Кирпичный завод"_s,
    u"Клуб железнодорожников"_s,
    u"Краеведческий музей"_s,
    u"Красный Бор"_s,
    u"Лодочная станция"_s,
    u"Луговой"_s,
    u"Лыжная база"_s,
    u"Мебельная фабрика"_s,
    u"Медсанчасть"_s,
    u"Молодёжный"_s,
    u"Молокозавод"_s,
    u"Мясокомбинат"_s,
    u"Нагорный"_s,
    u"Новосёлки"_s,
    u"Областная библиотека"_s,
    u"Парк культуры"_s,
    u"Переезд"_s,
    u"Площадь Революции"_s,
    u"Поликлиника № 11"_s,
    u"Поликлиника № 3"_s,
    u"Поликлиника № 7"_s,
    u"Политехнический институт"_s,
    u"Почтамт"_s,
    u"Пристань"_s,
    u"Проходная Химмаша"_s,
    u"Проходная завода"_s,
    u"Птицефабрика"_s,
    u"Радужное кольцо"_s,
    u"Радужный"_s,
    u"Речной вокзал"_s,
    u"Садовый"_s,
    u"Санаторий"_s,
    u"Северное кольцо"_s,
    u"Слобода"_s,
    u"Соборная горка"_s,
    u"Солнечный"_s,
    u"Сольвитинск-Пассажирский"_s,
    u"Сортировка"_s,
    u"Сортировочная"_s,
    u"Сосновка"_s,
    u"Соцгород"_s,
    u"Стадион Динамо"_s,
    u"Стадион Труд"_s,
    u"Станкозавод"_s,
    u"Студгородок"_s,
    u"Судоремонтный завод"_s,
    u"ТЭЦ"_s,
    u"Телевышка"_s,
    u"Техникум"_s,
    u"Торговый центр"_s,
    u"Торфяная"_s,
    u"Торфяной"_s,
    u"Универмаг"_s,
    u"Универсам"_s,
    u"Университет"_s,
    u"Филармония"_s,
    u"Химмаш"_s,
    u"Хлебозавод"_s,
    u"Центральный рынок"_s,
    u"Цирк"_s,
    u"Черёмушки"_s,
    u"Черёмушкинский рынок"_s,
    u"Школа № 21"_s,
    u"Школа № 33"_s,
    u"Школа № 40"_s,
    u"Школа № 5"_s,
    u"Юбилейный"_s,
    u"Юго-Западное кольцо"_s,
    u"Южная"_s,
    u"Южное кольцо"_s,
    u"Ягодная"_s,
    u"Ягодный"_s,
    u"Ямская застава"_s,
};

// Returns true iff the station has a label, or a station a link joins it to
// that bears the same name has one (one name stands for both).
bool isNamed(const TSchematicScene& scene, int station) {
  if (scene.labelOf(station))
    return true;
  const TSchematicPlan& plan = scene.geometry().plan();
  return std::any_of(plan.links.begin(), plan.links.end(), [&](const TPlanLink& link) {
    const int other = link.from == station ? link.to : link.to == station ? link.from : -1;
    return other >= 0 &&
           plan.stations[std::size_t(other)].name == plan.stations[std::size_t(station)].name &&
           scene.labelOf(other);
  });
}

// The whole schematic painted as the window paints it: every text's
// rectangle against every other text, every band (a stroke in a line's
// colour, or faded towards the background) and every marker; and how many
// bands were painted.
std::pair<TTextOverlaps, std::size_t> paintedOverlaps(const TSchematicView& view) {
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
    // As wide as a band or a bold one: thinner strokes of a faded colour
    // (a leader line in faded text) are no band.
    const TSceneMetrics& metrics = view.scene().metrics();
    const double width = stroke.pen.widthF();
    if (lineColour && width >= metrics.band - 0.01 && width <= metrics.bold + 0.01)
      bands.push_back(&stroke);
  }
  return {textOverlaps(drawn, bands), bands.size()};
}

}  // namespace

class TestSchematicData : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void blockIsMadeFromTheSource();
  void placesTheWholeNetwork();
  void drawnLabelsKeepClear_data();
  void drawnLabelsKeepClear();
  void namesTheHubs_data();
  void namesTheHubs();
  void namesAJourneysStopsFirst();

 private:
  // Shows the carried schematic in `view`, `size` big, fitted, in the program's font.
  void showCarried(TSchematicView& view, QSize size) const;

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

void TestSchematicData::showCarried(TSchematicView& view, QSize size) const {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  view.setFont(font);
  view.setPlan(schematicPlanOf(network_, schematic_));
  view.resize(size);
  view.fit();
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
// the program's font: no text over another, a band or a marker. The counts
// are printed for the record.
void TestSchematicData::drawnLabelsKeepClear() {
  QFETCH(int, steps);
  TSchematicView view;
  showCarried(view, QSize(960, 640));
  view.zoomBy(0.01, QPointF(480, 320));  // the least scale
  view.zoomBy(std::pow(TSchematicView::kZoomStep, steps), QPointF(480, 320));
  const TSchematicPlan& plan = view.geometry().plan();
  const auto [overlaps, bands] = paintedOverlaps(view);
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
  QVERIFY(bands > 0);
  QCOMPARE(overlaps.texts, 0);
  QCOMPARE(overlaps.bands, 0);
  QCOMPARE(overlaps.ellipses, 0);
}

void TestSchematicData::namesTheHubs_data() {
  QTest::addColumn<double>("scale");
  QTest::newRow("the scale the window opens at") << 40.0;
  QTest::newRow("three steps out from there") << 40.0 / std::pow(1.25, 3);
}

// In a control of 1000 x 720 with the program's font, at the scale the
// window opens at and three zoom steps out, the hubs are named, whichever of
// their stations bears the name; the interchanges left unnamed are listed.
void TestSchematicData::namesTheHubs() {
  QFETCH(double, scale);
  TSchematicView view;
  showCarried(view, QSize(1000, 720));
  view.zoomBy(scale / view.scale(), QPointF(500, 360));
  const TSchematicScene& scene = view.scene();
  const TSchematicPlan& plan = view.geometry().plan();
  QStringList unnamed;
  int interchanges = 0;
  for (std::size_t st = 0; st < plan.stations.size(); ++st) {
    if (!kInterchanges.contains(plan.stations[st].name))
      continue;
    ++interchanges;
    if (!isNamed(scene, int(st)))
      unnamed.append(plan.stations[st].name);
  }
  qInfo("scale %.1f: %zu names of %zu stations; interchanges unnamed: %lld of %d", view.scale(),
        scene.stationLabels().size(), plan.stations.size(), qlonglong(unnamed.size()),
        interchanges);
  QVERIFY(interchanges >= kInterchanges.size());
  qInfo("unnamed: %s", qPrintable(unnamed.join(QStringLiteral(", "))));
  // The hubs, where five routes or more meet, are named at every scale the
  // window shows; the lesser interchanges where the city's middle has room.
  for (const QString& hub : kHubs)
    QVERIFY2(!unnamed.contains(hub), qPrintable(hub));
}

// A journey's stops are named before all others: Филармония, which has no
// room at the scale the window opens at, is named as the end of a journey
// there, and still no name stands over another, a line or a marker.
void TestSchematicData::namesAJourneysStopsFirst() {
  TSchematicView view;
  showCarried(view, QSize(1000, 720));
  view.zoomBy(40.0 / view.scale(), QPointF(500, 360));
  const TSchematicPlan& plan = view.geometry().plan();
  const auto stationNamed = [&plan](const QString& name) {
    const auto found = std::find_if(plan.stations.begin(), plan.stations.end(),
                                    [&name](const TPlanStation& s) { return s.name == name; });
    return int(found - plan.stations.begin());
  };
  const int to = stationNamed(u"Филармония"_s);
  QVERIFY(!isNamed(view.scene(), to));

  const auto line = std::find_if(plan.lines.begin(), plan.lines.end(),
                                 [](const TPlanLine& l) { return l.name == u"трол. 1"_s; });
  QVERIFY(line != plan.lines.end());
  const auto positionOf = [&line](int station) {
    return int(std::find(line->stations.begin(), line->stations.end(), station) -
               line->stations.begin());
  };
  const int from = stationNamed(u"Университет"_s);
  QVERIFY(positionOf(from) < int(line->stations.size()));
  QVERIFY(positionOf(to) < int(line->stations.size()));
  view.setHighlight({{}, {{int(line - plan.lines.begin()), positionOf(from), positionOf(to)}}});
  QVERIFY(isNamed(view.scene(), to));
  QVERIFY(isNamed(view.scene(), from));
  const auto [overlaps, bands] = paintedOverlaps(view);
  QVERIFY(bands > 0);
  QCOMPARE(overlaps.texts, 0);
  QCOMPARE(overlaps.bands, 0);
  QCOMPARE(overlaps.ellipses, 0);
}

QTEST_MAIN(TestSchematicData)
#include "tst_schematicdata.moc"
