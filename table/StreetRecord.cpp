#include "table/StreetRecord.h"

std::optional<StreetField> streetFieldByName(std::string_view columnName) {
  if (columnName == "STREET")
    return StreetField::Street;
  if (columnName == "UPLINK")
    return StreetField::Uplink;
  if (columnName == "DESCRIPT")
    return StreetField::Descript;
  if (columnName == "GEOCONT")
    return StreetField::Geocont;
  if (columnName == "GEOPLACE")
    return StreetField::Geoplace;
  if (columnName == "NAMEDESC")
    return StreetField::Namedesc;
  return std::nullopt;
}
