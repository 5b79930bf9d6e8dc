/*
 * Turns the route source into rows: readSourceLines checks and splits the lines, and the callback
 * converts each field, found by its RouteField value.
 */
#include "tools/RouteSource.h"

#include "table/RouteRecord.h"

std::vector<RouteRow> parseRouteSource(std::string_view utf8) {
  std::vector<RouteRow> rows;
  readSourceLines(utf8, kRouteColumnNames, [&rows](SourceFields fields, std::size_t line) {
    const auto text = [&](RouteField field) {
      const auto k = static_cast<std::size_t>(field);
      return sourceText(fields[k], line, kRouteColumnNames[k]);
    };
    const auto position = static_cast<std::size_t>(RouteField::Position);
    // Braces evaluate left to right, so the leftmost bad field is the one reported.
    rows.push_back({text(RouteField::Vehicle), text(RouteField::Route), text(RouteField::Remark),
                    sourceInteger(fields[position], line, kRouteColumnNames[position]),
                    text(RouteField::Stop), text(RouteField::Beside)});
  });
  return rows;
}
