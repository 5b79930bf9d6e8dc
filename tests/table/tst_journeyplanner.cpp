// The journey planner on small networks, each case written out with the
// answer a reader of the directory expects, word for word: the ranking
// rules (fewer changes, then fewer stops, then trams before buses, then
// fewer walks; a later round only when it rides fewer stops; three changes
// only when nothing shorter exists; five options at most), the walks and
// marks the directions give, trains and the stops beside their platforms,
// and the edge cases: the same street, two streets at one stop, a street
// without directions, houses of a long street. Also the counted nouns.

#include "RouteFixtures.h"
#include "table/JourneyPlanner.h"
#include "table/JourneyText.h"

#include <QTest>

#include <tuple>

using fixture::cp;
using fixture::FixtureRoute;
using namespace Qt::Literals::StringLiterals;

namespace {

using Routes = std::vector<FixtureRoute>;
// The directions of the streets Абрикосовая, Берёзовая, Вишнёвая … in
// this order (UTF-8); nullptr for none.
using Directions = std::vector<const char*>;

// City takes a name for each entry of its directions by index, so a test can have at most four
// streets. The names are in alphabetical order, which keeps the order of the rows and the order by
// name the same: place 0 is Абрикосовая.
constexpr const char* kNames[] = {"Абрикосовая", "Берёзовая", "Вишнёвая", "Грушевая"};

// A table of streets and a network, open, with a planner over them.
struct City {
  // The order of the steps matters: both blocks are built, the table and the network are opened on
  // them, and only then is the planner made over the two.
  City(const Routes& routes, const Directions& directions)
      : routeBlock(fixture::routeBlockOf(routes)) {
    std::vector<StreetRow> rows;
    for (std::size_t k = 0; k < directions.size(); ++k) {
      // The rows differ in key (10, 20, 30, 40), name and directions. A nullptr becomes an absent
      // text, not an empty one, which is what the row about a street without directions relies on.
      rows.push_back({static_cast<std::int32_t>(10 * (k + 1)),
                      100,
                      cp(kNames[k]),
                      cp("р-н"),
                      directions[k] ? std::optional(cp(directions[k])) : std::nullopt,
                      {}});
    }
    streetBlock = fixture::blockOf(rows);
    table.open(streetBlock);
    network.open(routeBlock);
    planner.emplace(table, network);
  }

  QStringList answer(JourneyPlace from, JourneyPlace to) const {
    QStringList paragraphs;
    // One paragraph stands for one option, in the planner's order, or a single paragraph says why
    // there is no journey. The tests compare the whole list, so ranking, number of options and
    // wording are checked together.
    for (const std::string& p : journey_text::planParagraphs(*planner, planner->plan(from, to)))
      paragraphs << QString::fromStdString(p);
    return paragraphs;
  }

  // The blocks are declared before the table and the network opened on them, so they are destroyed
  // after them.
  std::vector<std::uint8_t> routeBlock;
  std::vector<std::uint8_t> streetBlock;
  StreetTable table;
  RouteNetwork network;
  // Optional because the planner can be made only in the constructor's body, after both open()
  // calls.
  std::optional<JourneyPlanner> planner;
};

}  // namespace

// Lets QTest columns carry these types through QVariant. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Routes)
Q_DECLARE_METATYPE(Directions)
Q_DECLARE_METATYPE(JourneyPlace)

class TestJourneyPlanner : public QObject {
  Q_OBJECT

 private slots:
  void answers_data();
  void answers();
  void legsAreAddressable();
  void housesChooseTheirRange();
  void countedNouns_data();
  void countedNouns();
};

