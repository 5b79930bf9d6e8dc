#include "table/TablePacket.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace {

using packet_type::kBaseMask;
using packet_type::kVariable;

// The unsigned number held in up to four little-endian bytes.
std::uint32_t littleEndian(std::string_view bytes) {
  std::uint32_t value = 0;
  for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte)
    value = value << 8 | static_cast<std::uint8_t>(*byte);
  return value;
}

std::string_view asText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Bytes read from the packet, in double quotes, as a message can carry them:
// printable ASCII stands for itself, a quote and a backslash get a backslash,
// every other byte is written \xHH. A NUL would cut the message short and
// other bytes show as boxes.
std::string quoted(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    }
  }
  return text + '"';
}

// Reads the packet front to back. Every read checks the bytes that remain
// first; a failed check throws with the current place and offset.
class PacketReader {
 public:
  PacketReader(std::span<const std::uint8_t> packet, std::string_view table)
      : bytes_(packet), table_(table) {}

  std::size_t offset() const { return pos_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }

  // Names the item that starts here, for messages: "header", "record 17".
  // Cheap: the text is made only on failure.
  void enter(const char* kind, std::size_t number = 0) {
    kind_ = kind;
    number_ = number;
    name_ = {};
    placeOffset_ = pos_;
  }
  // Adds the name of the item entered last, once it has been read:
  // "column 3 ("GEOCONT")".
  void setItemName(std::string_view name) { name_ = name; }

  [[noreturn]] void fail(const std::string& what) const {
    std::string place = kind_;
    if (number_ != 0)
      place += " " + std::to_string(number_);
    if (!name_.empty())
      place += " (" + quoted(name_) + ")";
    throw PacketError(std::string(table_) + ": " + place + " at offset " +
                      std::to_string(placeOffset_) + ": " + what);
  }

  // Fails unless `count` items of at least `smallest` bytes each can fit in
  // the bytes that remain.
  void needRoomFor(std::size_t count, std::size_t smallest, const char* items) const {
    if (count * smallest > remaining()) {
      fail(std::to_string(count) + " " + items + " cannot fit in the " +
           std::to_string(remaining()) + " bytes that remain");
    }
  }

