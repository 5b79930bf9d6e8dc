#include "table/FoundLines.h"

#include "table/LocationText.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr char kEllipsis = '\x85';                  // "…" in Windows-1251
constexpr std::string_view kPlaceAfter = " \x97 ";  // " — "

std::string_view textOf(const StreetRecord& record, FindField field) {
  return streetText(record, streetFieldOf(field));
}

const std::vector<FindSpan>& spansOf(const FindHighlights& highlights, FindField field) {
  return highlights[static_cast<std::size_t>(field)];
}

FoundLine nameLine(const StreetRecord& record, const FindHighlights& highlights) {
  FoundLine line{std::string(textOf(record, FindField::Name)),
                 spansOf(highlights, FindField::Name)};
  const std::string places = locationPlaces(textOf(record, FindField::Location));
  if (!places.empty())
    line.text += std::string(kPlaceAfter) + places;
  return line;
}

FoundLine excerptLine(const StreetRecord& record, const FindHighlights& highlights) {
  for (const FindField field : {FindField::Location, FindField::Directions, FindField::Note}) {
    if (!spansOf(highlights, field).empty())
      return excerptOf(textOf(record, field), spansOf(highlights, field), kExcerptWidth);
  }
  // Only the name matched: the location's beginning tells more of the street.
  return excerptOf(textOf(record, FindField::Location), {}, kExcerptWidth);
}

}  // namespace

FoundLines foundLines(const StreetRecord& record, const FindHighlights& highlights) {
  return {nameLine(record, highlights), excerptLine(record, highlights)};
}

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
    if (end < size)
      end = std::min(text.find(' ', end), size);
  }
  FoundLine line;
  if (begin > 0)
    line.text += kEllipsis;
  const std::size_t shift = line.text.size();
  line.text += text.substr(begin, end - begin);
  std::replace(line.text.begin(), line.text.end(), '\n', ' ');
  if (end < size)
    line.text += kEllipsis;
  for (const FindSpan& span : spans) {
    if (span.at >= begin && span.at < end)
      line.bold.push_back(
          {span.at - begin + shift, std::min(end, span.at + span.length) - span.at});
  }
  return line;
}
