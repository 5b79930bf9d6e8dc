#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// One street as the packet holds it, fields in the packet's column order.
// A field the packet marks null is nullopt. Texts are Windows-1251 and view
// the packet's own bytes: a record is valid only while its block lives.
// Intentionally copyable.
struct StreetRecord {
  std::optional<std::int32_t> street;        // STREET: identifier, unique
  std::optional<std::int32_t> uplink;        // UPLINK: identifier of a parent entry
  std::optional<std::string_view> descript;  // DESCRIPT: the name as listed
  std::optional<std::string_view> geocont;   // GEOCONT: location
  std::optional<std::string_view> geoplace;  // GEOPLACE: public-transport directions
  std::optional<std::string_view> namedesc;  // NAMEDESC: note on the namesake
};

// The fields by their column names.
enum class StreetField { Street, Uplink, Descript, Geocont, Geoplace, Namedesc };

// The column names, indexed by field (static_cast<std::size_t>(StreetField)).
inline constexpr std::array<std::string_view, 6> kStreetColumnNames = {
    "STREET", "UPLINK", "DESCRIPT", "GEOCONT", "GEOPLACE", "NAMEDESC"};

// The field a column name stands for ("STREET", "DESCRIPT" …); nullopt for any other name.
std::optional<StreetField> streetFieldByName(std::string_view columnName);
