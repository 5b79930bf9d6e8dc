#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Windows-1251, the single-byte code page of every text the program carries.
namespace cp1251 {

// The UTF-8 form of Windows-1251 text. Every byte has a character: 0x98,
// which the code page leaves unassigned, becomes U+0098.
std::string toUtf8(std::string_view text);

// Windows-1251 text readable in a message: its UTF-8 form in double quotes.
std::string quoted(std::string_view text);

// The Windows-1251 form of UTF-8 text; nullopt when the text is not valid
// UTF-8 or holds a character the code page cannot hold. Never substitutes '?'.
std::optional<std::string> fromUtf8(std::string_view utf8);

// The small letter of every byte: the capitals of the code page's Latin and
// Cyrillic alphabets map to their small letters (Ё to ё); every other byte
// maps to itself. The letters of the page are exactly these case pairs.
inline constexpr std::array<std::uint8_t, 256> kLowercase = [] {
  std::array<std::uint8_t, 256> lower{};
  for (std::size_t b = 0; b < 256; ++b)
    lower[b] = static_cast<std::uint8_t>(b);
  for (std::size_t b = 'A'; b <= 'Z'; ++b)
    lower[b] = static_cast<std::uint8_t>(b + 0x20);
  for (std::size_t b = 0xC0; b <= 0xDF; ++b)
    lower[b] = static_cast<std::uint8_t>(b + 0x20);
  // The other Cyrillic capitals of the page, each with its small letter.
  constexpr std::uint8_t pairs[][2] = {
      {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
      {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
      {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
  };
  for (const auto& pair : pairs)
    lower[pair[0]] = pair[1];
  return lower;
}();

// The small letter of a byte (kLowercase), and of each byte of a text.
constexpr char toLower(char c) {
  return static_cast<char>(kLowercase[static_cast<std::uint8_t>(c)]);
}
std::string toLower(std::string_view text);

}  // namespace cp1251
