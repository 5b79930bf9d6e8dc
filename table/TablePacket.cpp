#include "table/TablePacket.h"

#include <array>
#include <cstring>
#include <optional>

namespace {

using packet_type::kBaseMask;
using packet_type::kVariable;

// Reads the packet front to back. Every read checks the bytes that remain
// first; a failed check throws with the current place and offset.
class PacketReader {
 public:
  explicit PacketReader(std::span<const std::uint8_t> packet) : bytes_(packet) {}

  std::size_t offset() const { return pos_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }

  // Names the item that starts here, for messages: "header", "record 17",
  // "column 3 ("GEOCONT")". Cheap: the text is made only on failure.
  void enter(const char* kind, std::size_t number = 0, std::string_view name = {}) {
    kind_ = kind;
    number_ = number;
    name_ = name;
    placeOffset_ = pos_;
  }
  // Adds the name of the item entered last, once it has been read.
  void setItemName(std::string_view name) { name_ = name; }

  [[noreturn]] void fail(const std::string& what) const {
    std::string place = kind_;
    if (number_ != 0)
      place += " " + std::to_string(number_);
    if (!name_.empty())
      place += " (\"" + std::string(name_) + "\")";
    throw PacketError("street table: " + place + " at offset " + std::to_string(placeOffset_) +
                      ": " + what);
  }

  void need(std::size_t count, const char* what) const {
    if (count > remaining()) {
      fail(std::string(what) + " of " + std::to_string(count) + " bytes at offset " +
           std::to_string(pos_) + " runs past the end of the packet");
    }
  }

  std::uint8_t u8(const char* what) {
    need(1, what);
    return bytes_[pos_++];
  }
  std::uint16_t u16(const char* what) {
    need(2, what);
    const auto value = static_cast<std::uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return value;
  }
  std::uint32_t u32(const char* what) {
    need(4, what);
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
      value = value << 8 | bytes_[pos_ + i];
    pos_ += 4;
    return value;
  }
  // An unsigned little-endian number of 1, 2 or 4 bytes.
  std::uint32_t number(std::uint16_t width, const char* what) {
    switch (width) {
      case 1:
        return u8(what);
      case 2:
        return u16(what);
      case 4:
        return u32(what);
      default:
        fail("a length prefix of " + std::to_string(width) + " bytes; 1, 2 or 4 are readable");
    }
  }
  std::string_view bytes(std::size_t count, const char* what) {
    need(count, what);
    const std::string_view view(reinterpret_cast<const char*>(bytes_.data()) + pos_, count);
    pos_ += count;
    return view;
  }
  std::string shortName() { return std::string(bytes(u8("a name's length"), "a name")); }

  // A value laid out by its size and type: `size` bytes, or a length prefix
  // of `size` bytes and that many bytes.
  std::string_view value(std::uint16_t size, std::uint16_t type) {
    if (type & kVariable)
      return bytes(number(size, "a length prefix"), "a text");
    return bytes(size, "a value");
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  const char* kind_ = "header";
  std::size_t number_ = 0;
  std::string_view name_;
  std::size_t placeOffset_ = 0;
};

std::vector<PacketProperty> readProperties(PacketReader& in, std::size_t count) {
  // The smallest property: an empty name, size, type and an empty value.
  constexpr std::size_t kSmallest = 1 + 2 + 2;
  if (count * kSmallest > in.remaining()) {
    in.fail(std::to_string(count) + " properties cannot fit in the " +
            std::to_string(in.remaining()) + " bytes that remain");
  }
  std::vector<PacketProperty> properties(count);
  for (auto& property : properties) {
    property.name = in.shortName();
    property.size = in.u16("a property's size");
    property.type = in.u16("a property's type");
    property.value = in.value(property.size, property.type);
  }
  return properties;
}

// How the reader takes one column's values into a record.
struct ColumnPlan {
  StreetField field;
  bool variable;
  std::uint16_t size;
};

bool isInteger(const PacketColumn& column) {
  return column.type == packet_type::kSigned && column.size == 4;
}

bool isText(const PacketColumn& column) {
  const auto base = column.type & kBaseMask;
  return (column.type & kVariable) &&
         (base == packet_type::kString || base == packet_type::kBytes) &&
         (column.size == 1 || column.size == 2 || column.size == 4);
}

ColumnPlan planColumn(PacketReader& in, const PacketColumn& column,
                      std::array<bool, kStreetColumnNames.size()>& seen) {
  const auto field = streetFieldByName(column.name);
  if (!field)
    in.fail("unknown column \"" + column.name + "\"");
  auto& already = seen[static_cast<std::size_t>(*field)];
  if (already)
    in.fail("column \"" + column.name + "\" occurs twice");
  already = true;
  const bool integer = *field == StreetField::Street || *field == StreetField::Uplink;
  if (integer ? !isInteger(column) : !isText(column)) {
    in.fail("column \"" + column.name + "\" has type " + std::to_string(column.type) +
            " and size " + std::to_string(column.size) + "; it needs " +
            (integer ? "a 4-byte signed integer" : "a text with a 1-, 2- or 4-byte length prefix"));
  }
  return {*field, !integer, column.size};
}

std::int32_t toInt32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
  return static_cast<std::int32_t>(value);
}

void store(StreetRecord& record, StreetField field, std::string_view value) {
  switch (field) {
    case StreetField::Street:
      record.street = toInt32(value);
      break;
    case StreetField::Uplink:
      record.uplink = toInt32(value);
      break;
    case StreetField::Descript:
      record.descript = value;
      break;
    case StreetField::Geocont:
      record.geocont = value;
      break;
    case StreetField::Geoplace:
      record.geoplace = value;
      break;
    case StreetField::Namedesc:
      record.namedesc = value;
      break;
  }
}

}  // namespace

