// The finder over the carried data, against a brute-force oracle written
// with Qt's own text handling: Qt's lowercasing, ё replaced by е, word starts
// and route lists found with regular expressions, every street tried in the
// table's order. Also the query grammar and the reading of route lists on
// small texts, the finder's heap, and one finder shared by several threads.

#include "table/Cp1251.h"
#include "table/FindQuery.h"
#include "table/FindText.h"
#include "table/RouteLists.h"
#include "table/StreetFinder.h"
#include "table/StreetTable.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <array>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace oracle {

// The letters and digits of a word.
const QString kWordChar = u"[\\p{L}\\p{N}]"_s;
// A zero-width test that a word starts here; it also holds at the very beginning of a text. It is
// used in place of \b, which in Qt's expressions knows only ASCII letters unless told otherwise,
// and so would find no word starts in Russian text.
const QString kNotAfterWordChar = u"(?<![\\p{L}\\p{N}])"_s;

// Lowercasing goes first, so the one replacement of ё also catches Ё. Whitespace and control
// characters are each replaced by one space and runs are not shortened, because highlights are
// given as offsets into these texts.
QString fold(const QString& text) {
  QString folded = text.toLower();
  folded.replace(u'ё', u'е');
  for (QChar& c : folded) {
    if (c.isSpace() || c.category() == QChar::Other_Control)
      c = u' ';
  }
  return folded;
}

// A word names a vehicle when it is a long enough beginning of the name or when it starts with the
// stem. The stem covers inflected forms: "трамваем" is no beginning of "трамвай" but starts with
// "трамва".
struct Vehicle {
  QString name;
  qsizetype shortestInText;
  QString stem;
};
// The position gives the bit: tram 1, trolleybus 2, bus 4. The numbers are the shortest beginnings
// accepted in a directions text: "трамв", "трол" and "авт".
const std::array<Vehicle, 3> kVehicles = {{
    {u"трамвай"_s, 5, u"трамва"_s},
    {u"троллейбус"_s, 4, u"троллейбус"_s},
    {u"автобус"_s, 3, u"автобус"_s},
}};

// Bits of the vehicles a word names: a name, a beginning of it at least
// `shortest` long (0: the vehicle's own shortest), or an inflected form.
int vehiclesNamed(const QString& word, qsizetype shortest) {
  // "тр" with a shortest length of 2 begins both "трамвай" and "троллейбус" and gives 1 + 2 = 3;
  // with 0 it is shorter than 5 and 4 and gives 0. "автовокзал" is no beginning of "автобус" and
  // lacks its stem, so it gives 0 either way.
  int bits = 0;
  for (std::size_t v = 0; v < kVehicles.size(); ++v) {
    const Vehicle& vehicle = kVehicles[v];
    const qsizetype least = shortest ? shortest : vehicle.shortestInText;
    if ((word.size() >= least && vehicle.name.startsWith(word)) || word.startsWith(vehicle.stem))
      bits |= 1 << v;
  }
  return bits;
}

// Offset and length count characters of the folded text.
struct Span {
  qsizetype at;
  qsizetype length;
};

// One mention stands for one number. Numbers in the same list share the head, the vehicle word, so
// "трамв. 2, 4" gives two mentions with equal heads.
struct Mention {
  int vehicle;  // bit
  Span head;
  Span number;
  QString text;  // the number
};

