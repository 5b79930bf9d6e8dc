#include "table/NameOrder.h"

#include "table/Cp1251.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uint8_t kSmallYe = 0xE5;  // е
constexpr std::uint8_t kSmallYo = 0xB8;  // ё

// Collation weight of every byte; 0 for a byte that counts for nothing. The
// letters are the code page's case pairs, and a capital weighs as its small
// letter.
constexpr std::array<std::uint8_t, 256> kWeight = [] {
  const auto& lower = cp1251::kLowercase;
  std::array<bool, 256> isLetter{};
  for (std::size_t b = 0; b < 256; ++b) {
    if (lower[b] != b)
      isLetter[b] = isLetter[lower[b]] = true;
  }
  std::array<std::uint8_t, 256> weight{};
  std::uint8_t next = 1;
  // Spaces and other punctuation, in byte order; the hyphen counts for nothing.
  for (std::size_t b = 0; b < 256; ++b) {
    if (b != '-' && !(b >= '0' && b <= '9') && !isLetter[b])
      weight[b] = next++;
  }
  for (std::size_t b = '0'; b <= '9'; ++b)
    weight[b] = next++;
  for (std::size_t b = 'a'; b <= 'z'; ++b)
    weight[b] = next++;
  for (std::size_t b = 0xE0; b <= 0xFF; ++b)
    weight[b] = next++;
  weight[kSmallYo] = weight[kSmallYe];
  // The other Cyrillic letters, in the byte order of their capitals.
  for (std::size_t b = 0x80; b < 0xC0; ++b) {
    if (lower[b] != b && lower[b] != kSmallYo)
      weight[lower[b]] = next++;
  }
  for (std::size_t b = 0; b < 256; ++b)
    weight[b] = weight[lower[b]];
  return weight;
}();

// The bytes the order weighs as nothing (the hyphen) or as another letter
// (ё and Ё, as е).
constexpr std::array<bool, 256> kLoose = [] {
  std::array<bool, 256> loose{};
  for (std::size_t b = 0; b < 256; ++b)
    loose[b] = kWeight[b] == 0 || cp1251::kLowercase[b] == kSmallYo;
  return loose;
}();

}  // namespace

std::size_t firstLooseByte(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (kLoose[static_cast<std::uint8_t>(name[i])])
      return i;
  }
  return std::string_view::npos;
}

int compareNames(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    while (i < a.size() && kWeight[static_cast<std::uint8_t>(a[i])] == 0)
      ++i;
    while (j < b.size() && kWeight[static_cast<std::uint8_t>(b[j])] == 0)
      ++j;
    if (i == a.size() || j == b.size())
      return (i == a.size() ? 0 : 1) - (j == b.size() ? 0 : 1);
    const int wa = kWeight[static_cast<std::uint8_t>(a[i++])];
    const int wb = kWeight[static_cast<std::uint8_t>(b[j++])];
    if (wa != wb)
      return wa - wb;
  }
}

int compareNameStart(std::string_view name, std::string_view start) {
  const auto counts = [](char c) { return kWeight[static_cast<std::uint8_t>(c)] != 0; };
  // The name up to as many bytes that count as `start` has, against `start`.
  auto left = std::count_if(start.begin(), start.end(), counts);
  std::size_t end = 0;
  for (; end < name.size() && left > 0; ++end)
    left -= counts(name[end]);
  return compareNames(name.substr(0, end), start);
}
