// The street data the program carries: resources/streets.pkt is exactly what
// the source reader and the packet writer make of resources/source/streets.tsv,
// and it holds every figure the directory promises, read back through the
// table's own reader. Also the source reader's refusals.

#include "table/Cp1251.h"
#include "table/NameOrder.h"
#include "table/StreetTable.h"
#include "table/TablePacket.h"
#include "tests/support/SourceFile.h"
#include "tools/PacketWriter.h"
#include "tools/StreetSource.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace std::string_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// A field of a record as UTF-8 text for the regular expressions; empty when null.
QString text(const StreetRecord& record, StreetField field) {
  return QString::fromStdString(StreetTable::fieldText(record, field));
}

// Throws when the text has no CP1251 form, so a mistyped literal stops the test instead of being
// compared as something else.
std::string cp1251Of(const char* utf8) {
  return cp1251::fromUtf8(utf8).value();
}

// Keeps a null apart from an empty text in comparisons, and lets a failed QCOMPARE print which of
// the two it met.
std::string orNull(const std::optional<std::string>& value) {
  return value ? *value : "<null>";
}

}  // namespace

// Qt Test runs initTestCase first, so each later slot finds the packet already read. A slot with a
// _data companion runs once for each row that companion adds. The tests only read the shared
// members, so they don't depend on each other's order.
class TestStreetData : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void blockIsMadeFromTheSource();
  void layout();
  void names();
  void nameOrderExamples_data();
  void nameOrderExamples();
  void textMarkers_data();
  void textMarkers();
  void textLengthsAndLineBreaks();
  void notesNameTheirPeople();
  void sourceReadsNullsEscapesAndEqualNames();
  void sourceRefusals_data();
  void sourceRefusals();

 private:
  // How many records have `field` present and containing `pattern`.
  int countMatching(StreetField field, const QRegularExpression& pattern) const;

  // The same bytes are held twice: here for slicing and comparing as a QByteArray, in bytes_ as
  // the unsigned values the reader takes.
  QByteArray block_;
  std::vector<std::uint8_t> bytes_;
  TablePacket packet_;
};

void TestStreetData::initTestCase() {
  block_ = readSourceFile("resources/streets.pkt");
  // Copying into unsigned bytes matters to layout() too: a byte of 0x80 or more taken as a signed
  // char would spoil the number it puts together.
  bytes_.assign(block_.begin(), block_.end());
  packet_ = readTablePacket(bytes_);
}

void TestStreetData::blockIsMadeFromTheSource() {
  const QByteArray source = readSourceFile("resources/source/streets.tsv");
  // The same steps that build the block: rows from the TSV text, a packet from the rows, bytes
  // from the packet. A change to the source, the reader or the writer that alters a single byte
  // therefore fails here until the block is made anew.
  const auto made =
      writeDataBlock(streetPacket(parseStreetSource({source.constData(), size_t(source.size())})));
  // Sizes come first because a failed QCOMPARE prints both numbers, while the comparison below can
  // only say that something differs.
  QCOMPARE(made.size(), bytes_.size());
  QVERIFY2(made == bytes_, "the committed block differs from what the source makes");
}

void TestStreetData::layout() {
  // Four more than the count checked below, which leaves out its own four bytes: 322431 + 4 =
  // 322435.
  QCOMPARE(bytes_.size(), size_t(322435));
  std::uint32_t count = 0;
  // The count is stored lowest byte first, so the loop starts from the last of the four. The
  // expected 322431 is 7F EB 04 00 in the block: the value grows 0, 4, 1259, 322431.
  for (int i = 3; i >= 0; --i)
    count = count << 8 | bytes_[static_cast<std::size_t>(i)];
  QCOMPARE(count, 322431U);

  // Reading succeeded, so every status byte is 0 and every flag 0 or 1.
  const auto& records = packet_.records;
  QCOMPARE(records.size(), size_t(1331));
  std::map<std::pair<bool, bool>, int> nullFlags;  // (GEOPLACE null, NAMEDESC null)
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StreetRecord& r = records[i];
    // These four fields are never null in the carried data. The check must come before the
    // dereferences below; a failed QVERIFY leaves the function.
    QVERIFY(r.street && r.uplink && r.descript && r.geocont);
    // Identifiers follow the packet's order in steps of ten, from 10 for the first record to 13310
    // for the last of the 1331.
    QCOMPARE(*r.street, std::int32_t(10 * (i + 1)));
    QCOMPARE(*r.uplink, 100);
    ++nullFlags[{!r.geoplace, !r.namedesc}];
  }
  // Must precede the lookups below, since operator[] would add a missing key and change the size.
  // Three keys mean that no record lacks both texts; the counts add up to all records: 239 + 1091
  // + 1 = 1331.
  QCOMPARE(nullFlags.size(), size_t(3));
  QCOMPARE((nullFlags[{false, false}]), 239);  // flag bytes 00 00
  QCOMPARE((nullFlags[{false, true}]), 1091);  // 00 04
  QCOMPARE((nullFlags[{true, false}]), 1);     // 00 01

  // status | null flags | STREET | UPLINK | name length, then the name.
  const std::string first =
      "\x00\x00\x04\x0A\x00\x00\x00\x64\x00\x00\x00\x09"s + cp1251Of("1905 года");
  // The first record begins 333 bytes after the four count bytes. The expected bytes contain
  // zeros, so both the s suffix and the explicit size are needed: read as a C string, they would
  // end at once.
  QCOMPARE(block_.mid(4 + 333, qsizetype(first.size())),
           QByteArray(first.data(), qsizetype(first.size())));
}