// Route lists by one regular expression: a vehicle word, "." , "маршр…", "№",
// then numbers joined by ",", "и", "или", each with notes in parentheses.
QList<Mention> mentionsIn(const QString& directions) {
  // A number starts with a digit and may go on with letters, as in "12а".
  static const QString number = u"[0-9]"_s + kWordChar + u'*';
  // The closing bracket is optional, so a note left open runs to the end of the text and its
  // numbers can still be read.
  static const QString note = uR"(\([^)]*\)?)"_s;
  // A joint is a comma or the whole word "и" or "или". The tests on both sides keep the first
  // letter of "или" from passing for "и", and keep letters inside a longer word from joining
  // anything.
  static const QString joint =
      u"(?:,|"_s + kNotAfterWordChar + u"(?:или|и)(?!"_s + kWordChar + u"))"_s;
  static const QString list = number + uR"((?:\s*)"_s + note + u")*(?:\\s*"_s + joint +
                              uR"(\s*)"_s + number + uR"((?:\s*)"_s + note + u")*)*"_s;
  // The first capture is the whole vehicle word, the second the list of numbers. Between them a
  // full stop, a word starting with "маршр" and "№" are each optional, so "авт. маршр. 7", "авт.
  // 118" and "Трамваем № 12а" all match. A vehicle word with no number after it does not match at
  // all.
  static const QRegularExpression head(kNotAfterWordChar + u"((?:трамв|трол|авт)"_s + kWordChar +
                                       u"*)(?!"_s + kWordChar + uR"()\s*(?:\.\s*)?(?:маршр)"_s +
                                       kWordChar + uR"(*\s*(?:\.\s*)?)?(?:№\s*)?()"_s + list +
                                       u")"_s);
  static const QRegularExpression numberAlone(kNotAfterWordChar + number);
  static const QRegularExpression noteAlone(note);
  static const QRegularExpression also(kNotAfterWordChar + u"также(?!"_s + kWordChar + u")"_s);

  QList<Mention> mentions;
  for (auto match = head.globalMatch(directions); match.hasNext();) {
    const auto m = match.next();
    const int vehicle = vehiclesNamed(m.captured(1), 0);
    // The expression accepts any word with the right beginning; "автовокзала 9" gets this far and
    // is dropped here because it names no vehicle.
    if (vehicle == 0)
      continue;
    const Span headSpan{m.capturedStart(1), m.capturedLength(1)};
    const QString listText = m.captured(2);
    const qsizetype listAt = m.capturedStart(2);
    // Numbers outside notes, and inside a note those after "также".
    QList<std::pair<qsizetype, qsizetype>> notes;
    // Notes are collected as ranges first, because whether a number counts depends on the note it
    // lies in.
    for (auto n = noteAlone.globalMatch(listText); n.hasNext();) {
      const auto found = n.next();
      notes.append({found.capturedStart(), found.capturedEnd()});
    }
    for (auto n = numberAlone.globalMatch(listText); n.hasNext();) {
      const auto found = n.next();
      bool take = true;
      for (const auto& [begin, end] : notes) {
        if (found.capturedStart() > begin && found.capturedStart() < end) {
          // Looks from the opening bracket up to the number, so in "7 (в часы пик также 3, 5)"
          // both 3 and 5 follow "также" and are taken, while a number in a note without that word
          // is left out.
          const auto alsoAt = also.match(listText.mid(begin, found.capturedStart() - begin));
          take = alsoAt.hasMatch();
        }
      }
      if (take) {
        // Number offsets are relative to the list and need its start added; the head's are already
        // absolute. In "трол. маршр. 7 (в часы пик также 3, 5)" the list starts at 13 and the 3
        // lies 20 into it, so its span starts at 33.
        mentions.append({vehicle,
                         headSpan,
                         {listAt + found.capturedStart(), found.capturedLength()},
                         found.captured()});
      }
    }
  }
  return mentions;
}

// A route term uses the number in text and the vehicle bits, and leaves the pattern empty; a text
// term uses the pattern and leaves the bits at 0.
struct Term {
  bool route = false;
  QString text;
  bool atWordStart = true;
  int vehicles = 0;
  QRegularExpression pattern;  // for text
};

bool hasWordChar(const QString& word) {
  static const QRegularExpression any(kWordChar);
  return word.contains(any);
}

// Signs go from both ends and stay inside: "«40-летия»" becomes "40-летия". A word of signs alone
// is returned whole, since trimming would leave nothing to look for in a query such as "№".
QString trimmed(const QString& word) {
  static const QRegularExpression ends(u"^[^\\p{L}\\p{N}]+|[^\\p{L}\\p{N}]+$"_s);
  return hasWordChar(word) ? QString(word).remove(ends) : word;
}

// A term with a letter or digit must begin at a word start but may end inside a word: "побед"
// finds "победы", "обеды" does not. A term of signs may stand anywhere. The text is escaped, or
// the full stop in "ул. ленина" would match any character.
Term textTerm(const QString& word) {
  Term term;
  term.text = trimmed(word);
  term.atWordStart = hasWordChar(term.text);
  // A lookahead finds overlapping places too.
  term.pattern = QRegularExpression((term.atWordStart ? kNotAfterWordChar : QString()) + u"(?="_s +
                                    QRegularExpression::escape(term.text) + u')');
  return term;
}

