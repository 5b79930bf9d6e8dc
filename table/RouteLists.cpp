#include "table/RouteLists.h"

#include "table/Cp1251.h"
#include "table/FindText.h"

#include <array>
#include <optional>
#include <string>

namespace {

// A vehicle's name, the shortest abbreviation the texts use, and the stem
// every inflected form of the name begins with.
struct VehicleWords {
  std::string name;
  std::size_t shortest;
  std::string stem;
};

const std::array<VehicleWords, kVehicleCount>& vehicleWords() {
  static const std::array<VehicleWords, kVehicleCount> words = {{
      {*cp1251::fromUtf8("трамвай"), 5, *cp1251::fromUtf8("трамва")},
      {*cp1251::fromUtf8("троллейбус"), 4, *cp1251::fromUtf8("троллейбус")},
      {*cp1251::fromUtf8("автобус"), 3, *cp1251::fromUtf8("автобус")},
  }};
  return words;
}

// The vehicles `word` names: it begins with a vehicle's stem, or it is a
// beginning of the vehicle's name with at least `shortest` letters (by
// default as many as the shortest abbreviation the texts use).
VehicleSet vehiclesNamed(std::string_view word, std::optional<std::size_t> shortest) {
  VehicleSet vehicles = 0;
  for (std::size_t v = 0; v < kVehicleCount; ++v) {
    const VehicleWords& words = vehicleWords()[v];
    const bool abbreviation =
        word.size() >= shortest.value_or(words.shortest) && words.name.starts_with(word);
    if (abbreviation || word.starts_with(words.stem))
      vehicles |= vehicleBit(static_cast<Vehicle>(v));
  }
  return vehicles;
}

// The words and signs of a route list, folded.
struct ListWords {
  std::string route = *cp1251::fromUtf8("маршр");
  std::string numberSign = *cp1251::fromUtf8("№");
  std::string andWord = *cp1251::fromUtf8("и");
  std::string orWord = *cp1251::fromUtf8("или");
  std::string also = *cp1251::fromUtf8("также");
  std::string stop = ".";
  std::string comma = ",";
  std::string open = "(";
  std::string close = ")";
};

const ListWords& listWords() {
  static const ListWords words;
  return words;
}

Vehicle firstVehicle(VehicleSet vehicles) {
  std::size_t v = 0;
  while (v + 1 < kVehicleCount && !(vehicles & vehicleBit(static_cast<Vehicle>(v))))
    ++v;
  return static_cast<Vehicle>(v);
}

// A word (a run of letters and digits) or one other byte; spaces are skipped.
struct Token {
  std::size_t at;
  std::size_t length;
};

std::vector<Token> tokenize(std::string_view text) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    if (find_text::isWordChar(text[i])) {
      while (end < text.size() && find_text::isWordChar(text[end]))
        ++end;
    }
    tokens.push_back({i, end - i});
    i = end;
  }
  return tokens;
}

class ListReader {
 public:
  explicit ListReader(std::string_view text) : text_(text), tokens_(tokenize(text)) {}

  std::vector<RouteMention> read() {
    for (std::size_t k = 0; k < tokens_.size();) {
      k = readListAt(k);
    }
    return std::move(mentions_);
  }

 private:
  std::string_view word(std::size_t k) const {
    return k < tokens_.size() ? text_.substr(tokens_[k].at, tokens_[k].length) : std::string_view();
  }
  bool is(std::size_t k, std::string_view foldedWord) const { return word(k) == foldedWord; }
  bool isNumber(std::size_t k) const { return isRouteNumber(word(k)); }

  // Reads the list headed by token k when there is one; returns the token
  // to go on from.
  std::size_t readListAt(std::size_t head) {
    const VehicleSet named = vehiclesNamedInText(word(head));
    if (named == 0)
      return head + 1;
    // A word of a text names one vehicle at most: no name begins another's.
    vehicle_ = firstVehicle(named);
    head_ = tokens_[head];
    std::size_t k = head + 1;
    const ListWords& w = listWords();
    if (is(k, w.stop))
      ++k;
    if (word(k).starts_with(w.route)) {
      ++k;
      if (is(k, w.stop))
        ++k;
    }
    if (is(k, w.numberSign))
      ++k;
    if (!isNumber(k))
      return head + 1;
    for (;;) {
      add(k++);
      while (is(k, w.open))
        k = skipNote(k + 1);
      const bool joined = is(k, w.comma) || is(k, w.andWord) || is(k, w.orWord);
      if (!joined || !isNumber(k + 1))
        return k;
      ++k;
    }
  }

  // Skips a note in parentheses from token k, adding the numbers after
  // "также"; returns the token after the closing parenthesis.
  std::size_t skipNote(std::size_t k) {
    const ListWords& w = listWords();
    bool also = false;
    for (; k < tokens_.size() && !is(k, w.close); ++k) {
      if (is(k, w.also))
        also = true;
      else if (also && isNumber(k))
        add(k);
    }
    return k + 1;
  }

  void add(std::size_t k) {
    mentions_.push_back({vehicle_, head_.at, head_.length, tokens_[k].at, tokens_[k].length});
  }

  std::string_view text_;
  std::vector<Token> tokens_;
  std::vector<RouteMention> mentions_;
  Vehicle vehicle_ = Vehicle::Tram;
  Token head_{0, 0};
};

}  // namespace

VehicleSet vehiclesNamedInText(std::string_view word) {
  return vehiclesNamed(word, std::nullopt);
}

VehicleSet vehiclesNamedInQuery(std::string_view word) {
  constexpr std::size_t kShortestInQuery = 2;  // "тр"
  return vehiclesNamed(word, kShortestInQuery);
}

bool isRouteNumber(std::string_view word) {
  if (word.empty() || word[0] < '0' || word[0] > '9')
    return false;
  for (const char c : word) {
    if (!find_text::isWordChar(c))
      return false;
  }
  return true;
}

std::vector<RouteMention> readRouteMentions(std::string_view folded) {
  return ListReader(folded).read();
}
