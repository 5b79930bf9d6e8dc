// The carried block, damaged systematically: cut at every field boundary of
// its header, column descriptors, properties and first and last five records
// (and at a stride between), and with every field that shapes the packet set
// to 0, 1, its largest value, one less, one more, more than what remains and
// every power of two. Each damaged block is refused with a whole, readable
// message naming the place, or read consistently; the reader never allocates
// more than a small multiple of the block. The sanitizer build adds: never a read past the end
// (every block given to the reader ends where its allocation ends).

#include "table/StreetTable.h"
#include "table/TablePacket.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <set>
#include <span>
#include <string>
#include <vector>

// Every allocation of the test counts its bytes, so that a read can be held
// to a bound on what it allocated at its peak.
namespace {
std::atomic<std::size_t> allocatedNow{0};
std::atomic<std::size_t> allocatedPeak{0};

void* countedAlloc(std::size_t size) {
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory) {
    const std::size_t now = allocatedNow += malloc_usable_size(memory);
    std::size_t peak = allocatedPeak;
    while (now > peak && !allocatedPeak.compare_exchange_weak(peak, now)) {
    }
  }
  return memory;
}

void countedFree(void* memory) noexcept {
  if (memory) {
    allocatedNow -= malloc_usable_size(memory);
    std::free(memory);
  }
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* memory = countedAlloc(size))
    return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return countedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return countedAlloc(size);
}
void operator delete(void* memory) noexcept {
  countedFree(memory);
}
void operator delete[](void* memory) noexcept {
  countedFree(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  countedFree(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  countedFree(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  countedFree(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  countedFree(memory);
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// A read may allocate this many times the block's size at its peak (the
// records of the carried block take about one block's worth).
constexpr std::size_t kAllocationFactor = 2;
constexpr std::size_t kAllocationSlack = 16 * 1024;  // for the smallest blocks

// The byte count before the packet, as a field's offsets count it.
constexpr std::size_t kCount = 4;

Bytes carriedBlock() {
  QFile file(qEnvironmentVariable("STREETS_SOURCE_DIR") + QStringLiteral("/resources/streets.pkt"));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("cannot open %s", qPrintable(file.fileName()));
  const QByteArray bytes = file.readAll();
  return Bytes(bytes.begin(), bytes.end());
}

// One field of the block, found by walking it independently of the reader.
struct Field {
  std::size_t offset;  // from the block's first byte
  std::size_t width;
  std::string label;
  bool shapesThePacket;  // a count, size, type, length, flag byte or offset
};

// Walks a well-formed street block and lists its fields, those of records
// only for the first and last `records` records.
class BlockMap {
 public:
  BlockMap(const Bytes& block, std::size_t records) : block_(block) {
    add(4, "the byte count", true);
    add(4, "the signature", true);
    add(4, "the format word", false);
    add(4, "the header length", true);
    const std::size_t columns = add(2, "the column count", true);
    const std::size_t recordCount = add(4, "the record count", true);
    add(4, "the packet word", false);
    add(2, "the first-record offset", true);
    for (std::size_t k = 0; k < columns; ++k) {
      const std::string column = "column " + std::to_string(k + 1) + " ";
      add(add(1, column + "name length", true), column + "name", false);
      const std::size_t size = add(2, column + "size", true);
      const std::size_t type = add(2, column + "type", true);
      add(2, column + "attributes", true);
      properties(add(2, column + "property count", true), column);
      columns_.push_back({size, (type & packet_type::kVariable) != 0});
    }
    properties(add(2, "table property count", true), "table ");
    firstRecord_ = pos_;
    for (std::size_t r = 0; r < recordCount; ++r) {
      const bool listed = r < records || r >= recordCount - records;
      record(r, listed);
    }
  }

  const std::vector<Field>& fields() const { return fields_; }
  std::size_t firstRecord() const { return firstRecord_; }
  // Where record `r` (0-based) begins.
  std::size_t recordStart(std::size_t r) const { return recordStarts_.at(r); }

 private:
  std::uint32_t at(std::size_t offset, std::size_t width) const {
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;)
      value = value << 8 | block_.at(offset + i);
    return value;
  }

  // Lists the field that starts here and returns its value (0 for texts).
  std::size_t add(std::size_t width, const std::string& label, bool shapes, bool listed = true) {
    const std::size_t value = width <= 4 ? at(pos_, width) : 0;
    if (listed && width > 0)
      fields_.push_back({pos_, width, label, shapes});
    pos_ += width;
    return value;
  }

  void properties(std::size_t count, const std::string& owner) {
    for (std::size_t p = 0; p < count; ++p) {
      const std::string property = owner + "property " + std::to_string(p + 1) + " ";
      add(add(1, property + "name length", true), property + "name", false);
      const std::size_t size = add(2, property + "size", true);
      const std::size_t type = add(2, property + "type", true);
      if (type & packet_type::kVariable)
        add(add(size, property + "length prefix", true), property + "value", false);
      else
        add(size, property + "value", false);
    }
  }

  void record(std::size_t r, bool listed) {
    recordStarts_.push_back(pos_);
    const std::string name = "record " + std::to_string(r + 1) + " ";
    add(1, name + "status", true, listed);
    const std::size_t flags = add(2, name + "null flags", true, listed);
    if (listed) {
      // Each flag byte is a field of its own as well.
      fields_.push_back({pos_ - 2, 1, name + "first flag byte", true});
      fields_.push_back({pos_ - 1, 1, name + "second flag byte", true});
    }
    for (std::size_t k = 0; k < columns_.size(); ++k) {
      if ((flags >> (2 * k) & 3U) == 1)
        continue;
      const std::string value = name + "column " + std::to_string(k + 1) + " ";
      if (columns_[k].variable)
        add(add(columns_[k].size, value + "length prefix", true, listed), value + "text", false,
            listed);
      else
        add(columns_[k].size, value + "value", false, listed);
    }
  }

  struct Column {
    std::size_t size;
    bool variable;
  };
  const Bytes& block_;
  std::size_t pos_ = 0;
  std::vector<Field> fields_;
  std::vector<Column> columns_;
  std::vector<std::size_t> recordStarts_;
  std::size_t firstRecord_ = 0;
};

void writeNumber(std::uint8_t* at, std::size_t width, std::uint64_t value) {
  for (std::size_t i = 0; i < width; ++i)
    at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// What became of one damaged block: refused or read, and what was wrong
// with that (empty when it was refused with a whole message naming the
// place, or read consistently, within the allocation bound).
struct Outcome {
  bool read = false;
  QString problem;
};

QString readProblem(std::span<const std::uint8_t> block, const TablePacket& packet) {
  // The records are those the header counts, every text lies inside the
  // block, and the table opens on it with every record in its view.
  std::uint32_t recordCount = 0;
  for (std::size_t i = 4; i-- > 0;)
    recordCount = recordCount << 8 | block[kCount + 14 + i];
  if (packet.records.size() != recordCount)
    return QStringLiteral("read %1 records of %2").arg(packet.records.size()).arg(recordCount);
  const auto* first = reinterpret_cast<const char*>(block.data());
  const auto inside = [&](const std::optional<std::string_view>& text) {
    return !text || (text->data() >= first && text->data() + text->size() <= first + block.size());
  };
  for (const StreetRecord& record : packet.records) {
    if (!inside(record.descript) || !inside(record.geocont) || !inside(record.geoplace) ||
        !inside(record.namedesc)) {
      return QStringLiteral("a text lies outside the block");
    }
  }
  StreetTable table;
  table.open(block);
  if (static_cast<std::size_t>(table.count()) != recordCount)
    return QStringLiteral("the table shows %1 records of %2").arg(table.count()).arg(recordCount);
  return {};
}

QString messageProblem(std::span<const std::uint8_t> block, const std::string& message) {
  static const QRegularExpression whole(
      QStringLiteral(R"(^street table: (the block.+|.+ at offset (\d+): .*[^ :])$)"));
  const QRegularExpressionMatch match = whole.match(QString::fromStdString(message));
  const bool printable =
      std::all_of(message.begin(), message.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  if (!printable || !match.hasMatch() ||
      (match.hasCaptured(2) && match.captured(2).toULongLong() > block.size())) {
    return QStringLiteral("unclear message: ") + QString::fromStdString(message);
  }
  return {};
}

Outcome outcome(std::span<const std::uint8_t> block) {
  Outcome result;
  allocatedPeak = allocatedNow.load();
  const std::size_t before = allocatedNow;
  std::size_t peak = 0;
  try {
    const TablePacket packet = readTablePacket(block);
    peak = allocatedPeak - before;
    result.read = true;
    result.problem = readProblem(block, packet);
  } catch (const PacketError& error) {
    peak = allocatedPeak - before;
    result.problem = messageProblem(block, error.what());
  } catch (const std::exception& error) {
    result.problem = QStringLiteral("threw ") + QString::fromUtf8(error.what());
  }
  if (peak > kAllocationFactor * block.size() + kAllocationSlack) {
    result.problem +=
        QStringLiteral(" allocated %1 bytes for a block of %2").arg(peak).arg(block.size());
  }
  return result;
}

}  // namespace

class TestDamagedBlocks : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void carriedBlockIsRead();
  void everyTruncationIsRefused();
  void everyShapingFieldDamaged();

 private:
  Bytes block_;
};

void TestDamagedBlocks::initTestCase() {
  block_ = carriedBlock();
  QVERIFY(block_.size() > 100'000);
}

void TestDamagedBlocks::carriedBlockIsRead() {
  // The baseline: the whole block reads, within the allocation bound.
  const Outcome result = outcome(block_);
  QVERIFY(result.read);
  QCOMPARE(result.problem, QString());
  QCOMPARE(readTablePacket(block_).records.size(), std::size_t{1331});
}

void TestDamagedBlocks::everyTruncationIsRefused() {
  constexpr std::size_t kEdgeRecords = 5;
  constexpr std::size_t kStride = 257;  // between the first and last records
  const BlockMap map(block_, kEdgeRecords);
  const std::size_t size = block_.size();
  // Every length up to the end of the fifth record and from the start of the
  // fifth last: that is every boundary of every listed field; a stride between.
  const std::size_t headEnd = map.recordStart(kEdgeRecords);
  const std::size_t tailStart = map.recordStart(1331 - kEdgeRecords);
  std::set<std::size_t> lengths;
  for (std::size_t length = 0; length <= headEnd; ++length)
    lengths.insert(length);
  for (std::size_t length = headEnd; length < tailStart; length += kStride)
    lengths.insert(length);
  for (std::size_t length = tailStart; length < size; ++length)
    lengths.insert(length);
  for (const Field& field : map.fields()) {
    QVERIFY(lengths.count(field.offset));
    QVERIFY(lengths.count(field.offset + field.width) || field.offset + field.width == size);
  }

  // Each cut is copied to the end of an allocation of the block's size, so
  // that a read past the cut is a read past the allocation.
  Bytes buffer(size);
  int tried = 0;
  for (const std::size_t length : lengths) {
    std::uint8_t* cut = buffer.data() + size - length;
    std::copy_n(block_.begin(), length, cut);
    // The byte count as it was, then (from 4 bytes on) made to agree with the cut.
    for (const bool countFixed : {false, true}) {
      if (countFixed && length < kCount)
        continue;
      if (countFixed)
        writeNumber(cut, kCount, length - kCount);
      const Outcome result = outcome({cut, length});
      const QString where = QStringLiteral("cut to %1 bytes%2")
                                .arg(length)
                                .arg(countFixed ? QStringLiteral(", count fixed") : QString());
      QVERIFY2(!result.read, qPrintable(where + QStringLiteral(": read")));
      QVERIFY2(result.problem.isEmpty(), qPrintable(where + QStringLiteral(": ") + result.problem));
      ++tried;
    }
  }
  qInfo("%d truncations tried", tried);
}

void TestDamagedBlocks::everyShapingFieldDamaged() {
  const BlockMap map(block_, 5);
  Bytes damaged = block_;
  int tried = 0;
  int refused = 0;
  for (const Field& field : map.fields()) {
    if (!field.shapesThePacket)
      continue;
    const std::uint64_t largest = field.width >= 8 ? ~0ULL : (1ULL << (8 * field.width)) - 1;
    std::uint64_t original = 0;
    for (std::size_t i = field.width; i-- > 0;)
      original = original << 8 | block_[field.offset + i];
    const std::uint64_t remaining = block_.size() - field.offset - field.width;
    std::set<std::uint64_t> values = {0, 1, largest, (original - 1) & largest,
                                      (original + 1) & largest};
    if (remaining + 1 <= largest)
      values.insert(remaining + 1);
    // Every power of two it can hold: counts that the bytes seem to have room for.
    for (std::size_t bit = 1; bit < 8 * field.width; ++bit)
      values.insert(1ULL << bit);
    values.erase(original);
    for (const std::uint64_t value : values) {
      writeNumber(damaged.data() + field.offset, field.width, value);
      const Outcome result = outcome(damaged);
      QVERIFY2(result.problem.isEmpty(), qPrintable(QStringLiteral("%1 at %2 set to %3: %4")
                                                        .arg(QString::fromStdString(field.label))
                                                        .arg(field.offset)
                                                        .arg(value)
                                                        .arg(result.problem)));
      refused += result.read ? 0 : 1;
      ++tried;
    }
    std::copy_n(block_.data() + field.offset, field.width, damaged.data() + field.offset);
  }
  QVERIFY(std::equal(damaged.begin(), damaged.end(), block_.begin()));
  qInfo("%d damaged values tried in %zu fields; %d refused, %d read", tried, map.fields().size(),
        refused, tried - refused);
}

QTEST_APPLESS_MAIN(TestDamagedBlocks)
#include "tst_damagedblocks.moc"
