/*
 * Checks the street table with Qt Test: how the cursor and its two flags move, what the prefix
 * filter keeps, the name order that opening sorts into, field text by column name, and how long
 * listeners are heard. Tests of an open table build an OpenTable, which turns rows into a block,
 * opens the table over it and records the changes reported; the subscription tests drive a bare
 * StreetTable. The name tests call the comparison functions directly, and two of them guard the
 * assumptions that let the filter search within the order. Expected texts are UTF-8 literals,
 * compared as QString.
 */
#include "StreetFixtures.h"
#include "table/Cp1251.h"
#include "table/NameOrder.h"
#include "table/StreetTable.h"

#include <QStringList>
#include <QTest>

#include <climits>
#include <memory>
#include <stdexcept>

using fixture::cp;
using fixture::namedRows;
using fixture::shown;

namespace {

// Names in the table's own order: punctuation, digits, Latin, then Cyrillic;
// case and hyphens count for nothing, ё counts as е.
const std::vector<const char*> kSortedNames = {
    "\"Известий\" пер.",
    "1905 года",
    "Marx Avenue",
    "moscow lane",
    "Абрикосовая",
    "Ежевичная",
    "Ёлочная",
    "Ленина",
    "Ленинградская",
    "Лермонтова",
    "ЛЕСНАЯ",
    "Линия 13-я",
    "Линия 1-я",
    "Мира",
    "Садовая",
    "Садовая",
    "Сибиряков-Гвардейцев",
};

// An open table over its own block, with every change it reports.
struct OpenTable {
  // The member initializers below run before this body, so the listener is already subscribed when
  // open() reports its ViewReset. That is why changes holds one entry before a test does anything.
  explicit OpenTable(const std::vector<StreetRow>& rows) : block(fixture::blockOf(rows)) {
    table.open(block);
  }

  // Goes by count() and recordAt(), so under a filter it lists the matches alone, in view order. A
  // null name comes out as an empty string.
  QStringList names() const {
    QStringList names;
    for (int row = 0; row < table.count(); ++row)
      names << shown(table.recordAt(row).descript.value_or(""));
    return names;
  }

  // Street numbers tell apart rows whose names are equal, which names() cannot do. A null number
  // reads as 0.
  QList<int> streets() const {
    QList<int> streets;
    for (int row = 0; row < table.count(); ++row)
      streets << table.recordAt(row).street.value_or(0);
    return streets;
  }

  // Sets the condition before switching the filter on, because filterOn() applies whatever
  // condition the table holds at that moment.
  void filter(const char* prefix) {
    table.setFilterCondition(NamePrefix::fromUtf8(prefix));
    table.filterOn();
  }

  // Member order matters: the block is destroyed after the table opened over it, and the
  // subscription at the end goes first, before the table and the vector its listener writes to.
  // The listener captures this, so an OpenTable has to stay at the address where it was built.
  std::vector<std::uint8_t> block;
  StreetTable table;
  std::vector<StreetTable::Change> changes;
  StreetTable::Subscription listening =
      table.addListener([this](StreetTable::Change change) { changes.push_back(change); });
};

QStringList utf8List(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names)
    list << QString::fromUtf8(name);
  return list;
}

// Runs one cursor operation written as "next", "goTo 3", "moveBy -2" …
void run(StreetTable& table, const QString& operation) {
  // Operations are separated by single spaces, with the argument as the second word. goTo takes a
  // row counted from 0 and moveBy a signed distance; both limits of int parse as they stand.
  const QStringList words = operation.split(QLatin1Char(' '));
  const QString& verb = words.front();
  if (verb == QLatin1String("first"))
    table.first();
  else if (verb == QLatin1String("prior"))
    table.prior();
  else if (verb == QLatin1String("next"))
    table.next();
  else if (verb == QLatin1String("last"))
    table.last();
  else if (verb == QLatin1String("goTo"))
    table.goTo(words.at(1).toInt());
  else if (verb == QLatin1String("moveBy"))
    table.moveBy(words.at(1).toInt());
  else
    QFAIL(qPrintable(QLatin1String("unknown operation ") + operation));
}

}  // namespace

// Qt Test finds the tests as private slots and runs them in the order declared. A slot whose name
// ends in _data is not a test itself: it fills the table for the slot named without that ending,
// which then runs once per row.
class TestStreetTable : public QObject {
  Q_OBJECT

 private slots:
  void cursorFollowsTheFlagRules_data();
  void cursorFollowsTheFlagRules();
  void filterKeepsNamesBeginningWithThePrefix_data();
  void filterKeepsNamesBeginningWithThePrefix();
  void filterMatchingNothingEmptiesTheView();
  void refiltersFromTheWholeTable();
  void filterAgreesWithTheRuleForEveryStart();
  void filterSwitchKeepsTheCondition();
  void comparesNames_data();
  void comparesNames();
  void everyByteWeighsAsItsSmallLetter();
  void bytesWeighedAlikeDifferOnlyLoosely();
  void opensInNameOrderKeepingPacketOrderOfEquals();
  void fieldTextByName_data();
  void fieldTextByName();
  void fieldTextRejectsUnknownColumns();
  void listenersHearUntilTheirSubscriptionEnds();
  void subscriptionMayOutliveTheTable();
};

