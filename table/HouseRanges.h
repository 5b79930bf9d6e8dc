#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The house ranges of a directions text. A long street's directions come in
// parts, one per range of house numbers, joined by "; " (or ";" and a line
// feed): "дома 1–21: трамв. маршр. 7 до ост. "Бассейн"; дома 22–62: …;
// дом 63: …". A text that does not begin with a range has none: the whole
// text serves every house.
//
// Works on Windows-1251 text, original or folded (find_text::fold); offsets
// count its bytes.

// One part of a directions text. Intentionally copyable.
struct HouseRange {
  int first = 0;  // the range's first and last house; equal for "дом N"
  int last = 0;
  std::size_t at = 0;      // where the part begins ("дома …")
  std::size_t length = 0;  // up to its "; " or the end of the text
  std::size_t waysAt = 0;  // where its directions begin, after ": "

  friend bool operator==(const HouseRange&, const HouseRange&) = default;
};

// The ranges in text order; empty when the text does not begin with one. A
// part that does not begin as a range ("дома" with no number, a range whose
// last house comes before its first) belongs to the part before it.
std::vector<HouseRange> readHouseRanges(std::string_view directions);

// The range that holds `house`, by index into `ranges`; nullopt when none does.
std::optional<std::size_t> rangeHolding(const std::vector<HouseRange>& ranges, int house);
