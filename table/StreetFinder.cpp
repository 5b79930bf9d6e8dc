/*
 * Answers street queries by narrowing them to candidate rows and then checking the remaining terms
 * in one folded buffer. The constructor fills the buffer row by row, notes route offsets as each
 * directions text is added, and builds the word index last, from views into the finished buffer. A
 * search starts from route offsets if the query names a route, from the word index if some term
 * must begin a word, and otherwise from a scan. Each path passes its rows through matchesAll.
 * Highlighting searches one row's texts afresh and reports offsets within each field.
 */
#include "table/StreetFinder.h"

#include "table/FindText.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

namespace {

// A text ends with the byte naming its field; folded text holds no control bytes.
char endOf(std::size_t field) {
  // Field 2 ends with byte 3; findText subtracts 1 to get the field back.
  return static_cast<char>(field + 1);
}

std::string_view textOf(const StreetRecord& record, std::size_t field) {
  return streetText(record, kStreetTextFields[field]);
}

bool chosen(FindFields fields, FindField field) {
  return (fields & findFieldBit(field)) != 0;
}

bool chosen(FindFields fields, std::size_t field) {
  return chosen(fields, static_cast<FindField>(field));
}

bool includes(VehicleSet vehicles, std::size_t vehicle) {
  return (vehicles & vehicleBit(static_cast<Vehicle>(vehicle))) != 0;
}

constexpr std::size_t kDirections = static_cast<std::size_t>(FindField::Directions);

template <typename T>
std::size_t capacityBytes(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

// The term to start from: a route has few candidates; otherwise the
// longest word hits fewest streets.
// REQUIRES: the query has a term.
const FindTerm& leadTerm(const FindQuery& query) {
  assert(!query.terms().empty());
  // A route displaces any text term, however long; within a kind the longer text wins, and a tie
  // keeps the earlier term.
  const FindTerm* lead = &query.terms().front();
  for (const FindTerm& term : query.terms()) {
    const bool route = term.kind == FindTerm::Kind::Route;
    const bool leadRoute = lead->kind == FindTerm::Kind::Route;
    if ((route && !leadRoute) || (route == leadRoute && term.text.size() > lead->text.size()))
      lead = &term;
  }
  return *lead;
}

// The letters and digits a term begins with ("40" of "40-летия").
std::string_view firstWord(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && find_text::isWordChar(text[end]))
    ++end;
  return text.substr(0, end);
}

// Returns true iff the term holds where a word begins with it: a word at a
// word start, which the word index answers for.
bool isOneWord(const FindTerm& term) {
  // "40-летия" fails here: its first word is 2 of its 8 bytes, so an index hit on "40" does not
  // prove the whole term.
  return term.kind == FindTerm::Kind::Text && term.atWordStart &&
         firstWord(term.text).size() == term.text.size();
}

// Looking for a word in one street's texts costs about as much as reading
// this many rows of the word index.
constexpr std::size_t kTextLookCost = 8;

// Every place where a text term occurs in `text`.
void addTextSpans(const FindTerm& term, std::string_view text, std::vector<FindSpan>& spans) {
  // Stepping one byte past each hit also finds overlapping ones: "ana" in "anana" gives places 0
  // and 2, which merged() joins into one span of 5.
  for (std::size_t at = text.find(term.text); at != std::string_view::npos;
       at = text.find(term.text, at + 1)) {
    if (!term.atWordStart || find_text::isWordStart(text, at))
      spans.push_back({at, term.text.size()});
  }
}

// The vehicle word and the number of every route list entry of a directions
// text that a route term of `query` asks for.
void addRouteSpans(const FindQuery& query, std::string_view directions,
                   std::vector<FindSpan>& spans) {
  for (const RouteMention& mention : readRouteMentions(directions)) {
    const auto number = directions.substr(mention.numberAt, mention.numberLength);
    // The number must be equal as a whole, so a term for 4 leaves 40 unmarked, and the vehicle
    // must be in the term's set.
    const bool asked =
        std::any_of(query.terms().begin(), query.terms().end(), [&](const FindTerm& term) {
          return term.kind == FindTerm::Kind::Route &&
                 (term.vehicles & vehicleBit(mention.vehicle)) && term.text == number;
        });
    if (asked) {
      spans.push_back({mention.vehicleAt, mention.vehicleLength});
      spans.push_back({mention.numberAt, mention.numberLength});
    }
  }
}

// The spans in text order, those that overlap or touch joined into one.
std::vector<FindSpan> merged(std::vector<FindSpan> spans) {
  // Order among equal starts does not matter, because joining keeps the furthest end.
  std::sort(spans.begin(), spans.end(),
            [](const FindSpan& a, const FindSpan& b) { return a.at < b.at; });
  std::vector<FindSpan> joined;
  for (const FindSpan& span : spans) {
    if (!joined.empty() && span.at <= joined.back().at + joined.back().length) {
      FindSpan& last = joined.back();
      // Spans {3,4} and {7,2} touch at 7 and become {3,6}. The max keeps a span that lies inside
      // the previous one from shortening it.
      last.length = std::max(last.at + last.length, span.at + span.length) - last.at;
    } else {
      joined.push_back(span);
    }
  }
  return joined;
}

}  // namespace

