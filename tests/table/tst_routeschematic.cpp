// The route schematic's reader: a small schematic read whole, and each
// fault it refuses, with the record it names.

#include "table/Cp1251.h"
#include "table/RouteSchematic.h"
#include "table/TablePacket.h"
#include "tools/PacketWriter.h"

#include <QTest>

#include <functional>

namespace {

// Rows written out by hand are turned into a packet, then into a block of bytes, and that block is
// given to the schematic's reader, so the tests cover the whole path from rows to values read. One
// test reads the undamaged rows and checks each kind of record. The other runs once for each table
// row: it copies the same good rows, applies one small damage, and expects the reader to throw
// with a given message and to stay closed. The damages address rows by position, so the order of
// the good rows and the record numbers in the messages must change together.
std::optional<std::string> text(const char* utf8) {
  return cp1251::fromUtf8(utf8);
}

// Two stops, a platform, a line, a bend, a river with a bridge, an area of
// one outline and its label.
std::vector<SchematicRow> smallSchematic() {
  // Rows count from 0 here and records from 1 in the messages, so the second river point, rows[6],
  // is record 7. Coordinates are stored doubled: the stop at 8, 4 is read back as 4, 2. The width
  // is stored in hundredths, 80 for 0.8.
  return {
      {text("stop"), text("Цирк"), {}, {}, {}, {}, 0, 0, {}, {}},
      {text("stop"), text("Парк"), {}, {}, {}, {}, 8, 4, {}, {}},
      {text("platform"), text("Парк"), {}, {}, {}, {}, 10, 4, {}, {}},
      {text("line"), text("4"), text("трамв."), {}, {}, {}, {}, {}, text("#c62828"), {}},
      {text("bend"), text("Цирк"), {}, text("Парк"), {}, {}, 4, 0, {}, {}},
      {text("river"), text("Сольва"), {}, {}, {}, 0, -4, -2, {}, 80},
      {text("river"), text("Сольва"), {}, {}, {}, 1, 12, -2, {}, 80},
      {text("bridge"), text("Сольва"), {}, {}, 0, 0, 2, -2, {}, {}},
      {text("bridge"), text("Сольва"), {}, {}, 0, 1, 4, -2, {}, {}},
      {text("area"), text("Центральный"), {}, {}, 0, 0, -1, -1, {}, {}},
      {text("area"), text("Центральный"), {}, {}, 0, 1, 11, -1, {}, {}},
      {text("area"), text("Центральный"), {}, {}, 0, 2, 11, 7, {}, {}},
      {text("label"), text("Центральный"), {}, {}, {}, {}, 5, 3, {}, {}},
  };
}

// Both tests keep the result in a local declared before the schematic, so the bytes outlive the
// reader opened on them.
std::vector<std::uint8_t> blockOf(const std::vector<SchematicRow>& rows) {
  return writeDataBlock(schematicPacket(rows));
}

}  // namespace

using Damage = std::function<void(std::vector<SchematicRow>&)>;
// Lets a test table's column carry the function type; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Damage)

using namespace Qt::Literals::StringLiterals;

class TestRouteSchematic : public QObject {
  Q_OBJECT

 private slots:
  void readsASchematic();
  void refuses_data();
  void refuses();
};

void TestRouteSchematic::readsASchematic() {
  const auto block = blockOf(smallSchematic());
  RouteSchematic schematic;
  schematic.open(block);
  QVERIFY(schematic.isOpen());
  // "Парк" is both a stop and a platform, and the flag picks between them: false gives 8, 4 halved
  // to 4, 2, true gives 10, 4 halved to 5, 2. "Цирк" has no platform row, so asking for one gives
  // nullopt.
  QCOMPARE(schematic.pointOf(*text("Парк"), false), std::optional(SchematicPoint{4, 2}));
  QCOMPARE(schematic.pointOf(*text("Парк"), true), std::optional(SchematicPoint{5, 2}));
  QCOMPARE(schematic.pointOf(*text("Цирк"), true), std::nullopt);
  // The colour is looked up by vehicle and number together, so a bus 4 has none though a tram 4
  // does.
  QCOMPARE(schematic.colourOf(*text("трамв."), "4"), std::optional<std::string_view>("#c62828"));
  QCOMPARE(schematic.colourOf(*text("авт."), "4"), std::nullopt);
  QCOMPARE(schematic.bends().size(), std::size_t(1));
  QCOMPARE(schematic.bends()[0].at, (SchematicPoint{2, 0}));
  QVERIFY(!schematic.bends()[0].platforms);
  QCOMPARE(schematic.rivers().size(), std::size_t(1));
  const SchematicRiver& river = schematic.rivers()[0];
  QCOMPARE(river.width, 0.8);
  // The two river rows become one river whose course follows their POINT order; the two bridge
  // rows likewise become one pair of ends.
  QCOMPARE(river.course, (std::vector<SchematicPoint>{{-2, -1}, {6, -1}}));
  QCOMPARE(river.bridges.size(), std::size_t(1));
  QCOMPARE(river.bridges[0].first, (SchematicPoint{1, -1}));
  QCOMPARE(river.bridges[0].second, (SchematicPoint{2, -1}));
  QCOMPARE(schematic.areas().size(), std::size_t(1));
  // Area corners may have odd stored coordinates, -1 giving -0.5, while a stop with an odd one is
  // refused below.
  QCOMPARE(schematic.areas()[0].parts,
           (std::vector<std::vector<SchematicPoint>>{{{-0.5, -0.5}, {5.5, -0.5}, {5.5, 3.5}}}));
  QCOMPARE(schematic.areas()[0].label, (SchematicPoint{2.5, 1.5}));
}

