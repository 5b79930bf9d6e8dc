#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// How near a typed word is to a word of the directory: a Damerau–Levenshtein
// distance (insert, delete, substitute, swap two neighbours) in which the
// slips Russian writers make count half an edit. Costs count halves: an edit
// costs kEditCost, a confusion 1. The confusions are a small table
// (FuzzyMatch.cpp): е/э/и (ё folds to е), а/о, ш/щ, ь or ъ dropped or added,
// a doubled consonant written single or the reverse (нн/н), ц/тс, and two
// neighbouring keys of the Russian layout. Works on folded Windows-1251 text.
namespace fuzzy {

inline constexpr int kEditCost = 2;
// Words longer than this are never near anything.
inline constexpr std::size_t kLongestWord = 40;

// The most a typo may cost in `word`: nothing under 4 letters and in a word
// with a digit, one edit in 4 to 7 letters, two from 8.
int allowance(std::string_view word);

// The cost of turning `typed` into `word`, when it is at most `bound`.
std::optional<int> distance(std::string_view typed, std::string_view word, int bound);

// How near `typed` is to `word` as the user means it: the distance within
// the word's allowance; when `unfinished` (the user is still typing it), also
// the distance to a beginning of the word within the typed word's
// allowance, so "пушкн" is near "пушкинская". The smaller of the two, or
// nullopt when neither is within its allowance. Equal words cost 0, and so
// does an unfinished word that begins `word`; an empty word is near nothing.
std::optional<int> nearness(std::string_view typed, std::string_view word, bool unfinished);

// A word with what the quick test before nearness needs: a scan of a
// vocabulary makes these once per word. Intentionally copyable.
struct Word {
  std::string_view text;
  // Bit k set iff the word holds the k-th small letter а … я or the k-th
  // Latin letter a … z: two words with a letter in common share its bit.
  std::uint32_t letters = 0;
  std::uint8_t allowance = 0;  // allowance(text)
};
std::uint32_t lettersOf(std::string_view word);
Word wordOf(std::string_view text);

// A typed word made ready for many quick tests: its Word and, per byte,
// the bits of the places that hold it (for Myers' bit-parallel distance).
// Intentionally copyable.
struct Pattern {
  Word word;
  std::array<std::uint64_t, 256> places{};
  int latinLetters = 0;  // of a … z: no confusion makes one of them cheap
};
Pattern patternOf(std::string_view typed);

// Returns false when the typed word is certainly not near `known`: their
// lengths differ, more letters of one are missing from the other, or their
// plain edit distance (every edit one, as counted bit-parallel) is larger,
// than the allowances admit. Cheap: a scan of a vocabulary tests this
// before nearness.
bool mayBeNear(const Pattern& typed, const Word& known, bool unfinished);

}  // namespace fuzzy
