#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a location text says of where a street lies: "Код 4-133. Заводской
// р-н, м/р Соцгород. Переименована (бывш. ул. Маленкова). Между …" names
// its district, its neighbourhood and the name it had before.
//
// Works on the original Windows-1251 text (capitals matter); offsets count
// its bytes, and so serve its folded form too (find_text::fold).

enum class LocationPartKind : std::uint8_t {
  District,  // "Заводской р-н", "р-н Кировский", "Кировский и Заречный р-ны"
  Neighbourhood,  // "м/р Соцгород", "м/р Старый город, Парковый и Юбилейный"
  Settlement,  // "пос. Кирзавод"
  FormerName,  // "бывш. ул. Маленкова"
};

// A part of a location text: the whole phrase and the name in it
// ("Заводской" of "Заводской р-н", "ул. Маленкова" of "бывш. ул.
// Маленкова"). Intentionally copyable.
struct LocationPart {
  LocationPartKind kind;
  std::size_t at;  // the phrase
  std::size_t length;
  std::size_t nameAt;  // the name, inside the phrase
  std::size_t nameLength;

  friend bool operator==(const LocationPart&, const LocationPart&) = default;
};

// Returns true iff the part says where the street lies now: a district, a
// neighbourhood or a settlement.
constexpr bool isPlace(LocationPartKind kind) {
  return kind != LocationPartKind::FormerName;
}

// The parts in text order, none overlapping. Each has its word ("р-н",
// "р-ны", "м/р", "пос.", "бывш.") standing alone, and a name beside it:
//  - "р-н": the one word (letters, digits, hyphens) before it, else the one
//    after it; "р-ны": the words before it joined by "и" or commas;
//  - "м/р", "пос.": after it, up to a full stop, comma, semicolon or
//    parenthesis; on over a comma before a capital when what follows up to
//    the next of those holds no part's word, so that "м/р Старый город,
//    Парковый" is one list and "м/р Затон, Заречный р-н" two parts;
//  - "бывш.": after it, up to the closing parenthesis (the directory writes
//    "(бывш. …)"), or to the end of the text.
// A name never reaches into the part before. A word with no name gives no
// part. Total: a text without these words gives none.
std::vector<LocationPart> readLocationParts(std::string_view location);

// The places a location text names (the phrases of its district,
// neighbourhood and settlement parts), in text order, joined by ", ":
// "Заводской р-н, м/р Соцгород"; empty when it names none.
std::string locationPlaces(std::string_view location);

// What a location text says after the sentence that names its last place
// ("Между ул. Фёдоровской и ул. Чугунной" of "Код 4-133. Заводской р-н, м/р
// Соцгород. Между ул. Фёдоровской и ул. Чугунной"), from its first word;
// the whole text when it names no place; empty when nothing follows.
std::string_view locationAfterPlaces(std::string_view location);
