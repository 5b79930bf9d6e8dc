#include "table/StreetSearch.h"

#include "table/Cp1251.h"
#include "table/FindText.h"
#include "table/FuzzyMatch.h"
#include "table/KeyLayout.h"
#include "table/LocationText.h"
#include "table/Transliteration.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>
#include <tuple>

namespace {

constexpr std::uint8_t kNoCost = std::numeric_limits<std::uint8_t>::max();
constexpr std::uint32_t kNameFieldBit = 1;

template <typename T>
std::size_t capacityBytes(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool chosen(FindFields fields, FindField field) {
  return (fields & findFieldBit(field)) != 0;
}

// The query up to the end of its kMostWords-th word, and how many words
// follow. A UTF-8 sequence holds no ASCII byte, so splitting at ASCII white
// space before decoding is safe.
std::string_view boundedQuery(std::string_view utf8, std::size_t mostWords, std::size_t& ignored) {
  ignored = 0;
  std::size_t words = 0;
  std::size_t end = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    if (isSpace(utf8[i])) {
      ++i;
      continue;
    }
    std::size_t stop = i;
    while (stop < utf8.size() && !isSpace(utf8[stop]))
      ++stop;
    if (words < mostWords)
      end = stop;
    else
      ++ignored;
    ++words;
    i = stop;
  }
  return ignored == 0 ? utf8 : utf8.substr(0, end);
}

struct Words {
  std::string house = cp1251::fromUtf8("дом").value();
  std::string houseShort = cp1251::fromUtf8("д").value();
  std::vector<std::string> buildings = {
      cp1251::fromUtf8("к").value(), cp1251::fromUtf8("корп").value(),
      cp1251::fromUtf8("стр").value(), cp1251::fromUtf8("с").value()};
};

const Words& words() {
  static const Words w;
  return w;
}

bool isSmallRussianLetter(char c) {
  const auto b = static_cast<std::uint8_t>(c);
  return b >= 0xE0;  // а … я in the code page; ё folds to е
}

// "к2", "корп2", "стр1", "с1": a building part written in one word.
bool isBuildingWord(std::string_view word) {
  for (const std::string& mark : words().buildings) {
    if (word.size() > mark.size() && word.starts_with(mark) &&
        std::all_of(word.begin() + static_cast<std::ptrdiff_t>(mark.size()), word.end(), isDigit))
      return true;
  }
  return false;
}

bool isBuildingMark(std::string_view word) {
  return std::find(words().buildings.begin(), words().buildings.end(), word) !=
         words().buildings.end();
}

// A house number's word: up to six digits, then nothing, a letter or a
// building part ("15", "15а", "15к2").
std::optional<int> houseNumberOf(const NameWord& word) {
  if (word.ordinal || word.kind)
    return std::nullopt;
  const std::string_view text = word.raw;
  const auto digits =
      static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), isDigit) - text.begin());
  if (digits == 0 || digits > 6)
    return std::nullopt;
  std::string_view rest = text.substr(digits);
  if (!rest.empty() && isSmallRussianLetter(rest[0]) && !isBuildingWord(rest))
    rest.remove_prefix(1);
  if (!rest.empty() && !isBuildingWord(rest))
    return std::nullopt;
  int number = 0;
  for (std::size_t k = 0; k < digits; ++k)
    number = number * 10 + (text[k] - '0');
  return number;
}

// The words of a house part at the end of a query's words: where it begins
// (the house number's index in `found`), and whether "д"/"дом" says it is one.
struct HouseAt {
  std::size_t number = 0;  // the number's word
  std::size_t first = 0;   // the first word of the house part ("д" or the number)
  int value = 0;
  bool certain = false;
};

std::optional<HouseAt> readHouse(std::string_view folded, const std::vector<NameWord>& found) {
  std::size_t k = found.size();
  const auto plainNumber = [&](std::size_t i) {
    return std::all_of(found[i].raw.begin(), found[i].raw.end(), isDigit) && !found[i].ordinal;
  };
  // A building part: "к 2", "корп. 2", "стр 1", "/2", or "к2" in one word.
  if (k >= 3 && plainNumber(k - 1) && isBuildingMark(found[k - 2].raw)) {
    k -= 2;
  } else if (k >= 2 && isBuildingWord(found[k - 1].raw)) {
    k -= 1;
  } else if (k >= 2 && plainNumber(k - 1) &&
             folded.substr(found[k - 2].at + found[k - 2].length,
                           found[k - 1].at - found[k - 2].at - found[k - 2].length)
                     .find('/') != std::string_view::npos) {
    k -= 1;
  }
  // A letter after the number: "15 а".
  if (k >= 2 && found[k - 1].raw.size() == 1 && isSmallRussianLetter(found[k - 1].raw[0]))
    k -= 1;
  if (k < 2)
    return std::nullopt;
  const auto number = houseNumberOf(found[k - 1]);
  if (!number)
    return std::nullopt;
  HouseAt house;
  house.number = house.first = k - 1;
  house.value = *number;
  if (house.first >= 1 && (found[house.first - 1].raw == words().house ||
                           found[house.first - 1].raw == words().houseShort)) {
    --house.first;
    house.certain = true;
  }
  if (house.first == 0)
    return std::nullopt;
  return house;
}

