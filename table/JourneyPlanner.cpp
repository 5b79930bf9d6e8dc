/*
 * Plans transit journeys between two places, each a street with an optional house. The constructor
 * gathers the serving stops of the streets and the points where routes meet into flat arrays
 * addressed by index spans. plan turns both places into stops with end, counts the fewest rides
 * with ridesFrom and ridesTo, and returns early when there is no way across or the ends already
 * touch. Otherwise Search tries sequences of meeting routes, one round per number of changes,
 * using ride counts taken from the far end to drop sequences that cannot arrive in time.
 */
#include "table/JourneyPlanner.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <map>
#include <tuple>

namespace {

// What riding a journey so far costs, compared stops first, then walks.
struct Cost {
  // The maximum stands for unreachable, so a default Cost loses to any real one. Check reachable()
  // before adding to stops, or the sum overflows.
  int stops = std::numeric_limits<int>::max();
  int walks = 0;

  bool reachable() const { return stops != std::numeric_limits<int>::max(); }
  friend bool operator<(const Cost& a, const Cost& b) {
    return std::tie(a.stops, a.walks) < std::tie(b.stops, b.walks);
  }
};

// Larger than any real count, which is 2 at most, so the less-than test in noteEnd accepts a first
// count without a special case.
constexpr std::uint8_t kNoWalk = 0xFF;  // not a stop the end may use

// Stops ridden between two positions of one route, the same either way along it: 7 to 3 and 3 to 7
// both give 4.
int distance(std::uint16_t a, std::uint16_t b) {
  return a < b ? b - a : a - b;
}

// The first mark the directions give `route` at `stop` (in the range used,
// or anywhere in the street), unless it is the route's own remark.
std::string_view markAt(const RouteNetwork& network, const StreetDirections& directions,
                        std::optional<std::size_t> range, StopIndex stop, RouteIndex route) {
  for (std::size_t p = 0; p < directions.parts.size(); ++p) {
    // With a range chosen, parts for other houses are passed over, while a part without houses
    // still counts.
    if (range && directions.parts[p].houses && p != *range)
      continue;
    for (const DirectionsWay& way : directions.parts[p].ways) {
      // Only the final stop of a way is compared, so a way must hold at least one stop.
      if (way.stops.back().stop != stop)
        continue;
      for (const NamedRoute& named : way.stops.back().routes) {
        if (named.route == route && !named.mark.empty() &&
            named.mark != network.route(route).remark)
          return named.mark;
      }
    }
  }
  return {};
}

}  // namespace

JourneyPlanner::JourneyPlanner(const StreetTable& table, const RouteNetwork& network)
    : table_(table), network_(network) {
  assert(table.isOpen() && network.isOpen());
  readStreets();
  findMeetings();
}

// The stops that serve every street and every house range, as its
// directions name them.
void JourneyPlanner::readStreets() {
  const auto addStops = [this](const std::vector<ServingStop>& stops) {
    // Taken before the insert, so the span starts where the new stops will land. Being an offset,
    // it stays right when servingStops_ reallocates.
    const Span span{static_cast<std::uint32_t>(servingStops_.size()),
                    static_cast<std::uint32_t>(stops.size())};
    servingStops_.insert(servingStops_.end(), stops.begin(), stops.end());
    return span;
  };
  for (int row = 0; row < table_.recordCount(); ++row) {
    const std::string_view text = streetText(table_.recordInNameOrder(row), StreetField::Geoplace);
    const StreetDirections directions = readStreetDirections(network_, text);
    // streetRanges_ and wholeStops_ get one entry per row in name order, which is how place.row
    // indexes them. ranges_ and rangeStops_ grow in step, so one index serves both.
    streetRanges_.push_back({static_cast<std::uint32_t>(ranges_.size()), 0});
    DirectionsPart whole;
    for (const DirectionsPart& part : directions.parts) {
      if (part.houses) {
        ranges_.push_back(*part.houses);
        rangeStops_.push_back(addStops(servingStops(part)));
        ++streetRanges_.back().count;
      }
      // Parts with and without houses alike go into the whole, which serves a place given without
      // a house number.
      whole.ways.insert(whole.ways.end(), part.ways.begin(), part.ways.end());
    }
    wholeStops_.push_back(addStops(servingStops(whole)));
  }
}

