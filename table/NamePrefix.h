#pragma once

#include <string>
#include <string_view>

// The street table's filter condition: the lowercased name begins with the
// lowercased prefix. The prefix is compared byte by byte from the name's
// first character; quotes, per-cent signs, underscores and spaces are plain
// characters, so no text can make the condition malformed.
// Intentionally copyable.
class NamePrefix {
 public:
  // The empty prefix, which every name begins with.
  NamePrefix() = default;

  // The condition for text typed by the user (UTF-8). A character the code
  // page cannot hold occurs in no name, so such a prefix matches nothing.
  static NamePrefix fromUtf8(std::string_view text);

  // Returns true iff the lowercased Windows-1251 name begins with the prefix.
  bool matches(std::string_view name) const;

  // The lowercased prefix, Windows-1251.
  const std::string& lowered() const { return lowered_; }
  // True when no name can begin with the prefix (a character outside the code page).
  bool matchesNothing() const { return matchesNothing_; }

  friend bool operator==(const NamePrefix&, const NamePrefix&) = default;

 private:
  std::string lowered_;  // Windows-1251, already lowercased
  bool matchesNothing_ = false;
};