QueryReading readingOf(std::string text, std::vector<NameWord> found, QueryReading::Source source,
                       bool unfinished, bool withHouse) {
  ReadName name = readName(std::move(found));
  QueryReading reading;
  reading.source = source;
  reading.text = std::move(text);
  reading.words = std::move(name.words);
  if (name.typeWord)
    reading.kind = name.kind;
  reading.typeWord = std::move(name.typeWord);
  reading.withHouse = withHouse;
  reading.unfinished = unfinished;
  return reading;
}

// The readings of one text: with the house at its end taken off when it has
// one, and as it stands unless "д" or "дом" makes the house certain.
void addReadings(std::string_view folded, std::string_view original, QueryReading::Source source,
                 bool unfinished, bool houses, std::optional<HouseNumber>& house,
                 std::vector<QueryReading>& readings) {
  const std::vector<NameWord> found = readNameWords(folded);
  if (found.empty())
    return;
  const auto houseAt = houses ? readHouse(folded, found) : std::nullopt;
  if (houseAt) {
    if (!house) {
      const std::size_t from = found[houseAt->number].at;
      const std::size_t to = found.back().at + found.back().length;
      house = HouseNumber{houseAt->value, cp1251::toUtf8(original.substr(from, to - from))};
    }
    readings.push_back(
        readingOf(std::string(folded),
                  std::vector<NameWord>(
                      found.begin(), found.begin() + static_cast<std::ptrdiff_t>(houseAt->first)),
                  source, false, true));
    if (houseAt->certain)
      return;
  }
  readings.push_back(readingOf(std::string(folded), found, source, unfinished, false));
}

// Whether a word of the name as compared matches a query word: it begins
// with the word's compared form or with its form as typed.
bool begins(std::string_view nameWord, const NameWord& queryWord) {
  return nameWord.starts_with(queryWord.text) ||
         (!queryWord.raw.empty() && nameWord.starts_with(queryWord.raw));
}

FindField firstOtherField(const FindHighlights& highlights) {
  for (const FindField field : {FindField::Location, FindField::Directions, FindField::Note}) {
    if (!highlights[static_cast<std::size_t>(field)].empty())
      return field;
  }
  return FindField::Name;
}

}  // namespace

StreetSearch::StreetSearch(const StreetTable& table)
    : table_(table), finder_(table), texts_(finder_.words()) {
  const auto rows = static_cast<std::size_t>(table.recordCount());
  kinds_.reserve(rows);
  nameWordCounts_.reserve(rows);
  canonicalStarts_.reserve(rows + 1);
  keyStarts_.reserve(rows + 1);
  for (std::size_t row = 0; row < rows; ++row) {
    const ReadName name = readName(find_text::fold(
        streetText(table.recordInNameOrder(static_cast<int>(row)), StreetField::Descript)));
    canonicalStarts_.push_back(static_cast<std::uint32_t>(canonical_.size()));
    for (const NameWord& word : name.words)
      canonical_.append(word.text).push_back(' ');
    if (name.typeWord)
      canonical_.append(name.typeWord->text).push_back(' ');
    kinds_.push_back(name.kind);
    nameWordCounts_.push_back(static_cast<std::uint8_t>(
        std::min<std::size_t>(name.words.size() + (name.typeWord ? 1 : 0), 255)));
    keyStarts_.push_back(static_cast<std::uint32_t>(keys_.size()));
    keys_ += nameKey(name);
  }
  canonicalStarts_.push_back(static_cast<std::uint32_t>(canonical_.size()));
  keyStarts_.push_back(static_cast<std::uint32_t>(keys_.size()));
  canonical_.shrink_to_fit();
  keys_.shrink_to_fit();
  names_ =
      WordStartIndex(rows, 1, [&](std::size_t row, std::size_t) { return canonicalName(row); });
  nameWords_ = describe(names_);
  textWords_ = describe(texts_);
  for (std::uint32_t id = 0; id < names_.wordCount(); ++id) {
    if (texts_.wordEqualTo(names_.word(id)).empty())
      nameOnlyWords_.push_back(id);
  }
}

