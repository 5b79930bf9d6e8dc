#pragma once

#include "tools/PacketWriter.h"
#include "tools/SourceTable.h"

#include <string_view>
#include <vector>

// Reader of the route schematic's source (laid out as SourceTable.h says),
// the text from which the carried schematic block is made;
// tools/gen/make_schematic.py writes it. Its header is
//
//   KIND<TAB>NAME<TAB>VEHICLE<TAB>OTHER<TAB>PART<TAB>POINT<TAB>X<TAB>Y<TAB>COLOUR<TAB>WIDTH
//
// and every further line is one point of the schematic, in packet order
// (table/SchematicRecord.h says what each kind of line holds). PART, POINT,
// X, Y and WIDTH are decimal 32-bit integers or \N, the rest texts. Whether
// the lines make a schematic is for the schematic to say (RouteSchematic::open).

// The points of `utf8` in source order, texts in Windows-1251.
// Throws SourceError for a wrong header, a line without exactly ten fields,
// a malformed number or escape, a carriage return, or text that is not
// UTF-8 or holds a character Windows-1251 lacks.
std::vector<SchematicRow> parseSchematicSource(std::string_view utf8);
