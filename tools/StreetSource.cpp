/*
 * Turns the street source into rows and holds them to name order. readSourceLines splits the
 * lines, parseRow converts one, and the callback compares its name with that of the last row kept.
 */
#include "tools/StreetSource.h"

#include "table/Cp1251.h"
#include "table/NameOrder.h"
#include "table/StreetRecord.h"

#include <string>

namespace {

// A null name is ordered as an empty one. The view points into row and must not outlive it.
std::string_view nameOf(const StreetRow& row) {
  return row.descript ? std::string_view(*row.descript) : std::string_view();
}

StreetRow parseRow(SourceFields fields, std::size_t line) {
  const auto integer = [&](StreetField field) {
    const auto k = static_cast<std::size_t>(field);
    return sourceInteger(fields[k], line, kStreetColumnNames[k]);
  };
  const auto text = [&](StreetField field) {
    const auto k = static_cast<std::size_t>(field);
    return sourceText(fields[k], line, kStreetColumnNames[k]);
  };
  StreetRow row;
  row.street = integer(StreetField::Street);
  row.uplink = integer(StreetField::Uplink);
  row.descript = text(StreetField::Descript);
  row.geocont = text(StreetField::Geocont);
  row.geoplace = text(StreetField::Geoplace);
  row.namedesc = text(StreetField::Namedesc);
  return row;
}

}  // namespace

std::vector<StreetRow> parseStreetSource(std::string_view utf8) {
  std::vector<StreetRow> rows;
  readSourceLines(utf8, kStreetColumnNames, [&rows](SourceFields fields, std::size_t line) {
    StreetRow row = parseRow(fields, line);
    if (!rows.empty()) {
      const std::string_view above = nameOf(rows.back());
      const std::string_view name = nameOf(row);
      // Equal names pass. Both views are done with before the push_back, which may move the rows.
      if (compareNames(name, above) < 0) {
        // The names are Windows-1251 by now, so the message turns them back into UTF-8.
        failSource(line, "the name \"" + cp1251::toUtf8(name) + "\" sorts before \"" +
                             cp1251::toUtf8(above) + "\" on the line above");
      }
    }
    rows.push_back(std::move(row));
  });
  return rows;
}
