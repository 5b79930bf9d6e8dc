/*
 * Turns the records of a route packet into flat arrays and answers lookups on them. Builder reads
 * the records in order, appending each route's stops to one shared array, then links platforms
 * with town stops and derives the routes at each stop and the sorted indices. A Span gives the
 * slice of a shared array that belongs to one route or stop, so the accessors hand out views
 * without copying. Any inconsistency in the records throws and ends the build. The network must be
 * opened before its lookups can find anything.
 */
#include "table/RouteNetwork.h"

#include "table/Cp1251.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace {

struct ModeWord {
  const char* utf8;
  TransitMode mode;
};
constexpr std::array<ModeWord, 4> kModeWords = {{
    {"трамв.", TransitMode::Tram},
    {"трол.", TransitMode::Trolleybus},
    {"авт.", TransitMode::Bus},
    {"электропоезд", TransitMode::Train},
}};

}  // namespace

// The word must equal a table entry byte for byte, full stop and letter case included; "трамв"
// without its stop gives nullopt.
std::optional<TransitMode> transitModeOf(std::string_view vehicle) {
  static const auto words = [] {
    std::array<std::pair<std::string, TransitMode>, kModeWords.size()> encoded;
    for (std::size_t k = 0; k < kModeWords.size(); ++k)
      encoded[k] = {*cp1251::fromUtf8(kModeWords[k].utf8), kModeWords[k].mode};
    return encoded;
  }();
  for (const auto& [word, mode] : words) {
    if (word == vehicle)
      return mode;
  }
  return std::nullopt;
}

// Builds the arrays from the records, checking as it goes.
class RouteNetwork::Builder {
 public:
  explicit Builder(RouteNetwork& network) : n_(network) {}

  // Records are numbered from 1 in error messages. add closes a route only when the next one
  // starts, so the last is closed here. Platforms are linked after all records, because BESIDE may
  // name a town stop that appears only in a later one.
  void build(const std::vector<RouteRecord>& records) {
    for (std::size_t i = 0; i < records.size(); ++i)
      add(records[i], i + 1);
    if (!records.empty())
      endRoute(records.size());
    resolveBeside();
    index();
  }

 private:
  [[noreturn]] static void fail(std::size_t record, const std::string& what) {
    throw PacketError("route table: record " + std::to_string(record) + ": " + what);
  }

  // The column's name is looked up by the field's value, so kRouteColumnNames must keep the order
  // of RouteField.
  static std::string_view required(const std::optional<std::string_view>& field, RouteField which,
                                   std::size_t record) {
    if (!field)
      fail(record, std::string(kRouteColumnNames[static_cast<std::size_t>(which)]) + " is null");
    return *field;
  }

  void add(const RouteRecord& r, std::size_t record) {
    const std::string_view vehicle = required(r.vehicle, RouteField::Vehicle, record);
    const std::string_view number = required(r.route, RouteField::Route, record);
    const std::string_view name = required(r.stop, RouteField::Stop, record);
    if (!r.position)
      fail(record, "POSITION is null");
    const auto mode = transitModeOf(vehicle);
    if (!mode)
      fail(record, "the vehicle " + cp1251::quoted(vehicle) + " is none the network knows");
    // A null remark counts as an empty one, also when it is compared with the route's.
    const std::string_view remark = r.remark.value_or("");
    // Only the route read last can go on. One that returns after another route counts as new here
    // and is then refused by routeKeys_, which keeps each route's stops in one unbroken slice.
    const bool sameRoute = !n_.routes_.empty() && n_.routes_.back().vehicle == vehicle &&
                           n_.routes_.back().number == number;
    if (!sameRoute) {
      if (!n_.routes_.empty())
        endRoute(record - 1);
      if (!routeKeys_.emplace(std::pair(*mode, number), n_.routes_.size()).second) {
        fail(record, "the route " + cp1251::quoted(vehicle) + " " + cp1251::quoted(number) +
                         " comes again after other routes; its stops must stand together");
      }
      if (n_.routes_.size() > std::numeric_limits<RouteIndex>::max())
        fail(record, "more routes than the network can number");
      n_.routes_.push_back({*mode, vehicle, number, remark});
      // The slice starts at the present end of stopIds_ and grows as records of this route are
      // added.
      n_.routeStops_.push_back({static_cast<std::uint32_t>(n_.stopIds_.size()), 0});
    } else if (n_.routes_.back().remark != remark) {
      fail(record, "the remark " + cp1251::quoted(remark) + " differs from the route's " +
                       cp1251::quoted(n_.routes_.back().remark));
    }
    Span& stops = n_.routeStops_.back();
    // Positions must run 1, 2, 3 without gaps: after two stops only 3 is accepted. The test for
    // less than 1 comes first, so that no negative number reaches the unsigned cast.
    if (*r.position < 1 || static_cast<std::uint32_t>(*r.position) != stops.count + 1) {
      fail(record, "POSITION is " + std::to_string(*r.position) + "; the route's next is " +
                       std::to_string(stops.count + 1));
    }
    const bool platform = *mode == TransitMode::Train;
    const StopIndex stop = stopNamed(name, platform, record);
    // The current route's stops are the tail of stopIds_, so the search covers this route alone.
    // Refusing a second pass gives a stop one position on a route, which positionOn relies on.
    const auto begin = n_.stopIds_.begin() + stops.first;
    if (std::find(begin, n_.stopIds_.end(), stop) != n_.stopIds_.end())
      fail(record, "the route passes " + cp1251::quoted(name) + " twice");
    n_.stopIds_.push_back(stop);
    ++stops.count;
    if (r.beside)
      noteBeside(stop, *r.beside, platform, record);
  }