// The query's terms; nullopt when it can match nothing.
std::optional<QList<Term>> parse(const QString& query) {
  // One character outside the code page makes the whole query match nothing, even if its other
  // words could be found.
  if (!cp1251::fromUtf8(query.toStdString()))
    return std::nullopt;
  static const QRegularExpression spaces(u"\\s+"_s);
  static const QRegularExpression routeNumber(u"^[0-9]"_s + kWordChar + u"*$"_s);
  QList<Term> terms;
  // Splitting at the quotes puts quoted text at odd positions. A quote left open makes the last
  // piece odd, so it is a phrase running to the end of the query.
  const QStringList segments = query.split(u'"');
  for (qsizetype s = 0; s < segments.size(); ++s) {
    // Folding comes before splitting, so tabs and no-break spaces have become plain spaces by
    // then.
    const QStringList words = fold(segments[s]).split(spaces, Qt::SkipEmptyParts);
    if (s % 2 == 1) {
      // A phrase is one term with single spaces between its words; empty quotes add no term.
      if (!words.isEmpty())
        terms.append(textTerm(words.join(u' ')));
      continue;
    }
    for (qsizetype w = 0; w < words.size(); ++w) {
      // A query may shorten a vehicle to two letters, less than a directions text may; one letter
      // stays an ordinary word.
      const int vehicles = vehiclesNamed(trimmed(words[w]), 2);
      qsizetype next = w + 1;
      // Takes all the numbers that directly follow the vehicle. For "автобус 105, 110 садовая"
      // next goes from 1 to 3, giving two route terms and leaving "садовая" for the next round.
      while (vehicles && next < words.size() &&
             routeNumber.match(trimmed(words[next])).hasMatch()) {
        terms.append({true, trimmed(words[next]), true, vehicles, {}});
        ++next;
      }
      // No number followed, so the vehicle word is looked for as plain text.
      if (next == w + 1)
        terms.append(textTerm(words[w]));
      // Steps back by one because the loop adds one. With two numbers taken next is 3, w becomes
      // 2, and the loop goes on at 3; with none taken w is unchanged.
      w = next - 1;
    }
  }
  return terms;
}

// The four texts of a record, folded.
using Texts = std::array<QString, 4>;

// The fields are bits in the order of the texts: name, location, directions, note. A route term
// looks in the directions alone, so it fails when that field is switched off.
bool matches(const Term& term, const Texts& texts, int fields) {
  if (term.route) {
    if (!(fields & findFieldBit(FindField::Directions)))
      return false;
    for (const Mention& mention : mentionsIn(texts[2])) {
      // One common vehicle bit is enough, so "тр 4" accepts a tram or a trolleybus. The number
      // must be equal in full: 4 does not match 40.
      if ((mention.vehicle & term.vehicles) && mention.text == term.text)
        return true;
    }
    return false;
  }
  for (std::size_t f = 0; f < 4; ++f) {
    if (((fields >> f) & 1) && term.pattern.match(texts[f]).hasMatch())
      return true;
  }
  return false;
}

QList<Span> merged(QList<Span> spans) {
  std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.at < b.at; });
  QList<Span> out;
  for (const Span& span : spans) {
    // Touching spans are joined as well as overlapping ones. From 0+5, 3+4 and 7+2 come first 0+7
    // and then 0+9. The maximum keeps a long span from being cut short by one lying inside it.
    if (!out.isEmpty() && span.at <= out.back().at + out.back().length)
      out.back().length =
          std::max(out.back().at + out.back().length, span.at + span.length) - out.back().at;
    else
      out.append(span);
  }
  return out;
}

// Per field, "at+length" of each span to set in bold.
QStringList highlights(const QList<Term>& terms, const Texts& texts, int fields) {
  // The result has four entries whatever the fields, an empty one for a field switched off, so it
  // lines up with the finder's answer.
  QStringList shown;
  for (std::size_t f = 0; f < 4; ++f) {
    QList<Span> spans;
    if ((fields >> f) & 1) {
      for (const Term& term : terms) {
        if (term.route)
          continue;
        // The pattern is a lookahead and captures no length, so the span takes its length from the
        // term.
        for (auto m = term.pattern.globalMatch(texts[f]); m.hasNext();)
          spans.append({m.next().capturedStart(), term.text.size()});
      }
      // Only the vehicle word and the matching number are set in bold, not what lies between. For
      // tram 4 in "трамв. маршр. 2, 4" the spans are 0+5 and 17+1, and the 2 stays plain.
      if (f == 2) {
        for (const Mention& mention : mentionsIn(texts[f])) {
          for (const Term& term : terms) {
            if (term.route && (mention.vehicle & term.vehicles) && mention.text == term.text) {
              spans.append(mention.head);
              spans.append(mention.number);
            }
          }
        }
      }
    }
    QStringList field;
    for (const Span& span : merged(spans))
      field.append(u"%1+%2"_s.arg(span.at).arg(span.length));
    shown.append(field.join(u' '));
  }
  return shown;
}

}  // namespace oracle

// Whether a query of the table finds some street in the carried data.
enum class Answer { Some, None, Either };
// Lets the table of queries have a column of this type; like any use of the macro, it stands
// outside the namespaces.
Q_DECLARE_METATYPE(Answer)

