// The route network read from a small route table: its routes with their
// stops in order, the routes at each stop, the stops beside each other and
// the look-ups by name and number; and every network it refuses, with the
// record named.

#include "RouteFixtures.h"
#include "table/RouteNetwork.h"

#include <QTest>

#include <functional>

using fixture::cp;
using fixture::FixtureRoute;
using fixture::OpenNetwork;
using fixture::shown;
using namespace Qt::Literals::StringLiterals;

namespace {

// Tram 4 and seasonal bus 110 meet at "Цирк"; the northern line's platform
// "Дубки" stands beside the town stop "Дубки", the platform "Ключи" beside none.
const std::vector<FixtureRoute> kSmallCity = {
    {"трамв.", "4", "", {"Площадь", "Цирк", "Дубки"}},
    {"авт.", "110", "сезонный", {"Цирк", "Сады"}},
    {"электропоезд", "северного", "", {"Вокзал", "Дубки", "Ключи"}, {"Площадь", "Дубки", ""}},
};

// Keeps the order and any repeats of the span, so comparing the result also checks the order of
// the stops.
QStringList namesOf(const RouteNetwork& network, std::span<const StopIndex> stops) {
  QStringList names;
  for (const StopIndex s : stops)
    names << shown(network.stop(s).name);
  return names;
}

QStringList utf8List(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names)
    list << QString::fromUtf8(name);
  return list;
}

}  // namespace

// Each slot opens a network of its own, so none depends on what another did or on the order in
// which they run.
class TestRouteNetwork : public QObject {
  Q_OBJECT

 private slots:
  void readsRoutesAndStops();
  void routesAtAStopAndBesideIt();
  void looksUpByNameAndNumber();
  void refuses_data();
  void refuses();
};

void TestRouteNetwork::readsRoutesAndStops() {
  // n refers into open, which must therefore stay alive to the end of the test; the same holds in
  // the two tests below.
  const OpenNetwork open(kSmallCity);
  const RouteNetwork& n = open.network;
  QVERIFY(n.isOpen());
  QCOMPARE(n.routeCount(), std::size_t{3});
  // Площадь, Цирк, Дубки, Сады; the platforms Вокзал, Дубки, Ключи.
  QCOMPARE(n.stopCount(), std::size_t{7});

  // Route indices follow the order of the routes in the table: 0 is tram 4, 1 is bus 110 and 2 is
  // the northern line.
  QCOMPARE(n.route(0).mode, TransitMode::Tram);
  QCOMPARE(shown(n.route(0).number), QStringLiteral("4"));
  QVERIFY(n.route(0).remark.empty());
  QCOMPARE(n.route(1).mode, TransitMode::Bus);
  QCOMPARE(shown(n.route(1).remark), QStringLiteral("сезонный"));
  QCOMPARE(n.route(2).mode, TransitMode::Train);
  QCOMPARE(shown(n.route(2).number), QStringLiteral("северного"));

  QCOMPARE(namesOf(n, n.stopsOf(0)), utf8List({"Площадь", "Цирк", "Дубки"}));
  QCOMPARE(namesOf(n, n.stopsOf(2)), utf8List({"Вокзал", "Дубки", "Ключи"}));
  // The town stop and the platform of one name are two stops.
  QVERIFY(n.stopsOf(0)[2] != n.stopsOf(2)[1]);
  // What separates the two is the vehicle of the route that calls there: the tram's "Дубки" is a
  // town stop, the electric train's a platform.
  QVERIFY(!n.stop(n.stopsOf(0)[2]).platform);
  QVERIFY(n.stop(n.stopsOf(2)[1]).platform);
}

