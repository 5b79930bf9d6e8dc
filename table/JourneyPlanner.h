#pragma once

#include "table/RouteNetwork.h"
#include "table/StreetDirections.h"
#include "table/StreetTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The journey planner: from one street (or a house of it) to another by the
// city's own routes, with the fewest changes.
//
// A street is served by the stops its directions name (a house by the stops
// of the house range that holds it), and every route that passes one of
// them serves it. A journey walks from the street to one of its stops (or to
// a stop beside it), rides one route or more, changing at a stop that both
// routes pass (or walking between stops beside each other), and walks from
// the last stop to the other street.
//
// The search runs in rounds, as the public trip planners do (RAPTOR): round
// k holds the stops reached with k changes. The options are every journey
// of the first round that reaches the other street (one per sequence of
// routes, its stops chosen to ride the fewest), then, up to 2 changes,
// those of later rounds that ride fewer stops than every journey before
// them; 3 changes only when nothing shorter exists. Options rank by
// changes, then stops ridden, then legs by bus (trams, trolleybuses and
// trains first), then walks; at most kMostOptions, best first.
//
// Built once from an open table and an open network, both of which must
// outlive it: it reads every street's directions then and keeps, in plain
// arrays, the stops that serve each street and house range, and the
// changes between each pair of routes. Read-only after that, so it may be
// queried from several threads. Not copyable.

// One end of a journey: a street by its row in the table's name order (row
// r is row r of the view while the filter is off), and a house or none.
struct JourneyPlace {
  int row = 0;
  std::optional<int> house;
};

// One ride: a route from one stop to another, `fromPosition` and
// `toPosition` counting the route's stops from 0. Intentionally copyable.
struct JourneyLeg {
  RouteIndex route;
  StopIndex from;
  StopIndex to;
  std::uint16_t fromPosition;
  std::uint16_t toPosition;
  // The directions' mark on the route at the street this leg begins or ends
  // at ("в часы пик"), when it says more than the route's remark; else empty.
  std::string_view mark;

  int stopsRidden() const {
    return fromPosition < toPosition ? toPosition - fromPosition : fromPosition - toPosition;
  }
};

// A journey: its legs in order, and the street's own stop at either end,
// with the walk its directions give. The first leg boards at `start.stop`
// or at a stop beside it, the last leaves at `finish.stop` or beside it.
struct Journey {
  std::vector<JourneyLeg> legs;
  ServingStop start;
  ServingStop finish;
  int stopsRidden = 0;
  int busLegs = 0;
  // The walks at the ends (as the directions give them) and between stops
  // beside each other.
  int walks = 0;

  int changes() const { return static_cast<int>(legs.size()) - 1; }
};

// One end as the planner takes it.
struct JourneyEnd {
  JourneyPlace place;
  // The house range used, by index into the street's ranges; nullopt when
  // the whole street's stops are (no house, or a street without ranges).
  std::optional<std::size_t> range;
  // A house was asked for that no range holds: the nearest range is used.
  bool houseOutsideRanges = false;
  // The stops that serve it, in text order; empty for a street without
  // directions. Views the planner's arrays: valid while the planner lives.
  std::span<const ServingStop> stops;
  // Of them, the one with no walk or the first: what to name when no journey exists.
  std::optional<ServingStop> nearest;
};

struct JourneyPlan {
  enum class Outcome {
    Found,     // `options` holds at least one journey
    SameStop,  // one stop serves both ends (or two stops beside each other): nothing to ride
    NotFound,  // no journey within kMostChanges, or an end without directions
  };
  Outcome outcome = Outcome::NotFound;
  JourneyEnd from;
  JourneyEnd to;
  std::vector<Journey> options;
  std::optional<StopIndex> sharedStop;  // for SameStop: the first end's stop
};

// For every stop, the fewest rides after which a traveller can stand there,
// from a set of starting stops (0 for those); kUnreached where no ride of
// at most kMostChanges + 1 gets there.
struct StopRides {
  static constexpr std::uint8_t kUnreached = 0xFF;
  std::vector<std::uint8_t> rides;
};

class JourneyPlanner {
 public:
  static constexpr int kMostChanges = 3;
  static constexpr std::size_t kMostOptions = 5;

  // REQUIRES: the table and the network are open.
  JourneyPlanner(const StreetTable& table, const RouteNetwork& network);
  JourneyPlanner(const JourneyPlanner&) = delete;
  JourneyPlanner& operator=(const JourneyPlanner&) = delete;

  const RouteNetwork& network() const { return network_; }
  const StreetTable& table() const { return table_; }

  // The journeys from one place to the other.
  // REQUIRES: both rows are rows of the table.
  JourneyPlan plan(JourneyPlace from, JourneyPlace to) const;

  // How the planner takes a place. REQUIRES: its row is a row of the table.
  JourneyEnd end(JourneyPlace place) const;

  // The rounds from `from`'s stops to every stop (the all-pairs coverage
  // asks these once per street).
  StopRides ridesFrom(const JourneyEnd& from) const;
  // The fewest rides from the stops `rides` starts from to those of `to`:
  // 0 when a stop serves both (or two beside each other); nullopt when none
  // within kMostChanges + 1 rides, or `to` has no stops.
  std::optional<int> ridesTo(const StopRides& rides, const JourneyEnd& to) const;

 private:
  // Where a route meets another: the positions on each, and whether the
  // change walks between stops beside each other.
  struct ChangePoint {
    std::uint16_t fromPosition;
    std::uint16_t toPosition;
    bool walk;
  };
  // The routes a route meets, each with its change points.
  struct Meeting {
    RouteIndex route;
    std::uint32_t firstPoint;
    std::uint32_t pointCount;
  };
  struct Span {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  class Search;

  void readStreets();
  void findMeetings();
  std::span<const Meeting> meetingsOf(RouteIndex route) const;

  const StreetTable& table_;
  const RouteNetwork& network_;
  std::vector<ServingStop> servingStops_;  // per street its parts', then its whole stops
  std::vector<HouseRange> ranges_;         // every street's house ranges, street after street
  std::vector<Span> streetRanges_;         // per row, into ranges_ and rangeStops_
  std::vector<Span> rangeStops_;           // per range, into servingStops_
  std::vector<Span> wholeStops_;           // per row, into servingStops_
  std::vector<Meeting> meetings_;          // per route, the routes it meets
  std::vector<Span> routeMeetings_;        // per route, into meetings_
  std::vector<ChangePoint> changePoints_;
};
