/*
 * Finds street columns by exact name and reads a record's texts through the columns' member
 * pointers.
 */
#include "table/StreetRecord.h"

#include <cassert>

std::optional<StreetField> streetFieldByName(std::string_view columnName) {
  for (std::size_t field = 0; field < kStreetColumns.size(); ++field) {
    if (kStreetColumns[field].name == columnName)
      return static_cast<StreetField>(field);
  }
  return std::nullopt;
}

std::string_view streetText(const StreetRecord& record, StreetField field) {
  // Null for STREET and UPLINK, which hold numbers.
  const auto member = streetColumn(field).text;
  assert(member);
  return (record.*member).value_or("");
}
