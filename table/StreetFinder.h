#pragma once

#include "table/FindQuery.h"
#include "table/StreetRecord.h"
#include "table/StreetTable.h"
#include "table/WordStartIndex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The texts a query can look in, one bit each in FindFields. They are the
// record's texts in column order: FindField f is kStreetTextFields[f].
enum class FindField : std::uint8_t { Name, Location, Directions, Note };
inline constexpr std::size_t kFindFieldCount = kStreetTextFields.size();
constexpr StreetField streetFieldOf(FindField field) {
  return kStreetTextFields[static_cast<std::size_t>(field)];
}
static_assert(kFindFieldCount == 4 && streetFieldOf(FindField::Name) == StreetField::Descript &&
              streetFieldOf(FindField::Location) == StreetField::Geocont &&
              streetFieldOf(FindField::Directions) == StreetField::Geoplace &&
              streetFieldOf(FindField::Note) == StreetField::Namedesc);
using FindFields = std::uint8_t;
constexpr FindFields findFieldBit(FindField field) {
  return static_cast<FindFields>(1U << static_cast<unsigned>(field));
}
inline constexpr FindFields kAllFindFields = 0x0F;

// A run of bytes of one text to set in bold. Intentionally copyable.
struct FindSpan {
  std::size_t at;
  std::size_t length;
  friend bool operator==(const FindSpan&, const FindSpan&) = default;
};
// Per field (indexed by FindField), the spans in text order, none overlapping.
using FindHighlights = std::array<std::vector<FindSpan>, kFindFieldCount>;

// Finds the streets whose texts (name DESCRIPT, location GEOCONT, directions
// GEOPLACE, note NAMEDESC) hold every term of a query (see FindQuery), and
// where in them the terms lie.
//
// Building the finder folds every street's four texts, in name order, into
// one buffer, notes where the route numbers of the directions' route lists
// lie, and indexes the words of the texts (WordStartIndex). A query then
// looks up the beginning of its rarest word (or the route numbers for a
// route) and checks the other terms only in the streets that gives; only a
// query of signs alone scans the buffer. Its heap is the folded texts (a
// byte more per text), four bytes per street and four per route number
// listed, and the index: a little less than twice the block for the
// carried table.
//
// Rows are positions in the table's name order: row r is row r of the
// table's view while its filter is off. Spans count bytes of the
// Windows-1251 text, which are characters of its UTF-8 or UTF-16 form too.
//
// Fixed once built: the finder keeps its own folded copy and reads the
// table only while it is built, and its const calls change nothing, so they
// may be made from several threads at once. Not copyable.
class StreetFinder {
 public:
  // Folds the table's texts.
  // REQUIRES: the table is open, and its four texts with one byte more
  // each come to less than 4 GiB (the finder's offsets are 32-bit).
  explicit StreetFinder(const StreetTable& table);
  StreetFinder(const StreetFinder&) = delete;
  StreetFinder& operator=(const StreetFinder&) = delete;

  // The rows that match, ascending. Empty for an empty query, a query that
  // matches nothing, or no fields.
  std::vector<int> find(const FindQuery& query, FindFields fields) const;

  // Where the terms of `query` occur in the texts of `row` that `fields`
  // chooses: every occurrence of a word or phrase, and for a route the
  // vehicle word and the number of every list that names it.
  // REQUIRES: 0 <= row < table.recordCount().
  FindHighlights highlights(const FindQuery& query, FindFields fields, int row) const;

  // The folded texts as the finder scans them: per street in name order its
  // name, location, directions and note, each followed by a control byte
  // (1 to 4) that ends it.
  std::string_view foldedTexts() const { return texts_; }

  // The words of the folded texts, field f of the index being FindField f.
  const WordStartIndex& words() const { return words_; }

  // The heap the folded texts, the route index and the word index take.
  std::size_t heapBytes() const;

 private:
  // Notes the route numbers of the directions text folded from `begin` to the end.
  void indexRoutes(std::size_t begin);
  std::size_t rowAt(std::size_t at) const;
  std::array<std::string_view, kFindFieldCount> fieldsOf(std::size_t row) const;
  // The first place in [from, to) where a text term occurs in one of `fields`; npos when none.
  std::size_t findText(const FindTerm& term, FindFields fields, std::size_t from,
                       std::size_t to) const;
  bool hasRoute(const FindTerm& term, std::size_t row) const;
  // The rows whose directions list the route, ascending.
  std::vector<std::size_t> routeRows(const FindTerm& route) const;
  bool routeNumberIs(std::size_t at, std::string_view number) const;
  // Whether the row holds every term but those `skipped` (checked already).
  bool matchesAll(const FindQuery& query, FindFields fields, std::size_t row,
                  std::span<const FindTerm* const> skipped) const;
  // The rows that match a query none of whose terms begins a word: a scan.
  std::vector<int> scan(const FindQuery& query, FindFields fields) const;

  std::string texts_;
  std::vector<std::uint32_t> starts_;  // per row where its texts begin, then texts_.size()
  // Per vehicle, where in texts_ the route numbers of its lists begin (one per
  // number and street), ascending.
  std::array<std::vector<std::uint32_t>, kVehicleCount> routes_;
  WordStartIndex words_;
};
