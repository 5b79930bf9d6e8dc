/*
 * Builds an inverted index from the words of a table's text fields to the rows holding them, and
 * answers queries by word or by prefix. The constructor gathers (word, row) pairs, numbers the
 * words in byte order and lays the rows out per field and word; a last step turns long row lists
 * into bitmaps. A prefix search yields a run of neighbouring word ids, which the counting, marking
 * and row-gathering methods then take together with a bit mask of fields. A word's rows in a field
 * stand either in the shared list array or in a bitmap, so those methods consult both.
 */
#include "table/WordStartIndex.h"

#include "table/FindText.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace {

// Counts reserved rather than used space, so spare capacity left by growth is included.
template <typename T>
std::size_t capacityBytes(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

}  // namespace

WordStartIndex::WordStartIndex(std::size_t rows, std::size_t fields, const TextOf& textOf)
    : rows_(rows), fields_(fields) {
  // Rows are stored as 32-bit numbers from here on.
  assert(rows < std::numeric_limits<std::uint32_t>::max());
  // Pass 1: a provisional id per word in order of first sight, and per
  // field the (id, row) pairs, each pair once.
  std::unordered_map<std::string_view, std::uint32_t> ids;
  // Holds views, not copies: the bytes behind each word must stay in place until words_ has copied
  // them below.
  std::vector<std::string_view> seen;
  std::vector<std::vector<std::uint32_t>> pairIds(fields);
  std::vector<std::vector<std::uint32_t>> pairRows(fields);
  // With 100 rows, field 1 and row 5 give stamp 106. The leading 1 keeps 0 free to mean that a new
  // word has no pair yet.
  std::vector<std::uint64_t> lastPair;  // per id: 1 + field * rows + row of its last pair
  for (std::size_t field = 0; field < fields; ++field) {
    for (std::size_t row = 0; row < rows; ++row) {
      const std::uint64_t stamp = 1 + field * rows + row;
      find_text::forEachWord(textOf(row, field), [&](std::size_t, std::string_view word) {
        const auto [it, added] = ids.try_emplace(word, static_cast<std::uint32_t>(seen.size()));
        if (added) {
          seen.push_back(word);
          lastPair.push_back(0);
        }
        // A word repeated within one text of a row is posted once, so the lists hold no
        // duplicates.
        if (lastPair[it->second] == stamp)
          return;
        lastPair[it->second] = stamp;
        pairIds[field].push_back(it->second);
        pairRows[field].push_back(static_cast<std::uint32_t>(row));
      });
    }
  }
  // The vocabulary in byte order.
  std::vector<std::uint32_t> order(seen.size());
  std::iota(order.begin(), order.end(), 0U);
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return seen[a] < seen[b]; });
  // The inverse of `order`, from provisional id to final id: words first seen as c, a, b give
  // order {1, 2, 0} and rank {2, 0, 1}.
  std::vector<std::uint32_t> rank(seen.size());
  std::size_t bytes = 0;
  for (std::uint32_t r = 0; r < order.size(); ++r) {
    rank[order[r]] = r;
    bytes += seen[order[r]].size();
  }
  words_.reserve(bytes);
  wordStarts_.reserve(order.size() + 1);
  for (const std::uint32_t id : order) {
    wordStarts_.push_back(static_cast<std::uint32_t>(words_.size()));
    words_ += seen[id];
  }
  // A closing entry, so that the last word's length is also the difference of two neighbouring
  // starts.
  wordStarts_.push_back(static_cast<std::uint32_t>(words_.size()));
  // Pass 2: per field a counting sort of its pairs by word rank; rows stay
  // ascending within a word because pass 1 met them in order.
  const std::size_t words = order.size();
  std::size_t pairs = 0;
  for (const auto& p : pairIds)
    pairs += p.size();
  assert(pairs < std::numeric_limits<std::uint32_t>::max());
  // Each field owns words + 1 slots: a start per word and one end, so a word's rows lie between
  // its slot and the next.
  pairStarts_.assign(fields * (words + 1), 0);
  postedRows_.resize(pairs);
  std::size_t at = 0;
  for (std::size_t field = 0; field < fields; ++field) {
    std::uint32_t* starts = &pairStarts_[field * (words + 1)];
    // Counts go one slot to the right so that the running sum turns them into starts: counts 2, 0,
    // 3 with `at` 10 become 10, 12, 12, 15.
    for (const std::uint32_t id : pairIds[field])
      ++starts[rank[id] + 1];
    starts[0] = static_cast<std::uint32_t>(at);
    for (std::size_t w = 1; w <= words; ++w)
      starts[w] += starts[w - 1];
    // Write positions are a copy, since placing the rows advances them while the starts must stay.
    std::vector<std::uint32_t> next(starts, starts + words);
    for (std::size_t k = 0; k < pairIds[field].size(); ++k)
      postedRows_[next[rank[pairIds[field][k]]]++] = pairRows[field][k];
    at = starts[words];
  }
  keepCommonWordsAsBitmaps();
}