void TestRouteNetwork::routesAtAStopAndBesideIt() {
  const OpenNetwork open(kSmallCity);
  const RouteNetwork& n = open.network;
  const StopIndex circus = open.stop("Цирк");
  const auto at = n.routesAt(circus);
  QCOMPARE(at.size(), std::size_t{2});
  // The calls come in order of route index. Positions count from 0 here, though POSITION in the
  // table counts from 1: "Цирк" is second on tram 4, so its position is 1.
  QCOMPARE(at[0].route, RouteIndex{0});
  QCOMPARE(at[0].position, std::uint16_t{1});
  QCOMPARE(at[1].route, RouteIndex{1});
  QCOMPARE(at[1].position, std::uint16_t{0});
  QCOMPARE(n.positionOn(1, circus), std::optional<std::uint16_t>(0));
  // A route that does not pass the stop gives no position, which keeps this apart from the
  // position 0 found just above.
  QCOMPARE(n.positionOn(2, circus), std::nullopt);

  // Beside each other both ways; a platform beside none has none.
  const StopIndex square = open.stop("Площадь");
  const StopIndex townDubki = open.stop("Дубки");
  // The second argument asks for the platform; without it the town stop of that name is found.
  const StopIndex platformDubki = open.stop("Дубки", true);
  // The table states the link on the platform's row alone, so finding "Вокзал" from "Площадь"
  // shows that the opposite direction was filled in as well.
  QCOMPARE(namesOf(n, n.besideOf(square)), utf8List({"Вокзал"}));
  QCOMPARE(n.besideOf(townDubki).size(), std::size_t{1});
  QCOMPARE(n.besideOf(townDubki)[0], platformDubki);
  QCOMPARE(n.besideOf(platformDubki)[0], townDubki);
  QVERIFY(n.besideOf(open.stop("Ключи", true)).empty());
  QVERIFY(n.besideOf(circus).empty());
}

void TestRouteNetwork::looksUpByNameAndNumber() {
  const OpenNetwork open(kSmallCity);
  const RouteNetwork& n = open.network;
  QCOMPARE(n.findRoute(TransitMode::Bus, cp("110")), std::optional<RouteIndex>(1));
  // Mode and number are matched together: 110 exists, but as a bus, so asking for a tram of that
  // number finds nothing.
  QCOMPARE(n.findRoute(TransitMode::Tram, cp("110")), std::nullopt);
  QCOMPARE(n.findRoute(TransitMode::Train, cp("северного")), std::optional<RouteIndex>(2));
  QVERIFY(n.findStop(cp("Вокзал"), true));
  QCOMPARE(n.findStop(cp("Вокзал"), false), std::nullopt);
  // Names are compared exactly, without trimming: the trailing space makes this another name.
  // Likewise the full stop belongs to the vehicle's word in the two checks that follow.
  QCOMPARE(n.findStop(cp("Цирк "), false), std::nullopt);
  QCOMPARE(transitModeOf(cp("трол.")), std::optional(TransitMode::Trolleybus));
  QCOMPARE(transitModeOf(cp("трол")), std::nullopt);
}

