#pragma once

#include "table/RouteLists.h"

#include <string>
#include <string_view>
#include <vector>

// One thing a query asks for. Intentionally copyable.
struct FindTerm {
  enum class Kind {
    Text,   // `text` occurs in a text, at the start of a word there if `atWordStart`
    Route,  // a directions text lists route `text` of one of `vehicles`
  };
  Kind kind = Kind::Text;
  std::string text;  // folded Windows-1251 (find_text::fold)
  bool atWordStart = true;
  VehicleSet vehicles = 0;

  friend bool operator==(const FindTerm&, const FindTerm&) = default;
};

// A query as typed into the find window, parsed. A street matches when every
// term matches (AND). The grammar:
//  - words are separated by white space; each is folded, loses the signs
//    before its first and after its last letter or digit ("(сезонный)," is
//    "сезонный") and must then begin a word of a text ("побед" finds
//    "40-летия Победы"); a word of signs only ("№") may occur anywhere;
//  - text in double quotes is one phrase: its words, one space apart, must
//    occur in that order, the first at the start of a word; an unclosed
//    quote runs to the end of the query;
//  - a vehicle word followed by route numbers ("трамвай 4", "трамв 4",
//    "тр 4" = tram or trolleybus, "автобус 105 110") asks for each route;
//  - nothing else is special. A word with a character the code page cannot
//    hold occurs nowhere, so such a query matches nothing.
// Parsing is total: every text, valid UTF-8 or not, gives a query.
// Intentionally copyable.
class FindQuery {
 public:
  FindQuery() = default;

  static FindQuery parse(std::string_view utf8);

  const std::vector<FindTerm>& terms() const { return terms_; }
  // True iff some word can occur nowhere.
  bool matchesNothing() const { return matchesNothing_; }
  // True iff the query asks for nothing at all (empty, spaces, "" only).
  bool isEmpty() const { return terms_.empty() && !matchesNothing_; }

 private:
  std::vector<FindTerm> terms_;
  bool matchesNothing_ = false;
};
