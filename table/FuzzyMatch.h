#pragma once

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
// does an unfinished word that begins `word`.
std::optional<int> nearness(std::string_view typed, std::string_view word, bool unfinished);

// The letters a word holds, one bit per letter (some letters share a bit),
// for a quick test before nearness: see mayBeNear.
std::uint64_t lettersOf(std::string_view word);

// Returns false when `typed` is certainly not near `word`, whose letters
// are `wordLetters`: their lengths differ, or more letters of one are
// missing from the other, by more than the allowances admit. Cheap: a scan
// of a vocabulary tests this before nearness.
bool mayBeNear(std::string_view typed, std::uint64_t typedLetters, std::string_view word,
               std::uint64_t wordLetters, bool unfinished);

}  // namespace fuzzy
