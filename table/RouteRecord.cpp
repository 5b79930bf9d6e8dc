/*
 * Decodes a route block into typed records by handing the shared record reader the route columns.
 */
#include "table/RouteRecord.h"

RoutePacket readRoutePacket(std::span<const std::uint8_t> block) {
  RoutePacket packet;
  packet.records = readRecords(block, "route table", kRouteColumns, packet.layout);
  return packet;
}
