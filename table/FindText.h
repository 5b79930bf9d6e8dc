#pragma once

#include <string>
#include <string_view>

// The text form the finder compares: Windows-1251, folded one byte for one
// byte, so that an offset in folded text is the same offset in the original.
namespace find_text {

// Folds one byte: the code page's capitals become small letters, ё becomes
// е, and every control character (tab, line feed …) and the no-break space
// become a space. No byte folds to a control character.
char fold(char c);
std::string fold(std::string_view text);

// Returns true iff `c` is a letter or a digit of the code page.
bool isWordChar(char c);

// Returns true iff a word begins at `at`: the byte there is a letter or digit
// and the byte before it (if any) is not.
// REQUIRES: at < text.size().
bool isWordStart(std::string_view text, std::size_t at);

// Calls `visit(at, word)` for every word of `text` (a run of letters and
// digits), in text order.
template <typename Visit>
void forEachWord(std::string_view text, Visit visit) {
  for (std::size_t i = 0; i < text.size();) {
    if (!isWordChar(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && isWordChar(text[end]))
      ++end;
    visit(i, text.substr(i, end - i));
    i = end;
  }
}

}  // namespace find_text
