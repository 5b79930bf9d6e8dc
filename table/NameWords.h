#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words of a street's name as the search compares them: street-type
// words in any of their forms ("пр.", "пр-т", "просп.", "проспект") stand
// for one kind of street, ordinals in any form ("1-я", "1", "первая") for
// their number. Works on folded Windows-1251 text (find_text::fold).

enum class StreetKind : std::uint8_t {
  Street,      // улица, ул.; a name without a type word is one
  Lane,        // переулок, пер.
  Avenue,      // проспект, пр., пр-т, просп.
  Square,      // площадь, пл.
  Boulevard,   // бульвар, б-р
  Highway,     // шоссе, ш.
  Embankment,  // набережная, наб.
  DeadEnd,     // тупик, туп.
  Passage,     // проезд, пр-д
  Alley,       // аллея
};

// One word. Intentionally copyable.
struct NameWord {
  std::size_t at = 0;  // where it lies in the text read, and how long it is there
  std::size_t length = 0;
  // The word as compared: the folded word, an ordinal's number ("1-я",
  // "первая" → "1"), a type word's full form ("пр-т" → "проспект").
  std::string text;
  std::string raw;  // the folded word as the text writes it ("пр-т", "первая", "1-я")
  std::optional<StreetKind> kind;  // set for a street-type word
  bool ordinal = false;            // "1-я", "первая": text is its number

  friend bool operator==(const NameWord&, const NameWord&) = default;
};

// The words of `folded`: runs of letters and digits, with "пр-т", "б-р" and
// "пр-д" one word each, and a number with an ordinal ending ("1-я", "2-й",
// "1я") one word. Signs between words are skipped.
std::vector<NameWord> readNameWords(std::string_view folded);

// The kind of street a folded word names ("ул", "улица" …), signs at its
// end ignored; nullopt when it names none.
std::optional<StreetKind> streetKindOf(std::string_view word);

// The full form of a kind's type word ("переулок"); the street's is "улица".
std::string_view fullTypeWord(StreetKind kind);

// The number a spelled ordinal stands for ("первая" 1, "третьей" 3, up to
// the twentieth); nullopt for any other word.
std::optional<int> spelledOrdinal(std::string_view word);

// A street's name read for comparison: its words, and its kind. The type
// word of a name that has other words gives the kind and is no word of
// `words`; a name that is a type word alone ("Набережная") keeps it as its
// word and is a street. Intentionally copyable.
struct ReadName {
  std::vector<NameWord> words;
  StreetKind kind = StreetKind::Street;
  std::optional<NameWord> typeWord;  // the type word that gave the kind, if any
};
ReadName readName(std::string_view folded);
ReadName readName(std::vector<NameWord> words);

// The key two names that compare equal share: the words' texts sorted,
// joined by spaces (the kind left out).
std::string nameKey(const ReadName& name);
