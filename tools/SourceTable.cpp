/*
 * Splits a tab-separated text into checked records and converts their fields. readSourceLines
 * walks the text line by line, matches the first line against the column names and hands each
 * later one to the callback, which can pass the fields to sourceInteger or sourceText. Their
 * failures go through failSource, which throws, so reading stops at the first bad line.
 */
#include "tools/SourceTable.h"

#include "table/Cp1251.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

constexpr std::string_view kNull = "\\N";

std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    // At the last field tab is npos, and substr cuts the oversized count to the rest of the line.
    // An empty line gives one empty field.
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos)
      return fields;
    start = tab + 1;
  }
}

// The header line: the column names, separated by tabs.
std::string headerLine(std::span<const std::string_view> columns) {
  std::string header;
  for (const std::string_view name : columns) {
    if (!header.empty())
      header += '\t';
    header += name;
  }
  return header;
}

}  // namespace

void failSource(std::size_t line, const std::string& what) {
  throw SourceError("line " + std::to_string(line) + ": " + what);
}

std::int32_t sourceInteger(std::string_view field, std::size_t line, std::string_view column) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The end check refuses trailing characters, as in 12x; from_chars itself refuses a leading plus
  // or space and the too large 2147483648.
  if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
    failSource(line,
               std::string(column) + " is not a 32-bit integer: \"" + std::string(field) + "\"");
  }
  return value;
}

std::optional<std::string> sourceText(std::string_view field, std::size_t line,
                                      std::string_view column) {
  // Compared before unescaping, so \\N in the source is the text \N and not null.
  if (field == kNull)
    return std::nullopt;
  std::string unescaped;
  unescaped.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      unescaped += field[i];
      continue;
    }
    // A backslash at the end of the field yields a zero character, which fails both tests below.
    const char escaped = i + 1 < field.size() ? field[++i] : '\0';
    if (escaped == 'n') {
      unescaped += '\n';
    } else if (escaped == '\\') {
      unescaped += '\\';
    } else {
      failSource(line, std::string(column) + " holds a backslash that is neither \\n nor \\\\");
    }
  }
  auto text = cp1251::fromUtf8(unescaped);
  if (!text) {
    failSource(line,
               std::string(column) + " is not UTF-8 or holds a character that Windows-1251 lacks");
  }
  return text;
}

void readSourceLines(std::string_view utf8, std::span<const std::string_view> columns,
                     const std::function<void(SourceFields, std::size_t line)>& record) {
  const std::string header = headerLine(columns);
  std::size_t line = 0;
  for (std::size_t start = 0; start < utf8.size();) {
    ++line;
    const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
    const std::string_view lineText = utf8.substr(start, end - start);
    start = end + 1;
    // Checked before the header, so a file with CR LF line ends gets this message and not a header
    // mismatch.
    if (lineText.find('\r') != std::string_view::npos)
      failSource(line, "holds a carriage return; the source uses LF line ends only");
    if (line == 1) {
      if (lineText != header)
        failSource(line, "is not the header \"" + header + "\"");
      continue;
    }
    const auto fields = splitFields(lineText);
    if (fields.size() != columns.size()) {
      failSource(line, "has " + std::to_string(fields.size()) +
                           (fields.size() == 1 ? " field" : " fields") + ", not " +
                           std::to_string(columns.size()));
    }
    // The span is good only until the callback returns, so the callback must copy what it keeps.
    record(fields, line);
  }
  if (line == 0)
    failSource(1, "is missing: the source is empty");
}