// Where each route meets each other: at a stop both pass, or at two stops
// beside each other.
void JourneyPlanner::findMeetings() {
  for (std::size_t r = 0; r < network_.routeCount(); ++r) {
    const auto route = static_cast<RouteIndex>(r);
    // Grouped by the other route, so that the change points of a pair lie side by side in
    // changePoints_ and one Meeting can name them by first index and count.
    std::map<RouteIndex, std::vector<ChangePoint>> points;
    const auto stops = network_.stopsOf(route);
    for (std::size_t x = 0; x < stops.size(); ++x) {
      const auto meet = [&](StopIndex stop, bool walk) {
        for (const RouteAtStop& other : network_.routesAt(stop)) {
          // A route does not meet itself, even at a stop it passes twice.
          if (other.route != route)
            points[other.route].push_back({static_cast<std::uint16_t>(x), other.position, walk});
        }
      };
      meet(stops[x], false);
      for (const StopIndex beside : network_.besideOf(stops[x]))
        meet(beside, true);
    }
    // Must come before this route's meetings are appended, while meetings_.size() is still the
    // index of its first one.
    routeMeetings_.push_back(
        {static_cast<std::uint32_t>(meetings_.size()), static_cast<std::uint32_t>(points.size())});
    for (const auto& [other, at] : points) {
      meetings_.push_back({other, static_cast<std::uint32_t>(changePoints_.size()),
                           static_cast<std::uint32_t>(at.size())});
      changePoints_.insert(changePoints_.end(), at.begin(), at.end());
    }
  }
}

std::span<const JourneyPlanner::Meeting> JourneyPlanner::meetingsOf(RouteIndex route) const {
  return std::span(meetings_).subspan(routeMeetings_[route].first, routeMeetings_[route].count);
}

JourneyEnd JourneyPlanner::end(JourneyPlace place) const {
  assert(place.row >= 0 && place.row < table_.recordCount());
  const auto row = static_cast<std::size_t>(place.row);
  JourneyEnd end;
  end.place = place;
  Span stops = wholeStops_[row];
  const Span ranges = streetRanges_[row];
  // A house number matters only on a street with ranges; elsewhere the stops of the whole street
  // stand.
  if (place.house && ranges.count > 0) {
    const auto own = std::span(ranges_).subspan(ranges.first, ranges.count);
    const std::vector<HouseRange> list(own.begin(), own.end());
    auto range = rangeHolding(list, *place.house);
    if (!range) {
      end.houseOutsideRanges = true;
      // For a house outside a range the larger difference is the gap to it. House 50 is 29 away
      // from 1–21 and 13 away from 63, so 63 is taken; on a tie min_element keeps the earlier
      // range.
      const auto away = [&](const HouseRange& r) {
        return std::max(r.first - *place.house, *place.house - r.last);
      };
      range = static_cast<std::size_t>(
          std::min_element(list.begin(), list.end(),
                           [&](const auto& a, const auto& b) { return away(a) < away(b); }) -
          list.begin());
    }
    end.range = range;
    // end.range counts within the street but rangeStops_ runs over all streets, hence the added
    // offset.
    stops = rangeStops_[ranges.first + *range];
  }
  end.stops = std::span(servingStops_).subspan(stops.first, stops.count);
  if (!end.stops.empty()) {
    const auto walkFree = std::find_if(end.stops.begin(), end.stops.end(),
                                       [](const ServingStop& s) { return !s.walk.isWalk(); });
    // A stop without a walk wins over earlier ones that need it; when they all need one, the first
    // listed is used.
    end.nearest = walkFree == end.stops.end() ? end.stops.front() : *walkFree;
  }
  return end;
}