namespace {

// Writes the finder's spans in the very form the oracle uses, so the two can be compared as lists
// of strings. They agree only if both count characters from the start of the field.
QStringList shownHighlights(const FindHighlights& highlights) {
  QStringList shown;
  for (const auto& spans : highlights) {
    QStringList field;
    for (const FindSpan& span : spans)
      field.append(u"%1+%2"_s.arg(span.at).arg(span.length));
    shown.append(field.join(u' '));
  }
  return shown;
}

// "nothing" is a query that cannot match; an empty result is a query without terms. The tables
// tell the two apart.
QString shownTerms(const FindQuery& query) {
  if (query.matchesNothing())
    return u"nothing"_s;
  QStringList shown;
  for (const FindTerm& term : query.terms()) {
    const QString text = QString::fromStdString(cp1251::toUtf8(term.text));
    if (term.kind == FindTerm::Kind::Route) {
      QStringList vehicles;
      // The names must follow the order of the vehicle enumeration, whose values index them.
      const char* names[] = {"tram", "trolleybus", "bus"};
      for (std::size_t v = 0; v < kVehicleCount; ++v) {
        if (term.vehicles & vehicleBit(static_cast<Vehicle>(v)))
          vehicles.append(QString::fromLatin1(names[v]));
      }
      shown.append(u"route %1 %2"_s.arg(vehicles.join(u'|'), text));
    } else {
      shown.append((term.atWordStart ? u"word "_s : u"anywhere "_s) + u'[' + text + u']');
    }
  }
  return shown.join(u"; "_s);
}

QString mentionsShown(const QString& directions) {
  // The folded text is kept in a local because the mentions hold offsets into it, not the numbers
  // themselves. value() throws if a test text has a character outside the code page.
  const std::string folded = find_text::fold(cp1251::fromUtf8(directions.toStdString()).value());
  QStringList shown;
  const char* names[] = {"tram", "trolleybus", "bus"};
  for (const RouteMention& m : readRouteMentions(folded)) {
    shown.append(QString::fromLatin1(names[static_cast<int>(m.vehicle)]) + u' ' +
                 QString::fromStdString(
                     cp1251::toUtf8(std::string_view(folded).substr(m.numberAt, m.numberLength))));
  }
  return shown.join(u", "_s);
}

}  // namespace

// The parsing and route list tests need no data. The others compare the finder with the oracle
// over the carried table, which is loaded once, along with its folded texts, before the first
// test.
class TestStreetFinder : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();

  void parse_data();
  void parse();
  void routeLists_data();
  void routeLists();
  void againstOracle_data();
  void againstOracle();
  void randomQueriesAgainstOracle();
  void heapWithinTwiceTheBlock();
  void sharedAcrossThreads();

 private:
  // Compares the finder with the oracle for one query; the oracle's rows.
  QList<int> compare(const QString& query, int fields, int highlightedRows = -1);

  // Members are destroyed in reverse order: the finder, then the table it was built on, then the
  // bytes the table was opened from.
  QByteArray block_;
  StreetTable table_;
  std::unique_ptr<StreetFinder> finder_;
  QList<oracle::Texts> texts_;  // per row in name order, folded by the oracle
};

// Qt Test calls this before the other tests and skips them if it fails.
void TestStreetFinder::initTestCase() {
  // The data is found through an environment variable. If it is unset the path starts at
  // /resources, the open fails, and the message shows the path tried.
  QFile file(qEnvironmentVariable("STREETS_SOURCE_DIR") + u"/resources/streets.pkt"_s);
  QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
  block_ = file.readAll();
  table_.open({reinterpret_cast<const std::uint8_t*>(block_.constData()),
               static_cast<std::size_t>(block_.size())});
  finder_ = std::make_unique<StreetFinder>(table_);
  // This order must agree with the bits of the find fields, since the oracle tests bit f for text
  // f. The third one, at index 2, holds the directions that route lists are read from.
  const StreetField fields[] = {StreetField::Descript, StreetField::Geocont, StreetField::Geoplace,
                                StreetField::Namedesc};
  // Rows are numbered in name order here, so an index into the oracle's texts is the row number
  // the finder returns.
  for (int row = 0; row < table_.recordCount(); ++row) {
    oracle::Texts texts;
    for (std::size_t f = 0; f < 4; ++f) {
      texts[f] = oracle::fold(
          QString::fromStdString(StreetTable::fieldText(table_.recordInNameOrder(row), fields[f])));
    }
    texts_.append(texts);
  }
}