void TestStreetData::names() {
  const auto& records = packet_.records;
  // Ё and ё are listed apart because they lie outside the ranges А-Я and а-я in Unicode.
  const QRegularExpression allowed(QStringLiteral("^[0-9A-Za-zА-Яа-яЁё \\-,\"\\[\\]]{3,30}$"));
  // The keys are views of the records' own names, so packet_ must stay unchanged while the map is
  // in use.
  std::map<std::string_view, int> copies;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string_view name = *records[i].descript;
    const QString decoded = text(records[i], StreetField::Descript);
    // The pattern allows a space at any place, so a trailing one needs its own check.
    QVERIFY2(allowed.match(decoded).hasMatch() && !decoded.endsWith(QLatin1Char(' ')),
             qPrintable(decoded));
    if (i > 0) {
      // Equal neighbours are allowed, because some streets share a name.
      QVERIFY2(compareNames(*records[i - 1].descript, name) <= 0, qPrintable(decoded));
    }
    ++copies[name];
  }
  int sharedNames = 0;
  int sharedRecords = 0;
  int mostCopies = 0;
  for (const auto& [name, n] : copies) {
    if (n > 1) {
      ++sharedNames;
      sharedRecords += n;
      mostCopies = std::max(mostCopies, n);
    }
  }
  // With 98 records sharing 44 names, the directory has 1331 - 98 + 44 = 1277 different names.
  QCOMPARE(sharedNames, 44);
  QCOMPARE(sharedRecords, 98);
  QCOMPARE(mostCopies, 4);

  // The table keeps the packet's own order, opening on "1905 года", which has no note.
  StreetTable table;
  table.open(bytes_);
  QCOMPARE(table.count(), 1331);
  QCOMPARE(table.fieldText("DESCRIPT"), std::string("1905 года"));
  // This record's NAMEDESC is null, as its flag bytes 00 04 in layout() show; fieldText gives an
  // empty string for it.
  QCOMPARE(table.fieldText("NAMEDESC"), std::string());
  for (int row = 0; row < table.count(); ++row)
    QCOMPARE(*table.recordAt(row).street, 10 * (row + 1));
}

void TestStreetData::nameOrderExamples_data() {
  QTest::addColumn<QByteArray>("earlier");  // UTF-8
  QTest::addColumn<QByteArray>("later");
  // The names part after the 4, where 0 meets a hyphen. Plain byte order would put the hyphen
  // first and reverse the pair.
  QTest::newRow("a digit before a letter") << "40-летия Победы"_ba
                                           << "4-й Пятилетки"_ba;
  // Numbers are not compared by value: after the common "Линия 1", the digit 3 goes before the
  // hyphen, so 13 precedes 1.
  QTest::newRow("13 before 1-я") << "Линия 13-я"_ba
                                 << "Линия 1-я"_ba;
}

void TestStreetData::nameOrderExamples() {
  QFETCH(QByteArray, earlier);
  QFETCH(QByteArray, later);
  const auto& records = packet_.records;
  const auto at = [&](const QByteArray& name) {
    const std::string wanted = cp1251Of(name.constData());
    return std::find_if(records.begin(), records.end(),
                        [&](const StreetRecord& r) { return *r.descript == wanted; });
  };
  // Both names must be found before positions are compared: a missing later name would give end(),
  // which lies after every record, and the last check would pass.
  QVERIFY(at(earlier) != records.end());
  QVERIFY(at(later) != records.end());
  QVERIFY(at(earlier) < at(later));
}

