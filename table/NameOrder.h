#pragma once

#include <cstddef>
#include <string_view>

// The street table's one order, cdsStreetsIndexForw: ascending by name, on
// Windows-1251 text. Letter case and hyphens count for nothing, ё counts as
// е; spaces and other punctuation come before digits, digits before Latin
// letters, Latin before Cyrillic in alphabet order, and the Cyrillic letters
// beyond the Russian alphabet (Ђ, Ѓ … Ѕ) last. Returns a negative number,
// zero or a positive number as `a` sorts before, with or after `b`.
int compareNames(std::string_view a, std::string_view b);

// Where `name` stands in the order against the names that begin with
// `start`: zero when the name's first letters weigh as `start` does (so
// "Лё-ва" is among the names that begin "лев"), negative when it sorts before
// all of them, positive when after. Those names are one run of the order.
int compareNameStart(std::string_view name, std::string_view start);

// The offset of the first byte of `name` that the order weighs as nothing
// or as another letter does: a hyphen, ё or Ё (as е); npos when there is
// none. Where a prefix holds no such byte, a name whose start weighs as the
// prefix does (compareNameStart) begins with the lowercased prefix exactly
// when its first such byte, if any, lies beyond the prefix's length.
std::size_t firstLooseByte(std::string_view name);