// Breadth-first by rides: the stops serving the start get 0, and round n gives n to the stops
// first reached by the nth ride. Riding a route reaches all its stops in either direction, and
// boarding is also allowed at a stop beside the one reached. Stops that need more than
// kMostChanges + 1 rides stay kUnreached.
StopRides JourneyPlanner::ridesFrom(const JourneyEnd& from) const {
  StopRides result;
  auto& rides = result.rides;
  rides.assign(network_.stopCount(), StopRides::kUnreached);
  std::vector<bool> scanned(network_.routeCount());
  std::vector<StopIndex> frontier;
  for (const ServingStop& s : from.stops) {
    // A stop listed twice enters the frontier once.
    if (rides[s.stop] != 0) {
      rides[s.stop] = 0;
      frontier.push_back(s.stop);
    }
  }
  std::vector<StopIndex> next;
  for (std::uint8_t round = 1; round <= kMostChanges + 1 && !frontier.empty(); ++round) {
    next.clear();
    const auto board = [&](StopIndex stop) {
      for (const RouteAtStop& at : network_.routesAt(stop)) {
        if (scanned[at.route])
          continue;
        // Once boarded, a route has given all its stops a count at least as low as a later round
        // could, so one scan is enough.
        scanned[at.route] = true;
        for (const StopIndex reached : network_.stopsOf(at.route)) {
          if (rides[reached] == StopRides::kUnreached) {
            rides[reached] = round;
            // Kept apart from frontier, so a stop reached in this round is boarded from only in
            // the next.
            next.push_back(reached);
          }
        }
      }
    };
    for (const StopIndex stop : frontier) {
      board(stop);
      for (const StopIndex beside : network_.besideOf(stop))
        board(beside);
    }
    frontier.swap(next);
  }
  return result;
}

// The end may be reached at its own stops or at one beside them. 0 means the two ends already
// touch, 1 a direct ride, 2 a ride with one change.
std::optional<int> JourneyPlanner::ridesTo(const StopRides& rides, const JourneyEnd& to) const {
  std::uint8_t fewest = StopRides::kUnreached;
  for (const ServingStop& s : to.stops) {
    fewest = std::min(fewest, rides.rides[s.stop]);
    for (const StopIndex beside : network_.besideOf(s.stop))
      fewest = std::min(fewest, rides.rides[beside]);
  }
  if (fewest == StopRides::kUnreached)
    return std::nullopt;
  return fewest;
}

// One query's search for the options, round by round: a depth-first walk
// over sequences of routes that meet, carrying for each position of the
// current route the cheapest way to board there.
class JourneyPlanner::Search {
 public:
  // Keeps references to both ends, which must outlive the Search. The far end has to be noted
  // before legsAfter_ is worked out, because that step reads endWalks_.
  Search(const JourneyPlanner& planner, const JourneyEnd& from, const JourneyEnd& to)
      : p_(planner), n_(planner.network_), from_(from), to_(to) {
    startWalks_.assign(n_.stopCount(), kNoWalk);
    endWalks_.assign(n_.stopCount(), kNoWalk);
    startVia_.assign(n_.stopCount(), 0);
    endVia_.assign(n_.stopCount(), 0);
    noteEnd(from.stops, startWalks_, startVia_);
    noteEnd(to.stops, endWalks_, endVia_);
    // How many more rides each route needs to reach the other end.
    const StopRides back = p_.ridesFrom(to);
    legsAfter_.assign(n_.routeCount(), StopRides::kUnreached);
    for (std::size_t r = 0; r < n_.routeCount(); ++r) {
      for (const StopIndex stop : n_.stopsOf(static_cast<RouteIndex>(r))) {
        // Nothing more to ride where the end can be walked to, otherwise the rides needed from
        // this stop or one beside it. The smallest value over the route's stops becomes its
        // legsAfter_, a lower bound used for pruning.
        std::uint8_t rides = endWalks_[stop] != kNoWalk ? 0 : back.rides[stop];
        for (const StopIndex beside : n_.besideOf(stop))
          rides = std::min(rides, back.rides[beside]);
        legsAfter_[r] = std::min(legsAfter_[r], rides);
      }
    }
  }

