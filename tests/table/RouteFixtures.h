#pragma once

// Small route networks for the core's tests, made with the packet writer.

#include "StreetFixtures.h"
#include "table/RouteNetwork.h"
#include "tools/PacketWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

// One route, texts in UTF-8: its vehicle word, number, remark ("" for none)
// and stops in order; a suburban line also names the town stop beside each
// platform ("" for none).
struct FixtureRoute {
  const char* vehicle;
  const char* number;
  const char* remark;
  std::vector<const char*> stops;
  std::vector<const char*> beside = {};
};

inline std::optional<std::string> cpOrNull(const char* utf8) {
  return *utf8 ? std::optional(cp(utf8)) : std::nullopt;
}

inline std::vector<RouteRow> routeRows(const std::vector<FixtureRoute>& routes) {
  std::vector<RouteRow> rows;
  for (const FixtureRoute& route : routes) {
    for (std::size_t k = 0; k < route.stops.size(); ++k) {
      rows.push_back({cp(route.vehicle), cp(route.number), cpOrNull(route.remark),
                      static_cast<std::int32_t>(k + 1), cp(route.stops[k]),
                      k < route.beside.size() ? cpOrNull(route.beside[k]) : std::nullopt});
    }
  }
  return rows;
}

inline std::vector<std::uint8_t> routeBlockOf(const std::vector<RouteRow>& rows) {
  return writeDataBlock(routePacket(rows));
}

inline std::vector<std::uint8_t> routeBlockOf(const std::vector<FixtureRoute>& routes) {
  return routeBlockOf(routeRows(routes));
}

// A network open over its own block.
struct OpenNetwork {
  explicit OpenNetwork(const std::vector<FixtureRoute>& routes) : block(routeBlockOf(routes)) {
    network.open(block);
  }

  // The stop of that UTF-8 name; fails the test's expectations with an exception when missing.
  StopIndex stop(const char* utf8, bool platform = false) const {
    const auto found = network.findStop(cp(utf8), platform);
    if (!found)
      throw std::invalid_argument(std::string("no stop ") + utf8);
    return *found;
  }

  std::vector<std::uint8_t> block;
  RouteNetwork network;
};

}  // namespace fixture
