#include "table/LocationText.h"

#include "table/Cp1251.h"
#include "table/FindText.h"

#include <algorithm>
#include <optional>

namespace {

// Where a part's name stands beside its word.
enum class NameSide : std::uint8_t {
  WordBeforeOrAfter,  // one word: the one before, else the one after
  WordsBefore,        // words joined by "и" or commas, before the word
  RunAfter,           // after the word, to the end of its list (runEnd)
  ToParenthesis,      // after the word, to the closing parenthesis
};

// A word that begins a part, in Windows-1251, and where its name stands.
struct PartWord {
  LocationPartKind kind;
  std::string_view word;
  NameSide side;
};

constexpr PartWord kPartWords[] = {
    {LocationPartKind::District, "\xF0-\xED", NameSide::WordBeforeOrAfter},        // р-н
    {LocationPartKind::District, "\xF0-\xED\xFB", NameSide::WordsBefore},          // р-ны
    {LocationPartKind::Neighbourhood, "\xEC/\xF0", NameSide::RunAfter},            // м/р
    {LocationPartKind::Settlement, "\xEF\xEE\xF1.", NameSide::RunAfter},           // пос.
    {LocationPartKind::FormerName, "\xE1\xFB\xE2\xF8.", NameSide::ToParenthesis},  // бывш.
};

constexpr std::string_view kAnd = " \xE8 ";  // " и "
constexpr std::string_view kComma = ", ";
constexpr std::string_view kListEnds = ".,;()";

bool isWordAt(std::string_view text, std::size_t at) {
  return at < text.size() && find_text::isWordChar(text[at]);
}

bool isCapitalAt(std::string_view text, std::size_t at) {
  return isWordAt(text, at) && cp1251::toLower(text[at]) != text[at];
}

// The part word that stands alone at `at`, or nullptr.
const PartWord* partWordAt(std::string_view text, std::size_t at) {
  if (at > 0 && find_text::isWordChar(text[at - 1]))
    return nullptr;
  for (const PartWord& word : kPartWords) {
    if (text.substr(at, word.word.size()) == word.word && !isWordAt(text, at + word.word.size()))
      return &word;
  }
  return nullptr;
}

// Where the word (a letter or digit first, then hyphens too) that ends at
// `end` begins, not before `from`; `end` when no word ends there.
std::size_t wordBegin(std::string_view text, std::size_t from, std::size_t end) {
  std::size_t begin = end;
  while (begin > from && (find_text::isWordChar(text[begin - 1]) || text[begin - 1] == '-'))
    --begin;
  while (begin < end && text[begin] == '-')
    ++begin;
  return begin;
}

// Where the one word that begins at `at` ends; `at` when none begins there.
std::size_t wordEnd(std::string_view text, std::size_t at) {
  if (!isWordAt(text, at))
    return at;
  std::size_t end = at;
  while (end < text.size() && (find_text::isWordChar(text[end]) || text[end] == '-'))
    ++end;
  return end;
}

// Where words joined by "и" or commas that end at `end` begin, not before `from`.
std::size_t wordsBegin(std::string_view text, std::size_t from, std::size_t end) {
  std::size_t begin = wordBegin(text, from, end);
  for (bool joined = begin < end; joined;) {
    joined = false;
    for (const std::string_view joint : {kAnd, kComma}) {
      if (begin < from + joint.size() || text.substr(begin - joint.size(), joint.size()) != joint)
        continue;
      const std::size_t before = wordBegin(text, from, begin - joint.size());
      if (before < begin - joint.size()) {
        begin = before;
        joined = true;
      }
    }
  }
  return begin;
}

// Returns true iff a part word stands alone somewhere in [at, end).
bool holdsPartWord(std::string_view text, std::size_t at, std::size_t end) {
  for (; at < end; ++at) {
    if (partWordAt(text, at))
      return true;
  }
  return false;
}

// Where a list after a part's word that begins at `at` ends: at a full stop,
// comma, semicolon or parenthesis, except that it goes on over a comma
// followed by a capital when what follows up to the next of those holds no
// part word ("м/р Старый город, Парковый и Юбилейный", but "м/р Затон,
// Заречный р-н" and "м/р Кирпичный, частный сектор" end at the comma).
std::size_t runEnd(std::string_view text, std::size_t at) {
  std::size_t end = std::min(text.find_first_of(kListEnds, at), text.size());
  while (text.substr(end, kComma.size()) == kComma && isCapitalAt(text, end + kComma.size())) {
    const std::size_t next =
        std::min(text.find_first_of(kListEnds, end + kComma.size()), text.size());
    if (holdsPartWord(text, end + kComma.size(), next))
      break;
    end = next;
  }
  return end;
}

// Where the name after a part's word, which begins at `at`, ends; `at` when there is none.
std::size_t nameEndAfter(std::string_view text, std::size_t at, NameSide side) {
  if (!isWordAt(text, at))
    return at;
  std::size_t end = at;
  switch (side) {
    case NameSide::WordBeforeOrAfter:
      return wordEnd(text, at);
    case NameSide::RunAfter:
      end = runEnd(text, at);
      break;
    case NameSide::ToParenthesis:
      end = std::min(text.find(')', at), text.size());
      break;
    case NameSide::WordsBefore:
      return at;
  }
  while (text[end - 1] == ' ')  // text[at] is no space
    --end;
  return end;
}

// The part whose word begins at `at`, its name not before `from`; nullopt
// when the word has no name.
std::optional<LocationPart> partAt(std::string_view text, std::size_t from, std::size_t at,
                                   const PartWord& word) {
  const std::size_t after = at + word.word.size();
  if (word.side == NameSide::WordBeforeOrAfter || word.side == NameSide::WordsBefore) {
    if (at >= from + 2 && text[at - 1] == ' ') {
      const std::size_t begin = word.side == NameSide::WordsBefore ? wordsBegin(text, from, at - 1)
                                                                   : wordBegin(text, from, at - 1);
      if (begin < at - 1)
        return LocationPart{word.kind, begin, after - begin, begin, at - 1 - begin};
    }
  }
  if (after >= text.size() || text[after] != ' ')
    return std::nullopt;
  const std::size_t nameAt = after + 1;
  const std::size_t nameEnd = nameEndAfter(text, nameAt, word.side);
  if (nameEnd == nameAt)
    return std::nullopt;
  return LocationPart{word.kind, at, nameEnd - at, nameAt, nameEnd - nameAt};
}

}  // namespace

