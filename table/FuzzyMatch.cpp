#include "table/FuzzyMatch.h"

#include "table/Cp1251.h"
#include "table/KeyLayout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzy {
namespace {

bool isLatin(char c) {
  return c >= 'a' && c <= 'z';
}

// The confusions, each half an edit: a letter written for another (both
// ways), a letter dropped or added (the second empty), two letters for one.
struct Confusion {
  const char* a;
  const char* b;
};
constexpr Confusion kConfusions[] = {
    {"е", "э"}, {"е", "и"}, {"э", "и"}, {"а", "о"}, {"ш", "щ"}, {"ь", ""}, {"ъ", ""}, {"ц", "тс"},
};
// A doubled one of these may be written single, a single one doubled.
constexpr const char* kConsonants = "бвгджзйклмнпрстфхцчшщ";

constexpr int kInfinity = 1 << 20;

struct Costs {
  std::array<std::array<std::uint8_t, 256>, 256> substitute{};
  std::array<std::uint8_t, 256> dropOrAdd{};  // deleting or inserting the letter
  std::array<bool, 256> consonant{};
  struct TwoForOne {
    char one;
    char first;
    char second;
  };
  std::vector<TwoForOne> twoForOne;  // one letter written as two, or two as one
};

std::uint8_t byteOf(const std::string& s) {
  return static_cast<std::uint8_t>(s[0]);
}

Costs makeCosts() {
  Costs c;
  for (std::size_t a = 0; a < 256; ++a) {
    c.dropOrAdd[a] = kEditCost;
    for (std::size_t b = 0; b < 256; ++b) {
      const bool neighbours = key_layout::areNeighbours(static_cast<char>(a), static_cast<char>(b));
      c.substitute[a][b] = a == b ? 0 : neighbours ? 1 : kEditCost;
    }
  }
  for (const Confusion& confusion : kConfusions) {
    const std::string a = cp1251::fromUtf8(confusion.a).value();
    const std::string b = cp1251::fromUtf8(confusion.b).value();
    if (b.empty())
      c.dropOrAdd[byteOf(a)] = 1;
    else if (b.size() == 1)
      c.substitute[byteOf(a)][byteOf(b)] = c.substitute[byteOf(b)][byteOf(a)] = 1;
    else
      c.twoForOne.push_back({a[0], b[0], b[1]});
  }
  const std::string consonants = cp1251::fromUtf8(kConsonants).value();
  for (const char consonant : consonants)
    c.consonant[static_cast<std::uint8_t>(consonant)] = true;
  return c;
}

const Costs& costs() {
  static const Costs made = makeCosts();
  return made;
}

std::uint8_t at(std::string_view s, std::size_t i) {
  return static_cast<std::uint8_t>(s[i]);
}

// The cost of deleting s[i - 1], the last letter of s's first i: half an
// edit for a letter that may be dropped and for the second of a doubled
// consonant.
int dropCost(const Costs& c, std::string_view s, std::size_t i) {
  const std::uint8_t letter = at(s, i - 1);
  if (i >= 2 && c.consonant[letter] && at(s, i - 2) == letter)
    return 1;
  return c.dropOrAdd[letter];
}

// The edit distance table of `typed` (rows) against `word` (columns), the
// unrestricted Damerau–Levenshtein of Lowrance and Wagner (a swap may be
// followed by edits between the swapped letters), filled row by row with
// cells farther than `bound` from the diagonal left out. Returns the
// distance to the whole word and, in `bestPrefix`, the least distance to a
// beginning of it; kInfinity where beyond the bound.
int fill(std::string_view typed, std::string_view word, int bound, int& bestPrefix) {
  const Costs& c = costs();
  const std::size_t m = typed.size();
  const std::size_t n = word.size();
  std::array<std::array<int, kLongestWord + 1>, kLongestWord + 1> d;
  // Per letter, the last row whose typed letter it is (0: none yet).
  std::array<std::uint8_t, 256> lastRow{};
  // What deleting each typed letter and inserting each letter of the word costs.
  std::array<int, kLongestWord + 1> dropTyped;
  std::array<int, kLongestWord + 1> addWord;
  for (std::size_t i = 1; i <= m; ++i)
    dropTyped[i] = dropCost(c, typed, i);
  for (std::size_t j = 1; j <= n; ++j)
    addWord[j] = dropCost(c, word, j);
  const auto band = static_cast<std::size_t>(bound);
  d[0][0] = 0;
  for (std::size_t j = 1; j <= n; ++j)
    d[0][j] = j <= band ? d[0][j - 1] + addWord[j] : kInfinity;
  bestPrefix = m == 0 ? 0 : kInfinity;
  for (std::size_t i = 1; i <= m; ++i) {
    auto& cur = d[i];
    const auto& up = d[i - 1];
    const std::uint8_t t = at(typed, i - 1);
    cur[0] = i <= band ? up[0] + dropTyped[i] : kInfinity;
    int least = cur[0];
    const std::size_t from = i > band ? i - band : 1;
    const std::size_t to = std::min(n, i + band);
    for (std::size_t j = 1; j < from; ++j)
      cur[j] = kInfinity;
    std::size_t lastColumn = 0;  // the last column of this row whose letter is t
    for (std::size_t j = from; j <= to; ++j) {
      const std::uint8_t w = at(word, j - 1);
      const std::size_t k = lastRow[w];
      const std::size_t l = lastColumn;
      if (t == w)
        lastColumn = j;
      int best = up[j - 1] + c.substitute[t][w];
      best = std::min(best, up[j] + dropTyped[i]);
      best = std::min(best, cur[j - 1] + addWord[j]);
      if (k > 0 && l > 0 && d[k - 1][l - 1] < kInfinity) {
        const auto between = static_cast<int>((i - k - 1) + (j - l - 1));
        best = std::min(best, d[k - 1][l - 1] + kEditCost * (1 + between));
      }
      for (const Costs::TwoForOne& r : c.twoForOne) {
        // Two typed letters for one of the word, or one typed for two.
        if (i >= 2 && w == static_cast<std::uint8_t>(r.one) &&
            at(typed, i - 2) == static_cast<std::uint8_t>(r.first) &&
            t == static_cast<std::uint8_t>(r.second))
          best = std::min(best, d[i - 2][j - 1] + 1);
        if (j >= 2 && t == static_cast<std::uint8_t>(r.one) &&
            at(word, j - 2) == static_cast<std::uint8_t>(r.first) &&
            w == static_cast<std::uint8_t>(r.second))
          best = std::min(best, up[j - 2] + 1);
      }
      cur[j] = best;
      least = std::min(least, best);
    }
    for (std::size_t j = to + 1; j <= n; ++j)
      cur[j] = kInfinity;
    lastRow[t] = static_cast<std::uint8_t>(i);
    if (least > bound)
      return kInfinity;
  }
  for (std::size_t j = 0; j <= n; ++j)
    bestPrefix = std::min(bestPrefix, d[m][j]);
  return d[m][n];
}

}  // namespace

