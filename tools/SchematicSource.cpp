/*
 * Turns the schematic source into rows: readSourceLines checks and splits the lines, and the
 * callback converts each field, with null allowed in the integer columns as well as in the texts.
 */
#include "tools/SchematicSource.h"

#include "table/SchematicRecord.h"

#include <optional>

std::vector<SchematicRow> parseSchematicSource(std::string_view utf8) {
  std::vector<SchematicRow> rows;
  readSourceLines(utf8, kSchematicColumnNames, [&rows](SourceFields fields, std::size_t line) {
    const auto text = [&](SchematicField field) {
      const auto k = static_cast<std::size_t>(field);
      return sourceText(fields[k], line, kSchematicColumnNames[k]);
    };
    const auto integer = [&](SchematicField field) -> std::optional<std::int32_t> {
      const auto k = static_cast<std::size_t>(field);
      // Tested first because sourceInteger refuses \N as not a number. An empty field is not null
      // and is still refused there.
      if (fields[k] == "\\N")
        return std::nullopt;
      return sourceInteger(fields[k], line, kSchematicColumnNames[k]);
    };
    rows.push_back({text(SchematicField::Kind), text(SchematicField::Name),
                    text(SchematicField::Vehicle), text(SchematicField::Other),
                    integer(SchematicField::Part), integer(SchematicField::Point),
                    integer(SchematicField::X), integer(SchematicField::Y),
                    text(SchematicField::Colour), integer(SchematicField::Width)});
  });
  return rows;
}