void TestStreetFinder::parse_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QString>("terms");
  QTest::newRow("empty") << u""_s << u""_s;
  QTest::newRow("spaces and empty quotes") << u"  \t \"\"  "_s << u""_s;
  QTest::newRow("words folded") << u"ПобЕДЫ Молодёжная"_s << u"word [победы]; word [молодежная]"_s;
  QTest::newRow("signs trimmed, inner kept")
      << u"(сезонный), «40-летия» ул."_s << u"word [сезонный]; word [40-летия]; word [ул]"_s;
  QTest::newRow("signs only") << u"№ %"_s << u"anywhere [№]; anywhere [%]"_s;
  QTest::newRow("tram") << u"трамвай 4"_s << u"route tram 4"_s;
  QTest::newRow("abbreviation") << u"трамв. 4"_s << u"route tram 4"_s;
  // Two letters are the shortest form taken for a vehicle, and these two begin both names, so one
  // term carries both vehicles.
  QTest::newRow("tr is tram or trolleybus") << u"тр 4"_s << u"route tram|trolleybus 4"_s;
  QTest::newRow("inflected") << u"троллейбусом 6"_s << u"route trolleybus 6"_s;
  QTest::newRow("numbers, then a word")
      << u"Автобус 105, 110 садовая"_s << u"route bus 105; route bus 110; word [садовая]"_s;
  QTest::newRow("vehicle without number") << u"трамвай"_s << u"word [трамвай]"_s;
  // A vehicle looks only forward for its numbers, so here both words are searched as text.
  QTest::newRow("number before vehicle") << u"4 трамвай"_s << u"word [4]; word [трамвай]"_s;
  QTest::newRow("one letter is no vehicle") << u"т 4"_s << u"word [т]; word [4]"_s;
  QTest::newRow("not a vehicle") << u"автовокзал 5"_s << u"word [автовокзал]; word [5]"_s;
  QTest::newRow("phrase") << u"\"Гостиный   двор\" дом"_s << u"word [гостиный двор]; word [дом]"_s;
  QTest::newRow("phrase keeps inner signs") << u"\"ул. Ленина,\""_s << u"word [ул. ленина]"_s;
  QTest::newRow("unclosed quote") << u"дом \"Школа №"_s << u"word [дом]; word [школа]"_s;
  // Quotes switch off the reading of vehicles; the words are looked for as they stand.
  QTest::newRow("no vehicle inside quotes") << u"\"трамвай 4\""_s << u"word [трамвай 4]"_s;
  QTest::newRow("no-break space splits") << u"дом\u00A0№"_s << u"word [дом]; anywhere [№]"_s;
  QTest::newRow("outside the code page") << u"Победы 😀"_s << u"nothing"_s;
}

void TestStreetFinder::parse() {
  QFETCH(QString, query);
  QFETCH(QString, terms);
  QCOMPARE(shownTerms(FindQuery::parse(query.toStdString())), terms);
}

void TestStreetFinder::routeLists_data() {
  QTest::addColumn<QString>("directions");
  QTest::addColumn<QString>("routes");
  QTest::newRow("two trams") << u"трамв. маршр. 2, 4 до ост. \"Парк\""_s << u"tram 2, tram 4"_s;
  QTest::newRow("alternatives")
      << u"авт. маршр. 7, 15 или трамв. маршр. 5 до ост. \"Станкозавод\""_s
      << u"bus 7, bus 15, tram 5"_s;
  // "или" has two uses: here it joins a number to the same vehicle's list, while in the case above
  // it is followed by another vehicle and the list ends before it.
  QTest::newRow("number after или")
      << u"авт. маршр. 7 или 15 до ост. \"А\""_s << u"bus 7, bus 15"_s;
  QTest::newRow("seasonal note skipped")
      << u"авт. маршр. 110 (сезонный), 120 до ост. \"Садовый\" (конечная)"_s
      << u"bus 110, bus 120"_s;
  QTest::newRow("rush-hour routes") << u"трол. маршр. 7 (в часы пик также 3, 5) до ост."_s
                                    << u"trolleybus 7, trolleybus 3, trolleybus 5"_s;
  // "автовокзала" starts like the short form of a bus, so this case checks that the whole word is
  // judged.
  QTest::newRow("bus station is no bus")
      << u"от автовокзала авт. маршр. 9 до ост. \"Труд\""_s << u"bus 9"_s;
  // Neither the house numbers nor the 21 in the school's name follows a vehicle word, so they are
  // not routes.
  QTest::newRow("stop numbers and houses")
      << u"дом 1-50: авт. маршр. 9 до ост. \"Школа № 21\"; дом 51: трамв. маршр. 3"_s
      << u"bus 9, tram 3"_s;
  QTest::newRow("two stops") << u"трол. маршр. 6 до ост. \"А\" или \"Б\", далее авт. 118"_s
                             << u"trolleybus 6, bus 118"_s;
  QTest::newRow("full words") << u"Трамваем № 12а, затем автобусом 3"_s << u"tram 12а, bus 3"_s;
  QTest::newRow("trains have no routes")
      << u"электропоездом южного направления до ж.-д. пл. 14 км"_s << u""_s;
  QTest::newRow("unclosed note") << u"авт. маршр. 1 (также 2"_s << u"bus 1, bus 2"_s;
  QTest::newRow("vehicle at the end") << u"до ост. \"Б\" авт."_s << u""_s;
}

