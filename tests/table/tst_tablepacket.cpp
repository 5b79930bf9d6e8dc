/*
 * The tests turn sample streets into a data block, check what the packet reader makes of it and
 * where the writer put each part, then damage the block and check how it is refused. A block is a
 * 4-byte little-endian byte count followed by the packet. Offsets count from the packet's first
 * byte, so indexing into a block adds 4. Broken blocks are made in two ways: by changing the
 * WriterPacket before it is written, which keeps lengths consistent, or by overwriting bytes of a
 * finished block, which leaves everything around them as it was.
 */
#include "StreetFixtures.h"
#include "table/TablePacket.h"
#include "tools/PacketWriter.h"

#include <QTest>

#include <algorithm>
#include <climits>
#include <cstring>

using fixture::asBytes;
using fixture::cp;
using fixture::toQByteArray;

namespace {

// Three streets with every carried column kind: a null NAMEDESC (flags 00 04),
// a null GEOPLACE (00 01), empty texts, negative integers and a line feed.
std::vector<StreetRow> threeStreets() {
  // The values stand in the order street, uplink, descript, geocont, geoplace, namedesc; {} is
  // null, while cp("") is present but empty. The records take 119, 67 and 67 bytes. Changing a
  // text moves the later records, which recordOffset() follows, but the "323 bytes that remain" in
  // the escaping test is written out and has to be changed by hand.
  return {
      {10,
       100,
       cp("1905 года"),
       cp("р-н Октябрьский, м/р Центр. Между ул. Ленина и ул. Мира"),
       cp("трамв. маршр. 1, 5 до ост. \"Вокзал\""),
       {}},
      {20, 100, cp("Абрикосовая"), cp("р-н Кировский"), {}, cp("Иванов Иван (1900-1990)")},
      {-30, INT_MIN, cp("Ёлочная"), cp(""), cp("авт. маршр. 12 до ост. \"Школа\"\nдом 5"), cp("")},
  };
}

QByteArray threeStreetsBlock() {
  return toQByteArray(fixture::blockOf(threeStreets()));
}

// Bytes a record takes: status, two flag bytes, then each value that is not null.
int recordSize(const StreetRow& row) {
  // A null value takes no bytes at all, not even its length prefix; an empty one still takes the
  // prefix. The prefix is 1 byte for DESCRIPT and 4 bytes for the three longer texts.
  auto text = [](const std::optional<std::string>& value, int prefix) {
    return value ? prefix + static_cast<int>(value->size()) : 0;
  };
  // The first street gives 1 + 2 + 4 + 4 = 11, then 1 + 9 for the name, 4 + 55 for GEOCONT, 4 + 35
  // for GEOPLACE and nothing for the null NAMEDESC: 119 bytes.
  return 1 + 2 + 4 + 4 + text(row.descript, 1) + text(row.geocont, 4) + text(row.geoplace, 4) +
         text(row.namedesc, 4);
}

// The header, the six column descriptions and the table properties fill offsets 0 to 332. The
// header repeats this number in its last two bytes, 4D 01, which is 0x014D. It does not depend on
// the rows.
constexpr int kFirstRecord = 333;

// Offset of record `index` (0-based) of threeStreets(); 3 gives the packet's end.
int recordOffset(int index) {
  // The sizes are summed from the rows and not read from a written block, so the expected offsets
  // stay independent of the writer under test. The results for 0 to 3 are 333, 452, 519 and 586.
  const auto rows = threeStreets();
  int offset = kFirstRecord;
  for (int i = 0; i < index; ++i)
    offset += recordSize(rows[static_cast<std::size_t>(i)]);
  return offset;
}

QByteArray hex(const char* digits) {
  // Numbers are spelled in the order of their bytes, low byte first: "4B00" is the type 0x004B and
  // "4D01" is 333.
  return QByteArray::fromHex(digits);  // spaces are skipped
}

QByteArray le32(std::uint32_t value) {
  // The cast keeps the bit pattern, so a value above INT_MAX still comes out as the same four
  // unsigned bytes.
  return QByteArray::fromStdString(int32Bytes(static_cast<std::int32_t>(value)));
}

QByteArray shortName(const char* name) {
  // The length has to fit in the single byte before the name, and the name ends at its first zero
  // byte, so names with a NUL inside cannot be built here.
  return QByteArray(1, static_cast<char>(std::strlen(name))) + name;
}

QByteArray qb(std::string_view text) {
  // The length is passed along because property values contain zero bytes, at which a plain C
  // string would stop.
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray bytesOf(const std::optional<std::string>& text) {
  // Null and empty both give no bytes here, so the expected flags and length prefixes have to be
  // spelled out by the caller.
  return QByteArray::fromStdString(text.value_or(std::string()));
}

// `block` with `bytes` written over it at `offset` from the packet's first byte.
QByteArray patched(QByteArray block, int offset, const QByteArray& bytes) {
  // As many bytes are replaced as are put in, so the block keeps its length and its byte count
  // still agrees; the reader then gets past the count and meets the patched field.
  return block.replace(4 + offset, bytes.size(), bytes);
}

// `block` with its byte count made to agree with its length.
QByteArray withCountFixed(QByteArray block) {
  // The block needs at least the 4 bytes of its count. A shorter one would make the subtraction
  // negative, and the cast would turn that into a huge count.
  return block.replace(0, 4, le32(static_cast<std::uint32_t>(block.size() - 4)));
}

QByteArray written(const WriterPacket& packet) {
  // A WriterPacket can hold columns and values that no StreetRow can express, such as an unknown
  // column name or a status byte of 1.
  return toQByteArray(writeDataBlock(packet));
}

QByteArray memoDescriptor(const char* name) {
  // After the name come four 16-bit numbers: size 4, type 0x004B, attributes 0 and a count of 2
  // properties. Each property has a name, a size and a type. A text value then has a 2-byte
  // length, which includes the closing zero: "Text" counts as 5. WIDTH has no length field, as its
  // size of 2 already gives the extent of its value.
  return shortName(name) + hex("0400 4B00 0000 0200") + shortName("SUBTYPE") +
         hex("0200 4900 0500") + "Text" + hex("00") + shortName("WIDTH") + hex("0200 0200 0100");
}

}  // namespace

// No state is shared between the tests: each one builds its own blocks. Qt Test runs a slot once
// for every row that the slot of the same name ending in _data adds.
class TestTablePacket : public QObject {
  Q_OBJECT

