#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Russian written in Latin letters, by the schemes people use. Each scheme
// is one table, letter by letter, written once (Transliteration.cpp), with
// the few extra spellings a reader accepts (GOST's "c" for "cz", the common
// "x" for "кс"). Works on folded Windows-1251 text (find_text::fold).
namespace transliteration {

enum class Scheme : std::uint8_t {
  Gost,      // GOST 7.79-2000, system B: щ shh, х x, ц cz, й j, ы y`, э e`, ь `
  Passport,  // the rules of Russian passports: я ia, ю iu, х kh, ц ts, щ shch, й i
  Common,  // what people type: я ya, ю yu, ж zh, х kh, ц ts, ч ch, ш sh, щ shch, й y or j
};
inline constexpr std::array<Scheme, 3> kSchemes = {Scheme::Gost, Scheme::Passport, Scheme::Common};

// The scheme's Latin form of folded text: each small Russian letter by the
// scheme's table, every other byte as it is.
std::string toLatin(std::string_view folded, Scheme scheme);

// The Russian letters Latin text stands for under the scheme: at each place
// the longest Latin spelling of the table (or of the extra spellings) is
// read, capitals as small letters; every other byte stays as it is. The
// result is folded.
// toLatin, then fromLatin, gives the text back under GOST; the other two
// schemes lose what they cannot write (ь, ъ, й against и).
std::string fromLatin(std::string_view latin, Scheme scheme);

// Returns true iff the text holds a Latin letter.
bool hasLatin(std::string_view text);

}  // namespace transliteration