StreetFinder::StreetFinder(const StreetTable& table) {
  assert(table.isOpen());
  const int rows = table.recordCount();
  std::size_t total = 0;
  for (int row = 0; row < rows; ++row) {
    for (std::size_t field = 0; field < kFindFieldCount; ++field)
      total += textOf(table.recordInNameOrder(row), field).size() + 1;
  }
  // starts_ and routes_ keep 32-bit offsets into the buffer, so a larger total would be cut off in
  // the casts below.
  assert(total <= std::numeric_limits<std::uint32_t>::max());
  texts_.reserve(total);
  starts_.reserve(static_cast<std::size_t>(rows) + 1);
  for (int row = 0; row < rows; ++row) {
    const StreetRecord& record = table.recordInNameOrder(row);
    starts_.push_back(static_cast<std::uint32_t>(texts_.size()));
    for (std::size_t field = 0; field < kFindFieldCount; ++field) {
      const std::size_t begin = texts_.size();
      // Folding writes one byte for each byte read, so an offset within a folded text is also the
      // offset in the table's text.
      for (const char c : textOf(record, field))
        texts_ += find_text::fold(c);
      // Must run before the end byte is added: indexRoutes takes everything from `begin` to the
      // buffer's end as the directions text.
      if (field == kDirections)
        indexRoutes(begin);
      texts_ += endOf(field);
    }
  }
  // The closing entry lets starts_[row + 1] bound the last row too.
  starts_.push_back(static_cast<std::uint32_t>(texts_.size()));
  for (auto& numbers : routes_)
    numbers.shrink_to_fit();
  // These views point into texts_, so they are taken only once the buffer has stopped growing.
  // Splitting each row once spares the callback a search for end bytes on every request.
  std::vector<std::array<std::string_view, kFindFieldCount>> fields;
  fields.reserve(static_cast<std::size_t>(rows));
  for (std::size_t row = 0; row < static_cast<std::size_t>(rows); ++row)
    fields.push_back(fieldsOf(row));
  words_ = WordStartIndex(static_cast<std::size_t>(rows), kFindFieldCount,
                          [&](std::size_t row, std::size_t field) { return fields[row][field]; });
}

void StreetFinder::indexRoutes(std::size_t begin) {
  const std::string_view directions = std::string_view(texts_).substr(begin);
  // One entry per vehicle and number is enough to find the street.
  std::vector<RouteMention> kept;
  for (const RouteMention& mention : readRouteMentions(directions)) {
    const auto number = directions.substr(mention.numberAt, mention.numberLength);
    // Tram 7 listed for two house ranges gives one entry; tram 7 and bus 7 give two.
    const bool seen = std::any_of(kept.begin(), kept.end(), [&](const RouteMention& k) {
      return k.vehicle == mention.vehicle &&
             directions.substr(k.numberAt, k.numberLength) == number;
    });
    if (seen)
      continue;
    kept.push_back(mention);
    // hasRoute searches this list by bisection. Rows are indexed in buffer order, so appending
    // keeps it ascending as long as mentions come in text order.
    routes_[static_cast<std::size_t>(mention.vehicle)].push_back(
        static_cast<std::uint32_t>(begin + mention.numberAt));
  }
}

std::size_t StreetFinder::heapBytes() const {
  std::size_t bytes = texts_.capacity() + capacityBytes(starts_);
  for (const auto& numbers : routes_)
    bytes += capacityBytes(numbers);
  return bytes + words_.heapBytes();
}

std::size_t StreetFinder::rowAt(std::size_t at) const {
  // With starts 0, 50, 90, offset 50 finds 90 at index 2 and so gives row 1. An offset equal to
  // the buffer's size would give one past the last row.
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), at);
  return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

