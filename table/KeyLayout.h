#pragma once

#include <string>
#include <string_view>

// The standard Russian (ЙЦУКЕН) and US (QWERTY) keyboard layouts, key by
// key: a text typed with the wrong layout switched on ("ghbdtn" for
// "привет") is read back through them. Works on Windows-1251 text.
namespace key_layout {

// The characters the same keys give on the Russian layout: "geirbyf" is
// "пушкина", "Vjkjlt;yfz" is "Молодежная", "?" is ",". Characters on no key
// of the map (digits, spaces, Cyrillic already) stay as they are.
std::string toRussian(std::string_view text);

// The same, except for signs at the edge of a word, which stay as they are:
// a sign key between two Latin letters or digits is a letter ("Vjkjlt;yfz"
// is "Молодежная"), one before or after a word is more often the sign
// itself ("[CYN Hext`r]" is "[СНТ Ручеёк]").
std::string toRussianWithinWords(std::string_view text);

// The characters the same keys give on the US layout: the reverse of toRussian.
std::string toUs(std::string_view text);

// Returns true iff the two small letters lie side by side on one row of the
// Russian layout ("к" and "е", "ф" and "ы").
bool areNeighbours(char a, char b);

}  // namespace key_layout
