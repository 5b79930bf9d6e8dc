// libFuzzer target: the finder and the search engine over the carried table,
// with queries as long as the find window's box takes. Every input is a
// query (its bytes as UTF-8, valid or not); its first byte also chooses the
// texts. The finder's answer must be what a brute-force reading of every
// street's folded texts gives, and the engine's answer must keep its
// promises: rows in range and each once, tiers in order, near matches only
// when no name holds the query, the table's order within the first three,
// the finder's streets all there, spans inside their texts. Nothing may escape.

#include "table/Cp1251.h"
#include "table/FindQuery.h"
#include "table/FindText.h"
#include "table/RouteLists.h"
#include "table/StreetSearch.h"
#include "table/StreetTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool promise) {
  if (!promise)
    std::abort();
}

struct Carried {
  Carried() {
    std::ifstream file(STREETS_PACKET_FILE, std::ios::binary);
    block.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    table.open(block);
    for (int row = 0; row < table.recordCount(); ++row) {
      std::array<std::string, kFindFieldCount> texts;
      for (std::size_t f = 0; f < kFindFieldCount; ++f)
        texts[f] = find_text::fold(streetText(table.recordInNameOrder(row), kStreetTextFields[f]));
      folded.push_back(std::move(texts));
    }
  }
  std::vector<std::uint8_t> block;
  StreetTable table;
  std::vector<std::array<std::string, kFindFieldCount>> folded;
};

// Whether `term` begins a word of `text` (or, for a word of signs, occurs
// in it), found by trying every place.
bool holds(std::string_view text, const FindTerm& term) {
  if (term.text.size() > text.size())
    return false;
  for (std::size_t at = 0; at + term.text.size() <= text.size(); ++at) {
    if (term.atWordStart && !find_text::isWordStart(text, at))
      continue;
    if (text.compare(at, term.text.size(), term.text) == 0)
      return true;
  }
  return false;
}

bool listsRoute(std::string_view directions, const FindTerm& term) {
  for (const RouteMention& m : readRouteMentions(directions)) {
    if ((term.vehicles & vehicleBit(m.vehicle)) &&
        directions.substr(m.numberAt, m.numberLength) == term.text)
      return true;
  }
  return false;
}

std::vector<int> bruteForce(const Carried& carried, const FindQuery& query, FindFields fields) {
  std::vector<int> rows;
  if (query.matchesNothing() || query.terms().empty() || fields == 0)
    return rows;
  for (std::size_t row = 0; row < carried.folded.size(); ++row) {
    const auto& texts = carried.folded[row];
    const bool all =
        std::all_of(query.terms().begin(), query.terms().end(), [&](const FindTerm& t) {
          if (t.kind == FindTerm::Kind::Route)
            return (fields & findFieldBit(FindField::Directions)) &&
                   listsRoute(texts[static_cast<std::size_t>(FindField::Directions)], t);
          for (std::size_t f = 0; f < kFindFieldCount; ++f) {
            if ((fields & (1U << f)) && holds(texts[f], t))
              return true;
          }
          return false;
        });
    if (all)
      rows.push_back(static_cast<int>(row));
  }
  return rows;
}

void checkSpans(const FindHighlights& highlights, const StreetRecord& record) {
  for (std::size_t f = 0; f < kFindFieldCount; ++f) {
    const std::size_t size = streetText(record, kStreetTextFields[f]).size();
    std::size_t end = 0;
    for (const FindSpan& span : highlights[f]) {
      require(span.length > 0 && span.at >= end);
      end = span.at + span.length;
      require(end <= size);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Carried carried;
  static const StreetSearch search(carried.table);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto fields =
      static_cast<FindFields>((size == 0 ? kAllFindFields : data[0]) & kAllFindFields);

  const SearchAnswer answer = search.search(text, fields);
  // Words past the bound are counted, not looked for.
  std::size_t words = 0;
  for (std::size_t i = 0; i < size;) {
    const auto space = [&](std::size_t k) {
      return std::string_view(" \t\n\r\f\v").find(text[k]) != std::string_view::npos;
    };
    while (i < size && space(i))
      ++i;
    if (i == size)
      break;
    ++words;
    while (i < size && !space(i))
      ++i;
  }
  require(answer.wordsIgnored ==
          (words > StreetSearch::kMostWords ? words - StreetSearch::kMostWords : 0));
  // The finder answers the query the engine gave it as a brute force does.
  const std::vector<int> found = search.finder().find(answer.textQuery, fields);
  require(found == bruteForce(carried, answer.textQuery, fields));

  std::vector<bool> seen(static_cast<std::size_t>(carried.table.recordCount()), false);
  bool named = false;
  for (std::size_t i = 0; i < answer.hits.size(); ++i) {
    const SearchHit& hit = answer.hits[i];
    // Near matches only when no name holds the query.
    named = named || hit.tier <= SearchTier::NameWords;
    require(!(named && hit.tier == SearchTier::Near));
    require(hit.row >= 0 && hit.row < carried.table.recordCount());
    require(!seen[static_cast<std::size_t>(hit.row)]);
    seen[static_cast<std::size_t>(hit.row)] = true;
    require(hit.tier == SearchTier::OtherTexts || hit.reading < answer.readings.size());
    if (i > 0) {
      const SearchHit& before = answer.hits[i - 1];
      require(before.tier <= hit.tier);
      if (before.tier == hit.tier && hit.tier != SearchTier::Near)
        require(before.row < hit.row);
    }
    if (i < 50)
      checkSpans(search.match(answer, hit).highlights, carried.table.recordInNameOrder(hit.row));
  }
  for (const int row : found)
    require(seen[static_cast<std::size_t>(row)]);
  return 0;
}
