#include "table/StreetRecord.h"

std::optional<StreetField> streetFieldByName(std::string_view columnName) {
  for (std::size_t field = 0; field < kStreetColumnNames.size(); ++field) {
    if (kStreetColumnNames[field] == columnName)
      return static_cast<StreetField>(field);
  }
  return std::nullopt;
}