// A position counts from 1, with 0 for an empty view. The flags do not simply mean being on the
// first or last row: they also depend on how the cursor got there, so the same position appears
// below with either value.
void TestStreetTable::cursorFollowsTheFlagRules_data() {
  QTest::addColumn<int>("records");
  QTest::addColumn<QStringList>("operations");
  QTest::addColumn<int>("position");
  QTest::addColumn<bool>("atBeginning");
  QTest::addColumn<bool>("atEnd");
  QTest::addColumn<int>("moves");  // change notifications after the one of opening

  // Splitting an empty string would give a list holding one empty string, which run() would reject
  // as an unknown operation, so no operations has to become an empty list.
  const auto ops = [](const char* text) {
    return text[0] ? QString::fromUtf8(text).split(QLatin1Char(',')) : QStringList();
  };
  // clang-format off
  QTest::newRow("after open")            << 5 << ops("")                         << 1 << true  << false << 0;
  QTest::newRow("next")                  << 5 << ops("next")                     << 2 << false << false << 1;
  // Four steps from row 1 reach row 5, yet atEnd stays false. It takes the refused fifth step in
  // the next case to set the flag, and that refusal is reported as a fifth change; a sixth step
  // changes nothing and is silent.
  QTest::newRow("steps to the last")     << 5 << ops("next,next,next,next")      << 5 << false << false << 4;
  QTest::newRow("next at last refused")  << 5 << ops("next,next,next,next,next") << 5 << false << true  << 5;
  QTest::newRow("next again: nothing")   << 5 << ops("next,next,next,next,next,next") << 5 << false << true << 5;
  QTest::newRow("prior after open: nothing") << 5 << ops("prior")                << 1 << true  << false << 0;
  // The mirror of the steps at the end: coming back to row 1 by prior leaves atBeginning false,
  // and one more prior sets it with a third notification.
  QTest::newRow("prior back to first")   << 5 << ops("next,prior")               << 1 << false << false << 2;
  QTest::newRow("one more prior refused") << 5 << ops("next,prior,prior")        << 1 << true  << false << 3;
  QTest::newRow("and again: nothing")    << 5 << ops("next,prior,prior,prior")   << 1 << true  << false << 3;
  QTest::newRow("refused prior then next") << 5 << ops("next,prior,prior,next")  << 2 << false << false << 4;
  // Unlike stepping there, last() sets atEnd at once. It reports a change on each call, even when
  // the cursor is already on the last row, and first() does the same at the other end.
  QTest::newRow("last")                  << 5 << ops("last")                     << 5 << false << true  << 1;
  QTest::newRow("last twice")            << 5 << ops("last,last")                << 5 << false << true  << 2;
  QTest::newRow("next after last: nothing") << 5 << ops("last,next")             << 5 << false << true  << 1;
  QTest::newRow("prior from last")       << 5 << ops("last,prior")               << 4 << false << false << 2;
  QTest::newRow("first from last")       << 5 << ops("last,first")               << 1 << true  << false << 2;
  QTest::newRow("first on first")        << 5 << ops("first")                    << 1 << true  << false << 1;
  // goTo counts rows from 0, so goTo 3 gives position 4.
  QTest::newRow("goTo another row")      << 5 << ops("goTo 3")                   << 4 << false << false << 1;
  QTest::newRow("goTo the same row")     << 5 << ops("goTo 0")                   << 1 << true  << false << 0;
  // last reports one change, goTo 4 names the row the cursor is on and reports none, and goTo 2
  // reports the second, ending at position 3 with both flags clear.
  QTest::newRow("last, goTo it, goTo another") << 5 << ops("last,goTo 4,goTo 2") << 3 << false << false << 2;
  QTest::newRow("goTo last row, then next") << 5 << ops("goTo 4,next")           << 5 << false << true  << 2;
  QTest::newRow("moveBy within")         << 5 << ops("moveBy 3")                 << 4 << false << false << 1;
  // From row 1, a move by 4 lands exactly on row 5 and leaves atEnd false. A move by 9 is cut
  // short at the same row and sets the flag, as a refused next would, but in a single
  // notification.
  QTest::newRow("moveBy to the last row") << 5 << ops("moveBy 4")                << 5 << false << false << 1;
  QTest::newRow("moveBy cut short")      << 5 << ops("moveBy 9")                 << 5 << false << true  << 1;
  QTest::newRow("moveBy cut short back") << 5 << ops("last,moveBy -9")           << 1 << true  << false << 2;
  QTest::newRow("moveBy zero")           << 5 << ops("next,moveBy 0")            << 2 << false << false << 1;
  // The cursor is off the first row here, so adding the distance to its row number would overflow
  // int. The move must be cut short without forming that sum.
  QTest::newRow("moveBy largest")        << 5 << ops("next,moveBy 2147483647")   << 5 << false << true  << 2;
  // The smallest int has no positive counterpart, so the distance cannot be negated to measure it
  // against the rows that remain.
  QTest::newRow("moveBy smallest")       << 5 << ops("last,moveBy -2147483648")  << 1 << true  << false << 2;
  QTest::newRow("one: after open")       << 1 << ops("")                         << 1 << true  << false << 0;
  // With a single row the cursor cannot move, yet the refused step still trades atBeginning for
  // atEnd and is reported as a change.
  QTest::newRow("one: next")             << 1 << ops("next")                     << 1 << false << true  << 1;
  QTest::newRow("one: next, prior")      << 1 << ops("next,prior")               << 1 << true  << false << 2;
  QTest::newRow("one: next, next")       << 1 << ops("next,next")                << 1 << false << true  << 1;
  QTest::newRow("one: last")             << 1 << ops("last")                     << 1 << false << true  << 1;
  QTest::newRow("one: last, first")      << 1 << ops("last,first")               << 1 << true  << false << 2;
  // The refused next has set atEnd; goTo to the current row leaves that flag alone and reports
  // nothing, so one change remains.
  QTest::newRow("one: goTo the row")     << 1 << ops("next,goTo 0")              << 1 << false << true  << 1;
  // An empty view has both flags set and position 0. Steps are silent there, while first and last
  // still report a change.
  QTest::newRow("empty: after open")     << 0 << ops("")                         << 0 << true  << true  << 0;
  QTest::newRow("empty: next, prior, moveBy") << 0 << ops("next,prior,moveBy 3,moveBy -3") << 0 << true << true << 0;
  QTest::newRow("empty: first")          << 0 << ops("first")                    << 0 << true  << true  << 1;
  QTest::newRow("empty: last")           << 0 << ops("last")                     << 0 << true  << true  << 1;
  // clang-format on
}