void TestRouteSchematic::refuses_data() {
  QTest::addColumn<Damage>("damage");
  QTest::addColumn<QString>("message");
  QTest::newRow("an unknown kind") << Damage([](auto& rows) { rows[0].kind = text("tower"); })
                                   << u"record 1: the kind \"tower\""_s;
  QTest::newRow("a stop without X")
      << Damage([](auto& rows) { rows[1].x.reset(); }) << u"record 2: X is null"_s;
  // The stop becomes 8, 3; the odd Y would halve to 1.5, and a stop must lie on whole points.
  QTest::newRow("a stop off the grid") << Damage([](auto& rows) { rows[1].y = 3; })
                                       << u"record 2: the point 8, 3 lies off the grid"_s;
  QTest::newRow("a stop twice") << Damage([](auto& rows) { rows[1].name = text("Цирк"); })
                                << u"record 2: the stop \"Цирк\" stands twice"_s;
  QTest::newRow("a colour not #rrggbb") << Damage([](auto& rows) { rows[3].colour = text("red"); })
                                        << u"record 4: the colour \"red\" is not written #rrggbb"_s;
  // The copy goes in right after the original at index 3, so it is the fifth record and the one
  // the message names.
  QTest::newRow("a line twice") << Damage([](auto& rows) {
    rows.insert(rows.begin() + 4, rows[3]);
  }) << u"record 5: the line \"трамв.\" \"4\" comes twice"_s;
  QTest::newRow("a bend without its other stop")
      << Damage([](auto& rows) { rows[4].other.reset(); }) << u"record 5: OTHER is null"_s;
  QTest::newRow("a river's points out of order")
      << Damage([](auto& rows) { rows[6].point = 2; }) << u"record 7: POINT is 2; the next is 1"_s;
  QTest::newRow("a river of two widths") << Damage([](auto& rows) { rows[6].width = 60; })
                                         << u"record 7: the river \"Сольва\" has two widths"_s;
  // With rows[6] gone the river keeps one point. Such a shortage belongs to a group of rows and
  // not to one of them, so this message and the next two expect no record number.
  QTest::newRow("a river of one point") << Damage([](auto& rows) { rows.erase(rows.begin() + 6); })
                                        << u"the river \"Сольва\" has fewer than two points"_s;
  QTest::newRow("a bridge of one end") << Damage([](auto& rows) { rows.erase(rows.begin() + 8); })
                                       << u"a bridge over \"Сольва\" has one end"_s;
  QTest::newRow("an outline of two points")
      << Damage([](auto& rows) { rows.erase(rows.begin() + 11); })
      << u"an outline of \"Центральный\" has fewer than three points"_s;
  QTest::newRow("an area without its label")
      << Damage([](auto& rows) { rows.pop_back(); }) << u"the area \"Центральный\" has no label"_s;
  // The label is the last of 13 rows, so its copy is record 14.
  QTest::newRow("an area of two labels") << Damage([](auto& rows) { rows.push_back(rows.back()); })
                                         << u"record 14: the area \"Центральный\" has two labels"_s;
}

void TestRouteSchematic::refuses() {
  QFETCH(Damage, damage);
  QFETCH(QString, message);
  std::vector<SchematicRow> rows = smallSchematic();
  damage(rows);
  const auto block = blockOf(rows);
  RouteSchematic schematic;
  try {
    schematic.open(block);
    // Reached when open did not throw; QFAIL records the failure and leaves the test.
    QFAIL("the schematic was read");
  } catch (const PacketError& error) {
    const QString what = QString::fromStdString(error.what());
    // The prefix tells which table was at fault; the rest is matched by containment, so the text
    // around the expected words is free.
    QVERIFY2(what.startsWith(u"schematic table: "_s), error.what());
    QVERIFY2(what.contains(message), error.what());
  }
  // A refused block must leave nothing half read: the schematic is closed and holds no river, even
  // where the fault came after the river rows.
  QVERIFY(!schematic.isOpen());
  QCOMPARE(schematic.rivers().size(), std::size_t(0));
}

QTEST_APPLESS_MAIN(TestRouteSchematic)
#include "tst_routeschematic.moc"