  void endRoute(std::size_t lastRecord) {
    if (n_.routeStops_.back().count < 2)
      fail(lastRecord,
           "the route " + cp1251::quoted(n_.routes_.back().number) + " has only one stop");
  }

  // The key includes `platform`, so a town stop and a platform of the same name are two stops. The
  // index offered is the next free one and is used only when the key is new.
  StopIndex stopNamed(std::string_view name, bool platform, std::size_t record) {
    const auto [at, added] =
        stopKeys_.emplace(std::pair(platform, name), static_cast<StopIndex>(n_.stops_.size()));
    if (added) {
      // The cast above may have wrapped by now, but then this throws before the index is returned.
      if (n_.stops_.size() > std::numeric_limits<StopIndex>::max())
        fail(record, "more stops than the network can number");
      n_.stops_.push_back({name, platform});
    }
    return at->second;
  }

  // One record of a platform is enough to name its town stop, and later ones may leave BESIDE null
  // but not contradict it. The first record's number is kept for the message in resolveBeside.
  void noteBeside(StopIndex platform, std::string_view town, bool isPlatform, std::size_t record) {
    if (!isPlatform)
      fail(record, "a town stop has BESIDE; only a platform stands beside a town stop");
    const auto [at, added] = besideNames_.emplace(platform, std::pair(town, record));
    if (!added && at->second.first != town) {
      fail(record, "the platform " + cp1251::quoted(n_.stops_[platform].name) + " is beside " +
                       cp1251::quoted(town) + " here and beside " +
                       cp1251::quoted(at->second.first) + " before");
    }
  }

  void resolveBeside() {
    std::vector<std::pair<StopIndex, StopIndex>> pairs;
    for (const auto& [platform, town] : besideNames_) {
      const auto found = stopKeys_.find(std::pair(false, town.first));
      if (found == stopKeys_.end()) {
        fail(town.second,
             "BESIDE names " + cp1251::quoted(town.first) + ", which is no town stop of a route");
      }
      // Linked both ways and then sorted by the first stop, so that each stop's neighbours lie
      // together. With platforms 2 and 7 beside town stop 5, the pairs are (2,5), (5,2), (5,7),
      // (7,5); beside_ becomes 5, 2, 7, 5, and stop 5 gets the slice of two from offset 1.
      pairs.emplace_back(platform, found->second);
      pairs.emplace_back(found->second, platform);
    }
    std::sort(pairs.begin(), pairs.end());
    // Stops with nothing beside them keep this empty span.
    n_.stopBeside_.assign(n_.stops_.size(), {});
    for (const auto& [from, to] : pairs) {
      Span& span = n_.stopBeside_[from];
      if (span.count == 0)
        span.first = static_cast<std::uint32_t>(n_.beside_.size());
      ++span.count;
      n_.beside_.push_back(to);
    }
  }