StreetSearch::Described StreetSearch::describe(const WordStartIndex& index) {
  Described described;
  described.letters.reserve(index.wordCount());
  described.allowances.reserve(index.wordCount());
  for (std::uint32_t id = 0; id < index.wordCount(); ++id) {
    const fuzzy::Word word = fuzzy::wordOf(index.word(id));
    described.letters.push_back(word.letters);
    described.allowances.push_back(word.allowance);
  }
  return described;
}

std::size_t StreetSearch::Described::heapBytes() const {
  return capacityBytes(letters) + capacityBytes(allowances);
}

std::string_view StreetSearch::canonicalName(std::size_t row) const {
  return std::string_view(canonical_)
      .substr(canonicalStarts_[row], canonicalStarts_[row + 1] - canonicalStarts_[row]);
}

std::size_t StreetSearch::heapBytes() const {
  return finder_.heapBytes() + canonical_.capacity() + capacityBytes(canonicalStarts_) +
         capacityBytes(kinds_) + capacityBytes(nameWordCounts_) + keys_.capacity() +
         capacityBytes(keyStarts_) + names_.heapBytes() + nameWords_.heapBytes() +
         textWords_.heapBytes() + capacityBytes(nameOnlyWords_);
}

bool StreetSearch::nameHolds(const QueryReading& reading, std::size_t row) const {
  const std::string_view name = canonicalName(row);
  const auto holds = [&](const NameWord& wanted) {
    bool found = false;
    find_text::forEachWord(
        name, [&](std::size_t, std::string_view word) { found = found || begins(word, wanted); });
    return found;
  };
  for (const NameWord& word : reading.words) {
    if (!holds(word))
      return false;
  }
  if (reading.kind && kinds_[row] != *reading.kind) {
    // A type word still being typed may be the beginning of a name's word.
    const bool last = reading.typeWord && reading.unfinished && !reading.words.empty() &&
                      reading.typeWord->at > reading.words.back().at;
    NameWord typed;
    if (last)
      typed.text = reading.typeWord->raw;
    return last && holds(typed);
  }
  return true;
}

void StreetSearch::findByName(const QueryReading& reading, std::uint8_t index,
                              std::vector<SearchHit>& hits) const {
  if (reading.words.empty())
    return;
  // Start from the word whose beginnings the fewest names hold.
  const NameWord* lead = nullptr;
  std::size_t leadPairs = 0;
  for (const NameWord& word : reading.words) {
    std::size_t pairs = names_.pairCount(names_.wordsBeginning(word.text), kNameFieldBit);
    if (word.raw != word.text)
      pairs += names_.pairCount(names_.wordsBeginning(word.raw), kNameFieldBit);
    if (!lead || pairs < leadPairs) {
      lead = &word;
      leadPairs = pairs;
    }
  }
  std::vector<std::uint32_t> rows = names_.rowsOf(names_.wordsBeginning(lead->text), kNameFieldBit);
  if (lead->raw != lead->text) {
    const auto more = names_.rowsOf(names_.wordsBeginning(lead->raw), kNameFieldBit);
    std::vector<std::uint32_t> joined;
    std::set_union(rows.begin(), rows.end(), more.begin(), more.end(), std::back_inserter(joined));
    rows = std::move(joined);
  }
  ReadName asked;
  asked.words = reading.words;
  const std::string key = nameKey(asked);
  // The rows of a lone word's beginnings hold it; other words and a type
  // word are checked.
  const bool held = reading.words.size() == 1 && !reading.kind;
  hits.reserve(hits.size() + rows.size());
  for (const std::uint32_t row : rows) {
    if (!held && !nameHolds(reading, row))
      continue;
    const std::string_view rowKey =
        std::string_view(keys_).substr(keyStarts_[row], keyStarts_[row + 1] - keyStarts_[row]);
    const bool exact = rowKey == key && (!reading.kind || kinds_[row] == *reading.kind);
    SearchHit hit;
    hit.row = static_cast<int>(row);
    hit.tier = exact ? SearchTier::ExactName : SearchTier::NameWords;
    hit.byName = true;
    hit.reading = index;
    hits.push_back(hit);
  }
}

