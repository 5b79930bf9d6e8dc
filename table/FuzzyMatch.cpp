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
  std::array<std::size_t, 256> lastRow{};
  const auto band = static_cast<std::size_t>(bound);
  d[0][0] = 0;
  for (std::size_t j = 1; j <= n; ++j)
    d[0][j] = j <= band ? d[0][j - 1] + dropCost(c, word, j) : kInfinity;
  bestPrefix = m == 0 ? 0 : kInfinity;
  for (std::size_t i = 1; i <= m; ++i) {
    auto& cur = d[i];
    const auto& up = d[i - 1];
    const std::uint8_t t = at(typed, i - 1);
    cur[0] = i <= band ? up[0] + dropCost(c, typed, i) : kInfinity;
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
      best = std::min(best, up[j] + dropCost(c, typed, i));
      best = std::min(best, cur[j - 1] + dropCost(c, word, j));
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
    lastRow[t] = i;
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

std::uint64_t lettersOf(std::string_view word) {
  std::uint64_t letters = 0;
  for (const char c : word) {
    const auto b = static_cast<std::uint8_t>(c);
    // Small Russian letters have a bit each, the other bytes share the rest.
    const unsigned bit = b >= 0xE0 ? b - 0xE0U : 32 + b % 32;
    letters |= std::uint64_t{1} << bit;
  }
  return letters;
}

bool mayBeNear(std::string_view typed, std::uint64_t typedLetters, std::string_view word,
               std::uint64_t wordLetters, bool unfinished) {
  if (typed.size() > kLongestWord || word.size() > kLongestWord)
    return false;
  // Each letter of one word missing from the other takes an edit of at least
  // half cost; ц for тс mends two at once.
  static const std::uint64_t te = lettersOf(cp1251::fromUtf8("т").value());
  static const std::uint64_t es = lettersOf(cp1251::fromUtf8("с").value());
  const auto missing = [&](std::uint64_t from, std::uint64_t in) {
    std::uint64_t gone = from & ~in;
    if ((gone & te) && (gone & es))
      gone &= ~es;
    return std::popcount(gone);
  };
  const int whole = allowance(word);
  const std::size_t shorter = std::min(typed.size(), word.size());
  const std::size_t longer = std::max(typed.size(), word.size());
  if (whole > 0 && longer - shorter <= static_cast<std::size_t>(whole) &&
      std::max(missing(typedLetters, wordLetters), missing(wordLetters, typedLetters)) <= whole)
    return true;
  // An unfinished word is near a beginning of the word: one no longer than
  // it and its allowance, and no shorter than it less its allowance.
  const int begun = unfinished ? allowance(typed) : 0;
  if (begun <= 0 || typed.size() > word.size() + static_cast<std::size_t>(begun))
    return false;
  const auto bound = static_cast<std::size_t>(begun);
  const std::uint64_t longest = lettersOf(word.substr(0, typed.size() + bound));
  const std::uint64_t shortest =
      lettersOf(word.substr(0, typed.size() > bound ? typed.size() - bound : 0));
  return missing(typedLetters, longest) <= begun && missing(shortest, typedLetters) <= begun;
}

}  // namespace fuzzy
