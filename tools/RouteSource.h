#pragma once

#include "tools/PacketWriter.h"
#include "tools/SourceTable.h"

#include <string_view>
#include <vector>

// Reader of the route source (laid out as SourceTable.h says), the text
// from which the carried route block is made; tools/gen/make_routes.py
// writes it. Its header is
//
//   VEHICLE<TAB>ROUTE<TAB>REMARK<TAB>POSITION<TAB>STOP<TAB>BESIDE
//
// and every further line is one stop of one route, in packet order.
// POSITION is a decimal 32-bit integer, the rest texts. Whether the lines
// make a network is for the network to say (RouteNetwork::open).

// The route stops of `utf8` in source order, texts in Windows-1251.
// Throws SourceError for a wrong header, a line without exactly six fields,
// a malformed number or escape, a carriage return, or text that is not
// UTF-8 or holds a character Windows-1251 lacks.
std::vector<RouteRow> parseRouteSource(std::string_view utf8);