namespace {

// A word of a vocabulary near a query word, and what the typos cost.
struct NearWord {
  std::uint32_t id;
  int cost;
};

// A row and the least its words cost.
struct RowCost {
  std::uint32_t row;
  int cost;
};

std::size_t pairsOf(const std::vector<NearWord>& near, const WordStartIndex& index,
                    std::uint32_t fields) {
  std::size_t pairs = 0;
  for (const NearWord& word : near)
    pairs += index.pairCount({word.id, word.id + 1}, fields);
  return pairs;
}

template <typename Visit>
void forEachRowNear(const std::vector<NearWord>& near, const WordStartIndex& index,
                    std::uint32_t fields, Visit&& visit) {
  for (const NearWord& word : near) {
    for (std::size_t f = 0; f < index.fieldCount(); ++f) {
      if (fields & (1U << f))
        index.rowsOf(word.id, f).forEach([&](std::uint32_t row) { visit(row, word.cost); });
    }
  }
}

// Rows near the query by name and by their texts, each in row order, as
// `take(row, cost, byName)` in row order: a row near by its name is taken
// by name, however near its texts are.
template <typename Take>
void mergeNearRows(const std::vector<RowCost>& byName, const std::vector<RowCost>& byText,
                   Take take) {
  auto name = byName.begin();
  for (const RowCost& text : byText) {
    bool named = false;
    for (; name != byName.end() && name->row <= text.row; ++name) {
      take(name->row, name->cost, true);
      named = name->row == text.row;
    }
    if (!named)
      take(text.row, text.cost, false);
  }
  for (; name != byName.end(); ++name)
    take(name->row, name->cost, true);
}

}  // namespace

// Finds the rows that hold words near every query word. Keeps a table of a
// cost per row between its calls, made on first use: a search makes one for
// all its readings. Not copyable.
class StreetSearch::NearRows {
 public:
  NearRows() = default;
  NearRows(const NearRows&) = delete;
  NearRows& operator=(const NearRows&) = delete;

  // The rows that hold a word near each query word (one list per query
  // word), ascending, with the sum of the least costs: the query word whose
  // near words hold the fewest pairs first, the others checked in the rows
  // it gives.
  std::vector<RowCost> every(const std::vector<std::vector<NearWord>>& perWord,
                             const WordStartIndex& index, std::uint32_t fields);

 private:
  // The rows that hold one of the near words, ascending, with the least cost.
  std::vector<RowCost> rowsNear(const std::vector<NearWord>& near, const WordStartIndex& index,
                                std::uint32_t fields, std::size_t pairs);
  // Keeps the rows of `found` that hold one of the near words too, adding the least cost.
  void keepRowsNear(std::vector<RowCost>& found, const std::vector<NearWord>& near,
                    const WordStartIndex& index, std::uint32_t fields, std::size_t pairs);
  // Puts each row's least cost into least_, kNoCost elsewhere; clear() ends its use.
  void fill(const std::vector<NearWord>& near, const WordStartIndex& index, std::uint32_t fields);
  void clear() { std::fill(least_.begin(), least_.end(), kNoCost); }

  std::vector<std::uint8_t> least_;  // per row, kNoCost between uses
};

std::vector<RowCost> StreetSearch::NearRows::every(
    const std::vector<std::vector<NearWord>>& perWord, const WordStartIndex& index,
    std::uint32_t fields) {
  std::vector<std::size_t> order(perWord.size());
  std::vector<std::size_t> pairs(perWord.size());
  for (std::size_t w = 0; w < perWord.size(); ++w) {
    order[w] = w;
    pairs[w] = pairsOf(perWord[w], index, fields);
  }
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return pairs[a] < pairs[b]; });
  std::vector<RowCost> found;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t w = order[k];
    if (k == 0)
      found = rowsNear(perWord[w], index, fields, pairs[w]);
    else
      keepRowsNear(found, perWord[w], index, fields, pairs[w]);
    if (found.empty())
      break;
  }
  return found;
}

void StreetSearch::NearRows::fill(const std::vector<NearWord>& near, const WordStartIndex& index,
                                  std::uint32_t fields) {
  least_.resize(index.rowCount(), kNoCost);
  forEachRowNear(near, index, fields, [&](std::uint32_t row, int cost) {
    least_[row] = std::min(least_[row], static_cast<std::uint8_t>(cost));
  });
}

std::vector<RowCost> StreetSearch::NearRows::rowsNear(const std::vector<NearWord>& near,
                                                      const WordStartIndex& index,
                                                      std::uint32_t fields, std::size_t pairs) {
  std::vector<RowCost> rows;
  rows.reserve(pairs);
  if (pairs * 16 < index.rowCount()) {
    // Few: gathered and sorted.
    forEachRowNear(near, index, fields, [&](std::uint32_t row, int cost) {
      rows.push_back({row, cost});
    });
    std::sort(rows.begin(), rows.end(), [](const RowCost& a, const RowCost& b) {
      return std::tie(a.row, a.cost) < std::tie(b.row, b.cost);
    });
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const RowCost& a, const RowCost& b) { return a.row == b.row; }),
               rows.end());
    return rows;
  }
  // Many: read off the table, eight rows at a time past those none holds.
  fill(near, index, fields);
  constexpr std::uint64_t kNone = ~std::uint64_t{0};
  static_assert(kNoCost == 0xFF);
  for (std::size_t row = 0; row < least_.size();) {
    std::uint64_t eight = 0;
    if (row + 8 <= least_.size()) {
      std::memcpy(&eight, &least_[row], 8);
      if (eight == kNone) {
        row += 8;
        continue;
      }
    }
    const std::size_t end = std::min(row + 8, least_.size());
    for (; row < end; ++row) {
      if (least_[row] != kNoCost)
        rows.push_back({static_cast<std::uint32_t>(row), least_[row]});
    }
  }
  clear();
  return rows;
}