void TestStreetTable::cursorFollowsTheFlagRules() {
  QFETCH(int, records);
  QFETCH(QStringList, operations);
  QFETCH(int, position);
  QFETCH(bool, atBeginning);
  QFETCH(bool, atEnd);
  QFETCH(int, moves);

  const std::vector<const char*> names = {"Абрикосовая", "Березовая", "Вишневая", "Грушевая",
                                          "Дубовая"};
  // The inner braces hold two iterators, so they build a vector of the first records names. The
  // list above has five, which is the largest value that column may take. The names are already in
  // table order, so opening moves none of them.
  OpenTable open(namedRows({names.begin(), names.begin() + records}));
  for (const QString& operation : operations)
    run(open.table, operation);

  QCOMPARE(open.table.count(), records);
  QCOMPARE(open.table.position(), position);
  QCOMPARE(open.table.atBeginning(), atBeginning);
  QCOMPARE(open.table.atEnd(), atEnd);
  // There is a current record exactly when the position is not 0.
  QCOMPARE(open.table.current() != nullptr, position > 0);
  // The extra one is the ViewReset of opening, recorded by OpenTable before the operations run.
  // Whatever follows must be Moved, since cursor operations do not rebuild the view.
  QCOMPARE(open.changes.size(), static_cast<std::size_t>(1 + moves));
  QCOMPARE(open.changes.front(), StreetTable::Change::ViewReset);
  for (std::size_t i = 1; i < open.changes.size(); ++i)
    QCOMPARE(open.changes[i], StreetTable::Change::Moved);
}