  // The options, given the fewest changes any journey needs.
  std::vector<Journey> run(int fewestChanges) {
    std::vector<Journey> options;
    // When the fewest changes already equal kMostChanges, that round is the only one; otherwise
    // rounds go on up to two changes.
    const int lastRound = fewestChanges == kMostChanges ? kMostChanges : 2;
    int fewestStops = std::numeric_limits<int>::max();
    for (int changes = fewestChanges; changes <= lastRound; ++changes) {
      if (options.size() >= kMostOptions)
        break;
      // A later round's journey must ride fewer stops than all before it,
      // and each of its legs rides one stop at least.
      bound_ = changes == fewestChanges ? std::numeric_limits<int>::max() : fewestStops;
      // With a best of 3 stops so far, a round of two changes has three legs and so at least 3
      // stops; it cannot do better, nor can any later round.
      if (bound_ <= changes + 1)
        break;
      found_.clear();
      searchRound(changes);
      // Rounds are appended by rising number of changes, so sorting within a round keeps the whole
      // list ranked.
      std::sort(found_.begin(), found_.end(), ranksBefore);
      for (Journey& journey : found_)
        fewestStops = std::min(fewestStops, journey.stopsRidden);
      for (Journey& journey : found_) {
        if (options.size() < kMostOptions)
          options.push_back(std::move(journey));
      }
    }
    return options;
  }

 private:
  // Per position of a route: the cheapest way to board there, and the
  // cheapest way to leave there having boarded elsewhere on it.
  struct Layer {
    RouteIndex route = 0;
    // board[x] is the cost of all earlier legs and walks up to boarding at x; leave[x] adds the
    // ride along this route. boardedFrom and leftFrom are the links that journeyTo follows back.
    std::vector<Cost> board;
    std::vector<std::uint16_t> boardedFrom;  // the position left on the route before
    std::vector<Cost> leave;
    std::vector<std::uint16_t> leftFrom;  // the position boarded on this route
  };

  // Fewer changes, then stops, then bus legs, then walks. The sequence of routes settles ties,
  // which keeps the order definite although std::sort is not stable.
  static bool ranksBefore(const Journey& a, const Journey& b) {
    const auto key = [](const Journey& j) {
      return std::tuple(j.changes(), j.stopsRidden, j.busLegs, j.walks);
    };
    if (key(a) != key(b))
      return key(a) < key(b);
    return std::lexicographical_compare(
        a.legs.begin(), a.legs.end(), b.legs.begin(), b.legs.end(),
        [](const JourneyLeg& x, const JourneyLeg& y) { return x.route < y.route; });
  }

  // For each stop the end may use, the fewest walks to use it: its own walk
  // (as the directions give it), and one more for a stop beside it.
  void noteEnd(std::span<const ServingStop> stops, std::vector<std::uint8_t>& walks,
               std::vector<std::uint16_t>& via) {
    for (std::size_t k = 0; k < stops.size(); ++k) {
      // A serving stop counts 0, or 1 if the directions give a walk to it; a stop beside it counts
      // one more, so 2 at most.
      const auto own = static_cast<std::uint8_t>(stops[k].walk.isWalk() ? 1 : 0);
      const auto note = [&](StopIndex stop, std::uint8_t count) {
        // On equal counts the earlier serving stop stays, and via names the stop whose walk was
        // counted.
        if (count < walks[stop]) {
          walks[stop] = count;
          via[stop] = static_cast<std::uint16_t>(k);
        }
      };
      note(stops[k].stop, own);
      for (const StopIndex beside : n_.besideOf(stops[k].stop))
        note(beside, static_cast<std::uint8_t>(own + 1));
    }
  }

  void searchRound(int changes) {
    changes_ = changes;
    // Resized only here, between searches: extend holds references into layers_ across its
    // recursion, and a resize deeper down would leave them dangling.
    layers_.resize(static_cast<std::size_t>(changes) + 1);
    for (std::size_t r = 0; r < n_.routeCount(); ++r) {
      const auto route = static_cast<RouteIndex>(r);
      // This route is one ride, with legsAfter_ at least to follow. One change allows two rides,
      // so a first route that still needs 2 is left out.
      if (1 + legsAfter_[r] > changes + 1)
        continue;
      Layer& layer = setUp(0, route);
      const auto stops = n_.stopsOf(route);
      bool boards = false;
      for (std::size_t x = 0; x < stops.size(); ++x) {
        if (startWalks_[stops[x]] != kNoWalk) {
          layer.board[x] = {0, startWalks_[stops[x]]};
          boards = true;
        }
      }
      if (boards)
        extend(0);
    }
  }