std::array<std::string_view, kFindFieldCount> StreetFinder::fieldsOf(std::size_t row) const {
  std::array<std::string_view, kFindFieldCount> fields;
  std::size_t at = starts_[row];
  for (std::size_t field = 0; field < kFindFieldCount; ++field) {
    // Each row holds its four end bytes in field order, so the search stays inside the row. An
    // empty text yields an empty view, since `at` is already on its end byte.
    const std::size_t end = texts_.find(endOf(field), at);
    fields[field] = std::string_view(texts_).substr(at, end - at);
    at = end + 1;
  }
  return fields;
}

std::size_t StreetFinder::findText(const FindTerm& term, FindFields fields, std::size_t from,
                                   std::size_t to) const {
  assert(!term.text.empty() && to <= texts_.size());
  // Cutting the buffer at `to` rejects hits that run past it, while keeping offsets absolute and
  // leaving isWordStart the byte before the hit.
  const std::string_view texts = std::string_view(texts_).substr(0, to);
  while (from < to) {
    const std::size_t at = texts.find(term.text, from);
    if (at == std::string_view::npos)
      return at;
    if (term.atWordStart && !find_text::isWordStart(texts, at)) {
      from = at + 1;
      continue;
    }
    if (fields == kAllFindFields)
      return at;
    // The text that holds the place ends at the first control byte after it.
    std::size_t end = at + term.text.size();
    // The unsigned cast matters: Cyrillic letters in Windows-1251 lie above 127 and would be
    // negative where char is signed, stopping the loop early. The loop ends because every text is
    // followed by an end byte.
    while (static_cast<unsigned char>(texts_[end]) > kFindFieldCount)
      ++end;
    if (chosen(fields, static_cast<std::size_t>(texts_[end] - 1)))
      return at;
    // Further hits in this text would fall in the same unwanted field, so the search resumes after
    // its end byte.
    from = end + 1;
  }
  return std::string_view::npos;
}

bool StreetFinder::routeNumberIs(std::size_t at, std::string_view number) const {
  const std::string_view texts(texts_);
  const std::size_t end = at + number.size();
  // The check on the following byte keeps 4 from matching the start of 47. The left side needs
  // none, as `at` is where a listed number begins.
  return texts.substr(at, number.size()) == number &&
         (end == texts.size() || !find_text::isWordChar(texts[end]));
}

bool StreetFinder::hasRoute(const FindTerm& term, std::size_t row) const {
  for (std::size_t v = 0; v < kVehicleCount; ++v) {
    if (!includes(term.vehicles, v))
      continue;
    const auto& numbers = routes_[v];
    // Bisection reaches the first number at or after the row's start, and the walk stops at the
    // next row's start. One matching vehicle of the term's set is enough.
    for (auto it = std::lower_bound(numbers.begin(), numbers.end(), starts_[row]);
         it != numbers.end() && *it < starts_[row + 1]; ++it) {
      if (routeNumberIs(*it, term.text))
        return true;
    }
  }
  return false;
}

bool StreetFinder::matchesAll(const FindQuery& query, FindFields fields, std::size_t row,
                              std::span<const FindTerm* const> skipped) const {
  for (const FindTerm& term : query.terms()) {
    // Terms are compared by address, so `skipped` must point into this query's own terms; an equal
    // term elsewhere in the query is still checked.
    if (std::find(skipped.begin(), skipped.end(), &term) != skipped.end())
      continue;
    const bool found =
        term.kind == FindTerm::Kind::Route
            ? chosen(fields, FindField::Directions) && hasRoute(term, row)
            : findText(term, fields, starts_[row], starts_[row + 1]) != std::string_view::npos;
    if (!found)
      return false;
  }
  return true;
}

