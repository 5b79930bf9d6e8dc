#include "tools/StreetSource.h"

#include "table/Cp1251.h"
#include "table/NameOrder.h"
#include "table/StreetRecord.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace {

constexpr std::string_view kNull = "\\N";

[[noreturn]] void fail(std::size_t line, const std::string& what) {
  throw StreetSourceError("line " + std::to_string(line) + ": " + what);
}

std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos)
      return fields;
    start = tab + 1;
  }
}

std::int32_t parseInteger(std::string_view field, std::size_t line, std::string_view column) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
    fail(line, std::string(column) + " is not a 32-bit integer: \"" + std::string(field) + "\"");
  }
  return value;
}

// The Windows-1251 text a field stands for, or nullopt for \N.
std::optional<std::string> parseText(std::string_view field, std::size_t line,
                                     std::string_view column) {
  if (field == kNull)
    return std::nullopt;
  std::string unescaped;
  unescaped.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      unescaped += field[i];
      continue;
    }
    const char escaped = i + 1 < field.size() ? field[++i] : '\0';
    if (escaped == 'n') {
      unescaped += '\n';
    } else if (escaped == '\\') {
      unescaped += '\\';
    } else {
      fail(line, std::string(column) + " holds a backslash that is neither \\n nor \\\\");
    }
  }
  auto text = cp1251::fromUtf8(unescaped);
  if (!text) {
    fail(line, std::string(column) + " is not UTF-8 or holds a character that Windows-1251 lacks");
  }
  return text;
}

std::string_view nameOf(const StreetRow& row) {
  return row.descript ? std::string_view(*row.descript) : std::string_view();
}

// The header line: the column names, separated by tabs.
std::string headerLine() {
  std::string header;
  for (const std::string_view name : kStreetColumnNames) {
    if (!header.empty())
      header += '\t';
    header += name;
  }
  return header;
}

StreetRow parseRow(std::string_view lineText, std::size_t line) {
  const auto fields = splitFields(lineText);
  if (fields.size() != kStreetColumnNames.size()) {
    fail(line, "has " + std::to_string(fields.size()) +
                   (fields.size() == 1 ? " field" : " fields") + ", not " +
                   std::to_string(kStreetColumnNames.size()));
  }
  const auto integer = [&](StreetField field) {
    const auto k = static_cast<std::size_t>(field);
    return parseInteger(fields[k], line, kStreetColumnNames[k]);
  };
  const auto text = [&](StreetField field) {
    const auto k = static_cast<std::size_t>(field);
    return parseText(fields[k], line, kStreetColumnNames[k]);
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
  const std::string header = headerLine();
  std::vector<StreetRow> rows;
  std::size_t line = 0;
  for (std::size_t start = 0; start < utf8.size();) {
    ++line;
    const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
    const std::string_view lineText = utf8.substr(start, end - start);
    start = end + 1;
    if (lineText.find('\r') != std::string_view::npos)
      fail(line, "holds a carriage return; the source uses LF line ends only");
    if (line == 1) {
      if (lineText != header)
        fail(line, "is not the header \"" + header + "\"");
      continue;
    }
    StreetRow row = parseRow(lineText, line);
    if (!rows.empty()) {
      const std::string_view above = nameOf(rows.back());
      const std::string_view name = nameOf(row);
      if (compareNames(name, above) < 0) {
        fail(line, "the name \"" + cp1251::toUtf8(name) + "\" sorts before \"" +
                       cp1251::toUtf8(above) + "\" on the line above");
      }
    }
    rows.push_back(std::move(row));
  }
  if (line == 0)
    fail(1, "is missing: the source is empty");
  return rows;
}
