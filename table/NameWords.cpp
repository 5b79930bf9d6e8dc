/*
 * Splits folded street names into words and brings their variant forms to one spelling, so that
 * names written differently compare equal. The tables are encoded to Windows-1251 once, and the
 * lookups run over them. readNameWords finds the words, readName takes the type word out of them
 * to set the street's kind, and nameKey joins what is left into a key that ignores word order.
 * Input must already be folded, since words are matched byte for byte.
 */
#include "table/NameWords.h"

#include "table/Cp1251.h"
#include "table/FindText.h"

#include <algorithm>
#include <array>

namespace {

struct TypeWord {
  const char* utf8;
  StreetKind kind;
};
// Full forms first: fullTypeWord takes a kind's first.
constexpr TypeWord kTypeWords[] = {
    {"улица", StreetKind::Street},
    {"переулок", StreetKind::Lane},
    {"проспект", StreetKind::Avenue},
    {"площадь", StreetKind::Square},
    {"бульвар", StreetKind::Boulevard},
    {"шоссе", StreetKind::Highway},
    {"набережная", StreetKind::Embankment},
    {"тупик", StreetKind::DeadEnd},
    {"проезд", StreetKind::Passage},
    {"аллея", StreetKind::Alley},
    {"ул", StreetKind::Street},
    {"пер", StreetKind::Lane},
    {"пр", StreetKind::Avenue},
    {"пр-т", StreetKind::Avenue},
    {"просп", StreetKind::Avenue},
    {"пл", StreetKind::Square},
    {"б-р", StreetKind::Boulevard},
    {"ш", StreetKind::Highway},
    {"наб", StreetKind::Embankment},
    {"туп", StreetKind::DeadEnd},
    {"пр-д", StreetKind::Passage},
};

// What follows a number in an ordinal ("1-я", "2-й", "3-его"), and the
// endings of spelled ordinals after their stems.
constexpr const char* kNumberEndings[] = {"я",  "й",   "е",   "ая", "ой", "ий", "ый", "ья",
                                          "го", "ого", "его", "ей", "ю",  "ую", "м",  "ом"};
// No ending is empty, so a bare stem such as "пят" is no ordinal.
constexpr const char* kSpelledEndings[] = {"ая",   "ый", "ой",  "ий",  "ья", "ье", "ьей",
                                           "ьего", "ое", "ого", "ей",  "ую", "ью", "ых",
                                           "ые",   "ым", "ом",  "его", "ьи"};
// A stem's place gives its number: spelledOrdinal returns the index plus one, so a stem put in or
// moved changes the number of those after it.
constexpr const char* kOrdinalStems[] = {"перв",      "втор",        "трет",        "четверт",
                                         "пят",       "шест",        "седьм",       "восьм",
                                         "девят",     "десят",       "одиннадцат",  "двенадцат",
                                         "тринадцат", "четырнадцат", "пятнадцат",   "шестнадцат",
                                         "семнадцат", "восемнадцат", "девятнадцат", "двадцат"};

struct Words {
  std::vector<std::pair<std::string, StreetKind>> types;
  std::vector<std::string> numberEndings;
  std::vector<std::string> spelledEndings;
  std::vector<std::string> stems;
};

// Built on the first call and kept until the program ends, which lets fullTypeWord return views
// into it. A table entry the code page could not hold would make value() throw here.
const Words& words() {
  static const Words made = [] {
    Words w;
    for (const TypeWord& t : kTypeWords)
      w.types.emplace_back(cp1251::fromUtf8(t.utf8).value(), t.kind);
    for (const char* e : kNumberEndings)
      w.numberEndings.push_back(cp1251::fromUtf8(e).value());
    for (const char* e : kSpelledEndings)
      w.spelledEndings.push_back(cp1251::fromUtf8(e).value());
    for (const char* s : kOrdinalStems)
      w.stems.push_back(cp1251::fromUtf8(s).value());
    return w;
  }();
  return made;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool contains(const std::vector<std::string>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

std::size_t runEnd(std::string_view text, std::size_t i) {
  while (i < text.size() && find_text::isWordChar(text[i]))
    ++i;
  return i;
}

}  // namespace

// Only full stops are taken off. A word of nothing but full stops becomes empty, equals no form
// and gives nullopt.
std::optional<StreetKind> streetKindOf(std::string_view word) {
  while (!word.empty() && word.back() == '.')
    word.remove_suffix(1);
  for (const auto& [form, kind] : words().types) {
    if (form == word)
      return kind;
  }
  return std::nullopt;
}

std::string_view fullTypeWord(StreetKind kind) {
  for (const auto& [form, k] : words().types) {
    if (k == kind)
      return form;
  }
  return {};
}

// A stem that fits is not enough; the rest must be a known ending. In "пятнадцатая" the stem "пят"
// leaves "надцатая", which is none, so the search goes on to "пятнадцат" at index 14 and returns
// 15.
std::optional<int> spelledOrdinal(std::string_view word) {
  const auto& stems = words().stems;
  for (std::size_t s = 0; s < stems.size(); ++s) {
    if (word.starts_with(stems[s]) &&
        contains(words().spelledEndings, word.substr(stems[s].size())))
      return static_cast<int>(s) + 1;
  }
  return std::nullopt;
}

std::vector<NameWord> readNameWords(std::string_view text) {
  std::vector<NameWord> found;
  for (std::size_t i = 0; i < text.size();) {
    if (!find_text::isWordChar(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = runEnd(text, i);
    NameWord word;
    word.at = i;
    std::string_view run = text.substr(i, end - i);
    // "пр-т", "б-р", "пр-д": one type word across its hyphen.
    if (end + 1 < text.size() && text[end] == '-' && find_text::isWordChar(text[end + 1])) {
      const std::size_t after = runEnd(text, end + 1);
      const std::string_view joined = text.substr(i, after - i);
      const std::string_view ending = text.substr(end + 1, after - end - 1);
      const bool number = std::all_of(run.begin(), run.end(), isDigit);
      // When neither case holds, `end` stays at the hyphen and the two halves are read as separate
      // words. "1-я" takes the number branch and gets the text "1"; "пр-т" keeps its hyphen, as
      // its form in the table does.
      if (streetKindOf(joined) || (number && contains(words().numberEndings, ending))) {
        end = after;
        word.ordinal = number;
        word.text = number ? std::string(run) : std::string(joined);
      }
    }
    // Still empty means that the hyphen branch took nothing, so the run is read by itself.
    if (word.text.empty()) {
      const auto digits =
          static_cast<std::size_t>(std::find_if_not(run.begin(), run.end(), isDigit) - run.begin());
      // Needs digits and something after them: "1я" becomes the ordinal 1, while "12а" stays as it
      // is because "а" is no ending. A bare "12" is not marked as an ordinal, yet its text equals
      // that of "12-я".
      if (digits > 0 && digits < run.size() &&
          contains(words().numberEndings, run.substr(digits))) {
        word.ordinal = true;
        word.text = std::string(run.substr(0, digits));
      } else if (const auto n = spelledOrdinal(run)) {
        word.ordinal = true;
        word.text = std::to_string(*n);
      } else {
        word.text = std::string(run);
      }
    }
    word.length = end - i;
    word.raw = std::string(text.substr(i, word.length));
    // Must come before the text is replaced by the full form; `raw` already holds what was
    // written.
    if (!word.ordinal)
      word.kind = streetKindOf(word.text);
    if (word.kind)
      word.text = std::string(fullTypeWord(*word.kind));
    found.push_back(std::move(word));
    i = end;
  }
  return found;
}

ReadName readName(std::string_view folded) {
  return readName(readNameWords(folded));
}

// Only the first type word gives the kind; a later one stays among the words and counts as part of
// the name. A type word that is the sole word is kept too, or the name would have no words left.
ReadName readName(std::vector<NameWord> words) {
  ReadName name;
  name.words = std::move(words);
  const auto typeWord = std::find_if(name.words.begin(), name.words.end(),
                                     [](const NameWord& w) { return w.kind.has_value(); });
  if (typeWord != name.words.end() && name.words.size() > 1) {
    name.kind = *typeWord->kind;
    // Copied before the erase, which destroys the element and invalidates the iterator.
    name.typeWord = *typeWord;
    name.words.erase(typeWord);
  }
  // What remains is plain name text, so a type word left here must not carry a kind.
  for (NameWord& word : name.words)
    word.kind.reset();
  return name;
}

// Sorting makes word order irrelevant: "1-я садовая" and "садовая 1-я" both give "1 садовая".
// Repeated words are kept, and a name without words gives an empty key.
std::string nameKey(const ReadName& name) {
  std::vector<std::string_view> texts;
  for (const NameWord& word : name.words)
    texts.push_back(word.text);
  std::sort(texts.begin(), texts.end());
  std::string key;
  for (const std::string_view text : texts) {
    if (!key.empty())
      key += ' ';
    key += text;
  }
  return key;
}