void TestStreetFinder::routeLists() {
  QFETCH(QString, directions);
  QFETCH(QString, routes);
  QCOMPARE(mentionsShown(directions), routes);
  // The oracle reads the same lists.
  QStringList byOracle;
  const char* names[] = {"tram", "trolleybus", "bus"};
  for (const auto& m : oracle::mentionsIn(oracle::fold(directions))) {
    // The oracle's vehicle is a bit, 1, 2 or 4, and the names are indexed 0, 1 and 2.
    const int v = m.vehicle == 1 ? 0 : m.vehicle == 2 ? 1 : 2;
    byOracle.append(QString::fromLatin1(names[v]) + u' ' + m.text);
  }
  QCOMPARE(byOracle.join(u", "_s), routes);
}

// First the rows are compared, then the highlights of the leading rows, as many as asked or all
// when the count is negative. Differences are printed and reported by the return value, because Qt
// Test's checks can only leave a function that returns nothing.
QList<int> TestStreetFinder::compare(const QString& query, int fields, int highlightedRows) {
  const auto terms = oracle::parse(query);
  QList<int> expected;
  // A query that cannot match, one without terms and a search in no field are all expected to give
  // no rows. Without this check a query with no terms would match every street.
  if (terms && !terms->isEmpty() && fields) {
    for (int row = 0; row < texts_.size(); ++row) {
      // Every term must be found, but each may be found in a different field: a route in the
      // directions and a district in the location.
      const bool all = std::all_of(terms->begin(), terms->end(), [&](const oracle::Term& term) {
        return oracle::matches(term, texts_[row], fields);
      });
      if (all)
        expected.append(row);
    }
  }
  const FindQuery parsed = FindQuery::parse(query.toStdString());
  // The lists are compared in order, so the finder must return its rows ascending in name order,
  // as the oracle tries them.
  const std::vector<int> found = finder_->find(parsed, static_cast<FindFields>(fields));
  const QList<int> actual(found.begin(), found.end());
  if (actual != expected) {
    qWarning("query \"%s\" in fields %d: finder %lld rows, oracle %lld", qPrintable(query), fields,
             static_cast<long long>(actual.size()), static_cast<long long>(expected.size()));
    // Rows start at 0, so -1 cannot be mistaken for an answer, while an empty list is a valid one.
    return {-1};
  }
  const qsizetype shown = highlightedRows < 0 ? expected.size() : highlightedRows;
  // The terms are used here without a check: there are expected rows only if the query was parsed.
  for (qsizetype i = 0; i < std::min(shown, expected.size()); ++i) {
    const int row = expected[i];
    const QStringList want = oracle::highlights(*terms, texts_[row], fields);
    const QStringList got =
        shownHighlights(finder_->highlights(parsed, static_cast<FindFields>(fields), row));
    if (got != want) {
      qWarning("query \"%s\", row %d: finder %s, oracle %s", qPrintable(query), row,
               qPrintable(got.join(u" | "_s)), qPrintable(want.join(u" | "_s)));
      return {-1};
    }
  }
  return expected;
}

