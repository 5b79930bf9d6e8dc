#pragma once

#include "table/StreetRecord.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reader of the self-describing table packet the street table travels in:
// a 24-byte header, a descriptor per column, the table properties, then the
// records. Integers are little-endian. The reader makes one pass, front to
// back, and checks every length against the bytes that remain before it
// uses it; nothing past the end of the packet is ever read.

// Type codes of columns and properties. The reader never looks at kFlag,
// which stays to keep the list of codes whole.
namespace packet_type {
inline constexpr std::uint16_t kVariable = 0x0040;  // a length prefix of `size` bytes comes first
inline constexpr std::uint16_t kFlag = 0x8000;  // set on some table properties; no effect on layout
inline constexpr std::uint16_t kBaseMask = 0x003F;
inline constexpr std::uint16_t kSigned = 1;
inline constexpr std::uint16_t kUnsigned = 2;
inline constexpr std::uint16_t kString = 9;
inline constexpr std::uint16_t kBytes = 11;
}  // namespace packet_type

inline constexpr std::uint32_t kPacketSignature = 0xBDE01996;
inline constexpr std::size_t kPacketHeaderSize = 24;

struct PacketProperty {
  std::string name;
  std::uint16_t size = 0;  // the value's length, or the length of its length prefix
  std::uint16_t type = 0;
  std::string_view value;  // the value's bytes, without a length prefix; views the packet
};

struct PacketColumn {
  std::string name;
  std::uint16_t size = 0;
  std::uint16_t type = 0;
  std::uint16_t attributes = 0;
  std::vector<PacketProperty> properties;
};

struct TablePacket {
  std::vector<PacketColumn> columns;
  std::vector<PacketProperty> tableProperties;
  std::vector<StreetRecord> records;  // in packet order
};

// Why a packet could not be read; what() says what was wrong and at which
// offset from the first byte of the packet.
class PacketError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a Data block: a u32 byte count, then exactly that many bytes of
// packet. The packet's columns must be the six of StreetRecord (in any
// order, each once, of a type its field can hold); any other column, a
// status byte other than 0, a null flag other than 0 or 1 and a value of a
// fixed-width text column (SUBTYPE "FixedChar") longer than the column's
// WIDTH are refused.
// Texts in the result view `block`, which must outlive it.
// Throws PacketError.
TablePacket readTablePacket(std::span<const std::uint8_t> block);