std::vector<LocationPart> readLocationParts(std::string_view location) {
  std::vector<LocationPart> parts;
  std::size_t from = 0;  // where the last part ended
  for (std::size_t at = 0; at < location.size(); ++at) {
    const PartWord* word = partWordAt(location, at);
    if (!word)
      continue;
    if (const auto part = partAt(location, from, at, *word)) {
      parts.push_back(*part);
      from = part->at + part->length;
      at = from - 1;
    }
  }
  return parts;
}

std::string_view locationAfterPlaces(std::string_view location) {
  std::size_t placesEnd = 0;
  for (const LocationPart& part : readLocationParts(location)) {
    if (isPlace(part.kind))
      placesEnd = part.at + part.length;
  }
  if (placesEnd == 0)
    return location;
  const std::size_t stop = location.find(". ", placesEnd);
  if (stop == std::string_view::npos)
    return {};
  std::size_t from = stop + 1;
  while (from < location.size() && location[from] == ' ')
    ++from;
  return location.substr(from);
}

std::string locationPlaces(std::string_view location) {
  std::string places;
  for (const LocationPart& part : readLocationParts(location)) {
    if (!isPlace(part.kind))
      continue;
    if (!places.empty())
      places += ", ";
    places += location.substr(part.at, part.length);
  }
  return places;
}