void TestStreetFinder::againstOracle_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<int>("fields");
  // Guards against empty agreement: without it a case would pass when the finder and the oracle
  // both wrongly found nothing.
  QTest::addColumn<Answer>("answer");  // whether the carried data holds one
  const int all = kAllFindFields;
  const int names = findFieldBit(FindField::Name);
  const int locations = findFieldBit(FindField::Location);
  const int directions = findFieldBit(FindField::Directions);
  const int notes = findFieldBit(FindField::Note);
  QTest::newRow("half-remembered name") << u"…Победы"_s << names << Answer::Some;
  QTest::newRow("word inside a name") << u"побед"_s << all << Answer::Some;
  QTest::newRow("district") << u"Заречн"_s << all << Answer::Some;
  QTest::newRow("district in locations only") << u"заречный р-н"_s << locations << Answer::Some;
  QTest::newRow("е for ё") << u"Молодежная"_s << all << Answer::Some;
  QTest::newRow("ё for ё") << u"молодёж"_s << names << Answer::Some;
  QTest::newRow("capitals") << u"САДОВАЯ"_s << names << Answer::Some;
  QTest::newRow("tram 4") << u"трамвай 4"_s << all << Answer::Some;
  QTest::newRow("tram abbreviated") << u"трамв 4"_s << directions << Answer::Some;
  QTest::newRow("tram or trolleybus") << u"тр 4"_s << all << Answer::Some;
  QTest::newRow("trolleybus 6") << u"троллейбус 6"_s << all << Answer::Some;
  // The comparison still runs for this query, but whether any street has the route is left open.
  QTest::newRow("bus 105") << u"автобус 105"_s << all << Answer::Either;
  QTest::newRow("bus 120") << u"автобус 120"_s << all << Answer::Some;
  QTest::newRow("two buses") << u"автобус 110 120"_s << all << Answer::Some;
  QTest::newRow("rush-hour route") << u"трол 3"_s << directions << Answer::Some;
  // The same query finds streets with all fields on; with the directions masked out a route has
  // nowhere to match.
  QTest::newRow("route, directions off") << u"трамвай 4"_s << (all & ~directions) << Answer::None;
  QTest::newRow("route and district") << u"трамвай 4 Центральный"_s << all << Answer::Some;
  QTest::newRow("stop as phrase") << u"\"Гостиный двор\""_s << all << Answer::Some;
  QTest::newRow("phrase across signs") << u"\"до ж.-д. пл\""_s << directions << Answer::Some;
  QTest::newRow("phrase in another order") << u"\"двор Гостиный\""_s << all << Answer::None;
  QTest::newRow("unclosed phrase") << u"\"Гостиный дв"_s << all << Answer::Some;
  QTest::newRow("abbreviation with signs") << u"ж.-д. пл."_s << all << Answer::Some;
  QTest::newRow("years in notes") << u"1918"_s << notes << Answer::Some;
  QTest::newRow("note word") << u"комиссаров"_s << (names | notes) << Answer::Some;
  QTest::newRow("number sign anywhere") << u"№ 3"_s << directions << Answer::Some;
  QTest::newRow("only a sign") << u"-"_s << names << Answer::Some;
  QTest::newRow("inside a word is no match") << u"обеды"_s << all << Answer::None;
  // Both signs are looked for literally, not as wildcards, and both terms have to be found.
  QTest::newRow("per-cent and underscore") << u"% _"_s << all << Answer::None;
  QTest::newRow("no fields") << u"Садовая"_s << 0 << Answer::None;
  QTest::newRow("nothing") << u"   "_s << all << Answer::None;
  QTest::newRow("outside the code page") << u"Садовая 😀"_s << all << Answer::None;
  QTest::newRow("one letter") << u"с"_s << all << Answer::Some;
  QTest::newRow("many words") << u"ул м/р р-н Между"_s << locations << Answer::Some;
  QTest::newRow("words most streets hold") << u"кировск авт рынок"_s << all << Answer::Some;
}

void TestStreetFinder::againstOracle() {
  QFETCH(QString, query);
  QFETCH(int, fields);
  QFETCH(Answer, answer);
  const QList<int> expected = compare(query, fields);
  // Checked before the answer, since the failure mark is a list of one and would otherwise pass
  // for a found street.
  QVERIFY(expected != QList<int>{-1});
  if (answer != Answer::Either)
    QCOMPARE(!expected.isEmpty(), answer == Answer::Some);
}

