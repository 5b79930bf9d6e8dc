#pragma once

#include "table/StreetFinder.h"
#include "table/StreetRecord.h"

#include <cstddef>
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
  // the beginning of the location (excerptOf with no spans).
  FoundLine excerpt;

  friend bool operator==(const FoundLines&, const FoundLines&) = default;
};

// The characters an excerpt shows, about.
inline constexpr std::size_t kExcerptWidth = 70;

// The lines of `record`, whose matches are `highlights` (StreetFinder::highlights).
FoundLines foundLines(const StreetRecord& record, const FindHighlights& highlights);

// A piece of `text` around its first span, the spans moved to match: the
// whole text when it has at most `width` characters; else whole words, about
// `width` characters, beginning a tenth of the width before the first span
// (at the beginning when there is none), with "…" where it is cut. A line
// break becomes a space.
// REQUIRES: `spans` are in text order and inside `text`.
FoundLine excerptOf(std::string_view text, const std::vector<FindSpan>& spans, std::size_t width);