void TestJourneyPlanner::answers_data() {
  QTest::addColumn<Routes>("routes");
  QTest::addColumn<Directions>("directions");
  QTest::addColumn<JourneyPlace>("from");
  QTest::addColumn<JourneyPlace>("to");
  QTest::addColumn<QStringList>("expected");
  // No house number is given, so the whole street is meant, with the stops of each of its ranges
  // if it has any.
  const JourneyPlace first{0, {}};
  const JourneyPlace second{1, {}};

  const Routes tram4 = {{"трамв.", "4", "", {"Площадь", "Драмтеатр", "Цирк", "Санаторий"}}};
  // From "Драмтеатр", second on the route, to "Санаторий", fourth, makes 2 stops: the stop of
  // boarding is not counted. The walk is reworded from "затем пешком 5 мин.".
  QTest::newRow("direct, with the walk at the end")
      << tram4
      << Directions{R"(трамв. маршр. 4 до ост. "Драмтеатр")",
                    R"(трамв. маршр. 4 до ост. "Санаторий", затем пешком 5 мин.)"}
      << first << second
      << QStringList{
             uR"(Без пересадок: трамв. маршр. 4 от ост. "Драмтеатр" до ост. "Санаторий" )"
             uR"((2 остановки); от остановки 5 мин. пешком)"_s};
  // The ride goes against the listed order, from the last stop to the first. The distance in
  // brackets becomes a walk before boarding, and "от центра" leaves no trace in the answer.
  QTest::newRow("either way along the route")
      << tram4
      << Directions{R"(трамв. маршр. 4 до ост. "Санаторий" (остановка в 400 м))",
                    R"(от центра трамв. маршр. 4 до ост. "Площадь")"}
      << first << second
      << QStringList{
             uR"(Без пересадок: до остановки 400 м пешком; трамв. маршр. 4 от ост. )"
             uR"("Санаторий" до ост. "Площадь" (3 остановки))"_s};

  // The issue's own example: tram 4 to the sanatorium, then bus 17 one stop on.
  const Routes change = {
      {"трамв.", "4", "", {"Драмтеатр", "Цирк", "Парк", "Стадион", "Санаторий"}},
      {"авт.", "17", "", {"Санаторий", "Больничный городок"}},
  };
  // The second leg names no boarding stop, because it starts at the very stop where the first one
  // ends. The walk is written the other way round than in the direct case and must read the same.
  QTest::newRow("one change")
      << change
      << Directions{R"(трамв. маршр. 4 до ост. "Драмтеатр")",
                    R"(авт. маршр. 17 до ост. "Больничный городок", от остановки 5 мин. пешком)"}
      << first << second
      << QStringList{
             uR"(1 пересадка: трамв. маршр. 4 от ост. "Драмтеатр" до ост. "Санаторий" )"
             uR"((4 остановки), далее авт. маршр. 17 до ост. "Больничный городок" )"
             uR"((1 остановка); от остановки 5 мин. пешком)"_s};

  // Tram 1 goes there in nine stops; bus 7 and tram 5 in two with a change.
  const Routes longWay = {
      {"трамв.", "1", "", {"А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "К"}},
      {"авт.", "7", "", {"А", "Мост"}},
      {"трамв.", "5", "", {"Мост", "К"}},
  };
  // The direct tram comes first in spite of its 9 stops, as changes weigh more. The journey with a
  // change is still offered, since 1 + 1 stops are fewer than 9.
  QTest::newRow("fewer changes first; a change when it rides fewer stops")
      << longWay
      << Directions{R"(трамв. маршр. 1 до ост. "А")", R"(трамв. маршр. 1, 5 до ост. "К")"} << first
      << second
      << QStringList{uR"(Без пересадок: трамв. маршр. 1 от ост. "А" до ост. "К" (9 остановок))"_s,
                     uR"(1 пересадка: авт. маршр. 7 от ост. "А" до ост. "Мост" (1 остановка), )"
                     uR"(далее трамв. маршр. 5 до ост. "К" (1 остановка))"_s};
  // Riding 1 + 1 stops with a change only equals the 2 of the direct tram, so it is left out: a
  // further change has to save stops.
  QTest::newRow("no change that rides as many stops")
      << Routes{{"трамв.", "1", "", {"А", "Б", "В"}},
                {"авт.", "7", "", {"А", "Мост"}},
                {"трамв.", "5", "", {"Мост", "В"}}}
      << Directions{R"(трамв. маршр. 1 до ост. "А")", R"(трамв. маршр. 1 до ост. "В")"} << first
      << second
      << QStringList{uR"(Без пересадок: трамв. маршр. 1 от ост. "А" до ост. "В" (2 остановки))"_s};
  // The directions name bus 3 alone, yet the other routes calling at both stops are offered as
  // well. The kind of transport decides only between tram 5 and bus 3 with 2 stops each;
  // trolleybus 6 with 3 stops comes last, behind the buses.
  QTest::newRow("fewer stops, then trams and trolleybuses before buses")
      << Routes{{"авт.", "3", "", {"А", "Б", "В"}},
                {"трамв.", "5", "", {"А", "Д", "В"}},
                {"трол.", "6", "", {"А", "Е", "Ж", "В"}},
                {"авт.", "8", "", {"А", "В"}}}
      << Directions{R"(авт. маршр. 3 до ост. "А")", R"(авт. маршр. 3 до ост. "В")"} << first
      << second
      << QStringList{uR"(Без пересадок: авт. маршр. 8 от ост. "А" до ост. "В" (1 остановка))"_s,
                     uR"(Без пересадок: трамв. маршр. 5 от ост. "А" до ост. "В" (2 остановки))"_s,
                     uR"(Без пересадок: авт. маршр. 3 от ост. "А" до ост. "В" (2 остановки))"_s,
                     uR"(Без пересадок: трол. маршр. 6 от ост. "А" до ост. "В" (3 остановки))"_s};
  // The two trams tie on stops, so the walk decides, and tram 2 goes before tram 1 against the
  // order of their numbers. The walk after "или" belongs to the second alternative only, not to
  // stop "Б".
  QTest::newRow("then fewer walks")
      << Routes{{"трамв.", "1", "", {"А", "В", "Г"}}, {"трамв.", "2", "", {"Б", "В", "Г"}}}
      << Directions{R"(трамв. маршр. 2 до ост. "Б" или трамв. маршр. 1 до ост. "А", затем )"
                    R"(около 300 м пешком)",
                    R"(трамв. маршр. 1 до ост. "Г")"}
      << first << second
      << QStringList{uR"(Без пересадок: трамв. маршр. 2 от ост. "Б" до ост. "Г" (2 остановки))"_s,
                     uR"(Без пересадок: до остановки около 300 м пешком; трамв. маршр. 1 от ост. )"
                     uR"("А" до ост. "Г" (2 остановки))"_s};
  // Both rides have 2 stops. The bus comes first in the network and in the directions and needs no
  // walk, but the kind of transport is compared before the walks.
  QTest::newRow("a tram with a walk before a bus without")
      << Routes{{"авт.", "1", "", {"А", "В", "Г"}}, {"трамв.", "2", "", {"Б", "В", "Г"}}}
      << Directions{R"(авт. маршр. 1 до ост. "А" или трамв. маршр. 2 до ост. "Б", затем )"
                    R"(пешком 3 мин.)",
                    R"(авт. маршр. 1 до ост. "Г")"}
      << first << second
      << QStringList{
             uR"(Без пересадок: до остановки 3 мин. пешком; трамв. маршр. 2 от ост. "Б" )"
             uR"(до ост. "Г" (2 остановки))"_s,
             uR"(Без пересадок: авт. маршр. 1 от ост. "А" до ост. "Г" (2 остановки))"_s};
  // Seven buses of one stop each, where neighbours share just one stop, so the number of changes
  // follows directly from the two ends chosen.
  const Routes chain = {
      {"авт.", "1", "", {"А", "Б"}}, {"авт.", "2", "", {"Б", "В"}}, {"авт.", "3", "", {"В", "Г"}},
      {"авт.", "4", "", {"Г", "Д"}}, {"авт.", "5", "", {"Д", "Е"}}, {"авт.", "6", "", {"Е", "Ж"}},
      {"авт.", "7", "", {"Ж", "З"}},
  };
  // From "А" to "Д" takes buses 1 to 4, that is four legs and three changes, the most that is
  // allowed.
  QTest::newRow("three changes when nothing shorter exists")
      << chain << Directions{R"(авт. маршр. 1 до ост. "А")", R"(авт. маршр. 4 до ост. "Д")"}
      << first << second
      << QStringList{
             uR"(3 пересадки: авт. маршр. 1 от ост. "А" до ост. "Б" (1 остановка), далее )"
             uR"(авт. маршр. 2 до ост. "В" (1 остановка), далее авт. маршр. 3 до ост. )"
             uR"("Г" (1 остановка), далее авт. маршр. 4 до ост. "Д" (1 остановка))"_s};
  // From "В", the better start, buses 3 to 7 would be needed: five legs, four changes, one too
  // many. "В" is named as the nearest stop because "Б" is 7 minutes away on foot.
  QTest::newRow("no journey beyond three changes, the nearest stops named")
      << chain
      << Directions{R"(авт. маршр. 2 до ост. "В" или авт. маршр. 1 до ост. "Б", затем пешком )"
                    R"(7 мин.)",
                    R"(авт. маршр. 7 до ост. "З")"}
      << first << second
      << QStringList{
             uR"(Не удалось найти путь. Ближайшая остановка к «Абрикосовая» — ост. "В"; )"
             uR"(к «Берёзовая» — ост. "З".)"_s};
  // Six trams tie on changes, stops, kind and walks. They appear in the order of their numbers,
  // and the sixth is dropped.
  QTest::newRow("five options at most")
      << Routes{{"трамв.", "1", "", {"А", "Б"}}, {"трамв.", "2", "", {"А", "Б"}},
                {"трамв.", "3", "", {"А", "Б"}}, {"трамв.", "4", "", {"А", "Б"}},
                {"трамв.", "5", "", {"А", "Б"}}, {"трамв.", "6", "", {"А", "Б"}}}
      << Directions{R"(трамв. маршр. 1 до ост. "А")", R"(трамв. маршр. 1 до ост. "Б")"} << first
      << second
      << QStringList{uR"(Без пересадок: трамв. маршр. 1 от ост. "А" до ост. "Б" (1 остановка))"_s,
                     uR"(Без пересадок: трамв. маршр. 2 от ост. "А" до ост. "Б" (1 остановка))"_s,
                     uR"(Без пересадок: трамв. маршр. 3 от ост. "А" до ост. "Б" (1 остановка))"_s,
                     uR"(Без пересадок: трамв. маршр. 4 от ост. "А" до ост. "Б" (1 остановка))"_s,
                     uR"(Без пересадок: трамв. маршр. 5 от ост. "А" до ост. "Б" (1 остановка))"_s};

  // The train's second list names the town stop beside each platform, in the order of the
  // platforms: "Вокзал" beside Пассажирский, "Дубки" beside Дубки. Without these pairs the buses
  // and the train would share no place to change.
  const Routes train = {
      {"авт.", "9", "", {"Площадь", "Вокзал"}},
      {"электропоезд", "северного", "", {"Пассажирский", "Дубки"}, {"Вокзал", "Дубки"}},
      {"авт.", "118", "", {"Дубки", "Ягодный"}},
  };
  // The bus ends at a stop and the train leaves from the platform beside it, so here the second
  // leg does name where it starts.
  QTest::newRow("by train, changing at the stop beside the platform")
      << train
      << Directions{R"(авт. маршр. 9 до ост. "Площадь")",
                    R"(электропоездом северного направления до ж.-д. пл. Дубки)"}
      << first << second
      << QStringList{
             uR"(1 пересадка: авт. маршр. 9 от ост. "Площадь" до ост. "Вокзал" )"
             uR"((1 остановка), далее электропоездом северного направления от ж.-д. пл. )"
             uR"(Пассажирский до ж.-д. пл. Дубки (1 остановка))"_s};
  // The street is served by the town stop, not the platform, so the journey opens with the way
  // between them. That way is no change. At the far end the walk is counted from the platform,
  // hence "от платформы".
  QTest::newRow("by train to a platform, then a walk")
      << train
      << Directions{R"(авт. маршр. 9 до ост. "Вокзал")",
                    R"(электропоездом северного направления до ж.-д. пл. Дубки, затем пешком )"
                    R"(5 мин.)"}
      << first << second
      << QStringList{
             uR"(Без пересадок: пешком от ост. "Вокзал" до ж.-д. пл. Пассажирский; )"
             uR"(электропоездом северного направления от ж.-д. пл. Пассажирский до )"
             uR"(ж.-д. пл. Дубки (1 остановка); от платформы 5 мин. пешком)"_s};
  // Platform and stop are both called Дубки but are two places, so the bus leg names its stop
  // again. The remark "(конечная)" is no walk and no mark, and it does not appear in the answer.
  QTest::newRow("from a platform's town stop, on by bus")
      << train
      << Directions{R"(авт. маршр. 9 до ост. "Вокзал" (конечная))",
                    R"(авт. маршр. 118 до ост. "Ягодный")"}
      << first << second
      << QStringList{
             uR"(1 пересадка: пешком от ост. "Вокзал" до ж.-д. пл. Пассажирский; )"
             uR"(электропоездом северного направления от ж.-д. пл. Пассажирский до )"
             uR"(ж.-д. пл. Дубки (1 остановка), далее авт. маршр. 118 от ост. "Дубки" )"
             uR"(до ост. "Ягодный" (1 остановка))"_s};

  // The third field is the route's own mark; only bus 110 has one here, and the directions repeat
  // it in brackets.
  const Routes marked = {
      {"трамв.", "4", "", {"А", "Б", "Цирк"}},
      {"трамв.", "7", "", {"А", "Цирк"}},
      {"авт.", "110", "сезонный", {"А", "В", "Г", "Цирк"}},
  };
  // The remark "в часы пик" applies to tram 7 alone and must not spread to tram 4 in the same
  // phrase. The corner follows the stop's name and is not taken for a walk. The three options then
  // stand in order of 1, 2 and 3 stops.
  QTest::newRow("marks and remarks, and the stop at a corner")
      << marked
      << Directions{R"(трамв. маршр. 4 до ост. "А" (остановка на углу с ул. Морской))",
                    R"(трамв. маршр. 4 (в часы пик также 7) или авт. маршр. 110 (сезонный) до )"
                    R"(ост. "Цирк")"}
      << first << second
      << QStringList{
             uR"(Без пересадок: трамв. маршр. 7 (в часы пик) от ост. "А" (на углу с )"
             uR"(ул. Морской) до ост. "Цирк" (1 остановка))"_s,
             uR"(Без пересадок: трамв. маршр. 4 от ост. "А" (на углу с ул. Морской) до )"
             uR"(ост. "Цирк" (2 остановки))"_s,
             uR"(Без пересадок: авт. маршр. 110 (сезонный) от ост. "А" (на углу с )"
             uR"(ул. Морской) до ост. "Цирк" (3 остановки))"_s};

  QTest::newRow("the same street")
      << tram4 << Directions{R"(трамв. маршр. 4 до ост. "Цирк")"} << first << first
      << QStringList{uR"(Ехать не нужно: оба адреса у ост. "Цирк".)"_s};
  // Each street has two stops and "Цирк" is in both lists. That ends the search before any ride,
  // such as "Площадь" to "Санаторий", is offered.
  QTest::newRow("two streets sharing a stop")
      << tram4
      << Directions{R"(трамв. маршр. 4 до ост. "Площадь" или "Цирк")",
                    R"(трамв. маршр. 4 до ост. "Цирк" или "Санаторий")"}
      << first << second << QStringList{uR"(Ехать не нужно: оба адреса у ост. "Цирк".)"_s};
  // A stop and the platform beside it count as the same place. The answer names the town stop, not
  // the platform.
  QTest::newRow("stops beside each other")
      << train
      << Directions{R"(авт. маршр. 118 до ост. "Дубки")",
                    R"(электропоездом северного направления до ж.-д. пл. Дубки)"}
      << first << second << QStringList{uR"(Ехать не нужно: оба адреса у ост. "Дубки".)"_s};
  // The street that does have directions still gets its nearest stop, with the walk from there,
  // and the other one is reported as not given.
  QTest::newRow("the street without directions")
      << tram4 << Directions{R"(трамв. маршр. 4 до ост. "Цирк", затем пешком 5 мин.)", nullptr}
      << first << second
      << QStringList{
             uR"(Не удалось найти путь. Ближайшая остановка к «Абрикосовая» — ост. )"
             uR"("Цирк" (5 мин. пешком); к «Берёзовая» — не указана.)"_s};
  const Routes longStreet = {{"трол.", "3", "", {"Мост", "Рынок", "Телевышка", "Школа"}}};
  const Directions ranges{R"(дома 1–20: трол. маршр. 3 до ост. "Мост"; дома 21–60: трол. )"
                          R"(маршр. 3 до ост. "Телевышка"; дом 61: трол. маршр. 3 до ост. )"
                          R"("Школа")"};
  // House 5 falls in 1–20 and house 40 in 21–60, so one street serves as both ends with different
  // stops: "Мост" to "Телевышка", 2 stops.
  QTest::newRow("two houses of one long street")
      << longStreet << ranges << JourneyPlace{0, 5} << JourneyPlace{0, 40}
      << QStringList{
             uR"(Без пересадок: трол. маршр. 3 от ост. "Мост" до ост. "Телевышка" )"
             uR"((2 остановки))"_s};
  // 21 and 60 are the two ends of the middle range. Both must count as inside it for the stops to
  // agree.
  QTest::newRow("two houses of one range")
      << longStreet << ranges << JourneyPlace{0, 21} << JourneyPlace{0, 60}
      << QStringList{uR"(Ехать не нужно: оба адреса у ост. "Телевышка".)"_s};
  // Without a house the street brings the stops of its three ranges, and "Школа" among them is the
  // stop of house 61.
  QTest::newRow("a long street without a house: all its stops")
      << longStreet << ranges << first << JourneyPlace{0, 61}
      << QStringList{uR"(Ехать не нужно: оба адреса у ост. "Школа".)"_s};
}

void TestJourneyPlanner::answers() {
  QFETCH(Routes, routes);
  QFETCH(Directions, directions);
  QFETCH(JourneyPlace, from);
  QFETCH(JourneyPlace, to);
  QFETCH(QStringList, expected);
  const City city(routes, directions);
  QCOMPARE(city.answer(from, to), expected);
}

// The window and the schematic address a journey's legs by route and stop.
void TestJourneyPlanner::legsAreAddressable() {
  const City city({{"трамв.", "4", "", {"Драмтеатр", "Цирк", "Санаторий"}},
                   {"авт.", "17", "", {"Больница", "Санаторий", "Парк"}}},
                  {R"(трамв. маршр. 4 до ост. "Драмтеатр")", R"(авт. маршр. 17 до ост. "Парк")"});
  // The only link between the two routes is "Санаторий", so exactly one journey is possible: tram
  // 4 to that stop, then bus 17.
  const JourneyPlan plan = city.planner->plan({0, {}}, {1, {}});
  QCOMPARE(plan.outcome, JourneyPlan::Outcome::Found);
  // Checked before front() is called, which would be undefined on an empty list; a failed QCOMPARE
  // leaves the test here.
  QCOMPARE(plan.options.size(), std::size_t{1});
  const Journey& journey = plan.options.front();
  const RouteNetwork& n = city.network;
  // The result is dereferenced unchecked, so the helper may only be asked for stops that the
  // network above contains.
  const auto stop = [&](const char* name) { return *n.findStop(cp(name), false); };
  QCOMPARE(journey.changes(), 1);
  QCOMPARE(journey.legs[0].route, *n.findRoute(TransitMode::Tram, "4"));
  QCOMPARE(journey.legs[0].from, stop("Драмтеатр"));
  QCOMPARE(journey.legs[0].to, stop("Санаторий"));
  // Positions count from 0 along the route's own list. "Санаторий" is one stop with two positions,
  // 2 on tram 4 and 1 on bus 17, so a leg needs both the stop and the position.
  QCOMPARE(journey.legs[0].fromPosition, std::uint16_t{0});
  QCOMPARE(journey.legs[0].toPosition, std::uint16_t{2});
  QCOMPARE(journey.legs[1].route, *n.findRoute(TransitMode::Bus, "17"));
  QCOMPARE(journey.legs[1].from, stop("Санаторий"));
  QCOMPARE(journey.legs[1].fromPosition, std::uint16_t{1});
  QCOMPARE(journey.legs[1].toPosition, std::uint16_t{2});
  QCOMPARE(journey.start.stop, stop("Драмтеатр"));
  QCOMPARE(journey.finish.stop, stop("Парк"));
  // Two stops by tram, from position 0 to 2, and one by bus, from 1 to 2.
  QCOMPARE(journey.stopsRidden, 3);
  QCOMPARE(journey.busLegs, 1);
  QCOMPARE(journey.walks, 0);
}

void TestJourneyPlanner::housesChooseTheirRange() {
  // The ranges leave houses 21 to 29 uncovered on purpose of the checks below, which need a house
  // between two ranges and one beyond the last.
  const City city({{"трол.", "3", "", {"Мост", "Рынок", "Школа"}}},
                  {R"(дома 1–20: трол. маршр. 3 до ост. "Мост"; дома 30–60: трол. маршр. 3 до )"
                   R"(ост. "Школа")"});
  const JourneyPlanner& planner = *city.planner;
  const auto names = [&](const JourneyEnd& end) {
    QStringList stops;
    for (const ServingStop& s : end.stops)
      stops << QString::fromStdString(cp1251::toUtf8(city.network.stop(s.stop).name));
    return stops;
  };
  // With no house given the stops of both ranges are collected, in the order of the text.
  QCOMPARE(names(planner.end({0, {}})), (QStringList{u"Мост"_s, u"Школа"_s}));
  QCOMPARE(names(planner.end({0, 20})), QStringList{u"Мост"_s});
  QCOMPARE(planner.end({0, 20}).range, std::optional<std::size_t>(0));
  QVERIFY(!planner.end({0, 20}).houseOutsideRanges);
  // Outside every range: the nearest one, and a flag that says so.
  for (const int house : {24, 90}) {
    const JourneyEnd end = planner.end({0, house});
    QVERIFY(end.houseOutsideRanges);
    QCOMPARE(names(end), QStringList{house == 24 ? u"Мост"_s : u"Школа"_s});
  }
}

// The nouns after a number, in the three forms Russian counts with.
void TestJourneyPlanner::countedNouns_data() {
  QTest::addColumn<bool>("stops");  // "остановка"; else the changes' heading
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("expected");
  // The last digit picks the form (21 like 1, 22 like 2), except that numbers ending in 11 to 14
  // take the form of 5; hence 111 and 112 stand beside 101 and 122. No change at all has a wording
  // of its own, without a number.
  const std::tuple<bool, int, const char16_t*> rows[] = {
      {true, 0, u"0 остановок"},     {true, 1, u"1 остановка"},     {true, 2, u"2 остановки"},
      {true, 4, u"4 остановки"},     {true, 5, u"5 остановок"},     {true, 11, u"11 остановок"},
      {true, 12, u"12 остановок"},   {true, 14, u"14 остановок"},   {true, 21, u"21 остановка"},
      {true, 22, u"22 остановки"},   {true, 25, u"25 остановок"},   {true, 101, u"101 остановка"},
      {true, 111, u"111 остановок"}, {true, 112, u"112 остановок"}, {true, 122, u"122 остановки"},
      {false, 0, u"Без пересадок"},  {false, 1, u"1 пересадка"},    {false, 2, u"2 пересадки"},
      {false, 3, u"3 пересадки"},    {false, 5, u"5 пересадок"},
  };
  for (const auto& [stops, count, expected] : rows) {
    // The flag and the count together make the row's name, so "stops 1" and "changes 1" stay apart
    // in a report.
    QTest::addRow("%s %d", stops ? "stops" : "changes", count)
        << stops << count << QString::fromUtf16(expected);
  }
}

void TestJourneyPlanner::countedNouns() {
  QFETCH(bool, stops);
  QFETCH(int, count);
  QFETCH(QString, expected);
  // The two functions differ in what they return for 0: stopCount() writes the number,
  // changesHeading() a phrase.
  const std::string text =
      stops ? journey_text::stopCount(count) : journey_text::changesHeading(count);
  QCOMPARE(QString::fromStdString(text), expected);
}

QTEST_APPLESS_MAIN(TestJourneyPlanner)
#include "tst_journeyplanner.moc"