 private slots:
  void readsEveryColumnKind();
  void nameFillsItsWidth();
  void nullAndEmptyTextDiffer();
  void writerLaysOutTheStreetPacket_data();
  void writerLaysOutTheStreetPacket();
  void rejects_data();
  void rejects();
  void rejectsEveryTruncation();
  void messagesEscapeBytesFromThePacket_data();
  void messagesEscapeBytesFromThePacket();
};

void TestTablePacket::readsEveryColumnKind() {
  const QByteArray block = threeStreetsBlock();
  const TablePacket packet = readTablePacket(asBytes(block));

  QCOMPARE(packet.columns.size(), std::size_t{6});
  const char* names[] = {"STREET", "UPLINK", "DESCRIPT", "GEOCONT", "GEOPLACE", "NAMEDESC"};
  // For the two integer columns the size is that of the value itself. For the texts it is the size
  // of the length prefix, and the greatest length of a DESCRIPT is in its WIDTH property instead.
  const std::uint16_t sizes[] = {4, 4, 1, 4, 4, 4};
  const std::uint16_t types[] = {0x0001, 0x0001, 0x0049, 0x004B, 0x004B, 0x004B};
  for (std::size_t k = 0; k < 6; ++k) {
    QCOMPARE(qb(packet.columns[k].name), QByteArray(names[k]));
    QCOMPARE(packet.columns[k].size, sizes[k]);
    QCOMPARE(packet.columns[k].type, types[k]);
    QCOMPARE(packet.columns[k].attributes, std::uint16_t{0});
  }
  // String values keep their terminating zero; WIDTH is a u16.
  const auto& descript = packet.columns[2].properties;
  QCOMPARE(descript.size(), std::size_t{2});
  QCOMPARE(qb(descript[0].name), QByteArray("SUBTYPE"));
  // The explicit 10 keeps the zero after "FixedChar"; without it the expected value would end one
  // byte early and the comparison would fail.
  QCOMPARE(qb(descript[0].value), QByteArray("FixedChar\0", 10));
  QCOMPARE(qb(descript[1].name), QByteArray("WIDTH"));
  QCOMPARE(qb(descript[1].value), hex("4000"));
  QCOMPARE(qb(packet.columns[3].properties[0].value), QByteArray("Text\0", 5));
  QCOMPARE(packet.tableProperties.size(), std::size_t{4});
  QCOMPARE(qb(packet.tableProperties[3].name), QByteArray("TABLE_NAME"));
  // The reader hands the type on with its high bit still set; it does not reduce 0x8049 to 0x0049.
  QCOMPARE(packet.tableProperties[3].type, std::uint16_t{0x8049});
  QCOMPARE(qb(packet.tableProperties[3].value), QByteArray("STREETS\0", 8));

  const auto rows = threeStreets();
  QCOMPARE(packet.records.size(), rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const StreetRecord& record = packet.records[r];
    const auto same = [](const std::optional<std::string_view>& read,
                         const std::optional<std::string>& written) {
      // Presence is compared before content, so a null read as an empty text counts as a
      // difference. Once both sides agree on presence, testing one of them is enough before both
      // are dereferenced.
      return read.has_value() == written.has_value() && (!read || *read == *written);
    };
    QCOMPARE(record.street, std::optional(rows[r].street));
    QCOMPARE(record.uplink, std::optional(rows[r].uplink));
    QVERIFY(same(record.descript, rows[r].descript));
    QVERIFY(same(record.geocont, rows[r].geocont));
    QVERIFY(same(record.geoplace, rows[r].geoplace));
    QVERIFY(same(record.namedesc, rows[r].namedesc));
  }
}

void TestTablePacket::nameFillsItsWidth() {
  // A name as long as the column's width is read; one byte more is refused (see rejects).
  auto rows = threeStreets();
  // 64 is the WIDTH written for DESCRIPT, bytes 40 00.
  rows[1].descript = std::string(64, 'x');
  const QByteArray block = toQByteArray(fixture::blockOf(rows));
  QCOMPARE(readTablePacket(asBytes(block)).records.at(1).descript->size(), std::size_t{64});
}

void TestTablePacket::nullAndEmptyTextDiffer() {
  auto rows = threeStreets();
  rows.resize(1);
  rows[0].namedesc = std::nullopt;
  const QByteArray nullBlock = toQByteArray(fixture::blockOf(rows));
  rows[0].namedesc = "";
  const QByteArray emptyBlock = toQByteArray(fixture::blockOf(rows));

  // Null: flag 1 and no bytes; empty: flag 0 and a zero length prefix.
  QCOMPARE(nullBlock.mid(4 + kFirstRecord, 3), hex("00 0004"));
  QCOMPARE(emptyBlock.mid(4 + kFirstRecord, 3), hex("00 0000"));
  // NAMEDESC is the last value of the only record, so the sole difference in length is its 4-byte
  // prefix, which closes the block.
  QCOMPARE(emptyBlock.size(), nullBlock.size() + 4);
  QCOMPARE(emptyBlock.right(4), hex("00000000"));

  const auto nullRead = readTablePacket(asBytes(nullBlock)).records.at(0).namedesc;
  const auto emptyRead = readTablePacket(asBytes(emptyBlock)).records.at(0).namedesc;
  QVERIFY(!nullRead.has_value());
  QVERIFY(emptyRead.has_value());
  QVERIFY(emptyRead->empty());
}

void TestTablePacket::writerLaysOutTheStreetPacket_data() {
  // Both offsets are inclusive. From "header" to "TABLE_NAME" the rows join without a gap from 0
  // to 332, so a part that grows or shrinks also moves the rows after it.
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("last");
  QTest::addColumn<QByteArray>("expected");

  const auto rows = threeStreets();
  // The fields start at offsets 0, 4, 8, 12, 14, 18 and 22. The tests below patch the header
  // length at 8 (0x18, or 24), the column count at 12, the record count at 14 and the first
  // record's offset at 22.
  QTest::newRow("header") << 0 << 23
                          << hex("9619E0BD 01000000 18000000 0600 03000000 03000000 4D01");
  QTest::newRow("STREET") << 24 << 38 << shortName("STREET") + hex("0400 0100 0000 0000");
  QTest::newRow("UPLINK") << 39 << 53 << shortName("UPLINK") + hex("0400 0100 0000 0000");
  QTest::newRow("DESCRIPT") << 54 << 106
                            << shortName("DESCRIPT") + hex("0100 4900 0000 0200") +
                                   shortName("SUBTYPE") + hex("0200 4900 0A00") + "FixedChar" +
                                   hex("00") + shortName("WIDTH") + hex("0200 0200 4000");
  QTest::newRow("GEOCONT") << 107 << 153 << memoDescriptor("GEOCONT");
  QTest::newRow("GEOPLACE") << 154 << 201 << memoDescriptor("GEOPLACE");
  QTest::newRow("NAMEDESC") << 202 << 249 << memoDescriptor("NAMEDESC");
  QTest::newRow("table property count") << 250 << 251 << hex("0400");
  QTest::newRow("UPDATEMODE") << 252 << 270 << shortName("UPDATEMODE") + hex("0400 0180 00000000");
  QTest::newRow("SERVER_COL") << 271 << 294
                              << shortName("SERVER_COL") + hex("0200 4900 0700") + "STREET" +
                                     hex("00");
  QTest::newRow("LCID") << 295 << 307 << shortName("LCID") + hex("0400 0100 00000000");
  QTest::newRow("TABLE_NAME") << 308 << 332
                              << shortName("TABLE_NAME") + hex("0200 4980 0800") + "STREETS" +
                                     hex("00");
  const QByteArray geocont = bytesOf(rows[0].geocont);
  const QByteArray geoplace = bytesOf(rows[0].geoplace);
  // The flags 00 04 mark NAMEDESC as null, so the record ends with the GEOPLACE text, and 0A000000
  // and 64000000 are street 10 and uplink 100.
  QTest::newRow("first record, NAMEDESC null")
      << kFirstRecord << recordOffset(1) - 1
      << hex("00 0004 0A000000 64000000 09") + bytesOf(rows[0].descript) +
             le32(static_cast<std::uint32_t>(geocont.size())) + geocont +
             le32(static_cast<std::uint32_t>(geoplace.size())) + geoplace;
  // The 23 bytes are 12 up to and including the name's length, 0B, and 11 for the name. They show
  // that records follow one another without padding.
  QTest::newRow("second record at once after it")
      << recordOffset(1) << recordOffset(1) + 22
      << hex("00 0001 14000000 64000000 0B") + bytesOf(rows[1].descript);
}

void TestTablePacket::writerLaysOutTheStreetPacket() {
  QFETCH(int, first);
  QFETCH(int, last);
  QFETCH(QByteArray, expected);
  const QByteArray block = threeStreetsBlock();
  QCOMPARE(block.left(4), le32(static_cast<std::uint32_t>(block.size() - 4)));
  // This checks the row itself: a slip in its offsets or its expected bytes shows up here and not
  // as a puzzling difference in the packet.
  QCOMPARE(expected.size(), last - first + 1);
  // Both sides are turned into spaced hex so that a failure prints readable bytes.
  QCOMPARE(block.mid(4 + first, expected.size()).toHex(' '), expected.toHex(' '));
}

void TestTablePacket::rejects_data() {
  // The texts are wrapped in QByteArray throughout because Qt Test checks each value against the
  // type of its column, and a bare literal would not be stored as a QByteArray.
  QTest::addColumn<QByteArray>("block");
  QTest::addColumn<QByteArray>("what");
  QTest::addColumn<QByteArray>("where");

  const QByteArray good = threeStreetsBlock();
  const int end = recordOffset(3);
  // The change is made before writing, so the writer lays out the altered packet afresh and the
  // reader meets only the intended fault. Replacement column names keep the old length where the
  // expected offsets rely on it.
  const auto streetPacketWith = [](auto change) {
    WriterPacket packet = streetPacket(threeStreets());
    change(packet);
    return written(packet);
  };

  QTest::newRow("empty block") << QByteArray() << QByteArray("the block holds 0 bytes")
                               << QByteArray("its 4-byte byte count");
  QTest::newRow("block shorter than its count")
      << hex("010000") << QByteArray("the block holds 3 bytes")
      << QByteArray("its 4-byte byte count");
  // The last byte is cut off but the count still says 586, so only 585 bytes follow it.
  QTest::newRow("byte count one more")
      << good.left(4 + end - 1)
      << "byte count says " + QByteArray::number(end) + " bytes of packet, but " +
             QByteArray::number(end - 1) + " follow"
      << QByteArray("the block's byte count");
  // The count is set to 585 for the shortened block, and then the last byte is put back.
  QTest::newRow("byte count one less")
      << withCountFixed(good.left(4 + end - 1)) + good.right(1)
      << "says " + QByteArray::number(end - 1) + " bytes of packet, but " +
             QByteArray::number(end) + " follow"
      << QByteArray("the block's byte count");

  QTest::newRow("bad signature") << patched(good, 0, hex("97")) << QByteArray("the signature is")
                                 << QByteArray("header at offset 0:");
  QTest::newRow("header length 25")
      << patched(good, 8, hex("19")) << QByteArray("header length is 25")
      << QByteArray("header at offset 0:");
  QTest::newRow("column count beyond the bytes")
      << patched(good, 12, hex("FFFF")) << QByteArray("65535 columns cannot fit")
      << QByteArray("header at offset 0:");

  QTest::newRow("unknown column") << streetPacketWith([](WriterPacket& p) {
    p.columns[1].name = "UPLINX";
  }) << QByteArray("unknown column \"UPLINX\"")
                                  << QByteArray("column 2 (\"UPLINX\") at offset 39:");
  // The value is removed from each record along with the column, so that columns and values still
  // match. The message points to 202, where the description of NAMEDESC would have begun.
  QTest::newRow("missing column") << streetPacketWith([](WriterPacket& p) {
    p.columns.pop_back();
    for (auto& record : p.records)
      record.values.pop_back();
  }) << QByteArray("the column \"NAMEDESC\" is missing")
                                  << QByteArray("end of columns at offset 202:");
  QTest::newRow("duplicate column")
      << streetPacketWith([](WriterPacket& p) { p.columns[5].name = "GEOPLACE"; })
      << QByteArray("column \"GEOPLACE\" occurs twice")
      << QByteArray("column 6 (\"GEOPLACE\") at offset 202:");
  QTest::newRow("STREET unsigned")
      << patched(good, 33, hex("0200")) << QByteArray("column \"STREET\" has type 2 and size 4")
      << QByteArray("column 1 (\"STREET\") at offset 24:");
  // Offset 65 is the type of DESCRIPT: 54, plus 9 for the name with its length, plus 2 for the
  // size. Writing 09 over 49 clears the bit 0x40.
  QTest::newRow("DESCRIPT without a length prefix")
      << patched(good, 65, hex("0900")) << QByteArray("column \"DESCRIPT\" has type 9")
      << QByteArray("column 3 (\"DESCRIPT\") at offset 54:");
  QTest::newRow("GEOCONT with a 3-byte prefix")
      << patched(good, 115, hex("0300")) << QByteArray("column \"GEOCONT\" has type 75 and size 3")
      << QByteArray("column 4 (\"GEOCONT\") at offset 107:");
  // Offset 79 is the size of SUBTYPE, the first property of DESCRIPT, which starts at 71 and has a
  // name of 1 + 7 bytes.
  QTest::newRow("property with a 3-byte prefix")
      << patched(good, 79, hex("0300")) << QByteArray("a length prefix of 3 bytes")
      << QByteArray("column 3 (\"DESCRIPT\") at offset 54:");

  QTest::newRow("table property count beyond the bytes")
      << patched(good, 250, hex("FFFF")) << QByteArray("65535 properties cannot fit")
      << QByteArray("table properties at offset 250:");
  // 4E 01 is 334 and, in the next row, 4C 01 is 332. One byte either way is refused, so the
  // records have to start exactly where the table properties end.
  QTest::newRow("first record after the table properties")
      << patched(good, 22, hex("4E01"))
      << QByteArray("end at offset 333, but the header puts the first record at 334")
      << QByteArray("table properties at offset 250:");
  QTest::newRow("first record inside the table properties")
      << patched(good, 22, hex("4C01"))
      << QByteArray("end at offset 333, but the header puts the first record at 332")
      << QByteArray("table properties at offset 250:");

  QTest::newRow("record count beyond the bytes")
      << patched(good, 14, hex("FFFFFFFF")) << QByteArray("record count 4294967295 needs at least")
      << QByteArray("records at offset 333:");
  // The first three records still read normally, and the fourth fails on its very first byte, at
  // 586.
  QTest::newRow("one record more than written")
      << patched(good, 14, hex("04000000"))
      << "the status byte of 1 bytes at offset " + QByteArray::number(end) +
             " runs past the end of the packet"
      << "record 4 at offset " + QByteArray::number(end) + ":";
  // Cut into record 3's GEOPLACE text, which the NAMEDESC length prefix follows.
  const auto geoplace = static_cast<int>(threeStreets()[2].geoplace->size());
  QTest::newRow("end of records missing")
      << withCountFixed(good.left(4 + end - 4 - 3))
      << "a text of " + QByteArray::number(geoplace) + " bytes at offset " +
             QByteArray::number(end - 4 - geoplace) + " runs past the end of the packet"
      << "record 3 at offset " + QByteArray::number(recordOffset(2)) + ":";
  QTest::newRow("bytes after the last record")
      << withCountFixed(good + hex("0000")) << QByteArray("2 bytes follow the last record")
      << "at offset " + QByteArray::number(end) + ":";
  // Record 3's GEOCONT is empty: its length prefix follows the name.
  const int geocontPrefix = recordOffset(2) + 1 + 2 + 4 + 4 + 1 + 7;
  QTest::newRow("text running past the end")
      << patched(good, geocontPrefix, le32(900))
      << "a text of 900 bytes at offset " + QByteArray::number(geocontPrefix + 4) +
             " runs past the end of the packet"
      << "record 3 at offset " + QByteArray::number(recordOffset(2)) + ":";

  QTest::newRow("status byte 1") << streetPacketWith([](WriterPacket& p) {
    p.records[1].status = 1;
  }) << QByteArray("the status byte is 1")
                                 << "record 2 at offset " + QByteArray::number(recordOffset(1)) +
                                        ":";
  // Record 1's flags are 00 04: NAMEDESC (column 6) null.
  QTest::newRow("null flag 2") << patched(good, kFirstRecord + 2, hex("08"))
                               << QByteArray("column 6 has null flag 2")
                               << QByteArray("record 1 at offset 333:");
  // 03 sets both bits of column 1, the lowest pair of the first flag byte.
  QTest::newRow("null flag 3") << patched(good, kFirstRecord + 1, hex("03"))
                               << QByteArray("column 1 has null flag 3")
                               << QByteArray("record 1 at offset 333:");
  QTest::newRow("name longer than its width")
      << streetPacketWith([](WriterPacket& p) { p.records[2].values[2] = std::string(65, 'x'); })
      << QByteArray("the DESCRIPT text of 65 bytes is longer than its width of 64")
      << "record 3 at offset " + QByteArray::number(recordOffset(2)) + ":";
  // WIDTH is the last property of DESCRIPT, so removing the last one leaves SUBTYPE and takes away
  // the limit for the name.
  QTest::newRow("fixed-width name without a width")
      << streetPacketWith([](WriterPacket& p) { p.columns[2].properties.pop_back(); })
      << QByteArray("column \"DESCRIPT\" is a fixed-width text but has no 2-byte unsigned WIDTH")
      << QByteArray("column 3 (\"DESCRIPT\") at offset 54:");
  // 14 is the valid 04 plus bit 4, the first bit after the six pairs. NAMEDESC stays correctly
  // null, so the extra bit is the only thing left to refuse.
  QTest::newRow("null flag past the sixth column")
      << patched(good, kFirstRecord + 2, hex("14"))
      << QByteArray("null-flag bits beyond the sixth column")
      << QByteArray("record 1 at offset 333:");
}

void TestTablePacket::rejects() {
  QFETCH(QByteArray, block);
  QFETCH(QByteArray, what);
  QFETCH(QByteArray, where);
  // Only PacketError is caught; another exception type would leave the slot and fail the test.
  // Fragments are compared so that the rest of the wording can change.
  try {
    readTablePacket(asBytes(block));
    QFAIL("the packet was read");
  } catch (const PacketError& error) {
    const QByteArray message(error.what());
    QVERIFY2(message.startsWith("street table: "), message.constData());
    QVERIFY2(message.contains(what), message.constData());
    QVERIFY2(message.contains(where), message.constData());
  }
}

// Cut at every length, with the byte count left as written and with it made
// to agree: each must fail cleanly (the sanitizer build checks "cleanly").
void TestTablePacket::rejectsEveryTruncation() {
  const QByteArray good = threeStreetsBlock();
  // The whole block has to be readable first, otherwise the refusals below would prove nothing.
  QVERIFY(!readTablePacket(asBytes(good)).records.empty());
  for (qsizetype length = 0; length < good.size(); ++length) {
    const QByteArray cut = good.left(length);
    // With the old count, the mismatch alone is enough for a refusal; the corrected count lets the
    // cut reach the parsing behind it. Below 4 bytes there is no complete count to correct, so the
    // same cut is tried twice.
    for (const QByteArray& block : {cut, length >= 4 ? withCountFixed(cut) : cut}) {
      try {
        readTablePacket(asBytes(block));
        QFAIL(qPrintable(QStringLiteral("a packet cut to %1 bytes was read").arg(length)));
      } catch (const PacketError&) {
      }
    }
  }
}

void TestTablePacket::messagesEscapeBytesFromThePacket_data() {
  QTest::addColumn<QByteArray>("block");
  QTest::addColumn<QByteArray>("message");  // the whole of it

  const auto withColumnName = [](std::string name) {
    WriterPacket packet = streetPacket(threeStreets());
    packet.columns[1].name = std::move(name);
    return written(packet);
  };
  // The explicit length 7 keeps the NUL inside the name. The name appears twice in the message,
  // once for the place and once for the fault, and has to be escaped in both.
  QTest::newRow("NUL") << withColumnName(std::string("UP\0LINK", 7))
                       << QByteArray(R"(street table: column 2 ("UP\x00LINK") at offset 39: )"
                                     R"(unknown column "UP\x00LINK")");
  QTest::newRow("Cyrillic, tab, DEL")
      << withColumnName(cp("Улица") + "\t\x7F")
      << QByteArray(R"(street table: column 2 ("\xD3\xEB\xE8\xF6\xE0\x09\x7F") at offset 39: )"
                    R"(unknown column "\xD3\xEB\xE8\xF6\xE0\x09\x7F")");
  QTest::newRow("quote and backslash")
      << withColumnName("A\"B\\C")
      << QByteArray(R"(street table: column 2 ("A\"B\\C") at offset 39: unknown column "A\"B\\C")");
  // The seventh column's name is read from the table properties: the count
  // 04 00 says 4 bytes, a NUL and "\nUP"; its property count from "DE".
  QTest::newRow("column count 7")
      << patched(threeStreetsBlock(), 12, hex("0700"))
      << QByteArray(R"(street table: column 7 ("\x00\x0AUP") at offset 250: )"
                    R"(17732 properties cannot fit in the 323 bytes that remain)");
}

void TestTablePacket::messagesEscapeBytesFromThePacket() {
  QFETCH(QByteArray, block);
  QFETCH(QByteArray, message);
  try {
    readTablePacket(asBytes(block));
    QFAIL("the packet was read");
  } catch (const PacketError& error) {
    const std::string what = error.what();
    QCOMPARE(QByteArray::fromStdString(what), message);
    // This holds whether char is signed or not: a byte from 0x80 up is either negative and fails
    // the first test, or too large and fails the second.
    QVERIFY(std::all_of(what.begin(), what.end(), [](char c) { return c >= 0x20 && c < 0x7F; }));
  }
}

QTEST_APPLESS_MAIN(TestTablePacket)
#include "tst_tablepacket.moc"
