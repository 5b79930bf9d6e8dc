/*
 * Decodes a schematic block into typed records, leaving each KIND's own rules to RouteSchematic.
 */
#include "table/SchematicRecord.h"

SchematicPacket readSchematicPacket(std::span<const std::uint8_t> block) {
  SchematicPacket packet;
  packet.records = readRecords(block, "schematic table", kSchematicColumns, packet.layout);
  return packet;
}