void StreetSearch::NearRows::keepRowsNear(std::vector<RowCost>& found,
                                          const std::vector<NearWord>& near,
                                          const WordStartIndex& index, std::uint32_t fields,
                                          std::size_t pairs) {
  std::size_t kept = 0;
  const auto keep = [&](const RowCost& row, int cost) {
    if (cost != kNoCost)
      found[kept++] = {row.row, row.cost + cost};
  };
  if (found.size() * near.size() * index.fieldCount() * 8 < pairs) {
    // Few rows left: each looked up in the near words' rows.
    for (const RowCost& row : found) {
      int least = kNoCost;
      for (const NearWord& word : near) {
        for (std::size_t f = 0; f < index.fieldCount(); ++f) {
          if ((fields & (1U << f)) && word.cost < least &&
              index.rowsOf(word.id, f).contains(row.row))
            least = word.cost;
        }
      }
      keep(row, least);
    }
  } else {
    fill(near, index, fields);
    for (const RowCost& row : found)
      keep(row, least_[row.row]);
    clear();
  }
  found.resize(kept);
}

void StreetSearch::findNear(const QueryReading& reading, std::uint8_t index, FindFields fields,
                            NearRows& rows, std::vector<SearchHit>& hits) const {
  if (reading.words.empty() || reading.words.size() > kMostNearWords)
    return;
  bool names = chosen(fields, FindField::Name);
  std::uint32_t textFields = 0;
  for (std::size_t f = 0; f < kFindFieldCount; ++f) {
    if (fields & (1U << f))
      textFields |= 1U << f;
  }
  // Russian letters read as Latin ones are far too often noise in the other texts.
  bool otherTexts = (textFields & ~kNameFieldBit) != 0 &&
                    reading.source != QueryReading::Source::LatinOnRussianLayout;
  // Per query word, the words of the names' and of the texts' vocabularies near it.
  std::vector<std::vector<NearWord>> byName;
  std::vector<std::vector<NearWord>> byText;
  for (std::size_t w = 0; w < reading.words.size() && (names || otherTexts); ++w) {
    const NameWord& word = reading.words[w];
    // An ordinal with its ending is finished, whatever follows.
    const bool unfinished = reading.unfinished && w + 1 == reading.words.size() && !word.ordinal;
    const fuzzy::Pattern asCompared = fuzzy::patternOf(word.text);
    const fuzzy::Pattern asTyped = fuzzy::patternOf(word.raw);
    // One scan of a vocabulary per word: of the names' alone when no other
    // text is chosen or the word is compared in another form ("1-я" as
    // "1"), else of the texts', whose words hold the names'.
    const bool shared = word.text == word.raw;
    std::vector<NearWord>& nearNames = byName.emplace_back();
    std::vector<NearWord>& nearTexts = byText.emplace_back();
    const auto scan = [&](const WordStartIndex& vocabulary, const Described& described,
                          const fuzzy::Pattern& typed, std::uint32_t id, auto&& take) {
      const fuzzy::Word known = described.word(vocabulary, id);
      if (fuzzy::mayBeNear(typed, known, unfinished)) {
        if (const auto cost = fuzzy::nearness(typed.word.text, known.text, unfinished))
          take(*cost);
      }
    };
    const auto nearName = [&](std::uint32_t id) {
      return [&, id](int cost) { nearNames.push_back({id, cost}); };
    };
    if (names && (!otherTexts || !shared)) {
      for (std::uint32_t id = 0; id < names_.wordCount(); ++id)
        scan(names_, nameWords_, asCompared, id, nearName(id));
    }
    if (otherTexts) {
      for (std::uint32_t id = 0; id < texts_.wordCount(); ++id) {
        scan(texts_, textWords_, asTyped, id, [&](int cost) {
          nearTexts.push_back({id, cost});
          if (names && shared) {
            const WordStartIndex::WordRun same = names_.wordEqualTo(texts_.word(id));
            if (!same.empty())
              nearNames.push_back({same.begin, cost});
          }
        });
      }
      if (names && shared) {
        for (const std::uint32_t id : nameOnlyWords_)
          scan(names_, nameWords_, asCompared, id, nearName(id));
      }
    }
    // A word near nothing leaves nothing to find.
    names = names && !nearNames.empty();
    otherTexts = otherTexts && !nearTexts.empty();
  }
  const std::vector<RowCost> inNames =
      names ? rows.every(byName, names_, kNameFieldBit) : std::vector<RowCost>();
  const std::vector<RowCost> inTexts =
      otherTexts ? rows.every(byText, texts_, textFields) : std::vector<RowCost>();
  mergeNearRows(inNames, inTexts, [&](std::uint32_t row, int cost, bool named) {
    SearchHit hit;
    hit.row = static_cast<int>(row);
    hit.tier = SearchTier::Near;
    hit.reading = index;
    hit.byName = named;
    hit.cost = cost;
    if (named) {
      // Another kind of street than the type word asks for is one confusion away.
      hit.cost += reading.kind && kinds_[row] != *reading.kind ? 1 : 0;
      const int asked = static_cast<int>(reading.words.size()) + (reading.kind ? 1 : 0);
      hit.extraWords = std::max(0, nameWordCounts_[row] - asked);
    }
    hits.push_back(hit);
  });
}

