/*
 * Holds the Windows-1251 conversions and lowercasing to tables of expected bytes and to sweeps
 * over all 256 byte values. Tests pass data as QByteArray and view it as string_view for each
 * call, so comparisons are made on exact bytes. The lowercasing tests also convert through UTF-8,
 * so a fault in the conversions can fail them too.
 */
#include "table/Cp1251.h"

#include <QString>
#include <QTest>

#include <string>

namespace {

// The explicit size keeps zero bytes, which a plain C string constructor would stop at.
QByteArray bytesOf(std::string_view text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Borrows the bytes without copying, so `bytes` must outlive the view and stay unchanged.
std::string_view viewOf(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Both ends are included: 0xC0 to 0xDF gives 32 bytes. The counter is an int because an 8-bit one
// would wrap after 0xFF and never end the loop.
QByteArray byteRange(int from, int to) {
  QByteArray bytes;
  for (int b = from; b <= to; ++b)
    bytes += static_cast<char>(b);
  return bytes;
}

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus `_data`; QFETCH finds
// a column by its name, so variable and column names must agree.
class TestCp1251 : public QObject {
  Q_OBJECT

 private slots:
  void decodes_data();
  void decodes();
  void roundTripsEveryByte();
  void encodes_data();
  void encodes();
  void lowercasesText_data();
  void lowercasesText();
  void lowercasesExactlyTheCapitals();
};

void TestCp1251::decodes_data() {
  QTest::addColumn<QByteArray>("cp1251");
  QTest::addColumn<QByteArray>("utf8");

  QTest::newRow("ascii") << QByteArray("Zoo 1-2 \"x\" [a], b\n")
                         << QByteArray("Zoo 1-2 \"x\" [a], b\n");
  // The length 3 is needed, or the array would end before the zero byte.
  QTest::newRow("nul byte") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);
  QTest::newRow("capitals A-YA") << byteRange(0xC0, 0xDF)
                                 << QByteArray("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
  QTest::newRow("small a-ya") << byteRange(0xE0, 0xFF)
                              << QByteArray("абвгдежзийклмнопрстуфхцчшщъыьэюя");
  QTest::newRow("yo") << QByteArray("\xA8\xB8") << QByteArray("Ёё");
  QTest::newRow("numero, guillemets, dashes")
      << QByteArray("\xB9\xAB\xBB\x96\x97") << QByteArray("№«»\u2013\u2014");
  // The page assigns no character here; the expected result is U+0098, which keeps the byte
  // recoverable on the way back.
  QTest::newRow("unassigned 0x98") << QByteArray("\x98") << QByteArray("\xC2\x98");
  QTest::newRow("page 0x80-0x8F") << byteRange(0x80, 0x8F)
                                  << QByteArray(
                                         "ЂЃ\u201Aѓ\u201E\u2026\u2020\u2021€\u2030Љ\u2039ЊЌЋЏ");
  QTest::newRow("page 0x90-0x9F")
      << byteRange(0x90, 0x9F)
      << QByteArray("ђ\u2018\u2019\u201C\u201D\u2022\u2013\u2014\xC2\x98\u2122љ\u203Aњќћџ");
  QTest::newRow("page 0xA0-0xAF")
      << byteRange(0xA0, 0xAF)
      << QByteArray("\xC2\xA0ЎўЈ\u00A4Ґ\u00A6\u00A7Ё\u00A9Є\u00AB\u00AC\xC2\xAD\u00AEЇ");
  QTest::newRow("page 0xB0-0xBF") << byteRange(0xB0, 0xBF)
                                  << QByteArray("\u00B0\u00B1Ііґ\u00B5\u00B6\u00B7ё№є\u00BBјЅѕї");
}

void TestCp1251::decodes() {
  QFETCH(QByteArray, cp1251);
  QFETCH(QByteArray, utf8);
  QCOMPARE(bytesOf(cp1251::toUtf8(viewOf(cp1251))), utf8);
}

void TestCp1251::roundTripsEveryByte() {
  const QByteArray all = byteRange(0x00, 0xFF);
  const std::string utf8 = cp1251::toUtf8(viewOf(all));
  // Each byte must become exactly one UTF-16 unit, so none is dropped or expanded.
  QCOMPARE(QString::fromStdString(utf8).size(), 256);
  const auto back = cp1251::fromUtf8(utf8);
  // A failed QVERIFY returns from the test, so the dereference below is reached only with a value.
  QVERIFY(back.has_value());
  QCOMPARE(bytesOf(*back), all);
}

void TestCp1251::encodes_data() {
  QTest::addColumn<QByteArray>("utf8");
  QTest::addColumn<bool>("encodable");
  QTest::addColumn<QByteArray>("cp1251");

  QTest::newRow("empty") << QByteArray() << true << QByteArray();
  QTest::newRow("ascii") << QByteArray("Lenin st. 5") << true << QByteArray("Lenin st. 5");
  QTest::newRow("cyrillic") << QByteArray("Ёлочная") << true
                            << QByteArray("\xA8\xEB\xEE\xF7\xED\xE0\xFF");
  QTest::newRow("euro is in the page") << QByteArray("€") << true << QByteArray("\x88");
  QTest::newRow("numero") << QByteArray("№") << true << QByteArray("\xB9");
  QTest::newRow("check mark") << QByteArray("✓") << false << QByteArray();
  QTest::newRow("a with breve") << QByteArray("ă") << false << QByteArray();
  // Byte 0xA1 is Ў in this page, so passing Latin-1 code points straight through would give a
  // wrong letter instead of a refusal.
  QTest::newRow("latin-1 inverted mark") << QByteArray("\u00A1") << false << QByteArray();
  QTest::newRow("cjk") << QByteArray("日") << false << QByteArray();
  QTest::newRow("four-byte emoji") << QByteArray("\xF0\x9F\x98\x80") << false << QByteArray();
  // One unencodable character refuses the whole text; no partial result is expected.
  QTest::newRow("lacking character after good ones") << QByteArray("Ле✓") << false << QByteArray();
  QTest::newRow("stray continuation") << QByteArray("\x80") << false << QByteArray();
  QTest::newRow("truncated sequence at end") << QByteArray("Ле\xD0") << false << QByteArray();
  QTest::newRow("lead without continuation") << QByteArray("\xD0\x41") << false << QByteArray();
  // Without a shortest-form check these bytes would decode to 0x2F, a slash, which the page has.
  QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false << QByteArray();
  // Likewise (1 << 6) | 1 is 0x41, the letter A.
  QTest::newRow("overlong three-byte") << QByteArray("\xE0\x81\x81") << false << QByteArray();
  QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false << QByteArray();
  // The bits give 0x110000, one past the last code point.
  QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false << QByteArray();
  QTest::newRow("invalid lead 0xFF") << QByteArray("\xFF") << false << QByteArray();
}

void TestCp1251::encodes() {
  QFETCH(QByteArray, utf8);
  QFETCH(bool, encodable);
  QFETCH(QByteArray, cp1251);
  const auto encoded = cp1251::fromUtf8(viewOf(utf8));
  QCOMPARE(encoded.has_value(), encodable);
  if (encoded)
    QCOMPARE(bytesOf(*encoded), cp1251);
}

void TestCp1251::lowercasesText_data() {
  QTest::addColumn<QByteArray>("utf8");
  QTest::addColumn<QByteArray>("lowered");

  QTest::newRow("latin") << QByteArray("STREET Zz") << QByteArray("street zz");
  QTest::newRow("cyrillic") << QByteArray("ЛЕНИНА Пр") << QByteArray("ленина пр");
  QTest::newRow("yo") << QByteArray("ЁЛОЧНАЯ ё") << QByteArray("ёлочная ё");
  QTest::newRow("other capitals of the page")
      << QByteArray("ЎЄІЇҐЈЉЊЋЌЏЂЃЅ") << QByteArray("ўєіїґјљњћќџђѓѕ");
  QTest::newRow("digits and punctuation stay")
      << QByteArray("1-Я «№» \"%_\" [2]") << QByteArray("1-я «№» \"%_\" [2]");
}

void TestCp1251::lowercasesText() {
  QFETCH(QByteArray, utf8);
  QFETCH(QByteArray, lowered);
  const auto text = cp1251::fromUtf8(viewOf(utf8));
  QVERIFY(text.has_value());
  QCOMPARE(bytesOf(cp1251::toUtf8(cp1251::toLower(*text))), lowered);
}

// Unicode's own case mapping is the oracle: every byte whose character has a
// small letter in the page maps to it, every other byte stays.
void TestCp1251::lowercasesExactlyTheCapitals() {
  int changed = 0;
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const QString lowered = QString::fromStdString(cp1251::toUtf8(byte)).toLower();
    const auto inPage = cp1251::fromUtf8(lowered.toStdString());
    // For 0xA8, Ё lowers to ё and is expected as 0xB8; a result that is not one byte of the page
    // leaves the byte itself expected.
    const char expected = inPage && inPage->size() == 1 ? (*inPage)[0] : byte[0];
    // Counted because an oracle that found no small letters would expect every byte unchanged, and
    // the loop alone would not show it.
    changed += expected != byte[0];
    QVERIFY2(cp1251::toLower(byte[0]) == expected,
             qPrintable(QStringLiteral("byte 0x%1").arg(b, 2, 16, QLatin1Char('0'))));
  }
  // 26 Latin, 32 Russian, Ё and the 14 other Cyrillic capitals of the page.
  QCOMPARE(changed, 26 + 32 + 1 + 14);
}

QTEST_APPLESS_MAIN(TestCp1251)
#include "tst_cp1251.moc"
