#pragma once

#include "table/RouteRecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The city's public-transport network, read once from the route table's
// packet into plain arrays: the routes with their stops in order, each stop
// with the routes that pass it, and the stops beside each other (a suburban
// platform and the town stop beside it), between which a change takes a
// short walk. Vehicles run both ways along a route.
//
// Routes are numbered in packet order and stops in the order the packet
// first names them; both numbers stay valid for as long as the network
// lives, so that a journey or a drawing can keep them.
//
// Names are Windows-1251 and view the block's bytes: the block must outlive
// the network. Read-only once open, so it may be read from several threads.
// Not copyable.

enum class TransitMode : std::uint8_t { Tram, Trolleybus, Bus, Train };

// The mode a VEHICLE word of the route table names ("трамв.", "трол.",
// "авт.", "электропоезд"); nullopt for any other word.
std::optional<TransitMode> transitModeOf(std::string_view vehicle);

using RouteIndex = std::uint16_t;
using StopIndex = std::uint16_t;

// One route. Intentionally copyable.
struct TransitRoute {
  TransitMode mode;
  std::string_view vehicle;  // "трамв."
  std::string_view number;   // "4"; a suburban line's direction, "северного"
  std::string_view remark;   // "сезонный"; empty when the route has none
};

// One stop: a town stop, or a suburban line's platform. A platform and a
// town stop may share a name ("Дубки"); they are two stops. Intentionally copyable.
struct TransitStop {
  std::string_view name;
  bool platform = false;
};

// A route passing a stop, and where: `position` counts the route's stops from 0.
struct RouteAtStop {
  RouteIndex route;
  std::uint16_t position;
};

class RouteNetwork {
 public:
  RouteNetwork() = default;
  RouteNetwork(const RouteNetwork&) = delete;
  RouteNetwork& operator=(const RouteNetwork&) = delete;

  // Reads the block and builds the network. Beyond what the packet reader
  // refuses, refuses a record without a vehicle, route, position or stop, a
  // vehicle it does not know, a route whose records are not together or
  // whose positions do not run 1, 2, 3 …, a route with two remarks, a route
  // of fewer than two stops or one that passes a stop twice, a BESIDE on a
  // town stop, and a platform beside a stop that no route passes or beside
  // two stops. Throws PacketError (what() begins "route table: "); the
  // network then stays empty.
  // REQUIRES: the network is not open yet.
  void open(std::span<const std::uint8_t> block);

  // Returns true iff the network has been opened.
  bool isOpen() const { return open_; }

  std::size_t routeCount() const { return routes_.size(); }
  std::size_t stopCount() const { return stops_.size(); }

  // REQUIRES: r < routeCount().
  const TransitRoute& route(RouteIndex r) const;
  // The route's stops from one end to the other. REQUIRES: r < routeCount().
  std::span<const StopIndex> stopsOf(RouteIndex r) const;

  // REQUIRES: s < stopCount().
  const TransitStop& stop(StopIndex s) const;
  // The routes that pass the stop, ascending. REQUIRES: s < stopCount().
  std::span<const RouteAtStop> routesAt(StopIndex s) const;
  // The stops a short walk away (a platform's town stop, a town stop's
  // platforms), ascending. REQUIRES: s < stopCount().
  std::span<const StopIndex> besideOf(StopIndex s) const;
  // Where route r passes stop s; nullopt when it does not.
  // REQUIRES: r < routeCount(), s < stopCount().
  std::optional<std::uint16_t> positionOn(RouteIndex r, StopIndex s) const;

  // The stop or platform of that Windows-1251 name; nullopt when there is none.
  std::optional<StopIndex> findStop(std::string_view name, bool platform) const;
  // The route of that mode and number (a line's direction for a train).
  std::optional<RouteIndex> findRoute(TransitMode mode, std::string_view number) const;

 private:
  struct Span {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  class Builder;
  template <class T>
  static std::span<const T> slice(const std::vector<T>& all, Span span) {
    return std::span(all).subspan(span.first, span.count);
  }
  RouteNetwork(RouteNetwork&&) = default;  // open() builds aside, then moves in
  RouteNetwork& operator=(RouteNetwork&&) = default;

  bool open_ = false;
  std::vector<TransitRoute> routes_;
  std::vector<Span> routeStops_;    // per route, into stopIds_
  std::vector<StopIndex> stopIds_;  // every route's stops in order, route after route
  std::vector<TransitStop> stops_;
  std::vector<Span> stopRoutes_;  // per stop, into routesAtStops_
  std::vector<RouteAtStop> routesAtStops_;
  std::vector<Span> stopBeside_;  // per stop, into beside_
  std::vector<StopIndex> beside_;
  std::vector<StopIndex> stopsByName_;      // stops ordered by (platform, name)
  std::vector<RouteIndex> routesByNumber_;  // routes ordered by (mode, number)
};