template <typename Read>
std::string StreetSearch::readLatinWords(std::string_view text, Read read) const {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i;
    const bool space = isSpace(text[i]);
    while (end < text.size() && isSpace(text[end]) == space)
      ++end;
    const std::string_view piece = text.substr(i, end - i);
    const bool latin = std::all_of(piece.begin(), piece.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    // A word of Latin letters the directory holds as it is ("XXII") stays.
    if (space || (latin && !texts_.wordEqualTo(find_text::fold(piece)).empty()))
      out += piece;
    else
      out += read(piece);
    i = end;
  }
  return out;
}

HousePlace StreetSearch::housePlace(int row, int house) const {
  const std::string_view directions =
      streetText(table_.recordInNameOrder(row), StreetField::Geoplace);
  const std::vector<HouseRange> ranges = readHouseRanges(directions);
  HousePlace place;
  if (ranges.empty())
    return place;
  if (const auto holding = rangeHolding(ranges, house)) {
    place.kind = HousePlace::Kind::InRange;
    place.range = *holding;
    return place;
  }
  place.kind = HousePlace::Kind::OutsideRanges;
  std::optional<std::size_t> below;
  std::optional<std::size_t> above;
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    if (ranges[r].last < house && (!below || ranges[r].last > ranges[*below].last))
      below = r;
    if (ranges[r].first > house && (!above || ranges[r].first < ranges[*above].first))
      above = r;
  }
  for (const auto r : {below, above}) {
    if (r)
      place.nearest.push_back(*r);
  }
  std::sort(place.nearest.begin(), place.nearest.end());
  return place;
}

SearchAnswer StreetSearch::search(std::string_view utf8Query, FindFields fields) const {
  SearchAnswer answer;
  answer.fields = fields &= kAllFindFields;
  const std::string_view bounded = boundedQuery(utf8Query, kMostWords, answer.wordsIgnored);
  answer.textQuery = FindQuery::parse(bounded);
  if (answer.textQuery.isEmpty() || fields == 0)
    return answer;
  const auto encoded = cp1251::fromUtf8(bounded);
  // "трамвай 4" asks for a route, not for house 4 of a street, and nothing
  // near it: a route's number is never misspelt.
  const bool routes =
      std::any_of(answer.textQuery.terms().begin(), answer.textQuery.terms().end(),
                  [](const FindTerm& term) { return term.kind == FindTerm::Kind::Route; });
  const bool unfinished = answer.wordsIgnored == 0 && !bounded.empty() && !isSpace(bounded.back());
  if (encoded) {
    const std::string folded = find_text::fold(*encoded);
    addReadings(folded, *encoded, QueryReading::Source::AsTyped, unfinished, !routes, answer.house,
                answer.readings);
  }
  std::vector<SearchHit> hits;
  if (chosen(fields, FindField::Name))
    findByNames(answer.readings, hits);
  const bool foundByName = !hits.empty();
  std::vector<bool> found(static_cast<std::size_t>(table_.recordCount()), false);
  for (const SearchHit& hit : hits)
    found[static_cast<std::size_t>(hit.row)] = true;
  // Tier 3: what the finder finds that the names do not.
  for (const int row : finder_.find(answer.textQuery, fields)) {
    if (!found[static_cast<std::size_t>(row)]) {
      found[static_cast<std::size_t>(row)] = true;
      SearchHit hit;
      hit.row = row;
      hit.tier = SearchTier::OtherTexts;
      hits.push_back(hit);
    }
  }
  // Tier 4: near matches, of the query as typed and of its other readings,
  // when no name holds the query: a word the other texts hold may still be
  // a typo of a name.
  if (!foundByName && encoded && !routes) {
    for (const auto& other : otherReadings(*encoded, hits.empty())) {
      const std::string& text = other.first;
      const bool repeated = std::any_of(answer.readings.begin(), answer.readings.end(),
                                        [&](const QueryReading& r) { return r.text == text; });
      if (!repeated)
        addReadings(text, text, other.second, unfinished, true, answer.house, answer.readings);
    }
    addNearMatches(answer.readings, fields, found, hits);
  }
  for (SearchHit& hit : hits) {
    if (hit.byName && answer.house && answer.readings[hit.reading].withHouse)
      hit.house = housePlace(hit.row, answer.house->number);
  }
  const auto firstNear = std::find_if(
      hits.begin(), hits.end(), [](const SearchHit& hit) { return hit.tier == SearchTier::Near; });
  if (firstNear != hits.end()) {
    const QueryReading& used = answer.readings[firstNear->reading];
    if (used.source != QueryReading::Source::AsTyped)
      answer.readAs = cp1251::toUtf8(used.text);
  }
  answer.hits = std::move(hits);
  return answer;
}

