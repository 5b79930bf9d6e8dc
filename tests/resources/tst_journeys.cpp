// Journeys over the carried data against an oracle written here, apart from
// the planner: the network read from resources/source/routes.tsv as text,
// each street's stops found in its directions by regular expressions, and a
// breadth-first search over routes that meet at a stop (or at stops beside
// each other). On every pair of a seeded sample of street pairs, the
// planner's first option needs exactly the oracle's fewest changes, and
// every option is a real journey: each leg's route passes both its stops at
// the positions stated, the legs meet, and the ends are the streets' own stops.
// Over all ordered pairs, the coverage the network is made to meet.

#include "table/Cp1251.h"
#include "table/JourneyPlanner.h"
#include "table/JourneyText.h"
#include "tests/support/SourceFile.h"

#include <QRegularExpression>
#include <QTest>

#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

QString shown(std::string_view cp1251Text) {
  return QString::fromStdString(cp1251::toUtf8(cp1251Text));
}

// A stop as the oracle names it: "ост Цирк", "пл Дубки".
QString stopKey(bool platform, const QString& name) {
  return (platform ? u"пл "_s : u"ост "_s) + name;
}

// The network as routes.tsv lists it.
struct Oracle {
  struct Route {
    QString vehicle;
    QString number;
    QStringList stops;  // keys, in order
  };
  std::vector<Route> routes;
  std::set<std::pair<QString, QString>> beside;  // both ways
  QStringList platforms;                         // names

  explicit Oracle(const QString& source) {
    const QStringList lines = source.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype k = 1; k < lines.size(); ++k) {
      const QStringList f = lines[k].split(u'\t');
      const bool train = f[0] == u"электропоезд"_s;
      if (routes.empty() || routes.back().vehicle != f[0] || routes.back().number != f[1])
        routes.push_back({f[0], f[1], {}});
      routes.back().stops << stopKey(train, f[4]);
      if (train) {
        platforms << f[4];
        if (f[5] != u"\\N"_s) {
          beside.insert({stopKey(true, f[4]), stopKey(false, f[5])});
          beside.insert({stopKey(false, f[5]), stopKey(true, f[4])});
        }
      }
    }
  }

  bool near(const QString& a, const QString& b) const { return a == b || beside.count({a, b}) > 0; }

  bool touches(const Route& route, const QStringList& stops) const {
    for (const QString& s : route.stops) {
      for (const QString& t : stops) {
        if (near(s, t))
          return true;
      }
    }
    return false;
  }

  // The stops a directions text sends people to: every quoted stop after
  // "до ост." (and its "или" alternatives) that no ", далее" follows, and
  // every platform after "до ж.-д. пл.".
  QStringList stopsOf(const QString& text) const {
    static const QRegularExpression anchor(
        uR"(до ост\. ("[^"]+"(?:(?: \(конечная\))? или "[^"]+")*)(?: \(конечная\))?(, далее )?)"
        uR"(|до ж\.-д\. пл\. ([^,;(]+?)(?=$|,|;| или | \())"_s);
    static const QRegularExpression quoted(u"\"([^\"]+)\""_s);
    QStringList stops;
    for (auto m = anchor.globalMatch(text); m.hasNext();) {
      const auto match = m.next();
      if (!match.captured(3).isEmpty()) {
        stops << stopKey(true, match.captured(3));
        continue;
      }
      if (!match.captured(2).isEmpty())
        continue;  // a change, not the street's stop
      for (auto q = quoted.globalMatch(match.captured(1)); q.hasNext();)
        stops << stopKey(false, q.next().captured(1));
    }
    return stops;
  }

  // -1 when a stop serves both (or two beside each other); the fewest
  // changes up to `most`; nullopt beyond.
  std::optional<int> fewestChanges(const QStringList& from, const QStringList& to, int most) const {
    for (const QString& a : from) {
      for (const QString& b : to) {
        if (near(a, b))
          return -1;
      }
    }
    std::vector<int> level(routes.size(), -1);
    std::vector<std::size_t> queue;
    for (std::size_t r = 0; r < routes.size(); ++r) {
      if (touches(routes[r], from)) {
        level[r] = 0;
        queue.push_back(r);
      }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const std::size_t r = queue[head];
      if (touches(routes[r], to))
        return level[r] <= most ? std::optional(level[r]) : std::nullopt;
      for (std::size_t other = 0; other < routes.size(); ++other) {
        if (level[other] < 0 && touches(routes[other], routes[r].stops)) {
          level[other] = level[r] + 1;
          queue.push_back(other);
        }
      }
    }
    return std::nullopt;
  }
};

}  // namespace

