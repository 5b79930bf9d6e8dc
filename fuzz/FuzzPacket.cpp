// libFuzzer target: the table packet reader, and the street table opened on
// every input the reader accepts. A PacketError is the expected way to refuse
// an input; anything else escaping, a sanitizer report or a broken promise of
// the table (checked below) is a finding.
//
// The mutator keeps most inputs' byte count in step with their length, so
// that inserting or erasing bytes reaches the packet behind the count instead
// of being refused by it; the carried block is among the seeds, so whole,
// large packets are mutated too.

#include "table/Cp1251.h"
#include "table/NameOrder.h"
#include "table/NamePrefix.h"
#include "table/StreetTable.h"
#include "table/TablePacket.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

// The REQUIRES checks of the core are part of what the fuzzer tests.
#ifdef NDEBUG
#error "build the fuzz target without NDEBUG: it keeps its assertions"
#endif

namespace {

void require(bool promise) {
  if (!promise)
    std::abort();
}

std::string_view nameAt(const StreetTable& table, int row) {
  return table.recordAt(row).descript.value_or("");
}

// The view's invariants: in name order, every record passing the filter,
// a cursor inside it and the flags of an empty view.
void checkView(const StreetTable& table) {
  const int count = table.count();
  require(table.position() >= 0 && table.position() <= count);
  require((count == 0) == (table.current() == nullptr));
  if (count == 0)
    require(table.atBeginning() && table.atEnd());
  for (int row = 0; row < count; ++row) {
    if (table.isFiltered())
      require(table.filterCondition().matches(nameAt(table, row)));
    if (row > 0)
      require(compareNames(nameAt(table, row - 1), nameAt(table, row)) <= 0);
  }
}

void readFields(const StreetTable& table) {
  for (const std::string_view column : kStreetColumnNames)
    table.fieldText(column);
}

void exercise(StreetTable& table, std::size_t records, std::string_view tail) {
  checkView(table);
  require(static_cast<std::size_t>(table.count()) == records);
  table.next();
  table.last();
  table.prior();
  table.moveBy(-table.count());
  if (table.count() > 0)
    table.goTo(table.count() / 2);
  readFields(table);
  checkView(table);

  // A prefix taken from the first name, then one from the input's last bytes
  // (often not UTF-8, or outside the code page).
  const std::string firstName(table.count() > 0 ? nameAt(table, 0).substr(0, 2) : "");
  for (const auto& prefix :
       {NamePrefix::fromUtf8(cp1251::toUtf8(firstName)), NamePrefix::fromUtf8(tail)}) {
    table.setFilterCondition(prefix);
    table.filterOn();
    checkView(table);
    table.next();
    readFields(table);
  }
  table.filterOff();
  require(static_cast<std::size_t>(table.count()) == records);
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  // One input in eight keeps whatever count the mutation left, for the count's own check.
  if (size >= 4 && seed % 8 != 0) {
    const auto count = static_cast<std::uint32_t>(size - 4);
    for (int i = 0; i < 4; ++i)
      data[i] = static_cast<std::uint8_t>(count >> (8 * i));
  }
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> block(data, size);
  std::size_t records = 0;
  try {
    records = readTablePacket(block).records.size();
  } catch (const PacketError&) {
    return 0;
  }
  StreetTable table;
  table.open(block);
  const std::size_t tailSize = size < 4 ? size : 4;
  exercise(table, records,
           std::string_view(reinterpret_cast<const char*>(data) + size - tailSize, tailSize));
  return 0;
}
