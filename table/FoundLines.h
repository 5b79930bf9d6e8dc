#pragma once

#include "table/StreetFinder.h"
#include "table/StreetRecord.h"
#include "table/StreetSearch.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The two lines that show a street the finder found: what the find window's
// list paints and a screen reader reads. Texts are Windows-1251; spans count
// their bytes.

// A line and the runs of it to set in bold, in text order, none overlapping.
// Intentionally copyable.
struct FoundLine {
  std::string text;
  std::vector<FindSpan> bold;

  friend bool operator==(const FoundLine&, const FoundLine&) = default;
};

// Intentionally copyable.
struct FoundLines {
  // The name, matched words in bold, then " — " and where the street lies
  // (its district, neighbourhood or settlement; see readLocationParts),
  // so that namesakes can be told apart.
  FoundLine name;
  // A piece of the first of location, directions and note that holds a
  // match, matched words in bold (excerptOf); when only the name holds one,
  // the beginning of what the location says beyond its places
  // (locationAfterPlaces), else of the directions, else of the location.
  FoundLine excerpt;

  friend bool operator==(const FoundLines&, const FoundLines&) = default;
};

// The characters an excerpt shows, about.
inline constexpr std::size_t kExcerptWidth = 70;

// The lines of `record`, whose matches are `highlights` (StreetFinder::highlights).
FoundLines foundLines(const StreetRecord& record, const FindHighlights& highlights);

// The lines of `record` as the search found it: `match` says where
// (StreetSearch::match); `house` is the house the query asks for and
// `place` where it lies (SearchAnswer::house and SearchHit::house, set for
// a street found by name). The name line as above; then
//  - for a house: its part of the directions (housePart), the house range's
//    head ("дома 1–21") in bold; a house outside every range says so
//    ("Дом 70 не входит ни в один диапазон; ближайшие: …") before the
//    nearest ranges; directions without ranges come whole;
//  - for a match in a former name, that name ("бывш. ул. Маленкова");
//  - else the excerpt above.
FoundLines searchLines(const StreetRecord& record, const SearchMatch& match,
                       const std::optional<HouseNumber>& house,
                       const std::optional<HousePlace>& place);

// The part of `directions` that serves the house `place` describes: the
// range that holds it, or from the first to the last of the nearest
// ranges; nullopt when the directions have no house ranges.
// REQUIRES: `place` was found over these directions.
std::optional<FindSpan> housePart(std::string_view directions, const HousePlace& place);

// A piece of `text` around its first span, the spans moved to match: the
// whole text when it has at most `width` characters; else whole words, about
// `width` characters, beginning a tenth of the width before the first span
// (at the beginning when there is none), with "…" where it is cut. A line
// break becomes a space.
// REQUIRES: `spans` are in text order and inside `text`.
FoundLine excerptOf(std::string_view text, const std::vector<FindSpan>& spans, std::size_t width);
