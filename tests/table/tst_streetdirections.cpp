// The directions reader on texts written out by hand against a small
// network: which stops serve each part, the routes named to each with their
// marks, changes, trains, the walk forms, and what it cannot read.

#include "RouteFixtures.h"
#include "table/StreetDirections.h"

#include <QStringList>
#include <QTest>

using fixture::cp;
using fixture::FixtureRoute;
using fixture::OpenNetwork;
using fixture::shown;
using namespace Qt::Literals::StringLiterals;

namespace {

// Directions texts are read against this small network, and each reading is turned into one line
// of text that a test table can hold and compare. The text goes from UTF-8 to the code page,
// through the reader, and then through the renderer, which asks the network for the names behind
// the routes and stops the reading refers to. A reading therefore has meaning only beside the
// network it was made with, and both are kept alive until the comparison is done. The last test
// goes one step further and checks which stops are taken to serve a part.
const std::vector<FixtureRoute> kCity = {
    {"трамв.", "4", "", {"Цирк", "Драмтеатр", "Сады"}},
    {"трамв.", "7", "", {"Цирк", "Сады"}},
    {"авт.", "17", "", {"Сады", "Больничный городок"}},
    {"авт.", "110", "сезонный", {"Цирк", "Больничный городок"}},
    {"электропоезд", "северного", "", {"Вокзал", "14 км", "Красный Бор"}, {"Цирк", "", ""}},
};

// The reading in words: the parts, "|" between them; in a part its ways,
// "; " between them; in a way its stops, " > " between them, each with the
// routes named to it and their marks in brackets, "!" for a terminus; the
// walk after "~" with its kind: "мин", "м" or "угол".
QString described(const RouteNetwork& network, const StreetDirections& read) {
  QStringList parts;
  for (const DirectionsPart& part : read.parts) {
    QStringList ways;
    for (const DirectionsWay& way : part.ways) {
      QStringList stops;
      for (const NamedStop& stop : way.stops) {
        QStringList routes;
        for (const NamedRoute& named : stop.routes) {
          QString route = shown(network.route(named.route).vehicle) + u' ' +
                          shown(network.route(named.route).number);
          // The mark belongs to one route and not to the stop, so "4 (в часы пик также 7)" shows
          // as "трамв. 4, трамв. 7/в часы пик".
          if (!named.mark.empty())
            route += u'/' + shown(named.mark);
          routes << route;
        }
        const TransitStop& s = network.stop(stop.stop);
        stops << (s.platform ? u"пл. "_s : QString()) + shown(s.name) + u'[' +
                     routes.join(u", "_s) + u']' + (stop.terminus ? u"!"_s : QString());
      }
      QString text = stops.join(u" > "_s);
      // Indexed by the numeric value of the walk's kind, so the words must stand in the order of
      // its enumerators. The first entry is a filler, since the check below leaves out None.
      static const QString kinds[] = {{}, u"мин"_s, u"м"_s, u"угол"_s};
      if (way.walk.kind != DirectionsWalk::Kind::None) {
        text += u" ~"_s + kinds[static_cast<int>(way.walk.kind)] + u' ' + shown(way.walk.amount);
      }
      ways << text;
    }
    // A single house is a range whose ends are equal: "дом 21" shows as "21–21: ".
    const QString houses =
        part.houses ? u"%1–%2: "_s.arg(part.houses->first).arg(part.houses->last) : QString();
    parts << houses + ways.join(u"; "_s);
  }
  // Names the network lacks come first, then the tails that could not be read, each tail with "?"
  // before it. A tail keeps its own leading comma, hence "?, затем на лодке" in the table.
  QStringList unknown;
  for (const std::string_view name : read.unknown)
    unknown << shown(name);
  for (const std::string_view tail : read.unread)
    unknown << u"?"_s + shown(tail);
  // The " ## " part is added only when something was left over, so an expected text without it
  // also asserts that the whole text was understood.
  return parts.join(u" | "_s) + (unknown.isEmpty() ? QString() : u" ## "_s + unknown.join(u", "_s));
}

}  // namespace