void TestStreetTable::filterKeepsNamesBeginningWithThePrefix_data() {
  QTest::addColumn<QByteArray>("prefix");
  QTest::addColumn<QStringList>("names");

  // The expected names are picked from kSortedNames and keep its order, since a filter leaves out
  // rows without reordering the rest.
  const QStringList lenin = utf8List({"Ленина", "Ленинградская"});
  QTest::newRow("Cyrillic capital")
      << QByteArray("Ле") << utf8List({"Ленина", "Ленинградская", "Лермонтова", "ЛЕСНАЯ"});
  QTest::newRow("Cyrillic small") << QByteArray("ле")
                                  << utf8List({"Ленина", "Ленинградская", "Лермонтова", "ЛЕСНАЯ"});
  QTest::newRow("Cyrillic mixed case") << QByteArray("лЕН") << lenin;
  QTest::newRow("Latin small") << QByteArray("m") << utf8List({"Marx Avenue", "moscow lane"});
  QTest::newRow("Latin capitals") << QByteArray("MO") << utf8List({"moscow lane"});
  QTest::newRow("Cyrillic М is not Latin M") << QByteArray("М") << utf8List({"Мира"});
  // The order weighs ё as е, so Ежевичная and Ёлочная both stand among the names starting with
  // that weight. The filter still has to tell them apart, in this case and in the next two.
  QTest::newRow("е does not match ё") << QByteArray("е") << utf8List({"Ежевичная"});
  QTest::newRow("ё matches Ё") << QByteArray("ё") << utf8List({"Ёлочная"});
  QTest::newRow("Ё matches Ё") << QByteArray("Ёл") << utf8List({"Ёлочная"});
  QTest::newRow("quote") << QByteArray("\"") << utf8List({"\"Известий\" пер."});
  // Per-cent and underscore are ordinary characters in a prefix, not wildcards as in an SQL LIKE
  // pattern. No name here starts with them, so nothing matches.
  QTest::newRow("per-cent") << QByteArray("%") << QStringList();
  QTest::newRow("underscore") << QByteArray("_") << QStringList();
  QTest::newRow("underscore after a letter") << QByteArray("Л_") << QStringList();
  QTest::newRow("per-cent after a letter") << QByteArray("Л%") << QStringList();
  QTest::newRow("one space") << QByteArray(" ") << QStringList();
  QTest::newRow("digits") << QByteArray("19") << utf8List({"1905 года"});
  QTest::newRow("hyphen as typed")
      << QByteArray("сибиряков-") << utf8List({"Сибиряков-Гвардейцев"});
  // The order ignores hyphens and would treat this as a start of Сибиряков-Гвардейцев, but the
  // filter compares characters as typed, so the missing hyphen rules the name out.
  QTest::newRow("hyphen counts in the filter") << QByteArray("сибиряковг") << QStringList();
  QTest::newRow("whole name") << QByteArray("мира") << utf8List({"Мира"});
  QTest::newRow("longer than the name") << QByteArray("мираж") << QStringList();
  QTest::newRow("duplicates adjacent") << QByteArray("Сад") << utf8List({"Садовая", "Садовая"});
  QTest::newRow("no match") << QByteArray("Щ") << QStringList();
  // A character the code page cannot express must make the prefix match nothing. If it were
  // dropped, this prefix would become Л and match six names.
  QTest::newRow("character outside the code page") << QByteArray("Лă") << QStringList();
  QTest::newRow("only outside the code page") << QByteArray("✓") << QStringList();
  QStringList all;
  for (const char* name : kSortedNames)
    all << QString::fromUtf8(name);
  QTest::newRow("empty prefix") << QByteArray("") << all;
}

void TestStreetTable::filterKeepsNamesBeginningWithThePrefix() {
  QFETCH(QByteArray, prefix);
  QFETCH(QStringList, names);
  OpenTable open(namedRows(kSortedNames));
  // Moves off the first row, so that the position and flag checked below can come only from the
  // filter resetting the cursor.
  open.table.next();
  open.filter(prefix.constData());

  QCOMPARE(open.names(), names);
  // After filtering, the cursor stands on the first match with atBeginning set, or at 0 in an
  // empty view, the one case where atEnd is set as well.
  QCOMPARE(open.table.position(), names.isEmpty() ? 0 : 1);
  QVERIFY(open.table.atBeginning());
  QCOMPARE(open.table.atEnd(), names.isEmpty());
}

void TestStreetTable::filterMatchingNothingEmptiesTheView() {
  OpenTable open(namedRows(kSortedNames));
  open.filter("щщ");

  QCOMPARE(open.table.count(), 0);
  QCOMPARE(open.table.position(), 0);
  QVERIFY(open.table.current() == nullptr);
  QVERIFY(open.table.atBeginning());
  QVERIFY(open.table.atEnd());
  // With no current record a known column gives empty text rather than an error. An unknown name
  // is still refused, as fieldTextRejectsUnknownColumns checks.
  for (const char* column : {"STREET", "UPLINK", "DESCRIPT", "GEOCONT", "GEOPLACE", "NAMEDESC"})
    QCOMPARE(QString::fromStdString(open.table.fieldText(column)), QString());
}

void TestStreetTable::refiltersFromTheWholeTable() {
  OpenTable open(namedRows(kSortedNames));
  // Leaves two rows in view. If the next filter searched that view instead of the whole table, it
  // would find those two again and not the six expected.
  open.filter("Лен");
  QCOMPARE(open.table.count(), 2);
  open.filter("Л");  // wider than the view it replaces
  QCOMPARE(open.names(), utf8List({"Ленина", "Ленинградская", "Лермонтова", "ЛЕСНАЯ", "Линия 13-я",
                                   "Линия 1-я"}));
  open.filter("мира");  // disjoint from it
  QCOMPARE(open.names(), utf8List({"Мира"}));
  open.filter("");
  QCOMPARE(open.table.count(), static_cast<int>(kSortedNames.size()));
}