std::vector<std::size_t> StreetFinder::routeRows(const FindTerm& route) const {
  std::vector<std::size_t> rows;
  for (std::size_t v = 0; v < kVehicleCount; ++v) {
    if (!includes(route.vehicles, v))
      continue;
    for (const std::uint32_t at : routes_[v]) {
      if (routeNumberIs(at, route.text))
        rows.push_back(rowAt(at));
    }
  }
  // A street served by the same number on two vehicles appears once per vehicle, and the lists
  // follow one another, so rows are sorted before duplicates are dropped.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

std::vector<int> StreetFinder::find(const FindQuery& query, FindFields fields) const {
  // Dropping unknown bits lets findText recognise a full selection by comparing with
  // kAllFindFields.
  fields &= kAllFindFields;
  if (query.matchesNothing() || query.terms().empty() || fields == 0)
    return {};
  const FindTerm& lead = leadTerm(query);
  std::vector<int> rows;
  if (lead.kind == FindTerm::Kind::Route) {
    // Every term has to hold, and a route can hold only in the directions, so without that field
    // no row can match.
    if (!chosen(fields, FindField::Directions))
      return {};
    const FindTerm* const found[] = {&lead};
    for (const std::size_t row : routeRows(lead)) {
      if (matchesAll(query, fields, row, found))
        rows.push_back(static_cast<int>(row));
    }
    return rows;
  }
  // The term whose first word begins words in the fewest places.
  const FindTerm* rarest = nullptr;
  WordStartIndex::WordRun run;
  std::size_t fewest = 0;
  for (const FindTerm& term : query.terms()) {
    if (!term.atWordStart)
      continue;
    // Only the first word is looked up, so for a longer term the run gives a superset of its rows
    // and matchesAll still has to test the term.
    const WordStartIndex::WordRun begun = words_.wordsBeginning(firstWord(term.text));
    const std::size_t places = words_.pairCount(begun, fields);
    if (!rarest || places < fewest) {
      rarest = &term;
      run = begun;
      fewest = places;
    }
  }
  if (!rarest)
    return scan(query, fields);
  const std::vector<std::uint32_t> candidates = words_.rowsOf(run, fields);
  // A term of one word holds in every row its run gives. Another such term
  // is checked in a bitmap of the rows that hold it when marking them costs
  // less than looking for it in the texts of every candidate.
  std::vector<const FindTerm*> checked;
  if (isOneWord(*rarest))
    checked.push_back(rarest);
  std::vector<std::vector<std::uint64_t>> marks;
  for (const FindTerm& term : query.terms()) {
    if (&term == rarest || !isOneWord(term))
      continue;
    const WordStartIndex::WordRun begun = words_.wordsBeginning(term.text);
    // With 10 candidates the limit is 80: a term whose marking costs 79 gets a bitmap, one at 80
    // is left to matchesAll.
    if (words_.markCost(begun, fields) >= candidates.size() * kTextLookCost)
      continue;
    words_.mark(begun, fields, marks.emplace_back(words_.bitmapWords(), 0));
    checked.push_back(&term);
  }
  for (const std::uint32_t row : candidates) {
    // Row 130 is bit 2 of word 2. Without bitmaps every candidate passes on to matchesAll.
    const bool marked = std::all_of(marks.begin(), marks.end(), [row](const auto& bits) {
      return (bits[row / 64] >> (row % 64) & 1) != 0;
    });
    if (marked && matchesAll(query, fields, row, checked))
      rows.push_back(static_cast<int>(row));
  }
  return rows;
}

std::vector<int> StreetFinder::scan(const FindQuery& query, FindFields fields) const {
  const FindTerm& lead = leadTerm(query);
  std::vector<int> rows;
  for (std::size_t from = 0;;) {
    const std::size_t at = findText(lead, fields, from, texts_.size());
    if (at == std::string_view::npos)
      return rows;
    const std::size_t row = rowAt(at);
    const FindTerm* const found[] = {&lead};
    if (matchesAll(query, fields, row, found))
      rows.push_back(static_cast<int>(row));
    // Going straight to the next row tests each row at most once, however often the lead occurs in
    // it. After the last row `from` equals the buffer's size, so findText returns npos and the
    // loop ends.
    from = starts_[row + 1];
  }
}

// Does not test whether the row matches: terms that occur are marked even if others are absent.
// Fields not chosen keep empty lists.
FindHighlights StreetFinder::highlights(const FindQuery& query, FindFields fields, int row) const {
  assert(row >= 0 && static_cast<std::size_t>(row) + 1 < starts_.size());
  FindHighlights highlights;
  if (query.matchesNothing())
    return highlights;
  const auto texts = fieldsOf(static_cast<std::size_t>(row));
  for (std::size_t field = 0; field < kFindFieldCount; ++field) {
    if (!chosen(fields, field))
      continue;
    const std::string_view text = texts[field];
    std::vector<FindSpan> spans;
    for (const FindTerm& term : query.terms()) {
      if (term.kind == FindTerm::Kind::Text)
        addTextSpans(term, text, spans);
    }
    if (field == kDirections)
      addRouteSpans(query, text, spans);
    highlights[field] = merged(std::move(spans));
  }
  return highlights;
}
