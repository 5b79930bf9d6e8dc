/*
 * Builds the two lines shown for a found street: its name with the places it lies in, and a second
 * line chosen by what the search matched. A house with a known place comes first, then a former
 * name, then a plain excerpt. Spans arrive as byte offsets into the street's own texts, so each
 * helper that cuts a text or puts something before it must shift them to the new line. House
 * places are indexes into the ranges read from the directions, so both must come from the same
 * directions text.
 */
#include "table/FoundLines.h"

#include "table/Cp1251.h"
#include "table/HouseRanges.h"
#include "table/LocationText.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr char kEllipsis = '\x85';                  // "…" in Windows-1251
constexpr std::string_view kPlaceAfter = " \x97 ";  // " — "

std::string_view textOf(const StreetRecord& record, FindField field) {
  return streetText(record, streetFieldOf(field));
}

// The field's numeric value is the index, so the order of FindField and the layout of the
// highlights must agree.
const std::vector<FindSpan>& spansOf(const FindHighlights& highlights, FindField field) {
  return highlights[static_cast<std::size_t>(field)];
}

// The name stands at the start of the line and the places are only appended, so the name's spans
// hold without a shift.
FoundLine nameLine(const StreetRecord& record, const FindHighlights& highlights) {
  FoundLine line{std::string(textOf(record, FindField::Name)),
                 spansOf(highlights, FindField::Name)};
  const std::string places = locationPlaces(textOf(record, FindField::Location));
  if (!places.empty())
    line.text += std::string(kPlaceAfter) + places;
  return line;
}

FoundLine excerptLine(const StreetRecord& record, const FindHighlights& highlights) {
  // The order decides: a match in the location hides one in the directions or the note.
  for (const FindField field : {FindField::Location, FindField::Directions, FindField::Note}) {
    if (!spansOf(highlights, field).empty())
      return excerptOf(textOf(record, field), spansOf(highlights, field), kExcerptWidth);
  }
  // Only the name matched: what the location says beyond the places the name
  // line shows, else how to get there, else the location whole.
  for (const std::string_view more : {locationAfterPlaces(textOf(record, FindField::Location)),
                                      textOf(record, FindField::Directions)}) {
    if (!more.empty())
      return excerptOf(more, {}, kExcerptWidth);
  }
  return excerptOf(textOf(record, FindField::Location), {}, kExcerptWidth);
}

// A range's head, "дома 1–21" of "дома 1–21: трамв. …", as a span of the directions.
FindSpan headOf(const HouseRange& range) {
  // For a range at 0, "дома 1–21" takes 9 bytes and the ways begin at 11, so the head's length is
  // 11 - 0 - 2 = 9.
  return {range.at, range.waysAt - range.at - 2};  // without the ": "
}

// The line for a house the query asks for.
FoundLine houseLine(std::string_view directions, const HouseNumber& house,
                    const HousePlace& place) {
  const std::vector<HouseRange> ranges = readHouseRanges(directions);
  FoundLine line;
  const auto add = [&](const HouseRange& range) {
    const FindSpan head = headOf(range);
    // Must come before the append: the current size of the line is where the head is about to
    // land.
    line.bold.push_back({line.text.size(), head.length});
    line.text += directions.substr(range.at, range.length);
  };
  switch (place.kind) {
    case HousePlace::Kind::NoRanges:
      line.text = directions;
      break;
    case HousePlace::Kind::InRange:
      add(ranges[place.range]);
      break;
    case HousePlace::Kind::OutsideRanges: {
      static const std::string before = cp1251::fromUtf8("Дом ").value();
      static const std::string after =
          cp1251::fromUtf8(" не входит ни в один диапазон; ближайшие: ").value();
      // A house text that cannot be converted falls back to its bare number, so the line still
      // names a house.
      const std::string number =
          cp1251::fromUtf8(house.text).value_or(std::to_string(house.number));
      // Covers the opening words and the number: "Дом 70" is 4 + 2 = 6 bytes.
      line.bold.push_back({0, before.size() + number.size()});
      line.text = before + number + after;
      for (std::size_t k = 0; k < place.nearest.size(); ++k) {
        if (k > 0)
          line.text += "; ";
        add(ranges[place.nearest[k]]);
      }
      break;
    }
  }
  // One byte replaces one byte, so the bold runs set above stay in place.
  std::replace(line.text.begin(), line.text.end(), '\n', ' ');
  return line;
}