  // Resets every cost and link, because the sequence tried before at this depth left its own
  // behind.
  Layer& setUp(std::size_t depth, RouteIndex route) {
    Layer& layer = layers_[depth];
    const std::size_t length = n_.stopsOf(route).size();
    layer.route = route;
    layer.board.assign(length, Cost{});
    layer.boardedFrom.assign(length, 0);
    layer.leave.assign(length, Cost{});
    layer.leftFrom.assign(length, 0);
    return layer;
  }

  // The layer at `depth` has its boarding costs: work out where it may be
  // left, then finish there or change to each route it meets.
  void extend(std::size_t depth) {
    Layer& layer = layers_[depth];
    const std::size_t length = layer.board.size();
    for (std::size_t x = 0; x < length; ++x) {
      for (std::size_t b = 0; b < length; ++b) {
        // Leaving where one boarded is no ride. Skipping it makes each leg at least one stop long,
        // which the bounds in run and extend rely on.
        if (b == x || !layer.board[b].reachable())
          continue;
        const auto xp = static_cast<std::uint16_t>(x);
        const auto bp = static_cast<std::uint16_t>(b);
        // Boarding at 2 with cost {0, 1} and leaving at 5 gives {3, 1}; boarding at 0 with {0, 0}
        // gives {5, 0}. The first wins, as stops outrank walks.
        const Cost cost{layer.board[b].stops + distance(bp, xp), layer.board[b].walks};
        if (cost < layer.leave[x]) {
          layer.leave[x] = cost;
          layer.leftFrom[x] = bp;
        }
      }
    }
    if (depth == static_cast<std::size_t>(changes_)) {
      finish(depth);
      return;
    }
    const int legsLeft = changes_ - static_cast<int>(depth);  // after this one
    for (const Meeting& meeting : p_.meetingsOf(layer.route)) {
      // depth + 2 is the number of rides including the next route. From depth 0 with two changes,
      // 2 + legsAfter_ may not exceed 3, so the next route may need one more ride at most. A route
      // already ridden is not taken again.
      if (onPath(meeting.route, depth) ||
          static_cast<int>(depth) + 2 + legsAfter_[meeting.route] > changes_ + 1)
        continue;
      // Only the layer below is overwritten, so this route's leave costs stay good for the
      // remaining meetings.
      Layer& next = setUp(depth + 1, meeting.route);
      int cheapest = std::numeric_limits<int>::max();
      for (const ChangePoint& point :
           std::span(p_.changePoints_).subspan(meeting.firstPoint, meeting.pointCount)) {
        const Cost& left = layer.leave[point.fromPosition];
        if (!left.reachable())
          continue;
        // A change adds no stops, only a walk when the boarding stop is beside the one left.
        const Cost cost{left.stops, left.walks + (point.walk ? 1 : 0)};
        if (cost < next.board[point.toPosition]) {
          next.board[point.toPosition] = cost;
          next.boardedFrom[point.toPosition] = point.fromPosition;
          cheapest = std::min(cheapest, cost.stops);
        }
      }
      // Each leg still to come rides a stop at least.
      if (cheapest == std::numeric_limits<int>::max() || cheapest + legsLeft >= bound_)
        continue;
      extend(depth + 1);
    }
  }

  bool onPath(RouteIndex route, std::size_t depth) const {
    // Deeper layers may still hold routes of other sequences, so the check ends at depth.
    for (std::size_t d = 0; d <= depth; ++d) {
      if (layers_[d].route == route)
        return true;
    }
    return false;
  }

  // The last route: leave it where the other end may be reached; keep the
  // cheapest such journey of this sequence of routes.
  void finish(std::size_t depth) {
    const Layer& layer = layers_[depth];
    const auto stops = n_.stopsOf(layer.route);
    std::optional<std::size_t> best;
    Cost bestCost;
    for (std::size_t t = 0; t < stops.size(); ++t) {
      if (endWalks_[stops[t]] == kNoWalk || !layer.leave[t].reachable())
        continue;
      const Cost cost{layer.leave[t].stops, layer.leave[t].walks + endWalks_[stops[t]]};
      if (cost < bestCost) {
        bestCost = cost;
        best = t;
      }
    }
    // The bound looks at stops alone: equal stops with fewer walks do not earn a later round a
    // place.
    if (best && bestCost.stops < bound_)
      found_.push_back(journeyTo(depth, static_cast<std::uint16_t>(*best), bestCost));
  }

