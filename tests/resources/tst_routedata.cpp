// The route network the program carries: resources/routes.pkt is exactly
// what the source reader and the packet writer make of
// resources/source/routes.tsv, it opens as a network whose every stop lies
// on a route, and every street's directions text names only routes and
// stops of that network, each route passing the stop the text names for it.

#include "table/Cp1251.h"
#include "table/RouteNetwork.h"
#include "table/StreetDirections.h"
#include "table/StreetTable.h"
#include "tests/support/SourceFile.h"
#include "tools/PacketWriter.h"
#include "tools/RouteSource.h"

#include <QRegularExpression>
#include <QTest>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

QString shown(std::string_view cp1251Text) {
  return QString::fromStdString(cp1251::toUtf8(cp1251Text));
}

// The first of `texts`, for a message; empty when there is none.
QString firstOf(const std::vector<std::string_view>& texts) {
  return texts.empty() ? QString() : shown(texts.front());
}

}  // namespace

class TestRouteData : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void blockIsMadeFromTheSource();
  void everyStopLiesOnARoute();
  void directionsNameTheNetwork();
  void directionsReadWhole();
  void remarksAsTheTextsMarkThem();
  void everyStreetButOneIsServed();

 private:
  // Every street's directions in name order, as UTF-8 text and as read.
  struct Street {
    QString name;
    QString text;
    StreetDirections directions;
  };

  QByteArray streetBlock_;
  QByteArray routeBlock_;
  StreetTable table_;
  RouteNetwork network_;
  std::vector<Street> streets_;
};

void TestRouteData::initTestCase() {
  streetBlock_ = readSourceFile("resources/streets.pkt");
  routeBlock_ = readSourceFile("resources/routes.pkt");
  table_.open(bytesOf(streetBlock_));
  network_.open(bytesOf(routeBlock_));
  for (int row = 0; row < table_.recordCount(); ++row) {
    const StreetRecord& record = table_.recordInNameOrder(row);
    const std::string_view text = streetText(record, StreetField::Geoplace);
    streets_.push_back(
        {shown(*record.descript), shown(text), readStreetDirections(network_, text)});
  }
}

void TestRouteData::blockIsMadeFromTheSource() {
  const QByteArray source = readSourceFile("resources/source/routes.tsv");
  const auto made =
      writeDataBlock(routePacket(parseRouteSource({source.constData(), size_t(source.size())})));
  const auto carried = bytesOf(routeBlock_);
  QCOMPARE(made.size(), carried.size());
  QVERIFY2(std::equal(made.begin(), made.end(), carried.begin()),
           "the committed block differs from what the source makes");
}

void TestRouteData::everyStopLiesOnARoute() {
  std::map<TransitMode, int> routes;
  for (std::size_t r = 0; r < network_.routeCount(); ++r)
    ++routes[network_.route(static_cast<RouteIndex>(r)).mode];
  QCOMPARE(routes[TransitMode::Tram], 9);
  QCOMPARE(routes[TransitMode::Trolleybus], 8);
  QCOMPARE(routes[TransitMode::Bus], 34);
  QCOMPARE(routes[TransitMode::Train], 3);

  int townStops = 0;
  for (std::size_t s = 0; s < network_.stopCount(); ++s) {
    const auto stop = static_cast<StopIndex>(s);
    QVERIFY2(!network_.routesAt(stop).empty(), qPrintable(shown(network_.stop(stop).name)));
    if (network_.stop(stop).platform) {
      // Every platform stands beside a town stop, where its passengers change.
      QCOMPARE(network_.besideOf(stop).size(), std::size_t{1});
    } else {
      ++townStops;
    }
  }
  QCOMPARE(townStops, 121);
}