  std::string_view bytes(std::size_t count, const char* what) {
    if (count > remaining()) {
      fail(std::string(what) + " of " + std::to_string(count) + " bytes at offset " +
           std::to_string(pos_) + " runs past the end of the packet");
    }
    const std::string_view view = asText(bytes_.subspan(pos_, count));
    pos_ += count;
    return view;
  }
  std::uint8_t u8(const char* what) {
    return static_cast<std::uint8_t>(littleEndian(bytes(1, what)));
  }
  std::uint16_t u16(const char* what) {
    return static_cast<std::uint16_t>(littleEndian(bytes(2, what)));
  }
  std::uint32_t u32(const char* what) { return littleEndian(bytes(4, what)); }
  // An unsigned little-endian number of 1, 2 or 4 bytes.
  std::uint32_t number(std::uint16_t width, const char* what) {
    if (width != 1 && width != 2 && width != 4)
      fail("a length prefix of " + std::to_string(width) + " bytes; 1, 2 or 4 are readable");
    return littleEndian(bytes(width, what));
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
  std::string_view table_;
  std::size_t pos_ = 0;
  const char* kind_ = "header";
  std::size_t number_ = 0;
  std::string_view name_;
  std::size_t placeOffset_ = 0;
};

std::vector<PacketProperty> readProperties(PacketReader& in, std::size_t count) {
  // The smallest property: an empty name, size, type and an empty value.
  constexpr std::size_t kSmallest = 1 + 2 + 2;
  in.needRoomFor(count, kSmallest, "properties");
  // Like the columns and the records, grown as read rather than sized by
  // the count: a damaged count cannot make the reader allocate for items that
  // the bytes do not hold.
  std::vector<PacketProperty> properties;
  for (std::size_t p = 0; p < count; ++p) {
    auto& property = properties.emplace_back();
    property.name = in.shortName();
    property.size = in.u16("a property's size");
    property.type = in.u16("a property's type");
    property.value = in.value(property.size, property.type);
  }
  return properties;
}

// How the reader takes one column's values into a record.
struct ColumnPlan {
  std::size_t field;  // index into the expected columns
  std::uint16_t size;
  std::uint16_t type;
  std::optional<std::size_t> width;  // the most bytes a fixed-width text may hold
  bool integer;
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

const PacketProperty* findProperty(const PacketColumn& column, std::string_view name) {
  const auto property =
      std::find_if(column.properties.begin(), column.properties.end(),
                   [name](const PacketProperty& candidate) { return candidate.name == name; });
  return property == column.properties.end() ? nullptr : &*property;
}

// A text column whose SUBTYPE is "FixedChar" holds at most WIDTH bytes (a
// u16 property); a memo ("Text") has no limit.
std::optional<std::size_t> textWidth(PacketReader& in, const PacketColumn& column) {
  using namespace std::string_view_literals;
  const PacketProperty* subtype = findProperty(column, "SUBTYPE");
  if (!subtype || subtype->value != "FixedChar\0"sv)
    return std::nullopt;
  const PacketProperty* width = findProperty(column, "WIDTH");
  if (!width || width->type != packet_type::kUnsigned || width->size != 2) {
    in.fail("column " + quoted(column.name) +
            " is a fixed-width text but has no 2-byte unsigned WIDTH property");
  }
  return littleEndian(width->value);
}

ColumnPlan planColumn(PacketReader& in, const PacketColumn& column,
                      std::span<const ExpectedColumn> expected, std::vector<bool>& seen) {
  const auto found =
      std::find_if(expected.begin(), expected.end(),
                   [&](const ExpectedColumn& candidate) { return candidate.name == column.name; });
  if (found == expected.end())
    in.fail("unknown column " + quoted(column.name));
  const auto field = static_cast<std::size_t>(found - expected.begin());
  if (seen[field])
    in.fail("column " + quoted(column.name) + " occurs twice");
  seen[field] = true;
  const bool integer = found->integer;
  if (integer ? !isInteger(column) : !isText(column)) {
    in.fail("column " + quoted(column.name) + " has type " + std::to_string(column.type) +
            " and size " + std::to_string(column.size) + "; it needs " +
            (integer ? "a 4-byte signed integer" : "a text with a 1-, 2- or 4-byte length prefix"));
  }
  return {field, column.size, column.type, integer ? std::nullopt : textWidth(in, column), integer};
}

std::int32_t toInt32(std::string_view bytes) {
  return static_cast<std::int32_t>(littleEndian(bytes));
}

// What the header says of the rest of the packet.
struct PacketHeader {
  std::uint16_t columnCount = 0;
  std::uint32_t recordCount = 0;
  std::uint16_t firstRecord = 0;  // the offset of the first record
};

PacketHeader readHeader(PacketReader& in) {
  in.enter("header");
  if (const auto signature = in.u32("the signature"); signature != kPacketSignature) {
    in.fail("the signature is " + std::to_string(signature) + ", not that of a table packet");
  }
  in.u32("the format word");
  if (const auto length = in.u32("the header length"); length != kPacketHeaderSize) {
    in.fail("the header length is " + std::to_string(length) + "; it must be " +
            std::to_string(kPacketHeaderSize));
  }
  PacketHeader header;
  header.columnCount = in.u16("the column count");
  header.recordCount = in.u32("the record count");
  in.u32("the packet word");
  header.firstRecord = in.u16("the first-record offset");
  return header;
}

// Reads the column descriptors into `columns` and returns how to read each
// column's values; refuses a column that is not one of the expected ones,
// and an expected column that is missing.
std::vector<ColumnPlan> readColumns(PacketReader& in, std::size_t count,
                                    std::span<const ExpectedColumn> expected,
                                    std::vector<PacketColumn>& columns) {
  // The smallest column: an empty name, size, type, attributes and no properties.
  constexpr std::size_t kSmallest = 1 + 2 + 2 + 2 + 2;
  in.needRoomFor(count, kSmallest, "columns");
  std::vector<bool> seen(expected.size());
  std::vector<ColumnPlan> plans;
  for (std::size_t k = 0; k < count; ++k) {
    auto& column = columns.emplace_back();
    in.enter("column", k + 1);
    column.name = in.shortName();
    in.setItemName(column.name);
    column.size = in.u16("the size");
    column.type = in.u16("the type");
    column.attributes = in.u16("the attributes");
    column.properties = readProperties(in, in.u16("the property count"));
    plans.push_back(planColumn(in, column, expected, seen));
  }
  in.enter("end of columns");
  for (std::size_t k = 0; k < expected.size(); ++k) {
    if (!seen[k])
      in.fail("the column \"" + std::string(expected[k].name) + "\" is missing");
  }
  return plans;
}

// Reads the table properties, which must end where the header puts the
// first record.
std::vector<PacketProperty> readTableProperties(PacketReader& in, std::uint16_t firstRecord) {
  in.enter("table properties");
  auto properties = readProperties(in, in.u16("the property count"));
  if (in.offset() != firstRecord) {
    in.fail("the table properties end at offset " + std::to_string(in.offset()) +
            ", but the header puts the first record at " + std::to_string(firstRecord));
  }
  return properties;
}

// Two null-flag bits per column, four columns to a byte: six columns take
// two flag bytes, of which the high half of the second is unused.
struct FlagLayout {
  std::size_t bytes;
  std::uint8_t unusedBits;  // in the last byte
};

FlagLayout flagLayout(std::size_t columns) {
  const std::size_t usedInLast = columns % 4;
  return {(columns + 3) / 4,
          static_cast<std::uint8_t>(usedInLast == 0 ? 0 : 0xFF << (2 * usedInLast))};
}

// "sixth" for 6: the last column a flag byte may speak of, in a message.
std::string ordinal(std::size_t n) {
  static constexpr const char* kWords[] = {"first", "second", "third",   "fourth",
                                           "fifth", "sixth",  "seventh", "eighth",
                                           "ninth", "tenth",  "eleventh"};
  return n >= 1 && n <= std::size(kWords) ? kWords[n - 1] : std::to_string(n) + "th";
}

class RecordsReader {
 public:
  RecordsReader(PacketReader& in, std::span<const ExpectedColumn> expected,
                const std::vector<ColumnPlan>& plans, RecordSink& sink)
      : in_(in),
        expected_(expected),
        plans_(plans),
        flags_(flagLayout(plans.size())),
        sink_(sink) {}

