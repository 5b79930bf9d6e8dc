#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The street table blocks the benchmarks measure: the carried one and larger
// ones made from it with the packet writer.

using StreetBlock = std::vector<std::uint8_t>;

// The block the program carries (resources/streets.pkt).
StreetBlock carriedStreetBlock();

// The route table block the program carries (resources/routes.pkt).
StreetBlock carriedRouteBlock();

// The carried records `copies` times over, in name order, as one block:
// copy k (from 2) has " k" after each name, so names of different copies
// differ; identifiers run 10, 20, 30 … along the order, as in the carried
// table. One copy is the carried table itself.
// REQUIRES: copies >= 1.
StreetBlock repeatedStreetBlock(int copies);

// A block with its number of streets.
struct SizedStreetBlock {
  std::string label;  // the number of streets, e.g. "1331"
  int streets = 0;
  StreetBlock block;
};

// The carried block for one copy, else repeatedStreetBlock(copies).
// REQUIRES: copies >= 1.
SizedStreetBlock sizedStreetBlock(int copies);

// The sizes every figure is measured at: the carried block, then 10 and 100 copies of it.
std::vector<SizedStreetBlock> benchStreetBlocks();
