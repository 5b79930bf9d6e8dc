/*
 * Splits a street's directions text into house ranges and finds the range for a given house.
 * readHouseRanges needs a head at byte 0, then tries readHead after each semicolon: a head found
 * there closes the open part at that semicolon, while a failed try leaves the text in the part
 * before it. rangeHolding searches the result in text order.
 */
#include "table/HouseRanges.h"

namespace {

// "дом" and "дома" in Windows-1251, either case; the en dash of "1–21".
constexpr std::string_view kHouse = "\xE4\xEE\xEC";
constexpr std::string_view kHouseCapital = "\xC4\xEE\xEC";
constexpr char kSmallA = '\xE0';
constexpr char kEnDash = '\x96';

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads a house number at `pos`, moving past it; nullopt when none stands
// there or it has more digits than a house number needs.
std::optional<int> readNumber(std::string_view text, std::size_t& pos) {
  // Six digits keep the value well within int; a seventh makes the number unreadable instead of
  // cutting it short.
  constexpr int kMostDigits = 6;
  const std::size_t begin = pos;
  int value = 0;
  while (pos < text.size() && isDigit(text[pos]) && pos - begin < kMostDigits)
    value = value * 10 + (text[pos++] - '0');
  if (pos == begin || (pos < text.size() && isDigit(text[pos])))
    return std::nullopt;
  return value;
}

// The range whose head ("дома 1–21: ", "дом 35: ") begins at `at`.
std::optional<HouseRange> readHead(std::string_view text, std::size_t at) {
  const std::string_view word = text.substr(at, kHouse.size());
  if (word != kHouse && word != kHouseCapital)
    return std::nullopt;
  std::size_t pos = at + kHouse.size();
  // The plural needs a dash and a second number, the singular must have neither: in "дома 1–21: "
  // the plural letter is byte 3, the first number starts at 5 and waysAt comes to 11.
  const bool plural = pos < text.size() && text[pos] == kSmallA;
  if (plural)
    ++pos;
  if (pos >= text.size() || text[pos++] != ' ')
    return std::nullopt;
  HouseRange range;
  const auto first = readNumber(text, pos);
  if (!first)
    return std::nullopt;
  range.first = range.last = *first;
  if (plural) {
    if (pos >= text.size() || (text[pos] != kEnDash && text[pos] != '-'))
      return std::nullopt;
    ++pos;
    const auto last = readNumber(text, pos);
    if (!last || *last < *first)
      return std::nullopt;
    range.last = *last;
  }
  if (text.substr(pos, 2) != ": ")
    return std::nullopt;
  range.at = at;
  range.waysAt = pos + 2;
  return range;
}

}  // namespace

std::vector<HouseRange> readHouseRanges(std::string_view directions) {
  std::vector<HouseRange> ranges;
  auto head = readHead(directions, 0);
  if (!head)
    return ranges;
  ranges.push_back(*head);
  for (std::size_t semicolon = directions.find(';', head->waysAt);
       semicolon != std::string_view::npos; semicolon = directions.find(';', semicolon + 1)) {
    const std::size_t next = semicolon + 2;
    // The size test stands first, so nothing is read past a semicolon that ends the text.
    if (next >= directions.size() ||
        (directions[semicolon + 1] != ' ' && directions[semicolon + 1] != '\n'))
      continue;
    if (const auto range = readHead(directions, next)) {
      ranges.back().length = semicolon - ranges.back().at;
      ranges.push_back(*range);
    }
  }
  ranges.back().length = directions.size() - ranges.back().at;
  return ranges;
}

// Both ends count as inside; where ranges overlap, the earlier one wins.
std::optional<std::size_t> rangeHolding(const std::vector<HouseRange>& ranges, int house) {
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    if (ranges[r].first <= house && house <= ranges[r].last)
      return r;
  }
  return std::nullopt;
}