// Queries made of the data's own words: random beginnings of words of random
// texts, in random case with е and ё swapped, phrases of two neighbouring
// words, and vehicle words with the numbers of listed routes.
void TestStreetFinder::randomQueriesAgainstOracle() {
  // The seed is fixed, so a failing query comes up again on the next run.
  QRandomGenerator random(14);
  // A word runs from a letter or digit to the next space or quote. Leaving quotes out matters,
  // because one inside a word would break up the phrases built below.
  static const QRegularExpression wordPattern(u"[\\p{L}\\p{N}][^\\s\"]*"_s);
  const QStringList vehicleWords = {u"трамвай"_s, u"трамв"_s, u"тр"_s, u"трол"_s, u"автобус"_s};
  // The words of a random text that has some.
  auto randomWords = [&](int& row) {
    QStringList words;
    // Draws again while the chosen text has no words, as an empty note has none. The row is handed
    // back as well, so that a route can be taken from the same street.
    while (words.isEmpty()) {
      row = static_cast<int>(random.bounded(texts_.size()));
      const auto field = static_cast<std::size_t>(random.bounded(4));
      for (auto m = wordPattern.globalMatch(texts_[row][field]); m.hasNext();)
        words.append(m.next().captured());
    }
    return words;
  };
  for (int round = 0; round < 300; ++round) {
    QStringList parts;
    const int count = 1 + static_cast<int>(random.bounded(3));
    for (int p = 0; p < count; ++p) {
      int row = 0;
      const QStringList words = randomWords(row);
      // Out of six kinds, 0 asks for a route, 1 for a phrase, and the rest for the beginning of a
      // word.
      const int kind = static_cast<int>(random.bounded(6));
      if (kind == 0) {
        const auto mentions = oracle::mentionsIn(texts_[row][2]);
        if (!mentions.isEmpty()) {
          // The vehicle word is drawn separately from the number, so the pair may name a route
          // that no street has; the finder and the oracle must agree on that too.
          parts.append(vehicleWords[random.bounded(vehicleWords.size())] + u' ' +
                       mentions[random.bounded(mentions.size())].text);
        }
      } else if (kind == 1 && words.size() >= 2) {
        // The bound is one less than the count, so the word after the chosen one exists. With
        // fewer than two words the draw falls through to a single word.
        const qsizetype at = random.bounded(words.size() - 1);
        parts.append(u'"' + words[at] + u' ' + words[at + 1] + u'"');
      } else {
        QString word = words[random.bounded(words.size())];
        // Keeps between one character and the whole word, so the part is not empty.
        word.truncate(1 + random.bounded(word.size()));
        for (QChar& c : word) {
          if (random.bounded(2))
            c = c.toUpper();
          // Tested after the change of case, so only an е still in lower case can become ё.
          // Folding must undo both changes.
          if (c == u'е' && random.bounded(2))
            c = u'ё';
        }
        parts.append(word);
      }
    }
    // Half of the queries use all fields; the others draw any of the 16 combinations, including no
    // field at all.
    const int fields = random.bounded(2) ? kAllFindFields : static_cast<int>(random.bounded(16));
    const QString query = parts.join(u' ');
    QVERIFY2(compare(query, fields, 20) != QList<int>{-1}, qPrintable(query));
  }
}

void TestStreetFinder::heapWithinTwiceTheBlock() {
  // The bound rests on four texts for each record, each taking at least its end byte.
  StreetFinder finder(table_);
  // Folded while it is built: every text and its end byte.
  QVERIFY(finder.heapBytes() > static_cast<std::size_t>(4 * table_.recordCount()));
  // The search comes before the measurement below, so whatever it makes the finder allocate counts
  // towards the limit.
  QVERIFY(!finder.find(FindQuery::parse("ул"), kAllFindFields).empty());
  // The folded texts take less than the block, and with the word index
  // less than twice the block.
  QVERIFY(finder.foldedTexts().size() <= static_cast<std::size_t>(block_.size()));
  QVERIFY2(finder.heapBytes() <= 2 * static_cast<std::size_t>(block_.size()),
           qPrintable(
               u"%1 bytes of heap for a block of %2"_s.arg(finder.heapBytes()).arg(block_.size())));
}

void TestStreetFinder::sharedAcrossThreads() {
  // A finder just built, asked from several threads at once, answers each
  // as the oracle does: the rows, and the highlights of each.
  const QStringList queries = {u"побед"_s, u"трамвай 4"_s, u"заречн р-н"_s, u"молодеж"_s};
  // The expected answers come through the shared fixture's finder, so the one built below has
  // answered nothing before the threads reach it. Any work it puts off until its first search is
  // then done under contention.
  QStringList expected;
  for (const QString& query : queries) {
    for (const int row : compare(query, kAllFindFields)) {
      expected.append(u"%1: %2"_s.arg(row).arg(
          oracle::highlights(*oracle::parse(query), texts_[row], kAllFindFields).join(u'|')));
    }
  }
  const StreetFinder finder(table_);
  constexpr int kThreads = 4;
  // The array has its full size before a thread starts, so the references handed out stay good.
  // Each thread writes to its own list and needs no lock.
  std::array<QStringList, kThreads> answers;
  std::vector<std::thread> threads;
  for (QStringList& answer : answers) {
    // The loop variable is itself a reference, so the capture refers to the array's element and
    // outlasts the round of the loop.
    threads.emplace_back([&finder, &queries, &answer] {
      for (const QString& query : queries) {
        const FindQuery parsed = FindQuery::parse(query.toStdString());
        for (const int row : finder.find(parsed, kAllFindFields)) {
          answer.append(u"%1: %2"_s.arg(row).arg(
              shownHighlights(finder.highlights(parsed, kAllFindFields, row)).join(u'|')));
        }
      }
    });
  }
  // All threads are joined before the checks: a failed check leaves the function, and destroying a
  // thread not yet joined would end the program. Joining also makes the answers visible to this
  // thread.
  for (std::thread& thread : threads)
    thread.join();
  // Makes sure the comparison has something to compare, since empty lists would be equal too.
  QVERIFY(expected.size() > 100);
  for (const QStringList& answer : answers)
    QCOMPARE(answer, expected);
}

QTEST_GUILESS_MAIN(TestStreetFinder)
#include "tst_streetfinder.moc"
