// make_schematic_packet <source.tsv> <out.pkt>
//
// Makes the route schematic's block the program carries from its source
// (see SchematicSource.h), laid out as the other table blocks are. The block
// is opened as the program opens it, so that a source whose lines make no
// schematic is refused here; it is written beside the target and renamed
// over it, so a failed run leaves the old block in place.

#include "table/RouteSchematic.h"
#include "tools/PacketFile.h"
#include "tools/PacketWriter.h"
#include "tools/SchematicSource.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_schematic_packet <source.tsv> <out.pkt>\n";
    return 2;
  }
  try {
    const auto block =
        writeDataBlock(schematicPacket(parseSchematicSource(readWholeFile(argv[1]))));
    RouteSchematic().open(block);
    replaceFile(argv[2], block);
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
