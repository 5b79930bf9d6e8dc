// make_streets_packet <source.tsv> <out.pkt>
//
// Makes the street table block the program carries from its source (see
// StreetSource.h): a 4-byte little-endian byte count, then the packet. The
// block is written beside the target and renamed over it, so a failed run
// leaves the old block in place.

#include "tools/PacketFile.h"
#include "tools/PacketWriter.h"
#include "tools/StreetSource.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_streets_packet <source.tsv> <out.pkt>\n";
    return 2;
  }
  try {
    const auto rows = parseStreetSource(readWholeFile(argv[1]));
    replaceFile(argv[2], writeDataBlock(streetPacket(rows)));
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
