// The house ranges of directions texts: the forms the directory writes, the
// texts that only look like a range, and every carried text against a
// reading by regular expression.

#include "TextFixtures.h"
#include "table/HouseRanges.h"

#include <QRegularExpression>
#include <QTest>

#include <vector>

using namespace Qt::Literals::StringLiterals;
using fixture::cp1251Of;
using fixture::utf8Of;

namespace {

// Each range as "first-last=directions", the directions as the text has them.
QStringList described(const std::string& text, const std::vector<HouseRange>& ranges) {
  QStringList parts;
  for (const HouseRange& r : ranges) {
    // The directions run from waysAt to the end of the range, which is at + length. In "дома 2–8:
    // а" the range ends at byte 11 and waysAt is 10, so one byte remains, "а".
    const std::string ways = text.substr(r.waysAt, r.at + r.length - r.waysAt);
    parts.append(u"%1-%2="_s.arg(r.first).arg(r.last) + utf8Of(ways));
  }
  return parts;
}

}  // namespace

class TestHouseRanges : public QObject {
  Q_OBJECT

 private slots:
  void reads_data();
  void reads();
  void rangeHoldingAHouse();
  void carriedTexts();
};

void TestHouseRanges::reads_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("ranges");

  QTest::newRow("no ranges") << u"трамв. маршр. 7 до ост. \"Бассейн\""_s << QStringList();
  // A single house is a range whose first and last number are equal, here 63-63.
  QTest::newRow("two ranges and a single house")
      << u"дома 1–21: трамв. маршр. 7 до ост. \"Бассейн\"; дома 22–62: авт. маршр. 17 до "
         u"ост. \"Цирк\"; дом 63: пешком"_s
      << QStringList{u"1-21=трамв. маршр. 7 до ост. \"Бассейн\""_s,
                     u"22-62=авт. маршр. 17 до ост. \"Цирк\""_s, u"63-63=пешком"_s};
  QTest::newRow("a line feed after the semicolon")
      << u"дома 1–17: авт. маршр. 12;\nдома 18–73: авт. маршр. 24"_s
      << QStringList{u"1-17=авт. маршр. 12"_s, u"18-73=авт. маршр. 24"_s};
  // A semicolon ends a range only when the head of another range follows; "затем пешком" therefore
  // stays with houses 1–5.
  QTest::newRow("a semicolon inside a part")
      << u"дома 1–5: авт. маршр. 3; затем пешком; дома 6–9: трол. маршр. 1"_s
      << QStringList{u"1-5=авт. маршр. 3; затем пешком"_s, u"6-9=трол. маршр. 1"_s};
  QTest::newRow("a hyphen for the dash, capital Д")
      << u"Дома 1-4: авт. маршр. 3"_s << QStringList{u"1-4=авт. маршр. 3"_s};
  QTest::newRow("folded text") << u"дома 2–8: а; дом 9: б"_s << QStringList{u"2-8=а"_s, u"9-9=б"_s};
  // The later "дома 1–4:" is well formed, but a text that does not open with a head counts as
  // having no ranges at all.
  QTest::newRow("not at the start") << u"авт. маршр. 3; дома 1–4: пешком"_s << QStringList();
  // 20–10 is not accepted as a head, and its words are not lost either: they remain in the
  // directions of houses 1–9.
  QTest::newRow("a range running backwards stays in the part before")
      << u"дома 1–9: а; дома 20–10: б"_s << QStringList{u"1-9=а; дома 20–10: б"_s};
  QTest::newRow("no colon") << u"дома 1–9 по чётной стороне"_s << QStringList();
  QTest::newRow("no number") << u"дома у реки: пешком"_s << QStringList();
  QTest::newRow("a number too long") << u"дом 12345678: пешком"_s << QStringList();
  // The text stops right after the dash, so the reader has to notice the end before looking for
  // the second number.
  QTest::newRow("a cut-off head") << u"дома 1–"_s << QStringList();
}

void TestHouseRanges::reads() {
  QFETCH(QString, text);
  QFETCH(QStringList, ranges);
  const std::string bytes = cp1251Of(text);
  QCOMPARE(described(bytes, readHouseRanges(bytes)), ranges);
}

void TestHouseRanges::rangeHoldingAHouse() {
  const std::string text = cp1251Of(u"дома 1–21: а; дома 22–62: б; дом 63: в"_s);
  const auto ranges = readHouseRanges(text);
  // Both ends belong to a range: 1 and 21 give index 0, and 22 already gives index 1. Houses 0 and
  // 64, just beyond the outer ends, give nothing.
  QCOMPARE(rangeHolding(ranges, 1), std::optional<std::size_t>(0));
  QCOMPARE(rangeHolding(ranges, 21), std::optional<std::size_t>(0));
  QCOMPARE(rangeHolding(ranges, 22), std::optional<std::size_t>(1));
  QCOMPARE(rangeHolding(ranges, 63), std::optional<std::size_t>(2));
  QCOMPARE(rangeHolding(ranges, 0), std::nullopt);
  QCOMPARE(rangeHolding(ranges, 64), std::nullopt);
  QCOMPARE(rangeHolding({}, 1), std::nullopt);
}

// Every carried directions text: the ranges a regular expression finds at
// the part starts, numbered on from house 1 without a gap.
void TestHouseRanges::carriedTexts() {
  const fixture::CarriedTable carried;
  const StreetTable& table = carried.table;
  // Groups 1 and 2 take the pair after "дома", group 3 the lone number after "дом". A head counts
  // only at the start of the text or after a semicolon with a space or line feed, so "дом" within
  // a sentence is passed over.
  static const QRegularExpression head(u"(?:^|;[ \\n])дом(?:а (\\d+)–(\\d+)| (\\d+)): "_s);
  int withRanges = 0;
  for (int i = 0; i < table.recordCount(); ++i) {
    const StreetRecord& record = table.recordInNameOrder(i);
    const std::string_view bytes = streetText(record, StreetField::Geoplace);
    const QString text = utf8Of(bytes);
    QStringList expected;
    for (auto m = head.globalMatch(text); m.hasNext();) {
      const auto match = m.next();
      // Group 1 is empty for a single house, so group 3 supplies the first number, and below it
      // serves as the last one too.
      const QString first = match.captured(1).isEmpty() ? match.captured(3) : match.captured(1);
      const QString last = match.captured(2).isEmpty() ? first : match.captured(2);
      expected.append(first + u'-' + last);
    }
    QStringList found;
    // The number the next range has to begin with. After 1–21 it is 22, so a gap, an overlap or a
    // swapped pair fails at the range where it occurs.
    int next = 1;
    for (const HouseRange& range : readHouseRanges(bytes)) {
      found.append(u"%1-%2"_s.arg(range.first).arg(range.last));
      QCOMPARE(range.first, next);
      next = range.last + 1;
    }
    QCOMPARE(found, expected);
    withRanges += found.isEmpty() ? 0 : 1;
  }
  // If no text had ranges, the loop would compare empty lists and pass without having tested
  // anything.
  QVERIFY(withRanges > 0);
}

QTEST_APPLESS_MAIN(TestHouseRanges)
#include "tst_houseranges.moc"
