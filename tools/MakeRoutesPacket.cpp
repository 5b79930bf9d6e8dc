// make_routes_packet <source.tsv> <out.pkt>
//
// Makes the route table block the program carries from its source (see
// RouteSource.h), laid out as the street block is. The block is opened as
// the program opens it, so that a source whose lines make no network is
// refused here; it is written beside the target and renamed over it, so a
// failed run leaves the old block in place.

#include "table/RouteNetwork.h"
#include "tools/PacketFile.h"
#include "tools/PacketWriter.h"
#include "tools/RouteSource.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_routes_packet <source.tsv> <out.pkt>\n";
    return 2;
  }
  try {
    const auto block = writeDataBlock(routePacket(parseRouteSource(readWholeFile(argv[1]))));
    RouteNetwork().open(block);
    replaceFile(argv[2], block);
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
