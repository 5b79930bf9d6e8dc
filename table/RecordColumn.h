#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// One column of a table the packet reader fills, and where a record of that
// table holds its value: exactly one of `number` (a 4-byte signed integer)
// and `text` (a text that views the packet's bytes) is set.
template <class Record>
struct RecordColumn {
  std::string_view name;
  std::optional<std::int32_t> Record::*number = nullptr;
  std::optional<std::string_view> Record::*text = nullptr;
};
