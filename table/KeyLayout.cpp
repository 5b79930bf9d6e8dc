/*
 * Translates text between the two keyboard layouts through tables indexed by a Windows-1251 byte.
 * The tables are filled once, on first use, by pairing the two key strings position by position;
 * after that the functions only look bytes up. Bytes on no key map to themselves, and the length
 * of a text never changes.
 */
#include "table/KeyLayout.h"

#include "table/Cp1251.h"

#include <array>
#include <cstdint>

namespace key_layout {
namespace {

// The keys in the same order on both layouts, without and with Shift: the
// row of digits (its shifted signs differ), then the three rows of letters.
constexpr std::string_view kUsKeys =
    "`qwertyuiop[]asdfghjkl;'zxcvbnm,./"
    "~QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?"
    "@#$^&";
// Must match kUsKeys character for character, since the same position means the same key.
constexpr std::string_view kRussianKeys =
    "ёйцукенгшщзхъфывапролджэячсмитьбю."
    "ЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,"
    "\"№;:?";
// The rows of letters of the Russian layout, for neighbouring keys.
constexpr std::string_view kRussianRows[] = {"йцукенгшщзхъ", "фывапролджэ", "ячсмитьбю"};

struct Maps {
  std::array<char, 256> toRussian{};
  std::array<char, 256> toUs{};
  std::array<std::array<bool, 256>, 256> neighbours{};
};

const Maps& maps() {
  static const Maps made = [] {
    Maps m;
    for (std::size_t b = 0; b < 256; ++b)
      m.toRussian[b] = m.toUs[b] = static_cast<char>(b);
    // In UTF-8 a Cyrillic letter takes two bytes, so positions would not line up with kUsKeys
    // before this conversion.
    const std::string russian = cp1251::fromUtf8(kRussianKeys).value();
    for (std::size_t k = 0; k < kUsKeys.size(); ++k) {
      m.toRussian[static_cast<std::uint8_t>(kUsKeys[k])] = russian[k];
      m.toUs[static_cast<std::uint8_t>(russian[k])] = kUsKeys[k];
    }

    for (const std::string_view utf8Row : kRussianRows) {
      const std::string row = cp1251::fromUtf8(utf8Row).value();
      for (std::size_t k = 0; k + 1 < row.size(); ++k) {
        const auto a = static_cast<std::uint8_t>(row[k]);
        const auto b = static_cast<std::uint8_t>(row[k + 1]);
        // Stored both ways, so the order of the arguments does not matter. Capitals are not
        // entered and give false.
        m.neighbours[a][b] = m.neighbours[b][a] = true;
      }
    }
    return m;
  }();
  return made;
}

std::string mapped(std::string_view text, const std::array<char, 256>& map) {
  std::string out(text);
  for (char& c : out)
    c = map[static_cast<std::uint8_t>(c)];
  return out;
}

}  // namespace

std::string toRussian(std::string_view text) {
  return mapped(text, maps().toRussian);
}

bool isLatinOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string toRussianWithinWords(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Looks at `text`, not `out`: in "t;y" the "t" has already become "е" in `out` when ";" is
    // reached. Of two signs in a row neither changes.
    const bool inside =
        i > 0 && i + 1 < text.size() && isLatinOrDigit(text[i - 1]) && isLatinOrDigit(text[i + 1]);
    if (isLatinOrDigit(text[i]) || inside)
      out[i] = maps().toRussian[static_cast<std::uint8_t>(text[i])];
  }
  return out;
}

std::string toUs(std::string_view text) {
  return mapped(text, maps().toUs);
}

bool areNeighbours(char a, char b) {
  return maps().neighbours[static_cast<std::uint8_t>(a)][static_cast<std::uint8_t>(b)];
}

}  // namespace key_layout