void StreetSearch::findByNames(const std::vector<QueryReading>& readings,
                               std::vector<SearchHit>& hits) const {
  for (std::size_t r = 0; r < readings.size(); ++r)
    findByName(readings[r], static_cast<std::uint8_t>(r), hits);
  // A street found by both readings keeps the better; of equals, the one
  // with the house (which comes first). One reading finds each once, in order.
  if (readings.size() > 1) {
    std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
      return std::tuple(a.row, a.tier) < std::tuple(b.row, b.tier);
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const SearchHit& a, const SearchHit& b) { return a.row == b.row; }),
               hits.end());
  }
  // Tier 1 before tier 2, each in the table's order.
  std::stable_partition(hits.begin(), hits.end(),
                        [](const SearchHit& hit) { return hit.tier == SearchTier::ExactName; });
}

std::vector<std::pair<std::string, QueryReading::Source>> StreetSearch::otherReadings(
    const std::string& encoded, bool nothingFound) const {
  std::vector<std::pair<std::string, QueryReading::Source>> others;
  if (transliteration::hasLatin(encoded)) {
    const auto read = [&](auto&& reading) {
      return find_text::fold(readLatinWords(encoded, reading));
    };
    others.emplace_back(read(key_layout::toRussian), QueryReading::Source::OtherLayout);
    // Signs before and after words typed as the signs themselves.
    others.emplace_back(read(key_layout::toRussianWithinWords), QueryReading::Source::OtherLayout);
    // A sign key between letters ("vjkjlt;yfz") is a letter of the other
    // layout, never a transliteration (which writes only ` and ').
    bool layoutSign = false;
    for (std::size_t i = 1; i + 1 < encoded.size(); ++i) {
      layoutSign = layoutSign ||
                   (std::string_view(";,.[]{}<>:\"").find(encoded[i]) != std::string_view::npos &&
                    transliteration::hasLatin(encoded.substr(i - 1, 1)) &&
                    transliteration::hasLatin(encoded.substr(i + 1, 1)));
    }
    for (const auto scheme : transliteration::kSchemes) {
      if (!layoutSign) {
        others.emplace_back(
            read([scheme](std::string_view w) { return transliteration::fromLatin(w, scheme); }),
            QueryReading::Source::Transliterated);
      }
    }
    return others;
  }
  // Latin letters typed with the Russian layout on ("лшкщмф" for "kirova"):
  // only when every key is a Latin letter's and the query finds nothing as typed.
  const std::string latin = key_layout::toUs(encoded);
  const bool plausible = std::all_of(latin.begin(), latin.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || isSpace(c) || c == '-';
  });
  if (plausible && nothingFound && transliteration::hasLatin(latin)) {
    for (const auto scheme : transliteration::kSchemes)
      others.emplace_back(transliteration::fromLatin(latin, scheme),
                          QueryReading::Source::LatinOnRussianLayout);
  }
  return others;
}