  // Follows the links from the last route to the first: leftFrom gives the boarding position,
  // boardedFrom the position left on the route before. It must run while layers 0 to depth still
  // hold this sequence, so finish calls it at once.
  Journey journeyTo(std::size_t depth, std::uint16_t leaveAt, const Cost& cost) const {
    Journey journey;
    journey.legs.resize(depth + 1);
    std::uint16_t x = leaveAt;
    for (std::size_t d = depth + 1; d-- > 0;) {
      const Layer& layer = layers_[d];
      const std::uint16_t b = layer.leftFrom[x];
      const auto stops = n_.stopsOf(layer.route);
      journey.legs[d] = {layer.route, stops[b], stops[x], b, x, {}};
      if (n_.route(layer.route).mode == TransitMode::Bus)
        ++journey.busLegs;
      // At the first leg this only reads the zero from setUp, and the loop ends.
      x = layer.boardedFrom[b];
    }
    // The ride may begin at a stop beside the serving one, so start.stop and the first leg's from
    // can differ; the end works alike.
    journey.start = from_.stops[startVia_[journey.legs.front().from]];
    journey.finish = to_.stops[endVia_[journey.legs.back().to]];
    journey.stopsRidden = cost.stops;
    journey.walks = cost.walks;
    return journey;
  }

  const JourneyPlanner& p_;
  const RouteNetwork& n_;
  const JourneyEnd& from_;
  const JourneyEnd& to_;
  std::vector<std::uint8_t> startWalks_;
  std::vector<std::uint8_t> endWalks_;
  std::vector<std::uint16_t> startVia_;  // into from_.stops
  std::vector<std::uint16_t> endVia_;    // into to_.stops
  std::vector<std::uint8_t> legsAfter_;  // per route, the rides still needed after it
  std::vector<Layer> layers_;
  int changes_ = 0;
  // Exclusive: a journey is kept only if it rides fewer stops than this.
  int bound_ = 0;
  std::vector<Journey> found_;
};

JourneyPlan JourneyPlanner::plan(JourneyPlace from, JourneyPlace to) const {
  JourneyPlan plan;
  plan.from = end(from);
  plan.to = end(to);
  const auto rides = ridesTo(ridesFrom(plan.from), plan.to);
  if (!rides) {
    plan.outcome = JourneyPlan::Outcome::NotFound;
    return plan;
  }
  if (*rides == 0) {
    plan.outcome = JourneyPlan::Outcome::SameStop;
    for (const ServingStop& s : plan.from.stops) {
      for (const ServingStop& d : plan.to.stops) {
        const auto beside = network_.besideOf(d.stop);
        // The same test as in ridesTo, so zero rides always yields a sharedStop. The first match
        // in the order of the start's stops is kept.
        if (!plan.sharedStop &&
            (s.stop == d.stop || std::find(beside.begin(), beside.end(), s.stop) != beside.end()))
          plan.sharedStop = s.stop;
      }
    }
    return plan;
  }
  plan.outcome = JourneyPlan::Outcome::Found;
  // Changes are one fewer than rides; zero rides has returned above, so the argument is not
  // negative.
  plan.options = Search(*this, plan.from, plan.to).run(*rides - 1);
  // The marks the two streets' directions give the routes ridden from and to them.
  const auto directionsOf = [this](int row) {
    return readStreetDirections(network_,
                                streetText(table_.recordInNameOrder(row), StreetField::Geoplace));
  };
  // Read again here, since readStreets keeps only stops and ranges, not the marks.
  const StreetDirections fromText = directionsOf(from.row);
  const StreetDirections toText = directionsOf(to.row);
  for (Journey& journey : plan.options) {
    JourneyLeg& first = journey.legs.front();
    JourneyLeg& last = journey.legs.back();
    first.mark = markAt(network_, fromText, plan.from.range, journey.start.stop, first.route);
    const std::string_view toMark =
        markAt(network_, toText, plan.to.range, journey.finish.stop, last.route);
    // On a journey without changes, first and last are the same leg: the destination's mark
    // replaces the start's, but an empty one must not erase it.
    if (!toMark.empty())
      last.mark = toMark;
  }
  return plan;
}
