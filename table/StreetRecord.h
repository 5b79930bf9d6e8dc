#pragma once

#include "table/RecordColumn.h"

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

// Each field's column and where a record holds its value.
using StreetColumn = RecordColumn<StreetRecord>;

// The columns, indexed by field (static_cast<std::size_t>(StreetField)).
inline constexpr std::array<StreetColumn, 6> kStreetColumns = {{
    {"STREET", &StreetRecord::street, nullptr},
    {"UPLINK", &StreetRecord::uplink, nullptr},
    {"DESCRIPT", nullptr, &StreetRecord::descript},
    {"GEOCONT", nullptr, &StreetRecord::geocont},
    {"GEOPLACE", nullptr, &StreetRecord::geoplace},
    {"NAMEDESC", nullptr, &StreetRecord::namedesc},
}};

// The column names, indexed by field.
inline constexpr auto kStreetColumnNames = columnNames(kStreetColumns);

// The four texts, in column order: name, location, directions, note.
inline constexpr std::array<StreetField, 4> kStreetTextFields = {
    StreetField::Descript, StreetField::Geocont, StreetField::Geoplace, StreetField::Namedesc};

constexpr const StreetColumn& streetColumn(StreetField field) {
  return kStreetColumns[static_cast<std::size_t>(field)];
}

// The field a column name stands for ("STREET", "DESCRIPT" …); nullopt for any other name.
std::optional<StreetField> streetFieldByName(std::string_view columnName);

// The Windows-1251 text of a text field; empty when it is null.
// REQUIRES: `field` is one of kStreetTextFields.
std::string_view streetText(const StreetRecord& record, StreetField field);