// Measures first, then rebuilds the lists without the common words' rows. Needs pairStarts_ and
// postedRows_ complete, with rows still in list form.
void WordStartIndex::keepCommonWordsAsBitmaps() {
  // A list of n rows takes 4 n bytes, a bitmap 8 bytes per 64 rows.
  const auto common = [&](std::size_t rows) { return rows > 2 * bitmapWords(); };
  std::size_t kept = 0;
  std::size_t dense = 0;
  for (std::size_t k = 0; k + 1 < pairStarts_.size(); ++k) {
    if (k % (wordCount() + 1) == wordCount())
      continue;  // a field's end
    const std::size_t rows = pairStarts_[k + 1] - pairStarts_[k];
    if (common(rows))
      ++dense;
    else
      kept += rows;
  }
  if (dense == 0)
    return;
  std::vector<std::uint32_t> lists;
  lists.reserve(kept);
  denseKeys_.reserve(dense);
  denseCounts_.reserve(dense);
  denseBits_.assign(dense * bitmapWords(), 0);
  // Kept apart from pairStarts_, whose old bounds are still read for the words to come.
  std::vector<std::uint32_t> starts(pairStarts_.size(), 0);
  for (std::size_t field = 0; field < fields_; ++field) {
    const std::size_t base = field * (wordCount() + 1);
    for (std::uint32_t id = 0; id < wordCount(); ++id) {
      const std::uint32_t* begin = postedRows_.data() + pairStarts_[base + id];
      const std::uint32_t* end = postedRows_.data() + pairStarts_[base + id + 1];
      // Set for common words too: nothing is added to `lists` for them, so the next start is equal
      // and their list reads as empty.
      starts[base + id] = static_cast<std::uint32_t>(lists.size());
      if (!common(static_cast<std::size_t>(end - begin))) {
        lists.insert(lists.end(), begin, end);
        continue;
      }
      // The number of keys so far is this bitmap's index, so the address is taken before the key
      // is added.
      std::uint64_t* bits = &denseBits_[denseKeys_.size() * bitmapWords()];
      for (const std::uint32_t* row = begin; row != end; ++row)
        bits[*row / 64] |= std::uint64_t{1} << (*row % 64);
      // Keys are added by field, then by id; the binary searches in denseRange and rowsOf rely on
      // that order.
      denseKeys_.push_back(keyOf(field, id));
      denseCounts_.push_back(static_cast<std::uint32_t>(end - begin));
    }
    starts[base + wordCount()] = static_cast<std::uint32_t>(lists.size());
  }
  pairStarts_ = std::move(starts);
  postedRows_ = std::move(lists);
}

std::span<const std::uint64_t> WordStartIndex::bitmap(std::size_t dense) const {
  return std::span<const std::uint64_t>(denseBits_).subspan(dense * bitmapWords(), bitmapWords());
}

bool WordStartIndex::Rows::contains(std::uint32_t row) const {
  // A bitmap, when there is one, decides alone. Row 70 is bit 6 of word 1; a row past the bitmap
  // is reported as absent.
  if (!bits_.empty())
    return row / 64 < bits_.size() && (bits_[row / 64] >> (row % 64) & 1) != 0;
  return std::binary_search(list_.begin(), list_.end(), row);
}

std::string_view WordStartIndex::word(std::uint32_t id) const {
  assert(id < wordCount());
  return std::string_view(words_).substr(wordStarts_[id], wordStarts_[id + 1] - wordStarts_[id]);
}

// Byte order puts the words sharing a prefix side by side, so two binary searches find the run.
// For ab, abc, abd, b the prefix "ab" gives {0, 3}; an empty prefix gives all words, and no match
// an empty run.
WordStartIndex::WordRun WordStartIndex::wordsBeginning(std::string_view prefix) const {
  const auto count = static_cast<std::uint32_t>(wordCount());
  std::uint32_t low = 0;
  std::uint32_t high = count;
  // The first word not before the prefix …
  while (low < high) {
    const std::uint32_t mid = low + (high - low) / 2;
    if (word(mid) < prefix)
      low = mid + 1;
    else
      high = mid;
  }
  const std::uint32_t begin = low;
  // … and the first after it that does not begin with it.
  high = count;
  while (low < high) {
    const std::uint32_t mid = low + (high - low) / 2;
    if (word(mid).starts_with(prefix))
      low = mid + 1;
    else
      high = mid;
  }
  return {begin, low};
}

WordStartIndex::WordRun WordStartIndex::wordEqualTo(std::string_view wanted) const {
  // A word sorts before its own extensions, so an exact match can only be the first of the run.
  const WordRun run = wordsBeginning(wanted);
  if (!run.empty() && word(run.begin) == wanted)
    return {run.begin, run.begin + 1};
  return {run.begin, run.begin};
}

WordStartIndex::Rows WordStartIndex::rowsOf(std::uint32_t id, std::size_t field) const {
  assert(id < wordCount() && field < fields_);
  Rows rows;
  const std::uint32_t* starts = &pairStarts_[field * (wordCount() + 1)];
  rows.list_ = {postedRows_.data() + starts[id], starts[id + 1] - starts[id]};
  rows.count_ = rows.list_.size();
  // For a common word the list just taken is empty, and the bitmap and its stored count replace
  // it.
  const auto dense = std::lower_bound(denseKeys_.begin(), denseKeys_.end(), keyOf(field, id));
  if (dense != denseKeys_.end() && *dense == keyOf(field, id)) {
    const auto k = static_cast<std::size_t>(dense - denseKeys_.begin());
    rows.bits_ = bitmap(k);
    rows.count_ = denseCounts_[k];
  }
  return rows;
}

