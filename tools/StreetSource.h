#pragma once

#include "tools/PacketWriter.h"
#include "tools/SourceTable.h"

#include <string_view>
#include <vector>

// Reader of the street source (laid out as SourceTable.h says), the text
// from which the carried street block is made. Its header is
//
//   STREET<TAB>UPLINK<TAB>DESCRIPT<TAB>GEOCONT<TAB>GEOPLACE<TAB>NAMEDESC
//
// and every further line is one street, in packet order. STREET and UPLINK
// are decimal 32-bit integers, the rest texts. The names must already stand
// in the table's name order (compareNames, table/NameOrder.h): none may sort
// before the one above it.

using StreetSourceError = SourceError;

// The streets of `utf8` in source order, texts in Windows-1251.
// Throws StreetSourceError for a wrong header, a line without exactly six
// fields, a malformed number or escape, a carriage return, text that is not
// UTF-8 or holds a character Windows-1251 lacks, or names out of order.
std::vector<StreetRow> parseStreetSource(std::string_view utf8);