class TestJourneys : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void sampleAgainstTheOracle();
  void everyServedPairWithinThreeChanges();

 private:
  QString keyOf(StopIndex stop) const {
    return stopKey(network_.stop(stop).platform, shown(network_.stop(stop).name));
  }
  const Oracle::Route& oracleRoute(RouteIndex route) const;
  void checkJourney(const Journey& journey, const QStringList& from, const QStringList& to,
                    const QString& what) const;

  QByteArray streetBytes_;
  QByteArray routeBytes_;
  StreetTable table_;
  RouteNetwork network_;
  std::optional<JourneyPlanner> planner_;
  std::optional<Oracle> oracle_;
  std::vector<QStringList> stops_;  // per row, as the oracle reads them
};

void TestJourneys::initTestCase() {
  streetBytes_ = readSourceFile("resources/streets.pkt");
  routeBytes_ = readSourceFile("resources/routes.pkt");
  const auto bytes = [](const QByteArray& b) {
    return std::span(reinterpret_cast<const std::uint8_t*>(b.constData()),
                     static_cast<std::size_t>(b.size()));
  };
  table_.open(bytes(streetBytes_));
  network_.open(bytes(routeBytes_));
  planner_.emplace(table_, network_);
  oracle_.emplace(QString::fromUtf8(readSourceFile("resources/source/routes.tsv")));
  for (int row = 0; row < table_.recordCount(); ++row) {
    stops_.push_back(
        oracle_->stopsOf(shown(streetText(table_.recordInNameOrder(row), StreetField::Geoplace))));
  }
}

const Oracle::Route& TestJourneys::oracleRoute(RouteIndex route) const {
  const TransitRoute& r = network_.route(route);
  for (const Oracle::Route& candidate : oracle_->routes) {
    if (candidate.vehicle == shown(r.vehicle) && candidate.number == shown(r.number))
      return candidate;
  }
  qFatal("no route %s %s in the source", qPrintable(shown(r.vehicle)), qPrintable(shown(r.number)));
}

void TestJourneys::checkJourney(const Journey& journey, const QStringList& from,
                                const QStringList& to, const QString& what) const {
  const Oracle& o = *oracle_;
  QVERIFY2(!journey.legs.empty(), qPrintable(what));
  QVERIFY2(from.contains(keyOf(journey.start.stop)), qPrintable(what));
  QVERIFY2(to.contains(keyOf(journey.finish.stop)), qPrintable(what));
  QVERIFY2(o.near(keyOf(journey.start.stop), keyOf(journey.legs.front().from)), qPrintable(what));
  QVERIFY2(o.near(keyOf(journey.legs.back().to), keyOf(journey.finish.stop)), qPrintable(what));
  int stops = 0;
  std::set<RouteIndex> routes;
  for (std::size_t k = 0; k < journey.legs.size(); ++k) {
    const JourneyLeg& leg = journey.legs[k];
    const QStringList& along = oracleRoute(leg.route).stops;
    QVERIFY2(leg.fromPosition < along.size() && leg.toPosition < along.size(), qPrintable(what));
    QCOMPARE(along[leg.fromPosition], keyOf(leg.from));
    QCOMPARE(along[leg.toPosition], keyOf(leg.to));
    QVERIFY2(leg.fromPosition != leg.toPosition, qPrintable(what));
    stops += std::abs(leg.toPosition - leg.fromPosition);
    if (k > 0)
      QVERIFY2(o.near(keyOf(journey.legs[k - 1].to), keyOf(leg.from)), qPrintable(what));
    QVERIFY2(routes.insert(leg.route).second, qPrintable(what));
  }
  QCOMPARE(journey.stopsRidden, stops);
}