// Qt Test pairs reads with reads_data by name and runs it once for each row of the table.
class TestStreetDirections : public QObject {
  Q_OBJECT

 private slots:
  void reads_data();
  void reads();
  void servingStopsKeepTheWalkFreeMention();
};

void TestStreetDirections::reads_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("one stop, two routes")
      << uR"(трамв. маршр. 4, 7 до ост. "Цирк")"_s << u"Цирк[трамв. 4, трамв. 7]"_s;
  // The two notes in brackets go to different owners: "сезонный" marks route 110 alone, "конечная"
  // makes the stop a terminus.
  QTest::newRow("two vehicles to one stop")
      << uR"(авт. маршр. 110 (сезонный) или трамв. маршр. 7 до ост. "Цирк" (конечная))"_s
      << u"Цирк[авт. 110/сезонный, трамв. 7]!"_s;
  QTest::newRow("alternative stops by the same routes")
      << uR"(трамв. маршр. 4 до ост. "Цирк" (конечная) или "Драмтеатр")"_s
      << u"Цирк[трамв. 4]!; Драмтеатр[трамв. 4]"_s;
  // The opening "от центра" is passed over and leaves no trace in the reading. A vehicle after
  // "или" starts a new way with its own routes, where a bare stop name would share the routes
  // before it.
  QTest::newRow("alternative ways")
      << uR"(от центра трамв. маршр. 4 до ост. "Драмтеатр" или авт. маршр. 17 до ост. )"
         uR"("Больничный городок")"_s
      << u"Драмтеатр[трамв. 4]; Больничный городок[авт. 17]"_s;
  // "далее" continues the same way with a second stop, shown by ">", where "или" would open
  // another way, shown by ";".
  QTest::newRow("a change")
      << uR"(трамв. маршр. 7 до ост. "Сады", далее авт. маршр. 17 до ост. "Больничный )"
         uR"(городок")"_s
      << u"Сады[трамв. 7] > Больничный городок[авт. 17]"_s;
  QTest::newRow("rush hours") << uR"(трамв. маршр. 4 (в часы пик также 7) до ост. "Сады")"_s
                              << u"Сады[трамв. 4, трамв. 7/в часы пик]"_s;
  // A platform's name has no quotes, so its end is found from what follows: "или" after "14 км",
  // the comma after "Красный Бор". Both wordings for a train lead to the same route.
  QTest::newRow("trains, a platform of two words")
      << uR"(электропоездом северного направления до ж.-д. пл. 14 км или пригородным )"
         uR"(поездом северного направления до ж.-д. пл. Красный Бор, затем пешком 5 мин.)"_s
      << u"пл. 14 км[электропоезд северного]; пл. Красный Бор[электропоезд северного] ~мин "
         u"5 мин."_s;
  QTest::newRow("walk: then about some metres")
      << uR"(трамв. маршр. 7 до ост. "Сады", затем около 300 м пешком)"_s
      << u"Сады[трамв. 7] ~м около 300 м"_s;
  QTest::newRow("walk: from the stop")
      << uR"(трамв. маршр. 7 до ост. "Сады", от остановки 15 мин. пешком)"_s
      << u"Сады[трамв. 7] ~мин 15 мин."_s;
  QTest::newRow("walk: the stop some metres away")
      << uR"(трамв. маршр. 7 до ост. "Сады" (остановка в 400 м))"_s << u"Сады[трамв. 7] ~м 400 м"_s;
  // The walk belongs to the way it follows; "Цирк" gets none. For a corner the amount is the
  // street's name, kept in the case the text has it.
  QTest::newRow("walk: the stop at a corner, on the last way only")
      << uR"(трамв. маршр. 7 до ост. "Цирк" или "Сады" (остановка на углу с ул. Морской))"_s
      << u"Цирк[трамв. 7]; Сады[трамв. 7] ~угол ул. Морской"_s;
  QTest::newRow("a walk after each way")
      << uR"(трамв. маршр. 7 до ост. "Цирк", затем пешком 4 мин. или трамв. маршр. 4 до ост. )"
         uR"("Драмтеатр" (остановка в 300 м) или авт. маршр. 17 до ост. "Сады")"_s
      << u"Цирк[трамв. 7] ~мин 4 мин.; Драмтеатр[трамв. 4] ~м 300 м; Сады[авт. 17]"_s;
  // Each house range opens a part of its own, and the ";" between them ends the routes and walk of
  // the first.
  QTest::newRow("house ranges")
      << uR"(дома 1–20: трамв. маршр. 4 до ост. "Цирк"; дом 21: авт. маршр. 17 до ост. )"
         uR"("Сады", затем пешком 3 мин.)"_s
      << u"1–20: Цирк[трамв. 4] | 21–21: Сады[авт. 17] ~мин 3 мин."_s;
  // The known route 7 survives beside the unknown 5, but a way whose stop is unknown is dropped
  // whole, so bus 17 is not shown. The platform is reported before the train's direction, though
  // the text has them the other way round.
  QTest::newRow("names the network lacks")
      << uR"(трамв. маршр. 5, 7 до ост. "Цирк" или авт. маршр. 17 до ост. "Пруд" или )"
         uR"(электропоездом южного направления до ж.-д. пл. Сосновка)"_s
      << u"Цирк[трамв. 7] ## 5, Пруд, Сосновка, южного"_s;
  QTest::newRow("an end it cannot read") << uR"(трамв. маршр. 7 до ост. "Цирк", затем на лодке)"_s
                                         << u"Цирк[трамв. 7] ## ?, затем на лодке"_s;
  // Without its closing quote the name is reported as unknown, although the network has a stop so
  // called, and no way is made of it.
  QTest::newRow("a stop's name left open")
      << uR"(трамв. маршр. 7 до ост. "Цирк)"_s << u" ## Цирк"_s;
}