  void read(std::size_t count) {
    in_.enter("records");
    const std::size_t smallest = 1 + flags_.bytes;  // status and flags, every column null
    if (count * smallest > in_.remaining()) {
      in_.fail("the header's record count " + std::to_string(count) + " needs at least " +
               std::to_string(count * smallest) + " bytes, but " + std::to_string(in_.remaining()) +
               " remain");
    }
    for (std::size_t r = 0; r < count; ++r) {
      in_.enter("record", r + 1);
      sink_.beginRecord();
      readRecord();
    }
    in_.enter("end of records");
    if (in_.remaining() != 0) {
      in_.fail(std::to_string(in_.remaining()) + " bytes follow the last record");
    }
  }

 private:
  void readRecord() {
    if (const auto status = in_.u8("the status byte"); status != 0) {
      in_.fail("the status byte is " + std::to_string(status) + "; only 0 is known");
    }
    const auto flags = in_.bytes(flags_.bytes, "the null flags");
    if (!flags.empty() && (static_cast<std::uint8_t>(flags.back()) & flags_.unusedBits)) {
      in_.fail("null-flag bits beyond the " + ordinal(plans_.size()) + " column are set");
    }
    for (std::size_t k = 0; k < plans_.size(); ++k) {
      const unsigned flag = static_cast<std::uint8_t>(flags[k / 4]) >> (2 * (k % 4)) & 3U;
      if (flag == 1)
        continue;
      if (flag != 0) {
        in_.fail("column " + std::to_string(k + 1) + " has null flag " + std::to_string(flag) +
                 "; only 0 (value) and 1 (null) are known");
      }
      const auto& plan = plans_[k];
      const std::string_view value = in_.value(plan.size, plan.type);
      if (plan.integer) {
        sink_.integer(plan.field, toInt32(value));
        continue;
      }
      if (plan.width && value.size() > *plan.width) {
        in_.fail("the " + std::string(expected_[plan.field].name) + " text of " +
                 std::to_string(value.size()) + " bytes is longer than its width of " +
                 std::to_string(*plan.width));
      }
      sink_.text(plan.field, value);
    }
  }

  PacketReader& in_;
  std::span<const ExpectedColumn> expected_;
  const std::vector<ColumnPlan>& plans_;
  FlagLayout flags_;
  RecordSink& sink_;
};

}  // namespace

PacketLayout readPacket(std::span<const std::uint8_t> block, std::string_view table,
                        std::span<const ExpectedColumn> expected, RecordSink& sink) {
  constexpr std::size_t kCountSize = 4;  // the block's byte count, before the packet
  const std::string name(table);
  if (block.size() < kCountSize) {
    throw PacketError(name + ": the block holds " + std::to_string(block.size()) +
                      " bytes; it needs at least its 4-byte byte count");
  }
  const std::uint32_t declared = littleEndian(asText(block.first(kCountSize)));
  if (declared != block.size() - kCountSize) {
    throw PacketError(name + ": the block's byte count says " + std::to_string(declared) +
                      " bytes of packet, but " + std::to_string(block.size() - kCountSize) +
                      " follow it");
  }
  PacketReader in(block.subspan(kCountSize), table);
  PacketLayout layout;
  const PacketHeader header = readHeader(in);
  const auto plans = readColumns(in, header.columnCount, expected, layout.columns);
  layout.tableProperties = readTableProperties(in, header.firstRecord);
  RecordsReader(in, expected, plans, sink).read(header.recordCount);
  return layout;
}

TablePacket readTablePacket(std::span<const std::uint8_t> block) {
  PacketLayout layout;
  TablePacket packet;
  packet.records = readRecords(block, "street table", kStreetColumns, layout);
  packet.columns = std::move(layout.columns);
  packet.tableProperties = std::move(layout.tableProperties);
  return packet;
}
