#pragma once

#include "tools/PacketWriter.h"

#include <stdexcept>
#include <string_view>
#include <vector>

// Reader of the street source, the UTF-8 text a maintainer edits and from
// which the carried table block is made. Its first line is the header
//
//   STREET<TAB>UPLINK<TAB>DESCRIPT<TAB>GEOCONT<TAB>GEOPLACE<TAB>NAMEDESC
//
// and every further line is one street, its six fields separated by tabs,
// in packet order. STREET and UPLINK are decimal 32-bit integers. A text
// field that is exactly \N is null; inside a text \n stands for a line feed
// and \\ for a backslash, and there is no other escape. A carriage return
// is refused anywhere, so a file saved with CR LF line ends cannot slip CRs
// into the texts. The names must already stand in the table's name order
// (compareNames, table/NameOrder.h): none may sort before the one above it.

// Why a source could not be read; what() begins with "line N: ", N counted
// from 1 with the header as line 1.
class StreetSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The streets of `utf8` in source order, texts in Windows-1251.
// Throws StreetSourceError for a wrong header, a line without exactly six
// fields, a malformed number or escape, a carriage return, text that is not
// UTF-8 or holds a character Windows-1251 lacks, or names out of order.
std::vector<StreetRow> parseStreetSource(std::string_view utf8);