// Every name a text gives is in the network, and each route the text names
// to a stop passes it; a route taken on after a change ("…, далее авт.
// маршр. 106 до ост. …") passes the stop of the change too.
void TestRouteData::directionsNameTheNetwork() {
  int named = 0;
  for (const Street& street : streets_) {
    QVERIFY2(street.directions.unknown.empty(),
             qPrintable(street.name + u": "_s + firstOf(street.directions.unknown)));
    for (const DirectionsPart& part : street.directions.parts) {
      for (const DirectionsWay& way : part.ways) {
        for (std::size_t k = 0; k < way.stops.size(); ++k) {
          const NamedStop& stop = way.stops[k];
          QVERIFY2(!stop.routes.empty(), qPrintable(street.name));
          for (const NamedRoute& route : stop.routes) {
            const QString what = street.name + u": "_s + shown(network_.route(route.route).number) +
                                 u" to "_s + shown(network_.stop(stop.stop).name);
            QVERIFY2(network_.positionOn(route.route, stop.stop), qPrintable(what));
            if (k > 0) {
              QVERIFY2(network_.positionOn(route.route, way.stops[k - 1].stop), qPrintable(what));
            }
            ++named;
          }
        }
      }
    }
  }
  QVERIFY(named > 1330);
}

// The reader takes every way a text gives: as many as an independent count
// of the quoted stops after "до ост." (each "или" alternative a way of its
// own) that no ", далее" follows, and of the platforms after "до ж.-д. пл.";
// and every walk, as many as the phrases that begin one ("затем", "от
// остановки", "(остановка в", "(остановка на углу с"); nothing is left unread.
void TestRouteData::directionsReadWhole() {
  static const QRegularExpression anchors(
      uR"(до ост\. "[^"]+"((?:(?: \(конечная\))? или "[^"]+")*)(?: \(конечная\))?(, далее )?)"
      uR"(|до ж\.-д\. пл\. )"_s);
  static const QRegularExpression alternative(uR"( или ")"_s);
  static const QRegularExpression walk(
      uR"(, затем |, от остановки | \(остановка (в|на углу с) )"_s);
  for (const Street& street : streets_) {
    int expected = 0;
    for (auto m = anchors.globalMatch(street.text); m.hasNext();) {
      const auto match = m.next();
      if (match.captured(2).isEmpty())
        expected += 1 + int(match.captured(1).count(alternative));
    }
    const int walks = int(street.text.count(walk));
    int read = 0;
    int walksRead = 0;
    for (const DirectionsPart& part : street.directions.parts) {
      read += int(part.ways.size());
      for (const DirectionsWay& way : part.ways)
        walksRead += way.walk.kind == DirectionsWalk::Kind::None ? 0 : 1;
    }
    QVERIFY2(read == expected, qPrintable(street.name + u": "_s + street.text));
    QVERIFY2(walksRead == walks, qPrintable(street.name + u": "_s + street.text));
    QVERIFY2(street.directions.unread.empty(),
             qPrintable(street.name + u": "_s + firstOf(street.directions.unread)));
  }
}

// A route with a remark has it after its number wherever a text names it,
// and a text marks no route that has none but as running at rush hours.
void TestRouteData::remarksAsTheTextsMarkThem() {
  const std::string rushHours = *cp1251::fromUtf8("в часы пик");
  std::set<QString> marks;
  for (const Street& street : streets_) {
    for (const DirectionsPart& part : street.directions.parts) {
      for (const DirectionsWay& way : part.ways) {
        for (const NamedStop& stop : way.stops) {
          for (const NamedRoute& route : stop.routes) {
            const std::string_view remark = network_.route(route.route).remark;
            QVERIFY2(route.mark == remark || (remark.empty() && route.mark == rushHours),
                     qPrintable(street.name + u": "_s + shown(route.mark)));
            marks.insert(shown(route.mark));
          }
        }
      }
    }
  }
  QCOMPARE(marks, (std::set<QString>{u""_s, u"в часы пик"_s, u"сезонный"_s}));
}

void TestRouteData::everyStreetButOneIsServed() {
  QStringList unserved;
  int withRanges = 0;
  for (const Street& street : streets_) {
    bool served = !street.directions.parts.empty();
    for (const DirectionsPart& part : street.directions.parts)
      served = served && !servingStops(part).empty();
    if (!served)
      unserved << street.name;
    withRanges += street.directions.parts.size() > 1 ? 1 : 0;
  }
  QCOMPARE(unserved, QStringList{u"Серова"_s});
  QVERIFY(withRanges > 0);
}

QTEST_GUILESS_MAIN(TestRouteData)
#include "tst_routedata.moc"
