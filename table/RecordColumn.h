#pragma once

#include <array>
#include <cstddef>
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

// The names of `columns`, in their order.
template <class Record, std::size_t N>
constexpr std::array<std::string_view, N> columnNames(
    const std::array<RecordColumn<Record>, N>& columns) {
  std::array<std::string_view, N> names;
  for (std::size_t k = 0; k < N; ++k)
    names[k] = columns[k].name;
  return names;
}
