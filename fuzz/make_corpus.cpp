// Writes the fuzzer's seed corpus: a few small valid street and route
// packets and near-misses of them, each a Data block of a few hundred bytes.
// Run from the source root after a fuzz build:
//   ./build-fuzz/fuzz/fuzz_make_corpus fuzz/corpus

#include "tools/PacketWriter.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Block = std::vector<std::uint8_t>;

// Texts are Windows-1251: "Мира", "р-н", "авт. маршр. 3", "Ёлочная" …
std::vector<StreetRow> threeStreets() {
  return {
      {10, 100, "\xCC\xE8\xF0\xE0", "\xF0-\xED \xD6", "\xE0\xE2\xF2. 3", std::nullopt},
      {20, 100, "\xA8\xEB\xEE\xF7\xED\xE0\xFF", "", std::nullopt, "\xC8. (1900-1990)"},
      {30, -1, "40-\xEB\xE5\xF2\xE8\xFF", "\xF0-\xED", "\xF2\xF0\xEE\xEB. 1\n\xE4\xEE\xEC 5", ""},
  };
}

// Tram 4 and bus 17 meet at "Цирк"; the northern line's platform "Дубки"
// stands beside the town stop "Дубки". Texts are Windows-1251.
std::vector<RouteRow> smallNetwork() {
  const std::string tram = "\xF2\xF0\xE0\xEC\xE2.";                              // трамв.
  const std::string bus = "\xE0\xE2\xF2.";                                       // авт.
  const std::string train = "\xFD\xEB\xE5\xEA\xF2\xF0\xEE\xEF\xEE\xE5\xE7\xE4";  // электропоезд
  const std::string circus = "\xD6\xE8\xF0\xEA";                                 // Цирк
  const std::string dubki = "\xC4\xF3\xE1\xEA\xE8";                              // Дубки
  return {
      {tram, "4", std::nullopt, 1, "A", std::nullopt},
      {tram, "4", std::nullopt, 2, circus, std::nullopt},
      {tram, "4", std::nullopt, 3, dubki, std::nullopt},
      {bus, "17", "\xF1\xE5\xE7\xEE\xED\xED\xFB\xE9", 1, circus, std::nullopt},  // сезонный
      {bus, "17", "\xF1\xE5\xE7\xEE\xED\xED\xFB\xE9", 2, "B", std::nullopt},
      {train, "N", std::nullopt, 1, "P", "A"},
      {train, "N", std::nullopt, 2, dubki, dubki},
  };
}

// The block with its byte count made to agree with its length.
Block withCountFixed(Block block) {
  const auto count = static_cast<std::uint32_t>(block.size() - 4);
  for (std::size_t i = 0; i < 4; ++i)
    block[i] = static_cast<std::uint8_t>(count >> (8 * i));
  return block;
}

// `block` with `byte` at `offset` from the packet's first byte.
Block patched(Block block, std::size_t offset, std::uint8_t byte) {
  block.at(4 + offset) = byte;
  return block;
}

void save(const std::string& directory, const std::string& name, const Block& block) {
  std::ofstream out(directory + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(block.data()),
            static_cast<std::streamsize>(block.size()));
  if (!out)
    throw std::runtime_error("cannot write " + directory + "/" + name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_corpus <directory>\n";
    return 2;
  }
  const std::string dir = argv[1];
  const auto rows = threeStreets();
  const Block three = writeDataBlock(streetPacket(rows));
  constexpr std::size_t kFirstRecord = 333;

  save(dir, "valid-three-streets", three);
  save(dir, "valid-one-street", writeDataBlock(streetPacket({rows[0]})));
  save(dir, "valid-no-streets", writeDataBlock(streetPacket({})));
  save(dir, "valid-out-of-order",
       writeDataBlock(streetPacket({rows[2], rows[1], rows[0], rows[1]})));

  WriterPacket unknown = streetPacket(rows);
  unknown.columns[1].name = "UPLINX";
  save(dir, "miss-unknown-column", writeDataBlock(unknown));
  save(dir, "miss-null-flag-2", patched(three, kFirstRecord + 2, 0x08));
  save(dir, "miss-first-record-offset", patched(three, 22, 0x4E));
  save(dir, "miss-record-count", patched(three, 14, 4));
  save(dir, "miss-truncated", withCountFixed(Block(three.begin(), three.end() - 3)));
  Block trailing = three;
  trailing.push_back(0);
  save(dir, "miss-trailing-byte", withCountFixed(trailing));

  auto network = smallNetwork();
  save(dir, "valid-routes", writeDataBlock(routePacket(network)));
  network[2].position = 4;
  save(dir, "miss-route-position", writeDataBlock(routePacket(network)));
  return 0;
}