// The filter against a plain reading of its rule (the lowercased name begins
// with the lowercased prefix, in table order), over names on which the order
// and the rule part ways: the order weighs ё as е, a hyphen as nothing and a
// capital as its small letter, the rule does not. Every start of every name
// is tried as typed, in capitals, and with ё, е and hyphens swapped in.
void TestStreetTable::filterAgreesWithTheRuleForEveryStart() {
  // The names of one run whose hyphen or ё stands at different places, in
  // packet order (they weigh alike), are left out by one prefix together.
  OpenTable open(namedRows({"Лёва",
                            "Левая",
                            "Л-евая",
                            "ЛЕВ",
                            "Ле вая",
                            "Лёвтолстого",
                            "Лев-Толстого",
                            "Левтолстого",
                            "Ле-втолстого",
                            "-Левая",
                            "ле",
                            "Л",
                            "",
                            "Ёлка",
                            "Елка",
                            "е-лка",
                            "Ёж",
                            "Мира",
                            "Ђорђе",
                            "ђ",
                            "1-я",
                            "1я",
                            "Z-",
                            "z",
                            "Ле"}));
  // Taken before any filter is set, so this is the whole table in its own order. The expected
  // lists below are picked from it and need no second implementation of the order.
  QStringList all;
  for (int row = 0; row < open.table.count(); ++row)
    all << shown(open.table.recordAt(row).descript.value_or(""));
  QStringList prefixes;
  for (const QString& name : all) {
    // Runs from the empty start up to and including the whole name.
    for (qsizetype length = 0; length <= name.size(); ++length) {
      const QString start = name.left(length);
      // Swaps small ё and е by way of Ъ. Replacing one directly with the other would merge them
      // before the second step. Лёва becomes ЛЪва and then Лева, while Ле becomes Лё. This works
      // because no name in the list contains Ъ; capitals stay as they are.
      QString swapped = start;
      swapped.replace(QChar(u'ё'), QChar(u'Ъ')).replace(QChar(u'е'), QChar(u'ё'));
      swapped.replace(QChar(u'Ъ'), QChar(u'е'));
      // The hyphen goes into the middle: Лев has length 3, so it is inserted at 1 and gives Л-ев.
      // An empty start gives a lone hyphen, which must find -Левая.
      prefixes << start << start.toUpper() << swapped << QString(start).remove(QLatin1Char('-'))
               << QString(start).insert(length / 2, QLatin1Char('-'));
    }
  }
  for (const QString& prefix : prefixes) {
    QStringList expected;
    for (const QString& name : all) {
      // Lowercases with Qt's Unicode rules rather than the table's own byte-wise function, so a
      // mistake in the latter shows up as a difference.
      if (name.toLower().startsWith(prefix.toLower()))
        expected << name;
    }
    open.filter(prefix.toUtf8().constData());
    QVERIFY2(open.names() == expected, qPrintable(QLatin1String("prefix ") + prefix));
  }
}

void TestStreetTable::filterSwitchKeepsTheCondition() {
  using Change = StreetTable::Change;
  OpenTable open(namedRows(kSortedNames));
  const int all = static_cast<int>(kSortedNames.size());
  // Puts the cursor on row 2 to show whether later calls reset it. Together with opening, this
  // makes two recorded changes.
  open.table.next();

  // Setting the condition while the filter is off changes nothing and tells nobody.
  open.table.setFilterCondition(NamePrefix::fromUtf8("ле"));
  QVERIFY(!open.table.isFiltered());
  QCOMPARE(open.table.count(), all);
  QCOMPARE(open.table.position(), 2);
  QCOMPARE(open.changes.size(), std::size_t{2});

  open.table.filterOn();
  QCOMPARE(open.table.count(), 4);
  QCOMPARE(open.table.position(), 1);
  QCOMPARE(open.changes.back(), Change::ViewReset);

  // Steps away from the first match, so that position 1 after filterOff() proves a reset.
  open.table.next();
  open.table.filterOff();
  QCOMPARE(open.table.count(), all);
  QCOMPARE(open.table.position(), 1);
  QVERIFY(open.table.atBeginning());
  // Switching off drops the filter's effect but not its condition, so the next filterOn() finds
  // the same four names without setting it again.
  QVERIFY(open.table.filterCondition() == NamePrefix::fromUtf8("ле"));
  open.table.filterOff();  // also when already off
  // The six are opening, next, filterOn, next and two calls of filterOff: the second call reports
  // a reset even though the filter was already off.
  QCOMPARE(open.changes.size(), std::size_t{6});
  QCOMPARE(open.changes.back(), Change::ViewReset);

  open.table.filterOn();
  QCOMPARE(open.table.count(), 4);
  open.table.next();
  open.table.setFilterCondition(NamePrefix::fromUtf8("ле"));  // the same condition, filter on
  QCOMPARE(open.table.position(), 1);
  QVERIFY(open.table.atBeginning());
  // Three more since the count of six: filterOn, next, and the setting of an equal condition,
  // which is not skipped but resets the view and the cursor.
  QCOMPARE(open.changes.size(), std::size_t{9});
  QCOMPARE(open.changes.back(), Change::ViewReset);
}

