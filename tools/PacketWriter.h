#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes table packets laid out as the street table reads them. Serves the
// test fixtures and the resource builder; the program never links it.

struct WriterProperty {
  std::string name;
  std::uint16_t size = 0;  // the value's length, or the length of its length prefix
  std::uint16_t type = 0;
  std::string value;  // the value's bytes without a length prefix
};

struct WriterColumn {
  std::string name;
  std::uint16_t size = 0;
  std::uint16_t type = 0;
  std::uint16_t attributes = 0;
  std::vector<WriterProperty> properties;
};

// One record: a status byte and, per column, its raw value bytes or nullopt
// for null. Integer values are given as their little-endian bytes.
struct WriterRecord {
  std::uint8_t status = 0;
  std::vector<std::optional<std::string>> values;
};

struct WriterPacket {
  std::vector<WriterColumn> columns;
  std::vector<WriterProperty> tableProperties;
  std::vector<WriterRecord> records;
};

// The Data block: a u32 byte count and the packet. Throws std::invalid_argument
// when a value does not fit its column (a wrong integer width, a text longer
// than its length prefix can say).
std::vector<std::uint8_t> writeDataBlock(const WriterPacket& packet);

// One street; texts in Windows-1251, nullopt for null.
struct StreetRow {
  std::int32_t street = 0;
  std::int32_t uplink = 0;
  std::optional<std::string> descript;
  std::optional<std::string> geocont;
  std::optional<std::string> geoplace;
  std::optional<std::string> namedesc;
};

// A packet with the street table's six columns, their properties and the
// four table properties, as the carried table has them (first record at 333).
WriterPacket streetPacket(const std::vector<StreetRow>& rows);

// One stop of one route; texts in Windows-1251, nullopt for null.
struct RouteRow {
  std::optional<std::string> vehicle;
  std::optional<std::string> route;
  std::optional<std::string> remark;
  std::int32_t position = 0;
  std::optional<std::string> stop;
  std::optional<std::string> beside;
};

// A packet with the route table's six columns (VEHICLE, ROUTE, REMARK,
// POSITION, STOP, BESIDE: fixed-width texts but for the integer POSITION)
// and the same four table properties as the street table's, naming the
// table "ROUTES".
WriterPacket routePacket(const std::vector<RouteRow>& rows);

// One point of the route schematic; texts in Windows-1251, nullopt for null.
struct SchematicRow {
  std::optional<std::string> kind;
  std::optional<std::string> name;
  std::optional<std::string> vehicle;
  std::optional<std::string> other;
  std::optional<std::int32_t> part;
  std::optional<std::int32_t> point;
  std::optional<std::int32_t> x;
  std::optional<std::int32_t> y;
  std::optional<std::string> colour;
  std::optional<std::int32_t> width;
};

// A packet with the schematic table's ten columns (KIND, NAME, VEHICLE,
// OTHER, PART, POINT, X, Y, COLOUR, WIDTH: fixed-width texts and integers)
// and the four table properties, naming the table "SCHEMATIC".
WriterPacket schematicPacket(const std::vector<SchematicRow>& rows);

// Little-endian bytes of an integer value.
std::string int32Bytes(std::int32_t value);
