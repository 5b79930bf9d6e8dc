/*
 * Produces the street and route blocks as raw bytes read whole from packet files whose paths are
 * build-time macros. Larger street tables come from decoding the carried block, copying its
 * records under new names, sorting and renumbering them, then encoding the rows as a block again.
 * Sized blocks are counted by decoding the finished block, so label and count match its contents.
 */
#include "bench/StreetBlocks.h"

#include "table/NameOrder.h"
#include "table/TablePacket.h"
#include "tools/PacketWriter.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace {

// Copies viewed text into a string of its own, keeping an absent value distinct from an empty one.
std::optional<std::string> owned(const std::optional<std::string_view>& text) {
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

StreetBlock blockFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    throw std::runtime_error(std::string("cannot read ") + path);
  return StreetBlock(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

StreetBlock carriedStreetBlock() {
  return blockFile(STREETS_PACKET_FILE);
}

StreetBlock carriedRouteBlock() {
  return blockFile(STREETS_ROUTES_FILE);
}

StreetBlock repeatedStreetBlock(int copies) {
  assert(copies >= 1);
  const StreetBlock carried = carriedStreetBlock();
  const TablePacket packet = readTablePacket(carried);
  std::vector<StreetRow> rows;
  rows.reserve(packet.records.size() * static_cast<std::size_t>(copies));
  for (int copy = 1; copy <= copies; ++copy) {
    // With copies = 2, a street "X" gives "X" and "X 2".
    const std::string suffix = copy == 1 ? std::string() : " " + std::to_string(copy);
    for (const StreetRecord& record : packet.records) {
      rows.push_back({0, record.uplink.value_or(0),
                      std::string(record.descript.value_or("")) + suffix, owned(record.geocont),
                      owned(record.geoplace), owned(record.namedesc)});
    }
  }
  // Stable, so names that compare equal stay in copy order. Sorting comes before numbering because
  // identifiers follow the sorted positions: index 0 gets 10, index 1330 gets 13310.
  std::stable_sort(rows.begin(), rows.end(), [](const StreetRow& a, const StreetRow& b) {
    return compareNames(*a.descript, *b.descript) < 0;
  });
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i].street = static_cast<std::int32_t>(10 * (i + 1));
  return writeDataBlock(streetPacket(rows));
}

SizedStreetBlock sizedStreetBlock(int copies) {
  StreetBlock block = copies == 1 ? carriedStreetBlock() : repeatedStreetBlock(copies);
  // Counted before the return statement moves the block away.
  const int streets = static_cast<int>(readTablePacket(block).records.size());
  return {std::to_string(streets), streets, std::move(block)};
}

std::vector<SizedStreetBlock> benchStreetBlocks() {
  std::vector<SizedStreetBlock> blocks;
  for (const int copies : {1, 10, 100})
    blocks.push_back(sizedStreetBlock(copies));
  return blocks;
}
