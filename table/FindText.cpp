#include "table/FindText.h"

#include "table/Cp1251.h"

#include <array>
#include <cassert>
#include <cstdint>

namespace find_text {
namespace {

constexpr char kSmallE = '\xE5';
constexpr char kSmallYo = '\xB8';
constexpr char kNoBreakSpace = '\xA0';
constexpr char kMicroSign = '\xB5';  // a letter of its own, with no capital

struct Tables {
  std::array<char, 256> fold{};
  std::array<bool, 256> word{};
};

// Made at compile time: the fold and the word test run once per byte of
// every text the finder scans.
constexpr Tables kTables = [] {
  Tables tables;
  for (std::size_t b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const char lower = cp1251::toLower(c);
    tables.fold[b] = lower == kSmallYo ? kSmallE : lower;
    // A letter is a capital or the small letter of one (µ apart).
    if (lower != c) {
      tables.word[b] = true;
      tables.word[static_cast<std::uint8_t>(lower)] = true;
    }
  }
  for (std::size_t b = '0'; b <= '9'; ++b)
    tables.word[b] = true;
  tables.word[static_cast<std::uint8_t>(kMicroSign)] = true;
  // Control characters: C0, DEL and the page's one unassigned byte (U+0098).
  for (std::size_t b = 0; b < 0x20; ++b)
    tables.fold[b] = ' ';
  tables.fold[0x7F] = tables.fold[0x98] = ' ';
  tables.fold[static_cast<std::uint8_t>(kNoBreakSpace)] = ' ';
  return tables;
}();

}  // namespace

char fold(char c) {
  return kTables.fold[static_cast<std::uint8_t>(c)];
}

std::string fold(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = fold(c);
  return out;
}

bool isWordChar(char c) {
  return kTables.word[static_cast<std::uint8_t>(c)];
}

bool isWordStart(std::string_view text, std::size_t at) {
  assert(at < text.size());
  return isWordChar(text[at]) && (at == 0 || !isWordChar(text[at - 1]));
}

}  // namespace find_text