TablePacket readTablePacket(std::span<const std::uint8_t> block) {
  if (block.size() < 4) {
    throw PacketError("street table: the block holds " + std::to_string(block.size()) +
                      " bytes; it needs at least its 4-byte byte count");
  }
  const std::uint32_t declared =
      block[0] | block[1] << 8 | block[2] << 16 | static_cast<std::uint32_t>(block[3]) << 24;
  if (declared != block.size() - 4) {
    throw PacketError("street table: the block's byte count says " + std::to_string(declared) +
                      " bytes of packet, but " + std::to_string(block.size() - 4) + " follow it");
  }
  PacketReader in(block.subspan(4));
  TablePacket packet;

  in.enter("header");
  if (const auto signature = in.u32("the signature"); signature != kPacketSignature) {
    in.fail("the signature is " + std::to_string(signature) + ", not that of a table packet");
  }
  in.u32("the format word");
  if (const auto length = in.u32("the header length"); length != kPacketHeaderSize) {
    in.fail("the header length is " + std::to_string(length) + "; it must be 24");
  }
  const std::uint16_t columnCount = in.u16("the column count");
  const std::uint32_t recordCount = in.u32("the record count");
  in.u32("the packet word");
  const std::uint16_t firstRecord = in.u16("the first-record offset");

  std::array<bool, kStreetColumnNames.size()> seen{};
  std::vector<ColumnPlan> plans;
  // The smallest column: an empty name, size, type, attributes and no properties.
  if (std::size_t{columnCount} * 9 > in.remaining()) {
    in.fail(std::to_string(columnCount) + " columns cannot fit in the " +
            std::to_string(in.remaining()) + " bytes that remain");
  }
  packet.columns.resize(columnCount);
  for (std::size_t k = 0; k < columnCount; ++k) {
    auto& column = packet.columns[k];
    in.enter("column", k + 1);
    column.name = in.shortName();
    in.setItemName(column.name);
    column.size = in.u16("the size");
    column.type = in.u16("the type");
    column.attributes = in.u16("the attributes");
    column.properties = readProperties(in, in.u16("the property count"));
    plans.push_back(planColumn(in, column, seen));
  }

  in.enter("table properties");
  for (std::size_t field = 0; field < seen.size(); ++field) {
    if (!seen[field])
      in.fail("the column \"" + std::string(kStreetColumnNames[field]) + "\" is missing");
  }
  packet.tableProperties = readProperties(in, in.u16("the property count"));
  if (in.offset() != firstRecord) {
    in.fail("the table properties end at offset " + std::to_string(in.offset()) +
            ", but the header puts the first record at " + std::to_string(firstRecord));
  }

  in.enter("records");
  // The columns are now exactly the six of a street: two bits each, two flag bytes.
  constexpr std::size_t kFlagBytes = 2;
  constexpr std::size_t smallest = 1 + kFlagBytes;  // status and flags, every column null
  if (std::size_t{recordCount} * smallest > in.remaining()) {
    in.fail("the header's record count " + std::to_string(recordCount) + " needs at least " +
            std::to_string(std::size_t{recordCount} * smallest) + " bytes, but " +
            std::to_string(in.remaining()) + " remain");
  }
  packet.records.resize(recordCount);
  std::array<std::uint8_t, kFlagBytes> flags{};
  for (std::size_t r = 0; r < recordCount; ++r) {
    in.enter("record", r + 1);
    if (const auto status = in.u8("the status byte"); status != 0) {
      in.fail("the status byte is " + std::to_string(status) + "; only 0 is known");
    }
    const auto flagText = in.bytes(kFlagBytes, "the null flags");
    std::memcpy(flags.data(), flagText.data(), kFlagBytes);
    if (flags[1] >> 4)
      in.fail("null-flag bits beyond the sixth column are set");
    auto& record = packet.records[r];
    for (std::size_t k = 0; k < plans.size(); ++k) {
      const unsigned flag = flags[k / 4] >> (2 * (k % 4)) & 3U;
      if (flag == 1)
        continue;
      if (flag != 0) {
        in.fail("column " + std::to_string(k + 1) + " has null flag " + std::to_string(flag) +
                "; only 0 (value) and 1 (null) are known");
      }
      const auto& plan = plans[k];
      const auto bytes = plan.variable ? in.bytes(in.number(plan.size, "a length prefix"), "a text")
                                       : in.bytes(plan.size, "a value");
      store(record, plan.field, bytes);
    }
  }
  in.enter("end of records");
  if (in.remaining() != 0) {
    in.fail(std::to_string(in.remaining()) + " bytes follow the last record");
  }
  return packet;
}
