#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows-1251, the single-byte code page of every text the program carries.
namespace cp1251 {

// The UTF-8 form of Windows-1251 text. Every byte has a character: 0x98,
// which the code page leaves unassigned, becomes U+0098.
std::string toUtf8(std::string_view text);

// The Windows-1251 form of UTF-8 text; nullopt when the text is not valid
// UTF-8 or holds a character the code page cannot hold. Never substitutes '?'.
std::optional<std::string> fromUtf8(std::string_view utf8);

// The lowercasing the search uses: the capitals of the code page's Latin and
// Cyrillic alphabets become their small letters (Ё becomes ё); every other
// byte stays as it is.
char toLower(char c);
std::string toLower(std::string_view text);

}  // namespace cp1251