// Counts pairs, not distinct rows: a row with two words of the run, or one word in two fields,
// counts twice. Bit f of `fields` selects field f, so 5 means fields 0 and 2.
std::size_t WordStartIndex::pairCount(WordRun run, std::uint32_t fields) const {
  std::size_t count = 0;
  for (std::size_t field = 0; field < fields_; ++field) {
    if (fields & (1U << field)) {
      const std::uint32_t* starts = &pairStarts_[field * (wordCount() + 1)];
      count += starts[run.end] - starts[run.begin];
      const auto [from, to] = denseRange(run, field);
      for (std::size_t k = from; k < to; ++k)
        count += denseCounts_[k];
    }
  }
  return count;
}

std::pair<std::size_t, std::size_t> WordStartIndex::denseRange(WordRun run,
                                                               std::size_t field) const {
  // The run's common words in one field have neighbouring keys, so their bitmaps form one
  // half-open index range, empty when the run has none.
  const auto from = std::lower_bound(denseKeys_.begin(), denseKeys_.end(), keyOf(field, run.begin));
  const auto to = std::lower_bound(from, denseKeys_.end(), keyOf(field, run.end));
  return {static_cast<std::size_t>(from - denseKeys_.begin()),
          static_cast<std::size_t>(to - denseKeys_.begin())};
}

// Follows the loops of mark: one step per listed row and one per bitmap word. 30 listed rows and
// two bitmaps of 100 words cost 230.
std::size_t WordStartIndex::markCost(WordRun run, std::uint32_t fields) const {
  std::size_t cost = 0;
  for (std::size_t field = 0; field < fields_; ++field) {
    if (fields & (1U << field)) {
      const std::uint32_t* starts = &pairStarts_[field * (wordCount() + 1)];
      const auto [from, to] = denseRange(run, field);
      cost += starts[run.end] - starts[run.begin] + (to - from) * bitmapWords();
    }
  }
  return cost;
}

// Adds to `marked` without clearing it, so calls for several runs or fields accumulate their
// union.
void WordStartIndex::mark(WordRun run, std::uint32_t fields,
                          std::vector<std::uint64_t>& marked) const {
  assert(marked.size() == bitmapWords());
  for (std::size_t field = 0; field < fields_; ++field) {
    if (!(fields & (1U << field)))
      continue;
    // A run's pairs in one field lie side by side.
    const std::uint32_t* starts = &pairStarts_[field * (wordCount() + 1)];
    for (std::uint32_t k = starts[run.begin]; k < starts[run.end]; ++k)
      marked[postedRows_[k] / 64] |= std::uint64_t{1} << (postedRows_[k] % 64);
    const auto [from, to] = denseRange(run, field);
    for (std::size_t k = from; k < to; ++k) {
      const std::span<const std::uint64_t> bits = bitmap(k);
      for (std::size_t w = 0; w < bits.size(); ++w)
        marked[w] |= bits[w];
    }
  }
}

std::vector<std::uint32_t> WordStartIndex::rowsOf(WordRun run, std::uint32_t fields) const {
  std::vector<std::uint32_t> rows;
  const std::size_t pairs = pairCount(run, fields);
  if (pairs == 0)
    return rows;
  // Few pairs (and so no common word's): gathered and sorted; many: marked
  // in a bitmap of the rows, which costs a pass over the rows but no sort.
  if (pairs < rows_ / 32) {
    rows.reserve(pairs);
    for (std::size_t field = 0; field < fields_; ++field) {
      if (!(fields & (1U << field)))
        continue;
      const std::uint32_t* starts = &pairStarts_[field * (wordCount() + 1)];
      rows.insert(rows.end(), postedRows_.begin() + starts[run.begin],
                  postedRows_.begin() + starts[run.end]);
    }
    // Lists of different words and fields overlap and are ascending only within themselves;
    // sorting also brings duplicates together for unique.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
  }
  std::vector<std::uint64_t> marked(bitmapWords(), 0);
  mark(run, fields, marked);
  for (std::size_t w = 0; w < marked.size(); ++w) {
    // Each round takes the lowest set bit and clears it, so rows come out ascending and distinct,
    // as in the sorted way: bits 0 and 2 of word 1 give rows 64 and 66.
    for (std::uint64_t bits = marked[w]; bits != 0; bits &= bits - 1)
      rows.push_back(
          static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
  }
  return rows;
}

std::size_t WordStartIndex::heapBytes() const {
  return words_.capacity() + capacityBytes(wordStarts_) + capacityBytes(pairStarts_) +
         capacityBytes(postedRows_) + capacityBytes(denseKeys_) + capacityBytes(denseCounts_) +
         capacityBytes(denseBits_);
}
