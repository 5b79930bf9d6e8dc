#pragma once

#include "table/FindQuery.h"
#include "table/FuzzyMatch.h"
#include "table/HouseRanges.h"
#include "table/NameWords.h"
#include "table/StreetFinder.h"
#include "table/StreetTable.h"
#include "table/WordStartIndex.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

// The tiers of an answer, best first.
enum class SearchTier : std::uint8_t {
  ExactName = 1,  // the name is the query (folding, type words, ordinals, word order aside)
  NameWords,      // every word of the query begins a word of the name
  OtherTexts,     // the query is found in the chosen texts as StreetFinder finds it
  // Only when no name holds the query (tiers 1 and 2 are empty): typos,
  // the other layout, Latin letters; after the streets of OtherTexts, none
  // of them again.
  Near,
};

// The house a query asks for after a street's name: "Омская 15", "Омская,
// д. 15", "15к2", "15/2", "д.15 А". Intentionally copyable.
struct HouseNumber {
  int number = 0;    // the number the house ranges count (15 of "15к2")
  std::string text;  // UTF-8, as the query writes it from the number on ("15к2", "15 А")
  friend bool operator==(const HouseNumber&, const HouseNumber&) = default;
};

// Where the house asked for lies among the house ranges of a street's
// directions (readHouseRanges). Intentionally copyable.
struct HousePlace {
  enum class Kind : std::uint8_t {
    NoRanges,       // the directions serve every house alike
    InRange,        // `range` holds the house
    OutsideRanges,  // no range holds it: `nearest` are the ranges below and above it
  };
  Kind kind = Kind::NoRanges;
  std::size_t range = 0;             // InRange: index into readHouseRanges(directions)
  std::vector<std::size_t> nearest;  // OutsideRanges: one or two indexes, ascending
  friend bool operator==(const HousePlace&, const HousePlace&) = default;
};

// One street of an answer. Intentionally copyable.
struct SearchHit {
  int row = 0;  // in the table's name order
  SearchTier tier = SearchTier::OtherTexts;
  bool byName = false;  // the name holds every word (tiers 1 and 2; near matches by name)
  int cost = 0;         // Near: what the typos cost, in half edits (fuzzy::kEditCost a whole one)
  int extraWords = 0;   // Near by name: the name's words the query does not match
  std::uint8_t reading = 0;  // tiers 1, 2 and 4: index into SearchAnswer::readings of what matched
  std::optional<HousePlace> house;  // set for a hit by name when the query asks for a house

  // The order of an answer: tier, then near matches by name before those by
  // other texts, nearer before farther and fewer words left over before
  // more, then the table's order.
  friend bool operator<(const SearchHit& a, const SearchHit& b) {
    const auto key = [](const SearchHit& h) {
      const bool near = h.tier == SearchTier::Near;
      return std::tuple(h.tier, near && !h.byName, near ? h.cost : 0, near ? h.extraWords : 0,
                        h.row);
    };
    return key(a) < key(b);
  }
};

// One way of reading the query: as typed, or through the other layout or a
// transliteration. Intentionally copyable.
struct QueryReading {
  enum class Source : std::uint8_t {
    AsTyped,
    OtherLayout,           // Latin letters read as the Russian letters of their keys
    Transliterated,        // Latin letters read by a transliteration
    LatinOnRussianLayout,  // Russian letters read as the Latin of their keys, then transliterated
  };
  Source source = Source::AsTyped;
  std::string text;                  // folded Windows-1251, up to the words ignored
  std::vector<NameWord> words;       // its words, type word and house left out
  std::optional<StreetKind> kind;    // the kind its type word names, if any
  std::optional<NameWord> typeWord;  // that type word
  bool withHouse = false;            // the words end before the house asked for
  bool unfinished = false;           // the last word may still be typed on
};

// An answer: the streets found, best first, and what the query was read as.
// Plain data; valid while the engine that gave it lives. Intentionally copyable.
struct SearchAnswer {
  std::vector<SearchHit> hits;
  std::vector<QueryReading> readings;
  // UTF-8: the text the near matches were found for when the query was not
  // read as typed ("ленина" for "ktybyf"); empty otherwise.
  std::string readAs;
  std::optional<HouseNumber> house;  // the house the query asks for
  std::size_t wordsIgnored = 0;      // words past StreetSearch::kMostWords, not looked for
  FindQuery textQuery;               // the query for the other texts, as StreetFinder reads it
  FindFields fields = kAllFindFields;
};

// Where a hit matched, for showing it. Intentionally copyable.
struct SearchMatch {
  enum class Place : std::uint8_t {
    Name,        // the name holds the words
    FormerName,  // a former name in the location text ("бывш. ул. Сталина")
    Text,        // `field`'s text
  };
  Place place = Place::Name;
  FindField field = FindField::Name;  // the text to show: Name, Location for a former name, or the
                                      // first other text with spans
  FindSpan formerName{0, 0};          // FormerName: the former name's part of the location
  FindHighlights highlights;          // per text, the bytes to set in bold
};

