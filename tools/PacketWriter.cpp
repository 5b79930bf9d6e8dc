/*
 * Serialises rows into a length-prefixed binary table block. Each packet function describes its
 * columns and table properties and turns its rows into records of raw bytes, and writeDataBlock
 * lays them out. Descriptors and records gather in one sink, while the 24-byte header is written
 * last into another, because it holds the body's length and the place of the first record. A value
 * whose length does not fit its column throws, so a block is returned whole or not at all.
 */
#include "tools/PacketWriter.h"

#include <stdexcept>

namespace {

// Type bit saying that values carry a length prefix: 0x0049 and 0x004B have it, 0x0001 and 0x0002
// do not.
constexpr std::uint16_t kVariable = 0x0040;

// Appends little-endian bytes. u8 and u16 keep only the low bits of their argument, so the range
// has to be checked elsewhere; number does this for lengths.
class ByteSink {
 public:
  void u8(std::uint32_t v) { out_.push_back(static_cast<std::uint8_t>(v)); }
  void u16(std::uint32_t v) { u8(v), u8(v >> 8); }
  void u32(std::uint32_t v) { u16(v), u16(v >> 16); }
  // Writes a length as a prefix of width bytes: in one byte 255 fits and 256 throws.
  void number(std::uint16_t width, std::size_t v) {
    const bool fits =
        (width == 4 && v <= 0xFFFFFFFF) || (width == 2 && v <= 0xFFFF) || (width == 1 && v <= 0xFF);
    if (!fits || (width != 1 && width != 2 && width != 4)) {
      throw std::invalid_argument("packet writer: a value of " + std::to_string(v) +
                                  " bytes does not fit a length prefix of " +
                                  std::to_string(width) + " bytes");
    }
    const auto fitted = static_cast<std::uint32_t>(v);
    width == 1 ? u8(fitted) : width == 2 ? u16(fitted) : u32(fitted);
  }
  void bytes(const std::string& s) { out_.insert(out_.end(), s.begin(), s.end()); }
  void shortName(const std::string& name) {
    number(1, name.size());
    bytes(name);
  }
  // For a variable type, size is the width of the length prefix; for the others it is the exact
  // length of the value, and the bytes go out bare. An empty text thus takes its prefix alone.
  void value(std::uint16_t size, std::uint16_t type, const std::string& value) {
    if (type & kVariable) {
      number(size, value.size());
    } else if (value.size() != size) {
      throw std::invalid_argument("packet writer: a fixed value of " +
                                  std::to_string(value.size()) + " bytes in a column of size " +
                                  std::to_string(size));
    }
    bytes(value);
  }
  std::size_t size() const { return out_.size(); }
  std::vector<std::uint8_t>& data() { return out_; }

