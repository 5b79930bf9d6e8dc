#include "table/FindQuery.h"

#include "table/Cp1251.h"
#include "table/FindText.h"

#include <algorithm>
#include <optional>

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The signs before the first and after the last letter or digit removed;
// a word of signs only stays as it is.
std::string_view trimSigns(std::string_view word) {
  std::size_t begin = 0;
  std::size_t end = word.size();
  while (begin < end && !find_text::isWordChar(word[begin]))
    ++begin;
  while (end > begin && !find_text::isWordChar(word[end - 1]))
    --end;
  return begin == end ? word : word.substr(begin, end - begin);
}

// Splits UTF-8 text at white space into folded pieces. A UTF-8 sequence
// never holds an ASCII byte, so splitting before decoding is safe; a no-break
// space folds to a space and splits a piece again. Returns nullopt when a
// piece is not Windows-1251 text.
std::optional<std::vector<std::string>> foldedPieces(std::string_view utf8) {
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < utf8.size();) {
    if (isSpace(utf8[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < utf8.size() && !isSpace(utf8[end]))
      ++end;
    const auto encoded = cp1251::fromUtf8(utf8.substr(i, end - i));
    if (!encoded)
      return std::nullopt;
    const std::string folded = find_text::fold(*encoded);
    for (std::size_t j = 0; j < folded.size();) {
      const std::size_t stop = std::min(folded.find(' ', j), folded.size());
      if (stop > j)
        pieces.push_back(folded.substr(j, stop - j));
      j = stop + 1;
    }
    i = end;
  }
  return pieces;
}

FindTerm textTerm(std::string_view text) {
  const std::string_view trimmed = trimSigns(text);
  return {FindTerm::Kind::Text, std::string(trimmed), find_text::isWordChar(trimmed[0]), 0};
}

// Words outside quotes: each a term, except a vehicle word followed by route
// numbers, which makes one term per number.
void addWords(const std::vector<std::string>& pieces, std::vector<FindTerm>& terms) {
  for (std::size_t k = 0; k < pieces.size();) {
    const std::string_view word = trimSigns(pieces[k++]);
    const VehicleSet vehicles = vehiclesNamedInQuery(word);
    bool routes = false;
    while (vehicles != 0 && k < pieces.size() && isRouteNumber(trimSigns(pieces[k]))) {
      terms.push_back({FindTerm::Kind::Route, std::string(trimSigns(pieces[k++])), true, vehicles});
      routes = true;
    }
    if (!routes)
      terms.push_back(textTerm(word));
  }
}

// Words inside quotes: one term, its words one space apart.
void addPhrase(const std::vector<std::string>& pieces, std::vector<FindTerm>& terms) {
  if (pieces.empty())
    return;
  std::string phrase = pieces.front();
  for (std::size_t k = 1; k < pieces.size(); ++k)
    phrase += ' ' + pieces[k];
  terms.push_back(textTerm(phrase));
}

}  // namespace

FindQuery FindQuery::parse(std::string_view utf8) {
  FindQuery query;
  bool inQuotes = false;
  for (std::size_t i = 0; i <= utf8.size(); inQuotes = !inQuotes) {
    const std::size_t quote = std::min(utf8.find('"', i), utf8.size());
    const auto pieces = foldedPieces(utf8.substr(i, quote - i));
    if (!pieces)
      query.matchesNothing_ = true;
    else if (inQuotes)
      addPhrase(*pieces, query.terms_);
    else
      addWords(*pieces, query.terms_);
    i = quote + 1;
  }
  return query;
}