// Equal bounds ask for an exact count; 1 as the lower bound only asks that the marker occurs.
// Directions stop at 1330 because one of the 1331 records has a null GEOPLACE.
void TestStreetData::textMarkers_data() {
  QTest::addColumn<StreetField>("field");
  QTest::addColumn<QByteArray>("pattern");  // UTF-8
  QTest::addColumn<int>("least");
  QTest::addColumn<int>("most");
  const auto location = StreetField::Geocont;
  const auto directions = StreetField::Geoplace;
  QTest::newRow("district") << location << "р-н"_ba << 1328 << 1328;
  QTest::newRow("neighbourhood") << location << "м/р"_ba << 1139 << 1139;
  QTest::newRow("settlement") << location << "пос\\. "_ba << 1 << 1331;
  QTest::newRow("street") << location << "ул\\. "_ba << 1 << 1331;
  QTest::newRow("lane") << location << "пер\\. "_ba << 1 << 1331;
  // The start or space before р keeps the end of "пер. " from counting as a river.
  QTest::newRow("river") << location << "(^| )р\\. "_ba << 1 << 1331;
  QTest::newRow("former name") << location << "бывш\\. "_ba << 1 << 1331;
  // 666 is the least whole number above half of 1331.
  QTest::newRow("most end between two") << location << "Между .+ и .+$"_ba << 666 << 1331;
  QTest::newRow("tram") << directions << "трамв\\. маршр\\. \\d"_ba << 1 << 1330;
  QTest::newRow("trolleybus") << directions << "трол\\. маршр\\. \\d"_ba << 1 << 1330;
  QTest::newRow("bus") << directions << "авт\\. маршр\\. \\d"_ba << 1 << 1330;
  QTest::newRow("stop in quotes") << directions << "до ост\\. \"[^\"]+\""_ba << 1 << 1330;
  QTest::newRow("alternative") << directions << " или "_ba << 1 << 1330;
  QTest::newRow("change") << directions << ", далее "_ba << 1 << 1330;
  QTest::newRow("platform") << directions << "ж\\.-д\\. пл\\. "_ba << 1 << 1330;
  QTest::newRow("house range") << directions << "(^|; )дома \\d+–\\d+: "_ba << 1 << 1330;
  QTest::newRow("single house") << directions << "(^|; )дом \\d+: "_ba << 1 << 1330;
}

void TestStreetData::textMarkers() {
  QFETCH(StreetField, field);
  QFETCH(QByteArray, pattern);
  QFETCH(int, least);
  QFETCH(int, most);
  const int n = countMatching(field, QRegularExpression(QString::fromUtf8(pattern)));
  QVERIFY2(n >= least && n <= most, qPrintable(QString::number(n)));
}

// Counts records, not occurrences: a text with the pattern twice adds one. A null field is matched
// as an empty text.
int TestStreetData::countMatching(StreetField field, const QRegularExpression& pattern) const {
  return int(std::count_if(packet_.records.begin(), packet_.records.end(), [&](const auto& r) {
    return pattern.match(text(r, field)).hasMatch();
  }));
}

void TestStreetData::textLengthsAndLineBreaks() {
  std::map<StreetField, std::size_t> longest;
  int lineFeeds = 0;
  for (const StreetRecord& r : packet_.records) {
    const std::pair<StreetField, std::optional<std::string_view>> texts[] = {
        {StreetField::Descript, r.descript},
        {StreetField::Geocont, r.geocont},
        {StreetField::Geoplace, r.geoplace},
        {StreetField::Namedesc, r.namedesc}};
    for (const auto& [field, value] : texts) {
      // A null counts as length 0. Lengths are in CP1251 bytes, one for each character, so they
      // are character counts as well.
      const std::string_view t = value.value_or("");
      longest[field] = std::max(longest[field], t.size());
      QVERIFY2(t.find_first_of("\r\t") == std::string_view::npos, qPrintable(text(r, field)));
      const auto feeds = std::count(t.begin(), t.end(), '\n');
      lineFeeds += int(feeds);
      if (feeds > 0) {
        QCOMPARE(*r.street, 5620);
        QCOMPARE(field, StreetField::Geoplace);
        QCOMPARE(t.find('\n'), size_t(155));  // the 156th character
      }
    }
  }
  // The checks inside the loop run only where a line feed is found, so this total is what proves
  // that the one in street 5620 is there.
  QCOMPARE(lineFeeds, 1);
  QCOMPARE(longest[StreetField::Geocont], size_t(219));
  QCOMPARE(longest[StreetField::Geoplace], size_t(1095));
  QCOMPARE(longest[StreetField::Namedesc], size_t(207));
}

void TestStreetData::notesNameTheirPeople() {
  // A full name: capitalised words (hyphenated ones too, and the particles
  // "де", "ван", "фон"), then the years of birth and death in parentheses.
  const QRegularExpression person(QStringLiteral(
      "^[А-ЯЁ][а-яё]+(-[А-ЯЁ][а-яё]+)*( ([А-ЯЁ][а-яё]+(-[А-ЯЁ][а-яё]+)*|де|ван|фон))+ "
      "\\(\\d{4}-\\d{4}\\)"));
  // The pattern is tied to the start of the note but not to its end, so more text may follow the
  // years. It needs at least two words before them. By the flags in layout() 240 records have a
  // note, so 23 begin in another way.
  QCOMPARE(countMatching(StreetField::Namedesc, person), 217);
}