 private:
  std::vector<std::uint8_t> out_;
};

void writeProperties(ByteSink& out, const std::vector<WriterProperty>& properties) {
  out.u16(static_cast<std::uint32_t>(properties.size()));
  for (const auto& p : properties) {
    out.shortName(p.name);
    out.u16(p.size);
    out.u16(p.type);
    out.value(p.size, p.type, p.value);
  }
}

std::string u16Bytes(std::uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// The terminator counts in the length, so FixedChar goes out with a prefix of 10.
std::string zeroTerminated(const std::string& s) {
  return s + '\0';
}

}  // namespace

std::string int32Bytes(std::int32_t value) {
  // Shifting the unsigned form keeps negative values plain: -2 gives FE FF FF FF.
  const auto v = static_cast<std::uint32_t>(value);
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

std::vector<std::uint8_t> writeDataBlock(const WriterPacket& packet) {
  ByteSink head;  // header, columns and table properties, after the count
  ByteSink body;
  for (const auto& c : packet.columns) {
    body.shortName(c.name);
    body.u16(c.size);
    body.u16(c.type);
    body.u16(c.attributes);
    writeProperties(body, c.properties);
  }
  writeProperties(body, packet.tableProperties);
  // Must be taken before the first record joins the body. It is measured from the start of the
  // packet, without the leading 4-byte count.
  const std::size_t firstRecord = 24 + body.size();
  // Two bits per column, rounded up to whole bytes: 6 columns take 2 bytes, 10 take 3.
  const std::size_t flagBytes = (2 * packet.columns.size() + 7) / 8;
  for (const auto& r : packet.records) {
    if (r.values.size() != packet.columns.size()) {
      throw std::invalid_argument("packet writer: a record has " + std::to_string(r.values.size()) +
                                  " values for " + std::to_string(packet.columns.size()) +
                                  " columns");
    }
    body.u8(r.status);
    std::vector<std::uint8_t> flags(flagBytes);
    // Null sets the lower bit of the column's pair and writes no value bytes. Counting from 0, a
    // null in column 5 puts 4 into flag byte 1.
    for (std::size_t k = 0; k < r.values.size(); ++k) {
      if (!r.values[k])
        flags[k / 4] |= static_cast<std::uint8_t>(1U << (2 * (k % 4)));
    }
    for (const auto f : flags)
      body.u8(f);
    for (std::size_t k = 0; k < r.values.size(); ++k) {
      if (r.values[k])
        body.value(packet.columns[k].size, packet.columns[k].type, *r.values[k]);
    }
  }
  // This also keeps the 16-bit column and property counts whole, since a column takes at least 9
  // bytes here and a property 5.
  if (firstRecord > 0xFFFF)
    throw std::invalid_argument("packet writer: the descriptors are too long");
  // The count leaves out its own 4 bytes; the 24 covers the seven header fields after it.
  head.u32(static_cast<std::uint32_t>(24 + body.size()));
  head.u32(0xBDE01996);
  head.u32(1);
  head.u32(24);
  head.u16(static_cast<std::uint32_t>(packet.columns.size()));
  head.u32(static_cast<std::uint32_t>(packet.records.size()));
  head.u32(3);
  head.u16(static_cast<std::uint32_t>(firstRecord));
  auto block = std::move(head.data());
  block.insert(block.end(), body.data().begin(), body.data().end());
  return block;
}

namespace {

WriterColumn integerColumn(const char* name) {
  return {name, 4, 0x0001, 0, {}};
}

// Values are neither padded nor cut to width, which goes into the WIDTH property alone. Each
// carries a one-byte length, so it can hold 255 bytes at most.
WriterColumn fixedTextColumn(const char* name, std::uint16_t width) {
  return {
      name,
      1,
      0x0049,
      0,
      {{"SUBTYPE", 2, 0x0049, zeroTerminated("FixedChar")}, {"WIDTH", 2, 0x0002, u16Bytes(width)}}};
}

WriterColumn memoColumn(const char* name) {
  return {name,
          4,
          0x004B,
          0,
          {{"SUBTYPE", 2, 0x0049, zeroTerminated("Text")}, {"WIDTH", 2, 0x0002, u16Bytes(1)}}};
}

// The four table properties every carried table has; SERVER_COL names its
// first column, TABLE_NAME the table.
std::vector<WriterProperty> tableProperties(const std::string& serverColumn,
                                            const std::string& tableName) {
  return {
      {"UPDATEMODE", 4, 0x8001, int32Bytes(0)},
      {"SERVER_COL", 2, 0x0049, zeroTerminated(serverColumn)},
      {"LCID", 4, 0x0001, int32Bytes(0)},
      {"TABLE_NAME", 2, 0x8049, zeroTerminated(tableName)},
  };
}

}  // namespace

WriterPacket streetPacket(const std::vector<StreetRow>& rows) {
  WriterPacket packet;
  packet.columns = {
      integerColumn("STREET"), integerColumn("UPLINK"), fixedTextColumn("DESCRIPT", 64),
      memoColumn("GEOCONT"),   memoColumn("GEOPLACE"),  memoColumn("NAMEDESC"),
  };
  packet.tableProperties = tableProperties("STREET", "STREETS");
  for (const auto& row : rows) {
    // Values meet their columns by position alone. writeDataBlock refuses a missing one, but two
    // swapped texts would pass, so change both lists together.
    packet.records.push_back({0,
                              {int32Bytes(row.street), int32Bytes(row.uplink), row.descript,
                               row.geocont, row.geoplace, row.namedesc}});
  }
  return packet;
}

WriterPacket routePacket(const std::vector<RouteRow>& rows) {
  WriterPacket packet;
  packet.columns = {
      fixedTextColumn("VEHICLE", 16), fixedTextColumn("ROUTE", 24), fixedTextColumn("REMARK", 32),
      integerColumn("POSITION"),      fixedTextColumn("STOP", 64),  fixedTextColumn("BESIDE", 64),
  };
  packet.tableProperties = tableProperties("ROUTES", "ROUTES");
  for (const auto& row : rows) {
    packet.records.push_back(
        {0, {row.vehicle, row.route, row.remark, int32Bytes(row.position), row.stop, row.beside}});
  }
  return packet;
}

WriterPacket schematicPacket(const std::vector<SchematicRow>& rows) {
  WriterPacket packet;
  packet.columns = {
      fixedTextColumn("KIND", 16),  fixedTextColumn("NAME", 64), fixedTextColumn("VEHICLE", 16),
      fixedTextColumn("OTHER", 64), integerColumn("PART"),       integerColumn("POINT"),
      integerColumn("X"),           integerColumn("Y"),          fixedTextColumn("COLOUR", 8),
      integerColumn("WIDTH"),
  };
  packet.tableProperties = tableProperties("KIND", "SCHEMATIC");
  // Null stays null and ends as a flag, while 0 becomes four zero bytes.
  const auto integer = [](const std::optional<std::int32_t>& value) {
    return value ? std::optional<std::string>(int32Bytes(*value)) : std::nullopt;
  };
  for (const auto& row : rows) {
    packet.records.push_back(
        {0,
         {row.kind, row.name, row.vehicle, row.other, integer(row.part), integer(row.point),
          integer(row.x), integer(row.y), row.colour, integer(row.width)}});
  }
  return packet;
}