// The find window's engine: answers a query typed by a user with the
// streets ranked in tiers (SearchTier), forgiving what people type (typos,
// the wrong keyboard layout, Latin letters, street-type words and ordinals
// in any form and order) and reading a house number after a name.
//
// Built once over an open table: its StreetFinder folds the texts and
// indexes their words, and it indexes the names' words as it compares them;
// after that a query reads no text it does not show. Its work is bounded: words past kMostWords
// are ignored (the answer says how many), near matches are sought for up to
// kMostNearWords words, and a query never raises.
//
// The table must stay open and outlive the engine. Read-only after
// construction: const methods may be called from several threads at once.
// Not copyable.
class StreetSearch {
 public:
  static constexpr std::size_t kMostWords = 16;
  static constexpr std::size_t kMostNearWords = 6;

  // REQUIRES: the table is open (as StreetFinder's constructor requires).
  explicit StreetSearch(const StreetTable& table);
  StreetSearch(const StreetSearch&) = delete;
  StreetSearch& operator=(const StreetSearch&) = delete;

  // The streets a query (UTF-8 as typed, valid or not) finds in the texts
  // `fields` chooses. Empty for an empty query or no fields.
  SearchAnswer search(std::string_view utf8Query, FindFields fields) const;

  // The same over the names alone: what a field that takes a street's name
  // (and a house number) wants, such as a journey's start or end; namesakes
  // come together in the table's order.
  SearchAnswer searchNames(std::string_view utf8Query) const {
    return search(utf8Query, findFieldBit(FindField::Name));
  }

  // Where hit `hit` of `answer` matched.
  // REQUIRES: `answer` came from this engine and `hit` is one of its hits.
  SearchMatch match(const SearchAnswer& answer, const SearchHit& hit) const;

  const StreetFinder& finder() const { return finder_; }
  const StreetTable& table() const { return table_; }

  // The heap the engine's folded texts and indexes take.
  std::size_t heapBytes() const;

 private:
  std::string_view canonicalName(std::size_t row) const;
  // Tiers 1 and 2 by every reading, each street once, tier 1 first.
  void findByNames(const std::vector<QueryReading>& readings, std::vector<SearchHit>& hits) const;
  void findByName(const QueryReading& reading, std::uint8_t index,
                  std::vector<SearchHit>& hits) const;
  // The other ways to read a query (Windows-1251) that holds words typed
  // otherwise: on the other layout, in Latin letters, or Latin letters typed
  // on the Russian layout (these only when `nothingFound`).
  std::vector<std::pair<std::string, QueryReading::Source>> otherReadings(
      const std::string& encoded, bool nothingFound) const;
  // Tier 4: appends the best near match of each street not `found` yet.
  void addNearMatches(const std::vector<QueryReading>& readings, FindFields fields,
                      const std::vector<bool>& found, std::vector<SearchHit>& hits) const;
  bool nameHolds(const QueryReading& reading, std::size_t row) const;
  class NearRows;
  void findNear(const QueryReading& reading, std::uint8_t index, FindFields fields, NearRows& rows,
                std::vector<SearchHit>& hits) const;
  HousePlace housePlace(int row, int house) const;
  // `text` read word by word through `read`, except the words of Latin
  // letters the texts hold as they are (Roman numerals: "XXII").
  template <typename Read>
  std::string readLatinWords(std::string_view text, Read read) const;

  const StreetTable& table_;
  StreetFinder finder_;
  // Per row in name order: its name's words as compared (NameWords.h), one
  // after another, and its kind.
  std::string canonical_;
  std::vector<std::uint32_t> canonicalStarts_;
  std::vector<StreetKind> kinds_;
  std::vector<std::uint8_t> nameWordCounts_;  // the words of canonical_ per row
  // Per row in name order, its name's key (nameKey).
  std::string keys_;
  std::vector<std::uint32_t> keyStarts_;  // per row, then keys_.size()
  WordStartIndex names_;                  // the words of canonical_, one field
  const WordStartIndex& texts_;           // the finder's index of the four texts
  // Per word of names_ and of texts_, what the quick test needs (fuzzy::Word).
  struct Described {
    std::vector<std::uint32_t> letters;
    std::vector<std::uint8_t> allowances;
    fuzzy::Word word(const WordStartIndex& index, std::uint32_t id) const {
      return {index.word(id), letters[id], allowances[id]};
    }
    std::size_t heapBytes() const;
  };
  static Described describe(const WordStartIndex& index);
  Described nameWords_;
  Described textWords_;
  std::vector<std::uint32_t> nameOnlyWords_;  // the words of names_ that texts_ lacks
};
