#pragma once

#include "table/RecordColumn.h"
#include "table/StreetRecord.h"

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reader of the self-describing table packet each of the program's tables
// travels in (the streets, the routes): a 24-byte header, a descriptor per
// column, the table properties, then the records. Integers are
// little-endian. The reader makes one pass, front to back, and checks every
// length against the bytes that remain before it uses it; nothing past the
// end of the packet is ever read. One reader serves every table: a table
// names the columns it expects and receives the values through a sink.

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

// What every packet holds besides its records.
struct PacketLayout {
  std::vector<PacketColumn> columns;
  std::vector<PacketProperty> tableProperties;
};

// A column a table needs in its packet.
struct ExpectedColumn {
  std::string_view name;
  bool integer = false;  // a 4-byte signed integer; otherwise a text
};

// Why a packet could not be read; what() names the table ("street table: "),
// then says what was wrong and at which offset from the first byte of the packet.
class PacketError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Receives the records of a packet as the reader meets them, in packet order.
class RecordSink {
 public:
  // A record begins; each of its columns is null until a value comes.
  virtual void beginRecord() = 0;
  // A value of the record begun last; `column` indexes the expected columns.
  virtual void integer(std::size_t column, std::int32_t value) = 0;
  virtual void text(std::size_t column, std::string_view value) = 0;

 protected:
  ~RecordSink() = default;
};

// Reads a Data block: a u32 byte count, then exactly that many bytes of
// packet, in one pass. The packet's columns must be the `expected` ones (in
// any order, each once, each of a type its kind can hold); any other column,
// a status byte other than 0, a null flag other than 0 or 1 and a value of a
// fixed-width text column (SUBTYPE "FixedChar") longer than the column's
// WIDTH are refused. `table` names the table in messages ("street table").
// Texts given to `sink` view `block`.
// Throws PacketError (and whatever `sink` throws).
PacketLayout readPacket(std::span<const std::uint8_t> block, std::string_view table,
                        std::span<const ExpectedColumn> expected, RecordSink& sink);

// The records of a packet whose columns are `columns`, each value stored in
// the member its column names; `layout` receives the rest of the packet.
// Texts view `block`, which must outlive the records. Throws PacketError.
template <class Record, std::size_t N>
std::vector<Record> readRecords(std::span<const std::uint8_t> block, std::string_view table,
                                const std::array<RecordColumn<Record>, N>& columns,
                                PacketLayout& layout) {
  class Sink final : public RecordSink {
   public:
    explicit Sink(const std::array<RecordColumn<Record>, N>& columns) : columns_(columns) {}
    // Grown as read rather than sized by the header: a damaged count cannot
    // make the reader allocate for records that the bytes do not hold.
    std::vector<Record> records;

    void beginRecord() override { records.emplace_back(); }
    void integer(std::size_t column, std::int32_t value) override {
      records.back().*columns_[column].number = value;
    }
    void text(std::size_t column, std::string_view value) override {
      records.back().*columns_[column].text = value;
    }

   private:
    const std::array<RecordColumn<Record>, N>& columns_;
  };
  std::array<ExpectedColumn, N> expected;
  for (std::size_t k = 0; k < N; ++k)
    expected[k] = {columns[k].name, columns[k].number != nullptr};
  Sink sink(columns);
  layout = readPacket(block, table, expected, sink);
  return std::move(sink.records);
}

// The street table's packet.
struct TablePacket {
  std::vector<PacketColumn> columns;
  std::vector<PacketProperty> tableProperties;
  std::vector<StreetRecord> records;  // in packet order
};

// Reads the street table's Data block: its columns must be the six of
// StreetRecord (see readPacket). Texts in the result view `block`, which
// must outlive it. Throws PacketError.
TablePacket readTablePacket(std::span<const std::uint8_t> block);
