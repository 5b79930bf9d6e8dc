#pragma once

#include "table/RecordColumn.h"
#include "table/TablePacket.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// One stop of one route as the route table's packet holds it, fields in the
// packet's column order: the routes one after another, each route's stops
// in order from one end to the other. A field the packet marks null is
// nullopt. Texts are Windows-1251 and view the packet's own bytes: a record
// is valid only while its block lives. Intentionally copyable.
struct RouteRecord {
  // VEHICLE: "трамв.", "трол.", "авт." or "электропоезд", as the directions abbreviate them.
  std::optional<std::string_view> vehicle;
  // ROUTE: the route's number as the directions give it ("4", "110"); a
  // suburban line's direction ("северного", of "северного направления").
  std::optional<std::string_view> route;
  // REMARK: what the directions say of the route after its number ("сезонный").
  std::optional<std::string_view> remark;
  std::optional<std::int32_t> position;  // POSITION: the stop's place along the route, from 1
  // STOP: the stop's name; a suburban line's stops are its platforms.
  std::optional<std::string_view> stop;
  // BESIDE: for a platform, the town stop beside it, a short walk away.
  std::optional<std::string_view> beside;
};

enum class RouteField { Vehicle, Route, Remark, Position, Stop, Beside };

// The columns, indexed by field (static_cast<std::size_t>(RouteField)).
inline constexpr std::array<RecordColumn<RouteRecord>, 6> kRouteColumns = {{
    {"VEHICLE", nullptr, &RouteRecord::vehicle},
    {"ROUTE", nullptr, &RouteRecord::route},
    {"REMARK", nullptr, &RouteRecord::remark},
    {"POSITION", &RouteRecord::position, nullptr},
    {"STOP", nullptr, &RouteRecord::stop},
    {"BESIDE", nullptr, &RouteRecord::beside},
}};

// The column names, indexed by field.
inline constexpr auto kRouteColumnNames = columnNames(kRouteColumns);

// The route table's packet.
struct RoutePacket {
  PacketLayout layout;
  std::vector<RouteRecord> records;  // in packet order
};

// Reads the route table's Data block: its columns must be the six of
// RouteRecord (see readPacket). Texts in the result view `block`, which
// must outlive it. Throws PacketError.
RoutePacket readRoutePacket(std::span<const std::uint8_t> block);