// Each row holds a function that spoils the good rows in one way, and the full message expected.
// Messages count records from 1 and the vector from 0, so a change to rows[3] is reported as
// record 4.
void TestRouteNetwork::refuses_data() {
  using Change = std::function<void(std::vector<RouteRow>&)>;
  QTest::addColumn<Change>("change");
  QTest::addColumn<QString>("message");  // the whole of it, UTF-8
  // The rows of kSmallCity: 1–3 tram 4, 4–5 bus 110, 6–8 the northern line.
  QTest::newRow("unknown vehicle") << Change([](auto& rows) { rows[3].vehicle = cp("автобус"); })
                                   << u"route table: record 4: the vehicle \"автобус\" is none "
                                      u"the network knows"_s;
  QTest::newRow("no stop") << Change([](auto& rows) { rows[1].stop.reset(); })
                           << u"route table: record 2: STOP is null"_s;
  QTest::newRow("position skipped")
      << Change([](auto& rows) { rows[2].position = 4; })
      << u"route table: record 3: POSITION is 4; the route's next is 3"_s;
  // rows[3] is the first stop of bus 110. The expected position starts again at 1 with a new route
  // instead of continuing from the tram's 3.
  QTest::newRow("route not starting at 1")
      << Change([](auto& rows) { rows[3].position = 2; })
      << u"route table: record 4: POSITION is 2; the route's next is 1"_s;
  QTest::newRow("route apart")
      << Change([](auto& rows) {
           // The copy becomes the ninth row, after the northern line. Position 4 and a stop new to
           // tram 4 continue that route correctly, so its standing apart is the one rule broken.
           rows.push_back(rows[0]);
           rows.back().position = 4;
           rows.back().stop = cp("Депо");
         })
      << u"route table: record 9: the route \"трамв.\" \"4\" comes again after other routes; "
         u"its stops must stand together"_s;
  // The route's first row sets its remark, and later rows must repeat it. The null remark of the
  // second row counts as empty text and so differs from "сезонный".
  QTest::newRow("two remarks") << Change([](auto& rows) { rows[4].remark.reset(); })
                               << u"route table: record 5: the remark \"\" differs from the "
                                  u"route's \"сезонный\""_s;
  // Without "Сады" the bus route ends at "Цирк", its first stop, so the error names record 4, the
  // route's last remaining row.
  QTest::newRow("one stop") << Change([](auto& rows) { rows.erase(rows.begin() + 4); })
                            << u"route table: record 4: the route \"110\" has only one stop"_s;
  QTest::newRow("a stop twice") << Change([](auto& rows) { rows[2].stop = cp("Площадь"); })
                                << u"route table: record 3: the route passes \"Площадь\" twice"_s;
  QTest::newRow("town stop beside") << Change([](auto& rows) { rows[0].beside = cp("Цирк"); })
                                    << u"route table: record 1: a town stop has BESIDE; only a "
                                       u"platform stands beside a town stop"_s;
  // rows[7] is the platform "Ключи", which stands beside none in the fixture. "Пруд" is no stop at
  // all, while "Вокзал" in the next case exists, but as a platform.
  QTest::newRow("beside no stop") << Change([](auto& rows) { rows[7].beside = cp("Пруд"); })
                                  << u"route table: record 8: BESIDE names \"Пруд\", which is no "
                                     u"town stop of a route"_s;
  QTest::newRow("beside a platform") << Change([](auto& rows) { rows[7].beside = cp("Вокзал"); })
                                     << u"route table: record 8: BESIDE names \"Вокзал\", which "
                                        u"is no town stop of a route"_s;
  QTest::newRow("platform beside two stops")
      << Change([](auto& rows) {
           // rows[6] is the northern line's "Дубки", already beside the town stop "Дубки". Its
           // copy moves to a new line and names "Цирк", so one platform gets two different
           // neighbours.
           rows.push_back(rows[6]);
           rows.back().vehicle = cp("электропоезд");
           rows.back().route = cp("южного");
           rows.back().position = 1;
           rows.back().beside = cp("Цирк");
           // The new line needs a second stop, or it would also break the rule against routes with
           // one stop. "Юг" has no neighbour, so it adds no other conflict.
           rows.push_back(rows.back());
           rows.back().position = 2;
           rows.back().stop = cp("Юг");
           rows.back().beside.reset();
         })
      << u"route table: record 9: the platform \"Дубки\" is beside \"Цирк\" here and beside "
         u"\"Дубки\" before"_s;
  // The header and five descriptors: 24 + 52 + 50 + 51 + 17 + 49 bytes.
  QTest::newRow("packet without BESIDE") << Change([](auto& rows) {
    // Empty rows also serve as a signal: refuses() takes a column away when it sees them, so no
    // other change may leave the vector empty.
    rows.clear();  // the column is taken away from the packet below
  }) << u"route table: end of columns at offset 243: the column \"BESIDE\" is missing"_s;
}

void TestRouteNetwork::refuses() {
  using Change = std::function<void(std::vector<RouteRow>&)>;
  QFETCH(Change, change);
  QFETCH(QString, message);
  // The rows are built anew for each case, so one change cannot leak into the next.
  auto rows = fixture::routeRows(kSmallCity);
  change(rows);
  WriterPacket packet = routePacket(rows);
  // BESIDE is the last column, so removing the last one leaves five descriptors. With no rows
  // there are no values left to disagree with the shortened list of columns.
  if (rows.empty())
    packet.columns.pop_back();
  const auto block = writeDataBlock(packet);
  RouteNetwork network;
  try {
    network.open(block);
    // Reached when open() accepts the bad table, and ends the test there. Without it a network
    // that refused nothing would pass by the catch block unnoticed.
    QFAIL("the network was opened");
  } catch (const PacketError& error) {
    QCOMPARE(QString::fromUtf8(error.what()), message);
  }
  // A refusal must leave nothing half read: even when the fault lies in record 9, after eight good
  // rows, no routes or stops may remain.
  QVERIFY(!network.isOpen());
  QCOMPARE(network.routeCount(), std::size_t{0});
  QCOMPARE(network.stopCount(), std::size_t{0});
}

QTEST_APPLESS_MAIN(TestRouteNetwork)
#include "tst_routenetwork.moc"