// The former name of a location that holds the match, its spans moved to match.
FoundLine formerNameLine(std::string_view location, const SearchMatch& match) {
  FoundLine line{std::string(location.substr(match.formerName.at, match.formerName.length)), {}};
  // Offsets change from the location's to the name's: a span at 25 in a name that begins at 20
  // lands at 5. The spans must therefore not begin before the name.
  for (const FindSpan& span : spansOf(match.highlights, FindField::Location))
    line.bold.push_back({span.at - match.formerName.at, span.length});
  return line;
}

}  // namespace

FoundLines foundLines(const StreetRecord& record, const FindHighlights& highlights) {
  return {nameLine(record, highlights), excerptLine(record, highlights)};
}

FoundLines searchLines(const StreetRecord& record, const SearchMatch& match,
                       const std::optional<HouseNumber>& house,
                       const std::optional<HousePlace>& place) {
  // Tested first, so a house with a place wins even when the match is in a former name; with only
  // one of the two set, the other cases apply.
  if (house && place)
    return {nameLine(record, match.highlights),
            houseLine(textOf(record, FindField::Directions), *house, *place)};
  if (match.place == SearchMatch::Place::FormerName)
    return {nameLine(record, match.highlights),
            formerNameLine(textOf(record, FindField::Location), match)};
  return foundLines(record, match.highlights);
}

std::optional<FindSpan> housePart(std::string_view directions, const HousePlace& place) {
  const std::vector<HouseRange> ranges = readHouseRanges(directions);
  switch (place.kind) {
    case HousePlace::Kind::NoRanges:
      return std::nullopt;
    case HousePlace::Kind::InRange:
      assert(place.range < ranges.size());
      return FindSpan{ranges[place.range].at, ranges[place.range].length};
    case HousePlace::Kind::OutsideRanges: {
      assert(!place.nearest.empty() && place.nearest.back() < ranges.size());
      const HouseRange& first = ranges[place.nearest.front()];
      const HouseRange& last = ranges[place.nearest.back()];
      // Runs from the start of the first to the end of the last, with whatever lies between.
      // Ranges at 0 (length 20) and 45 (length 30) give 0 to 75. This needs `nearest` to be
      // non-empty and in text order.
      return FindSpan{first.at, last.at + last.length - first.at};
    }
  }
  return std::nullopt;
}

// With width 70 and a first match at 100 in a text of 200, the search for a space goes back from
// 93; a space at 90 makes the excerpt begin at 91. The end is then 161, moved on to the next
// space.
FoundLine excerptOf(std::string_view text, const std::vector<FindSpan>& spans, std::size_t width) {
  assert(spans.empty() || spans.back().at + spans.back().length <= text.size());
  const std::size_t size = text.size();
  const std::size_t first = spans.empty() ? 0 : spans.front().at;
  // A text that fits is shown whole. Otherwise the excerpt begins a tenth
  // of the width before the first match, and both ends move out to the
  // nearest spaces, so that no word is cut.
  std::size_t begin = 0;
  std::size_t end = size;
  if (size > width) {
    const std::size_t lead = width / 10;
    if (first > lead) {
      const std::size_t space = text.rfind(' ', first - lead);
      begin = space == std::string_view::npos ? 0 : space + 1;
    }
    end = std::min(size, begin + width);
    // With no space further on, find gives npos and the minimum turns it into the end of the text.
    if (end < size)
      end = std::min(text.find(' ', end), size);
  }
  FoundLine line;
  if (begin > 0)
    line.text += kEllipsis;
  // 1 when an ellipsis stands in front, else 0; the spans below need it.
  const std::size_t shift = line.text.size();
  line.text += text.substr(begin, end - begin);
  std::replace(line.text.begin(), line.text.end(), '\n', ' ');
  if (end < size)
    line.text += kEllipsis;
  for (const FindSpan& span : spans) {
    // A span that begins outside the excerpt is dropped and one that runs past its end is clipped.
    // With begin 91, end 165 and a leading ellipsis, a span at 160 of length 8 becomes 70 with
    // length 5.
    if (span.at >= begin && span.at < end)
      line.bold.push_back(
          {span.at - begin + shift, std::min(end, span.at + span.length) - span.at});
  }
  return line;
}
