/*
 * Converts text between Windows-1251 and UTF-8, a character at a time. Towards UTF-8 a byte
 * becomes a code point and then one to three bytes, which cannot fail. The way back decodes a
 * sequence and looks its code point up in the same table, so a round trip from Windows-1251 gives
 * the same bytes. The first sequence that is malformed or has no byte in the page ends the
 * conversion with no partial result.
 */
#include "table/Cp1251.h"

#include <array>
#include <cstdint>

namespace cp1251 {
namespace {

// Unicode of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kHighPage = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

constexpr char32_t toUnicode(std::uint8_t byte) {
  if (byte < 0x80)
    return byte;
  if (byte >= 0xC0)
    return 0x0410 + (byte - 0xC0);
  return kHighPage[byte - 0x80];
}

// Three bytes are enough here, since no code point in the page lies above U+FFFF. U+0410 takes the
// two-byte branch: 0xC0 | 0x10 and 0x80 | 0x10 give D0 90.
void appendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The byte for a character, or -1 when the page has none.
int fromUnicode(char32_t c) {
  if (c < 0x80)
    return static_cast<int>(c);
  if (c >= 0x0410 && c <= 0x044F)
    return static_cast<int>(0xC0 + (c - 0x0410));
  // The table's entries are all different, so the first hit is the only one, and its index plus
  // 0x80 is the byte.
  for (std::size_t i = 0; i < kHighPage.size(); ++i) {
    if (kHighPage[i] == c)
      return static_cast<int>(0x80 + i);
  }
  return -1;
}

// Decodes one UTF-8 sequence at text[i], advancing i; -1 when it is malformed
// (a stray or missing continuation byte, an overlong form, a surrogate, or
// beyond U+10FFFF).
long nextCodePoint(std::string_view text, std::size_t& i) {
  // Reads without a check, so the caller must pass i < text.size().
  const auto lead = static_cast<std::uint8_t>(text[i++]);
  if (lead < 0x80)
    return lead;
  int extra = 0;
  char32_t c = 0;
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, min = 0x10000;
  } else {
    return -1;
  }
  // The lead byte is already consumed, so this compares the bytes left after it and keeps the loop
  // below inside the text.
  if (text.size() - i < static_cast<std::size_t>(extra))
    return -1;
  for (int k = 0; k < extra; ++k) {
    const auto next = static_cast<std::uint8_t>(text[i++]);
    if ((next & 0xC0) != 0x80)
      return -1;
    c = (c << 6) | (next & 0x3F);
  }
  // `min` catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    return -1;
  return static_cast<long>(c);
}

}  // namespace

std::string toUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char byte : text)
    appendUtf8(toUnicode(static_cast<std::uint8_t>(byte)), out);
  return out;
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const long c = nextCodePoint(utf8, i);
    // Both failures become -1; byte 0 is a valid character, so only negative values mean failure.
    const int byte = c < 0 ? -1 : fromUnicode(static_cast<char32_t>(c));
    if (byte < 0)
      return std::nullopt;
    out += static_cast<char>(byte);
  }
  return out;
}

std::string toLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = toLower(c);
  return out;
}

std::string quoted(std::string_view text) {
  return "\"" + toUtf8(text) + "\"";
}

}  // namespace cp1251