int allowance(std::string_view word) {
  if (std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return word.size() < 4 ? 0 : word.size() < 8 ? kEditCost : 2 * kEditCost;
}

std::optional<int> distance(std::string_view typed, std::string_view word, int bound) {
  if (typed == word)
    return 0;
  if (bound <= 0 || typed.size() > kLongestWord || word.size() > kLongestWord)
    return std::nullopt;
  const std::size_t longer = std::max(typed.size(), word.size());
  if (longer - std::min(typed.size(), word.size()) > static_cast<std::size_t>(bound))
    return std::nullopt;
  int prefix = 0;
  const int cost = fill(typed, word, bound, prefix);
  return cost <= bound ? std::optional<int>(cost) : std::nullopt;
}

std::optional<int> nearness(std::string_view typed, std::string_view word, bool unfinished) {
  if (typed.empty())
    return std::nullopt;
  if (typed == word || (unfinished && !typed.empty() && word.starts_with(typed)))
    return 0;
  if (typed.size() > kLongestWord || word.size() > kLongestWord)
    return std::nullopt;
  const int whole = allowance(word);
  const int begun = unfinished ? allowance(typed) : 0;
  const int bound = std::max(whole, begun);
  if (bound <= 0 || typed.size() > kLongestWord || word.size() > kLongestWord)
    return std::nullopt;
  // A beginning of the word may be far shorter than the word; the whole word not.
  if (begun <= 0 && (std::max(typed.size(), word.size()) - std::min(typed.size(), word.size())) >
                        static_cast<std::size_t>(whole))
    return std::nullopt;
  if (typed.size() > word.size() + static_cast<std::size_t>(bound))
    return std::nullopt;
  int prefix = 0;
  const int cost = fill(typed, word, bound, prefix);
  std::optional<int> best;
  if (cost <= whole)
    best = cost;
  if (unfinished && prefix <= begun)
    best = std::min(best.value_or(prefix), prefix);
  return best;
}

std::uint32_t lettersOf(std::string_view word) {
  std::uint32_t letters = 0;
  for (const char c : word) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b >= 0xE0)  // а … я
      letters |= std::uint32_t{1} << (b - 0xE0U);
    else if (b >= 'a' &&
             b <= 'z')  // sharing bits with а … щ: a word's bits still hold its letters'
      letters |= std::uint32_t{1} << (b - 'a');
  }
  return letters;
}

Word wordOf(std::string_view text) {
  return {text, lettersOf(text), static_cast<std::uint8_t>(allowance(text))};
}

namespace {

constexpr std::uint32_t kTe = std::uint32_t{1} << (0xF2 - 0xE0);   // т
constexpr std::uint32_t kEs = std::uint32_t{1} << (0xF1 - 0xE0);   // с
constexpr std::uint32_t kTse = std::uint32_t{1} << (0xF6 - 0xE0);  // ц

// Returns true iff at most `most` letters of `from` are missing from `in`:
// each takes an edit of at least half cost, and ц for тс mends two at once.
bool fewMissing(std::uint32_t from, std::uint32_t in, int most) {
  std::uint32_t gone = from & ~in;
  if ((gone & kTe) && (gone & kEs))
    gone &= ~kEs;
  return std::popcount(gone) <= most;
}

}  // namespace