void TestStreetTable::comparesNames_data() {
  QTest::addColumn<QByteArray>("a");
  QTest::addColumn<QByteArray>("b");
  QTest::addColumn<int>("order");  // the sign of compareNames(a, b)

  QTest::newRow("Cyrillic case") << QByteArray("ленина") << QByteArray("ЛЕНИНА") << 0;
  QTest::newRow("Latin case") << QByteArray("Moscow") << QByteArray("mOSCOW") << 0;
  QTest::newRow("hyphens count for nothing")
      << QByteArray("Сибиряков-Гвардейцев") << QByteArray("-сибиряковгвардейцев-") << 0;
  QTest::newRow("ё counts as е") << QByteArray("Ёлочная") << QByteArray("елочная") << 0;
  // The first letters weigh the same, so the second decides, а before б. Were ё a letter of its
  // own after е, the result would be the opposite.
  QTest::newRow("ё between е and ж") << QByteArray("ёа") << QByteArray("еб") << -1;
  QTest::newRow("ё before ж") << QByteArray("ё") << QByteArray("ж") << -1;
  QTest::newRow("alphabet") << QByteArray("Абрикосовая") << QByteArray("Березовая") << -1;
  QTest::newRow("ю before я") << QByteArray("Юности") << QByteArray("Ясная") << -1;
  QTest::newRow("space before a letter") << QByteArray("Мира пл.") << QByteArray("Мирас") << -1;
  QTest::newRow("space before a digit") << QByteArray("А 1") << QByteArray("А1") << -1;
  QTest::newRow("quote before a digit")
      << QByteArray("\"Правды\"") << QByteArray("1905 года") << -1;
  // In ASCII the bracket comes after the digits, so comparing plain byte values would fail here;
  // the order puts punctuation first.
  QTest::newRow("bracket before a digit") << QByteArray("[1]") << QByteArray("0") << -1;
  QTest::newRow("comma before a digit") << QByteArray("А,") << QByteArray("А0") << -1;
  QTest::newRow("digit before Latin") << QByteArray("9") << QByteArray("a") << -1;
  QTest::newRow("Latin before Cyrillic") << QByteArray("z") << QByteArray("а") << -1;
  QTest::newRow("Latin capital before Cyrillic") << QByteArray("Z") << QByteArray("А") << -1;
  // In code page 1251 the byte of ђ is smaller than that of я, so this too needs weights rather
  // than byte values.
  QTest::newRow("other Cyrillic after Russian") << QByteArray("я") << QByteArray("ђ") << -1;
  QTest::newRow("other Cyrillic case") << QByteArray("Ђорђе") << QByteArray("ђорђе") << 0;
  // With hyphens ignored, 40летия meets 4й: the second characters are 0 and й, and a digit goes
  // before a letter. Numbers are compared character by character, not by value, which also puts
  // 13-я before 1-я.
  QTest::newRow("40-летия before 4-й")
      << QByteArray("40-летия Победы") << QByteArray("4-й Пятилетки") << -1;
  QTest::newRow("13-я before 1-я") << QByteArray("Линия 13-я") << QByteArray("Линия 1-я") << -1;
  QTest::newRow("a prefix first") << QByteArray("Ленина") << QByteArray("Ленинградская") << -1;
  QTest::newRow("empty equals a lone hyphen") << QByteArray("") << QByteArray("-") << 0;
}

void TestStreetTable::comparesNames() {
  QFETCH(QByteArray, a);
  QFETCH(QByteArray, b);
  QFETCH(int, order);
  const std::string first = cp(a.constData());
  const std::string second = cp(b.constData());
  // Only the sign of the result matters, so it is reduced to -1, 0 or 1. The second comparison
  // checks that swapping the names flips the sign, which sorting depends on.
  const auto sign = [](int value) { return (value > 0) - (value < 0); };
  QCOMPARE(sign(compareNames(first, second)), order);
  QCOMPARE(sign(compareNames(second, first)), -order);
}

// The filter looks for its matches among the names that start as the
// prefix does in the order; that holds only while the lowercasing the filter
// uses never changes a byte's place in the order.
void TestStreetTable::everyByteWeighsAsItsSmallLetter() {
  // The counter is an int because a byte-sized one would wrap around before reaching 256.
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    QVERIFY2(compareNames(byte, cp1251::toLower(byte)) == 0, qPrintable(QString::number(b, 16)));
    // The added x stands for the rest of a name: compareNameStart must return 0 when the name
    // starts as the prefix does, whatever follows.
    QCOMPARE(compareNameStart(byte + "x", cp1251::toLower(byte)), 0);
  }
}