void TestStreetData::sourceReadsNullsEscapesAndEqualNames() {
  // In the source, backslash and n stand for a line feed, a doubled backslash for one backslash,
  // and \N alone for null, while an empty field stays an empty text. The second name differs from
  // the first only in case and in ё against е, and must not be refused as out of order; nor must
  // its lower, negative identifier.
  const auto rows = parseStreetSource(
      "STREET\tUPLINK\tDESCRIPT\tGEOCONT\tGEOPLACE\tNAMEDESC\n"
      "10\t100\tЁлки\tдва\\nряда\t\\N\t\n"
      "-20\t100\tелки\ta\\\\n\tx\t\\N\n");
  QCOMPARE(rows.size(), size_t(2));
  QCOMPARE(rows[0].street, 10);
  QCOMPARE(rows[1].street, -20);
  QCOMPARE(orNull(rows[0].descript), cp1251Of("Ёлки"));
  QCOMPARE(orNull(rows[0].geocont), cp1251Of("два\nряда"));
  QCOMPARE(orNull(rows[0].geoplace), "<null>"s);
  QCOMPARE(orNull(rows[0].namedesc), ""s);
  QCOMPARE(orNull(rows[1].geocont), "a\\n"s);
  QCOMPARE(orNull(rows[1].namedesc), "<null>"s);
}

void TestStreetData::sourceRefusals_data() {
  QTest::addColumn<QByteArray>("source");
  QTest::addColumn<QByteArray>("message");  // how the refusal begins
  const QByteArray header = "STREET\tUPLINK\tDESCRIPT\tGEOCONT\tGEOPLACE\tNAMEDESC\n";
  const QByteArray street = "10\t100\tАбв\tx\tx\t\\N\n";
  QTest::newRow("no header") << QByteArray("STREET\tUPLINK\n") << "line 1: is not the header"_ba;
  QTest::newRow("five fields") << header + "10\t100\tАбв\tx\tx\n"
                               << "line 2: has 5 fields"_ba;
  QTest::newRow("blank line") << header + street + "\n" + street << "line 3: has 1 field,"_ba;
  QTest::newRow("number with text") << header + "1x\t100\tАбв\tx\tx\tx\n"
                                    << "line 2: STREET is not"_ba;
  QTest::newRow("null identifier") << header + "10\t\\N\tАбв\tx\tx\tx\n"
                                   << "line 2: UPLINK is not"_ba;
  QTest::newRow("tab escape") << header + "10\t100\tАбв\ta\\tb\tx\tx\n"
                              << "line 2: GEOCONT holds a backslash"_ba;
  QTest::newRow("backslash at the end") << header + "10\t100\tАбв\tx\tx\tx\\\n"
                                        << "line 2: NAMEDESC holds a backslash"_ba;
  QTest::newRow("no such character") << header + "10\t100\tАбв\tx\tΩ\tx\n"
                                     << "line 2: GEOPLACE is not UTF-8 or holds"_ba;
  // The bytes C0 and C1 never occur in valid UTF-8, whereas the Ω above is valid UTF-8 without a
  // place in CP1251. Both get the same message.
  QTest::newRow("not UTF-8") << header + "10\t100\t\xC0\xC1\tx\tx\tx\n"
                             << "line 2: DESCRIPT is not UTF-8 or holds"_ba;
  QTest::newRow("CR LF") << header + "10\t100\tАбв\tx\tx\tx\r\n"
                         << "line 2: holds a carriage return"_ba;
  // Each row is valid alone; the refusal names the later line, whose name should have come first.
  QTest::newRow("out of order") << header + "10\t100\tБвг\tx\tx\tx\n" + street
                                << "line 3: the name \"Абв\" sorts before"_ba;
}

void TestStreetData::sourceRefusals() {
  QFETCH(QByteArray, source);
  QFETCH(QByteArray, message);
  try {
    parseStreetSource({source.constData(), size_t(source.size())});
    // Reached only when parsing returns normally. An exception of another type is not caught
    // below, so it cannot pass for a refusal.
    QFAIL("the source was accepted");
  } catch (const StreetSourceError& e) {
    // Only the beginning is compared, which leaves the rest of the wording free to change.
    QVERIFY2(QByteArray(e.what()).startsWith(message), e.what());
  }
}

QTEST_GUILESS_MAIN(TestStreetData)
#include "tst_streetdata.moc"