Pattern patternOf(std::string_view typed) {
  Pattern pattern;
  pattern.word = wordOf(typed);
  for (std::size_t i = 0; i < std::min(typed.size(), kLongestWord); ++i)
    pattern.places[static_cast<std::uint8_t>(typed[i])] |= std::uint64_t{1} << i;
  pattern.latinLetters = static_cast<int>(std::count_if(typed.begin(), typed.end(), isLatin));
  return pattern;
}

namespace {

// The plain edit distance (insert, delete, substitute, each one) of the
// typed word to the whole of `known`, and its least to a beginning of it:
// Myers' bit-parallel table as Hyyrö writes it, a column per letter. Stops
// once neither can come within its bound.
void plainDistances(const Pattern& typed, std::string_view known, int wholeBound, int begunBound,
                    int& whole, int& begun) {
  const auto m = static_cast<int>(typed.word.text.size());
  const std::uint64_t all = m == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << m) - 1;
  const std::uint64_t last = std::uint64_t{1} << (m - 1);
  std::uint64_t pv = all;
  std::uint64_t mv = 0;
  int score = m;
  begun = m;
  const auto n = static_cast<int>(known.size());
  for (int j = 0; j < n; ++j) {
    const std::uint64_t eq =
        typed.places[static_cast<std::uint8_t>(known[static_cast<std::size_t>(j)])];
    const std::uint64_t xv = eq | mv;
    const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
    std::uint64_t ph = mv | ~(xh | pv);
    std::uint64_t mh = pv & xh;
    if (ph & last)
      ++score;
    else if (mh & last)
      --score;
    ph = (ph << 1) | 1;
    mh <<= 1;
    pv = (mh | ~(xv | ph)) & all;
    mv = ph & xv & all;
    begun = std::min(begun, score);
    // Later columns cost at least one more each for a beginning, and can
    // lower the whole word's by one each at most.
    if (j + 1 - m > begunBound && score - (n - j - 1) > wholeBound) {
      whole = score - (n - j - 1);
      return;
    }
  }
  whole = score;
}

}  // namespace

bool mayBeNear(const Pattern& typed, const Word& known, bool unfinished) {
  const Word& word = typed.word;
  if (word.text.size() > kLongestWord || known.text.size() > kLongestWord ||
      (!unfinished && known.allowance == 0))
    return known.text == word.text;
  // Each Latin letter of a typed word costs a whole edit in a word that has none.
  if (typed.latinLetters > 0 &&
      2 * typed.latinLetters > std::max<int>(known.allowance, unfinished ? word.allowance : 0) &&
      std::none_of(known.text.begin(), known.text.end(), isLatin))
    return false;
  // Each letter of one word missing from the other takes an edit.
  const int whole = known.allowance;
  const std::size_t shorter = std::min(word.text.size(), known.text.size());
  const std::size_t longer = std::max(word.text.size(), known.text.size());
  const bool wholeMay = whole > 0 && longer - shorter <= static_cast<std::size_t>(whole) &&
                        fewMissing(word.letters, known.letters, whole) &&
                        fewMissing(known.letters, word.letters, whole);
  // An unfinished word is near a beginning of the word: one no longer than
  // it and its allowance. The whole word's letters hold those of any
  // beginning; the letters of its beginning as long as the typed word less
  // its allowance are in every one.
  const int begunBound = unfinished ? word.allowance : 0;
  const std::size_t size = word.text.size();
  bool begunMay = false;
  if (begunBound > 0 && size <= known.text.size() + static_cast<std::size_t>(begunBound)) {
    const auto bound = static_cast<std::size_t>(begunBound);
    const std::size_t least = size > bound ? size - bound : 0;
    // The known word's letters first: they are at hand, the beginning's are counted.
    begunMay = fewMissing(word.letters, known.letters, begunBound) &&
               fewMissing(lettersOf(known.text.substr(0, least)), word.letters, begunBound);
  }
  if (!wholeMay && !begunMay) {
    return unfinished && !word.text.empty() && !known.text.empty() &&
           known.text[0] == word.text[0] && known.text.starts_with(word.text);
  }
  if (word.text.empty())
    return true;
  // Every edit costs at least half, so the plain distance is at most the
  // cost; only ц for тс, two plain edits, costs half: with a ц about, twice.
  const bool tse = ((word.letters | known.letters) & kTse) != 0;
  const int wholeLimit = wholeMay ? (tse ? 2 : 1) * whole : -1;
  const int begunLimit = begunMay ? (tse ? 2 : 1) * begunBound : -1;
  int plainWhole = 0;
  int plainBegun = 0;
  plainDistances(typed, known.text, wholeLimit, begunLimit, plainWhole, plainBegun);
  return plainWhole <= wholeLimit || plainBegun <= begunLimit;
}

}  // namespace fuzzy
