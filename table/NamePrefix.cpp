/*
 * Encodes and lowercases the typed prefix once, so that a match only has to lowercase the name's
 * leading bytes and can stop at the first that differs.
 */
#include "table/NamePrefix.h"

#include "table/Cp1251.h"

NamePrefix NamePrefix::fromUtf8(std::string_view text) {
  NamePrefix prefix;
  if (auto encoded = cp1251::fromUtf8(text)) {
    prefix.lowered_ = cp1251::toLower(*encoded);
  } else {
    prefix.matchesNothing_ = true;
  }
  return prefix;
}

bool NamePrefix::matches(std::string_view name) const {
  if (matchesNothing_ || name.size() < lowered_.size())
    return false;
  for (std::size_t i = 0; i < lowered_.size(); ++i) {
    if (cp1251::toLower(name[i]) != lowered_[i])
      return false;
  }
  return true;
}