void TestJourneys::sampleAgainstTheOracle() {
  std::mt19937 random(2101);
  const int rows = table_.recordCount();
  std::uniform_int_distribution<int> row(0, rows - 1);
  std::map<int, int> seen;  // the oracle's answer → pairs
  for (int sample = 0; sample < 2000; ++sample) {
    const int a = row(random);
    const int b = row(random);
    const QString what = u"%1 → %2"_s.arg(a).arg(b);
    const JourneyPlan plan = planner_->plan({a, {}}, {b, {}});
    const QStringList& from = stops_[static_cast<std::size_t>(a)];
    const QStringList& to = stops_[static_cast<std::size_t>(b)];
    const auto fewest = oracle_->fewestChanges(from, to, JourneyPlanner::kMostChanges);
    ++seen[fewest.value_or(99)];
    if (!fewest) {
      QVERIFY2(plan.outcome == JourneyPlan::Outcome::NotFound, qPrintable(what));
      continue;
    }
    if (*fewest < 0) {
      QVERIFY2(plan.outcome == JourneyPlan::Outcome::SameStop, qPrintable(what));
      continue;
    }
    QVERIFY2(plan.outcome == JourneyPlan::Outcome::Found, qPrintable(what));
    QVERIFY2(!plan.options.empty() && plan.options.size() <= JourneyPlanner::kMostOptions,
             qPrintable(what));
    QCOMPARE(plan.options.front().changes(), *fewest);
    std::set<std::vector<RouteIndex>> sequences;
    for (std::size_t k = 0; k < plan.options.size(); ++k) {
      const Journey& journey = plan.options[k];
      checkJourney(journey, from, to, what);
      QVERIFY2(journey.changes() >= *fewest && journey.changes() <= JourneyPlanner::kMostChanges,
               qPrintable(what));
      if (k > 0) {
        const Journey& before = plan.options[k - 1];
        const auto key = [](const Journey& j) {
          return std::tuple(j.changes(), j.stopsRidden, j.busLegs, j.walks);
        };
        QVERIFY2(key(before) <= key(journey), qPrintable(what));
      }
      std::vector<RouteIndex> sequence;
      for (const JourneyLeg& leg : journey.legs)
        sequence.push_back(leg.route);
      QVERIFY2(sequences.insert(sequence).second, qPrintable(what));
      QVERIFY(!journey_text::journeyParagraph(network_, journey).empty());
    }
  }
  // The sample holds every kind of answer the planner gives.
  QVERIFY(seen[-1] > 0 && seen[0] > 0 && seen[1] > 0 && seen[2] > 0);
}

// The city's coverage, which the generator's network is made to meet: every
// pair of streets with directions (the street itself too) is joined within
// three changes, and at least 99 % of them within two.
void TestJourneys::everyServedPairWithinThreeChanges() {
  const int rows = table_.recordCount();
  std::vector<JourneyEnd> ends;
  for (int row = 0; row < rows; ++row)
    ends.push_back(planner_->end({row, {}}));
  long served = 0;
  long withinTwo = 0;
  long beyondThree = 0;
  for (const JourneyEnd& from : ends) {
    if (from.stops.empty())
      continue;
    const StopRides rides = planner_->ridesFrom(from);
    for (const JourneyEnd& to : ends) {
      if (to.stops.empty())
        continue;
      ++served;
      const auto count = planner_->ridesTo(rides, to);
      withinTwo += count && *count <= 3 ? 1 : 0;
      beyondThree += count ? 0 : 1;
    }
  }
  QCOMPARE(served, 1330L * 1330L);
  QCOMPARE(beyondThree, 0L);
  QVERIFY2(withinTwo * 100 >= served * 99, qPrintable(QString::number(withinTwo)));
}

QTEST_GUILESS_MAIN(TestJourneys)
#include "tst_journeys.moc"