  // The routes at each stop, and the lookups by name and number.
  void index() {
    std::vector<std::vector<RouteAtStop>> at(n_.stops_.size());
    // Going through the routes in order leaves each stop's list ascending by route. Positions
    // stored here count from 0, unlike POSITION in the records.
    for (std::size_t r = 0; r < n_.routes_.size(); ++r) {
      const Span stops = n_.routeStops_[r];
      for (std::uint32_t p = 0; p < stops.count; ++p) {
        at[n_.stopIds_[stops.first + p]].push_back(
            {static_cast<RouteIndex>(r), static_cast<std::uint16_t>(p)});
      }
    }
    for (const auto& routes : at) {
      n_.stopRoutes_.push_back({static_cast<std::uint32_t>(n_.routesAtStops_.size()),
                                static_cast<std::uint32_t>(routes.size())});
      n_.routesAtStops_.insert(n_.routesAtStops_.end(), routes.begin(), routes.end());
    }
    // A map iterates in key order, which is the order findStop and findRoute search by. Changing a
    // key here means changing it there. Numbers are ordered as text, so "10" comes before "2".
    for (const auto& [key, stop] : stopKeys_)
      n_.stopsByName_.push_back(stop);
    for (const auto& [key, route] : routeKeys_)
      n_.routesByNumber_.push_back(static_cast<RouteIndex>(route));
  }

  RouteNetwork& n_;
  std::map<std::pair<bool, std::string_view>, StopIndex> stopKeys_;
  std::map<std::pair<TransitMode, std::string_view>, std::size_t> routeKeys_;
  std::map<StopIndex, std::pair<std::string_view, std::size_t>> besideNames_;  // name, record
};

void RouteNetwork::open(std::span<const std::uint8_t> block) {
  assert(!open_);
  const RoutePacket packet = readRoutePacket(block);
  // Built aside and moved in only when complete, so a packet that fails leaves this network as it
  // was.
  RouteNetwork built;
  Builder(built).build(packet.records);
  *this = std::move(built);
  open_ = true;
}

const TransitRoute& RouteNetwork::route(RouteIndex r) const {
  assert(r < routes_.size());
  return routes_[r];
}

std::span<const StopIndex> RouteNetwork::stopsOf(RouteIndex r) const {
  assert(r < routes_.size());
  return slice(stopIds_, routeStops_[r]);
}

const TransitStop& RouteNetwork::stop(StopIndex s) const {
  assert(s < stops_.size());
  return stops_[s];
}

std::span<const RouteAtStop> RouteNetwork::routesAt(StopIndex s) const {
  assert(s < stops_.size());
  return slice(routesAtStops_, stopRoutes_[s]);
}

std::span<const StopIndex> RouteNetwork::besideOf(StopIndex s) const {
  assert(s < stops_.size());
  return slice(beside_, stopBeside_[s]);
}

// Searches the routes at the stop, not the stops of the route. The position counts from 0; nullopt
// means that the route does not pass the stop.
std::optional<std::uint16_t> RouteNetwork::positionOn(RouteIndex r, StopIndex s) const {
  assert(r < routes_.size());
  for (const RouteAtStop& at : routesAt(s)) {
    if (at.route == r)
      return at.position;
  }
  return std::nullopt;
}

namespace {

// The item of `sorted` (indices into the items, in the order of their keys)
// whose key is `wanted`; nullopt when none is.
template <class Index, class Key>
std::optional<Index> findSorted(const std::vector<Index>& sorted, const Key& key,
                                const decltype(key(Index{}))& wanted) {
  const auto at = std::lower_bound(sorted.begin(), sorted.end(), wanted,
                                   [&](Index i, const auto& w) { return key(i) < w; });
  // lower_bound gives the first key not less than the wanted one, which may be a different key or
  // the end, so both are ruled out before the item is returned.
  if (at == sorted.end() || key(*at) != wanted)
    return std::nullopt;
  return *at;
}

}  // namespace

std::optional<StopIndex> RouteNetwork::findStop(std::string_view name, bool platform) const {
  const auto key = [this](StopIndex s) { return std::pair(stops_[s].platform, stops_[s].name); };
  return findSorted(stopsByName_, key, std::pair(platform, name));
}

std::optional<RouteIndex> RouteNetwork::findRoute(TransitMode mode, std::string_view number) const {
  const auto key = [this](RouteIndex r) { return std::pair(routes_[r].mode, routes_[r].number); };
  return findSorted(routesByNumber_, key, std::pair(mode, number));
}
