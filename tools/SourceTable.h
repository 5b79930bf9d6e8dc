#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// Reader of the tab-separated UTF-8 sources a maintainer edits and from
// which the carried table blocks are made. The first line is the header,
// the column names separated by tabs; every further line is one record, its
// fields separated by tabs. A text field that is exactly \N is null; inside
// a text \n stands for a line feed and \\ for a backslash, and there is no
// other escape. A carriage return is refused anywhere, so a file saved with
// CR LF line ends cannot slip CRs into the texts.

// Why a source could not be read; what() begins with "line N: ", N counted
// from 1 with the header as line 1.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The fields of one record line, exactly as many as the header's columns.
using SourceFields = std::span<const std::string_view>;

// Calls `record` with the fields and the line number of every line after
// the header, in order. Throws SourceError for a header other than
// `columns`, a line without exactly that many fields, a carriage return and
// an empty source; passes on what `record` throws.
void readSourceLines(std::string_view utf8, std::span<const std::string_view> columns,
                     const std::function<void(SourceFields, std::size_t line)>& record);

// A decimal 32-bit integer field. Throws SourceError naming `column`.
std::int32_t sourceInteger(std::string_view field, std::size_t line, std::string_view column);

// The Windows-1251 text a text field stands for, or nullopt for \N. Throws
// SourceError naming `column` for a malformed escape, text that is not UTF-8
// or holds a character Windows-1251 lacks.
std::optional<std::string> sourceText(std::string_view field, std::size_t line,
                                      std::string_view column);

// Throws SourceError: "line N: " and `what`.
[[noreturn]] void failSource(std::size_t line, const std::string& what);