// The filter tells the names of a run the prefix rejects by their hyphens,
// ё and Ё alone; that holds only while no two other bytes with different
// small letters weigh alike.
void TestStreetTable::bytesWeighedAlikeDifferOnlyLoosely() {
  // firstLooseByte gives the index of the first such byte, or npos if there is none, so for a
  // string of one byte 0 means that byte is loose.
  const auto loose = [](const std::string& byte) { return firstLooseByte(byte) == 0; };
  QString looseBytes;
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    if (loose(byte))
      looseBytes += shown(byte);
    for (int c = 0; c < 256; ++c) {
      const std::string other(1, static_cast<char>(c));
      // Tries each pair of byte values. For example е and ё weigh alike but have different small
      // letters, which is allowed because ё is loose.
      if (compareNames(byte, other) == 0 && cp1251::toLower(byte) != cp1251::toLower(other)) {
        QVERIFY2(loose(byte) || loose(other),
                 qPrintable(QStringLiteral("%1 and %2").arg(b, 0, 16).arg(c, 0, 16)));
      }
    }
  }
  // Collected in byte order, where code page 1251 has the hyphen first, then Ё, then ё. A new
  // loose byte, or a lost one, changes this string.
  QCOMPARE(looseBytes, QStringLiteral("-Ёё"));
  // The index counts bytes of the code page, one per letter, so the hyphen after Лев is at 3.
  QCOMPARE(firstLooseByte(cp("Лев-Толстого")), std::size_t{3});
  QCOMPARE(firstLooseByte(cp("Мира")), std::string_view::npos);
}

// Open sorts an out-of-order packet into name order; names that compare equal
// (however their case, hyphens or ё differ) keep packet order.
void TestStreetTable::opensInNameOrderKeepingPacketOrderOfEquals() {
  OpenTable sorted(namedRows(kSortedNames));
  QCOMPARE(sorted.names().size(), static_cast<qsizetype>(kSortedNames.size()));
  // The fixture numbers rows 10, 20, 30 and so on in packet order. Since these names are already
  // sorted, the numbers must come back unchanged, including those of the two equal Садовая.
  for (int row = 0; row < sorted.table.count(); ++row)
    QCOMPARE(sorted.table.recordAt(row).street, std::optional(10 * (row + 1)));

  // Three groups of equal names, interleaved, enough of them to defeat a
  // sort that is only stable on short input.
  const std::vector<std::vector<const char*>> groups = {
      {"Абрикосовая", "АБРИКОСОВАЯ", "Абрико-совая"},
      {"Ёлочная", "Елочная", "ЕЛОЧНАЯ"},
      {"Садовая", "садовая", "САДО-ВАЯ", "Садовая"},
  };
  std::vector<const char*> names;
  std::vector<QList<int>> groupStreets(groups.size());
  for (int i = 0; i < 60; ++i) {
    // Since 7 leaves 1 when divided by 3, i * 7 alone would repeat groups 0, 1, 2; i / 5 shifts
    // that cycle every five rows. Rows 0 to 6 fall into groups 0, 1, 2, 0, 1, 0, 1.
    const auto group = static_cast<std::size_t>(i * 7 + i / 5) % groups.size();
    names.push_back(groups[group][static_cast<std::size_t>(i) % groups[group].size()]);
    // Row i gets street 10 * (i + 1) from the fixture, so each list holds its group's numbers in
    // packet order; group 0 begins 10, 40, 60.
    groupStreets[group] << 10 * (i + 1);
  }
  // The groups are listed in name order, А, Ё, С, so joining their lists gives the order a stable
  // sort must produce.
  QList<int> expected;
  for (const auto& streets : groupStreets)
    expected << streets;

  OpenTable open(namedRows(names));
  QCOMPARE(open.streets(), expected);
  QCOMPARE(open.table.position(), 1);
  QVERIFY(open.table.atBeginning());
}

void TestStreetTable::fieldTextByName_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<QByteArray>("column");
  QTest::addColumn<QString>("text");

  QTest::newRow("STREET") << 0 << QByteArray("STREET") << QStringLiteral("10");
  QTest::newRow("negative UPLINK") << 1 << QByteArray("UPLINK") << QStringLiteral("-7");
  QTest::newRow("DESCRIPT as UTF-8") << 0 << QByteArray("DESCRIPT") << QStringLiteral("Ёлочная");
  QTest::newRow("GEOCONT") << 0 << QByteArray("GEOCONT") << QStringLiteral("р-н «Центр», № 5");
  QTest::newRow("GEOPLACE with a line feed")
      << 0 << QByteArray("GEOPLACE") << QStringLiteral("авт. маршр. 5\nдом 3");
  // Null and empty fields both read as empty text: the first row has a null NAMEDESC, the second
  // an empty one.
  QTest::newRow("null NAMEDESC") << 0 << QByteArray("NAMEDESC") << QString();
  QTest::newRow("null GEOPLACE") << 1 << QByteArray("GEOPLACE") << QString();
  QTest::newRow("empty NAMEDESC") << 1 << QByteArray("NAMEDESC") << QString();
}

