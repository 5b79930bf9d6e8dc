#pragma once

#include "table/RecordColumn.h"
#include "table/TablePacket.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// One point of the route schematic as the schematic table's packet holds it,
// fields in the packet's column order. What a record says depends on its
// KIND:
//
//   stop, platform   NAME stands at X, Y
//   line             the route VEHICLE NAME ("трамв." "4"; a suburban line:
//                    "электропоезд" and its direction) is drawn in COLOUR
//   bend, rail bend  the way between the stops (or platforms) NAME and OTHER
//                    turns at X, Y
//   river            point POINT of the river NAME's course, its band WIDTH wide
//   bridge           end POINT (0 or 1) of bridge PART over the river NAME
//   area             point POINT of outline PART of the area NAME
//   label            the centre of the area NAME's label
//
// X and Y count half grid units (columns eastwards, rows southwards of
// Площадь Революции), WIDTH hundredths of a grid unit. A field the packet
// marks null is nullopt. Texts are Windows-1251 and view the packet's own
// bytes: a record is valid only while its block lives. Intentionally copyable.
struct SchematicRecord {
  std::optional<std::string_view> kind;     // KIND
  std::optional<std::string_view> name;     // NAME
  std::optional<std::string_view> vehicle;  // VEHICLE
  std::optional<std::string_view> other;    // OTHER
  std::optional<std::int32_t> part;         // PART
  std::optional<std::int32_t> point;        // POINT
  std::optional<std::int32_t> x;            // X
  std::optional<std::int32_t> y;            // Y
  std::optional<std::string_view> colour;   // COLOUR: "#rrggbb"
  std::optional<std::int32_t> width;        // WIDTH
};

enum class SchematicField { Kind, Name, Vehicle, Other, Part, Point, X, Y, Colour, Width };

// The columns, indexed by field (static_cast<std::size_t>(SchematicField)).
inline constexpr std::array<RecordColumn<SchematicRecord>, 10> kSchematicColumns = {{
    {"KIND", nullptr, &SchematicRecord::kind},
    {"NAME", nullptr, &SchematicRecord::name},
    {"VEHICLE", nullptr, &SchematicRecord::vehicle},
    {"OTHER", nullptr, &SchematicRecord::other},
    {"PART", &SchematicRecord::part, nullptr},
    {"POINT", &SchematicRecord::point, nullptr},
    {"X", &SchematicRecord::x, nullptr},
    {"Y", &SchematicRecord::y, nullptr},
    {"COLOUR", nullptr, &SchematicRecord::colour},
    {"WIDTH", &SchematicRecord::width, nullptr},
}};

// The column names, indexed by field.
inline constexpr auto kSchematicColumnNames = columnNames(kSchematicColumns);

// The schematic table's packet.
struct SchematicPacket {
  PacketLayout layout;
  std::vector<SchematicRecord> records;  // in packet order
};

// Reads the schematic table's Data block: its columns must be the ten of
// SchematicRecord (see readPacket). Texts in the result view `block`, which
// must outlive it. Throws PacketError.
SchematicPacket readSchematicPacket(std::span<const std::uint8_t> block);