void StreetSearch::addNearMatches(const std::vector<QueryReading>& readings, FindFields fields,
                                  const std::vector<bool>& found,
                                  std::vector<SearchHit>& hits) const {
  std::vector<SearchHit> near;
  NearRows rows;
  for (std::size_t r = 0; r < readings.size(); ++r)
    findNear(readings[r], static_cast<std::uint8_t>(r), fields, rows, near);
  // Of a street's near matches the best; none for a street already found.
  std::sort(near.begin(), near.end(), [](const SearchHit& a, const SearchHit& b) {
    return std::tuple(a.row, !a.byName, a.cost, a.extraWords, a.reading) <
           std::tuple(b.row, !b.byName, b.cost, b.extraWords, b.reading);
  });
  std::vector<SearchHit> best;
  for (std::size_t k = 0; k < near.size(); ++k) {
    const auto row = static_cast<std::size_t>(near[k].row);
    if ((k == 0 || near[k - 1].row != near[k].row) && !found[row])
      best.push_back(near[k]);
  }
  std::sort(best.begin(), best.end());
  hits.insert(hits.end(), best.begin(), best.end());
}

SearchMatch StreetSearch::match(const SearchAnswer& answer, const SearchHit& hit) const {
  assert(hit.row >= 0 && hit.row < table_.recordCount());
  SearchMatch found;
  const StreetRecord& record = table_.recordInNameOrder(hit.row);
  if (hit.byName) {
    const QueryReading& reading = answer.readings[hit.reading];
    const std::string folded = find_text::fold(streetText(record, StreetField::Descript));
    std::vector<FindSpan> spans;
    for (const NameWord& nameWord : readNameWords(folded)) {
      const bool typeMatch = reading.kind && nameWord.kind && *nameWord.kind == *reading.kind;
      for (const NameWord& word : reading.words) {
        const bool near = hit.tier == SearchTier::Near &&
                          fuzzy::nearness(word.text, nameWord.text, reading.unfinished).has_value();
        if (nameWord.raw.starts_with(word.raw) && !word.raw.empty())
          spans.push_back({nameWord.at, word.raw.size()});
        else if (begins(nameWord.text, word) || near)
          spans.push_back({nameWord.at, nameWord.length});
      }
      if (typeMatch)
        spans.push_back({nameWord.at, nameWord.length});
    }
    std::sort(spans.begin(), spans.end(),
              [](const FindSpan& a, const FindSpan& b) { return a.at < b.at; });
    std::vector<FindSpan> joined;
    for (const FindSpan& span : spans) {
      if (!joined.empty() && span.at < joined.back().at + joined.back().length)
        joined.back().length =
            std::max(joined.back().length, span.at + span.length - joined.back().at);
      else
        joined.push_back(span);
    }
    found.highlights[static_cast<std::size_t>(FindField::Name)] = std::move(joined);
    return found;
  }
  if (hit.tier == SearchTier::Near) {
    const QueryReading& reading = answer.readings[hit.reading];
    std::vector<fuzzy::Pattern> typed;
    typed.reserve(reading.words.size());
    for (const NameWord& word : reading.words)
      typed.push_back(fuzzy::patternOf(word.raw));
    for (std::size_t f = 0; f < kFindFieldCount; ++f) {
      if (!(answer.fields & (1U << f)))
        continue;
      const std::string folded = find_text::fold(streetText(record, kStreetTextFields[f]));
      find_text::forEachWord(folded, [&](std::size_t at, std::string_view word) {
        const fuzzy::Word known = fuzzy::wordOf(word);
        for (std::size_t w = 0; w < typed.size(); ++w) {
          const bool unfinished = reading.unfinished && w + 1 == typed.size();
          if (fuzzy::mayBeNear(typed[w], known, unfinished) &&
              fuzzy::nearness(reading.words[w].raw, word, unfinished)) {
            found.highlights[f].push_back({at, word.size()});
            return;
          }
        }
      });
    }
  } else {
    found.highlights = finder_.highlights(answer.textQuery, answer.fields, hit.row);
  }
  found.field = firstOtherField(found.highlights);
  found.place =
      found.field == FindField::Name ? SearchMatch::Place::Name : SearchMatch::Place::Text;
  if (found.field == FindField::Location) {
    // A former name ("бывш. ул. Маленкова") that holds every match shows as one.
    const std::string_view location = streetText(record, StreetField::Geocont);
    const auto& spans = found.highlights[static_cast<std::size_t>(FindField::Location)];
    for (const LocationPart& part : readLocationParts(location)) {
      const bool inside = part.kind == LocationPartKind::FormerName &&
                          std::all_of(spans.begin(), spans.end(), [&](const FindSpan& s) {
                            return s.at >= part.at && s.at + s.length <= part.at + part.length;
                          });
      if (inside) {
        found.place = SearchMatch::Place::FormerName;
        found.formerName = {part.at, part.length};
      }
    }
  }
  return found;
}