void TestStreetDirections::reads() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  const OpenNetwork open(kCity);
  // The converted text is held in a local because the pointer from toUtf8 is good only until the
  // end of this statement.
  const std::string directions = cp(text.toUtf8().constData());
  QCOMPARE(described(open.network, readStreetDirections(open.network, directions)), expected);
}

// The text has three ways: a change at "Сады" ending at "Больничный городок", one to "Цирк", and
// one to "Больничный городок" again, now with a walk of five minutes.
void TestStreetDirections::servingStopsKeepTheWalkFreeMention() {
  const OpenNetwork open(kCity);
  const std::string text =
      cp(R"(трамв. маршр. 7 до ост. "Сады", далее авт. маршр. 17 до ост. "Больничный городок" или )"
         R"(трамв. маршр. 4 до ост. "Цирк" или авт. маршр. 110 до ост. "Больничный городок", )"
         R"(затем пешком 5 мин.)");
  const StreetDirections read = readStreetDirections(open.network, text);
  // Checked before front() is called, since a failed comparison leaves the test and an empty list
  // has no front.
  QCOMPARE(read.parts.size(), std::size_t{1});
  const auto stops = servingStops(read.parts.front());
  // The change's first stop serves nothing; the stop named twice keeps the
  // mention without a walk.
  QCOMPARE(stops.size(), std::size_t{2});
  // Stops come in the order of their first mention, so "Больничный городок" precedes "Цирк" though
  // it is named again after it.
  QCOMPARE(stops[0].stop, open.stop("Больничный городок"));
  QCOMPARE(stops[0].walk.kind, DirectionsWalk::Kind::None);
  QCOMPARE(stops[1].stop, open.stop("Цирк"));
}

QTEST_APPLESS_MAIN(TestStreetDirections)
#include "tst_streetdirections.moc"