void TestStreetTable::fieldTextByName() {
  QFETCH(int, row);
  QFETCH(QByteArray, column);
  QFETCH(QString, text);
  // Ёлочная sorts before Жукова, so opening keeps this order and the row column of the data
  // matches the order written here. The values follow the order STREET, UPLINK, DESCRIPT, GEOCONT,
  // GEOPLACE, NAMEDESC.
  OpenTable open({
      {10, 100, cp("Ёлочная"), cp("р-н «Центр», № 5"), cp("авт. маршр. 5\nдом 3"), {}},
      {20, -7, cp("Жукова"), cp(""), {}, cp("")},
  });
  open.table.goTo(row);
  QCOMPARE(QString::fromStdString(open.table.fieldText(column.constData())), text);
}

void TestStreetTable::fieldTextRejectsUnknownColumns() {
  OpenTable open(namedRows({"Мира"}));
  // Column names must match exactly: case counts, and a trailing space is not trimmed.
  for (const char* column : {"descript", "NAME", "", "DESCRIPT "})
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, open.table.fieldText(column));
  // No name starts with щ, so the view is empty. The column name has to be checked before the lack
  // of a record returns empty text.
  open.filter("щ");  // also with no current record
  QVERIFY_THROWS_EXCEPTION(std::invalid_argument, open.table.fieldText("NAME"));
}

void TestStreetTable::listenersHearUntilTheirSubscriptionEnds() {
  const auto block = fixture::blockOf(fixture::namedRows({"Мира", "Садовая", "Лесная"}));
  StreetTable table;
  QStringList heard;
  std::vector<StreetTable::Subscription> subscriptions;
  // Makes a listener that writes its own name into heard, so the list shows both who was told and
  // in what order.
  const auto listener = [&heard](const char* name) {
    return [&heard, name](StreetTable::Change) { heard << QString::fromLatin1(name); };
  };
  subscriptions.push_back(table.addListener(listener("a")));
  subscriptions.push_back(table.addListener(listener("b")));
  subscriptions.push_back(table.addListener(listener("c")));
  table.open(block);
  QCOMPARE(heard, utf8List({"a", "b", "c"}));

  heard.clear();
  subscriptions[1].reset();
  table.next();
  QCOMPARE(heard, utf8List({"a", "c"}));

  // While the listeners are being told, one ends its own subscription and
  // that of a later one, and adds another: the later one hears nothing more,
  // the new one hears from the next change on.
  heard.clear();
  StreetTable::Subscription added;
  StreetTable::Subscription self;
  StreetTable::Subscription later;
  // The function goes on using its captures after self.reset(), so the table has to keep it alive
  // until the call returns, even though its subscription has ended. The three subscriptions are
  // declared beforehand because they are captured by reference.
  self = table.addListener([&](StreetTable::Change) {
    heard << QStringLiteral("self");
    self.reset();
    later.reset();
    added = table.addListener(listener("added"));
  });
  later = table.addListener(listener("later"));
  table.next();
  QCOMPARE(heard, utf8List({"a", "c", "self"}));
  heard.clear();
  table.prior();
  QCOMPARE(heard, utf8List({"a", "c", "added"}));

  // A moved subscription keeps its listener; the one moved from holds none.
  heard.clear();
  StreetTable::Subscription moved = std::move(subscriptions[0]);
  // Resetting the emptied subscription must not remove the listener that moved now holds, so a is
  // still heard below.
  subscriptions[0].reset();
  table.first();
  QCOMPARE(heard, utf8List({"a", "c", "added"}));
  moved.reset();
  // Destroying a subscription ends it just as reset() does; this is how c is removed.
  subscriptions.clear();
  added.reset();
  heard.clear();
  // last() reports a change on each call, so an empty list proves that no listener is left.
  table.last();
  QCOMPARE(heard, QStringList());
}

void TestStreetTable::subscriptionMayOutliveTheTable() {
  const auto block = fixture::blockOf(fixture::namedRows({"Мира"}));
  // Declared outside the inner block so that it is still held when the table is destroyed. The
  // single notification expected at the end is the one from open().
  StreetTable::Subscription subscription;
  int heard = 0;
  {
    StreetTable table;
    subscription = table.addListener([&heard](StreetTable::Change) { ++heard; });
    table.open(block);
  }
  subscription.reset();  // the table is gone: nothing to remove it from
  QCOMPARE(heard, 1);
}

// No application object is created, since listeners are called directly and need no event loop.
// The .moc include after this line must stay, because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_APPLESS_MAIN(TestStreetTable)
#include "tst_streettable.moc"
