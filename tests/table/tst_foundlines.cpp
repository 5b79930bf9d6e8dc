// The two lines of a street found: the name with where the street lies, and
// the excerpt of the first text that holds a match, cut at words; for the
// search's answers also the directions for a house asked for and a former
// name that holds the match.

#include "TextFixtures.h"
#include "table/FoundLines.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using fixture::cp1251Of;
using fixture::utf8Of;

namespace {

// The line as "text", its bold runs as "[run]" each.
QString shown(const FoundLine& line) {
  // Spans count bytes of line.text, so each run is cut from the bytes first and converted
  // afterwards. A span with a wrong offset shows up as wrong letters between the brackets.
  QString bold;
  for (const FindSpan& span : line.bold)
    bold += u'[' + utf8Of(std::string_view(line.text).substr(span.at, span.length)) + u']';
  // The space is added even when nothing is bold, which is why expected values without a match end
  // in a space, as in "Молодёжная ".
  return utf8Of(line.text) + u' ' + bold;
}

// Where `piece` lies in `text`, as a span of its Windows-1251 bytes.
FindSpan spanOf(const QString& text, const QString& piece) {
  // A character of these texts is one UTF-16 unit and one Windows-1251 byte, so the index in the
  // QString is also the byte offset: "Молод" in "Молодёжная" gives {0, 5}. Only the first
  // occurrence is found.
  const qsizetype at = text.indexOf(piece);
  // Without this check a piece missing from the text would give -1, which the cast to std::size_t
  // turns into a huge offset.
  Q_ASSERT(at >= 0);
  return {static_cast<std::size_t>(at), static_cast<std::size_t>(piece.size())};
}

const QString kName = u"Молодёжная"_s;
// Holds a code, two places, a former name and a long description. The rows of lines_data() expect
// the code to appear in neither line, the places to move to the name line, and the rest to be long
// enough to need cutting.
const QString kLocation =
    u"Код 3-101. Октябрьский р-н, м/р Молодёжный. Переименована (бывш. Казарменная ул.). "
    u"Между ул. Садовой и пер. Конным, вдоль оврага до самой реки Сольвы и дальше"_s;
const QString kDirections = u"авт. маршр. 7, 15 или трамв. маршр. 5 до ост. \"Станкозавод\""_s;
const QString kNote = u"В честь молодёжи города"_s;

}  // namespace

class TestFoundLines : public QObject {
  Q_OBJECT

 private slots:
  void lines_data();
  void lines();
  void excerpt_data();
  void excerpt();
  void searchLines_data();
  void searchLines();
};

void TestFoundLines::lines_data() {
  QTest::addColumn<QString>("location");
  QTest::addColumn<int>("field");  // the field that matched, FindField
  QTest::addColumn<QString>("match");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("excerpt");
  // Ends in the space that shown() puts before the bold runs, so a row can use it as it is or
  // append "[Молод]" to it.
  const QString place = u"Молодёжная — Октябрьский р-н, м/р Молодёжный "_s;
  // The match is in the name, so the excerpt has no bold run and starts after the places. It stops
  // after 71 characters, at the word end before "вдоль", and the ellipsis follows the comma
  // directly.
  QTest::newRow("the name: what the location says beyond the places")
      << kLocation << int(FindField::Name) << u"Молод"_s << place + u"[Молод]"_s
      << u"Переименована (бывш. Казарменная ул.). Между ул. Садовой и пер. Конным,… "_s;
  // Once the code and the places are taken away this location is used up, so the directions fill
  // the excerpt instead of an empty line.
  QTest::newRow("the name, nothing beyond the places: the directions")
      << u"Код 6-002. р-н Кировский, м/р Витинский."_s << int(FindField::Name) << u"Молод"_s
      << u"Молодёжная — р-н Кировский, м/р Витинский [Молод]"_s << kDirections + u" "_s;
  // With the match inside the location the excerpt moves towards it: "Переименована" is dropped
  // and both ends get an ellipsis. The bold run must be counted anew from the start of the
  // excerpt, ellipsis included.
  QTest::newRow("the location")
      << kLocation << int(FindField::Location) << u"Казарменная"_s << place
      << u"…(бывш. Казарменная ул.). Между ул. Садовой и пер. Конным, вдоль оврага… "
         u"[Казарменная]"_s;
  QTest::newRow("the directions") << kLocation << int(FindField::Directions) << u"трамв"_s << place
                                  << kDirections + u" [трамв]"_s;
  QTest::newRow("the note") << kLocation << int(FindField::Note) << u"молодёжи"_s << place
                            << kNote + u" [молодёжи]"_s;
  // The district stands in brackets after the settlement; on the name line the brackets go and a
  // comma joins the two.
  QTest::newRow("settlement and district")
      << u"Код 2-170. пос. Железнодорожный (Ленинский р-н). Между ул. Амбарной"_s
      << int(FindField::Note) << u"молодёжи"_s
      << u"Молодёжная — пос. Железнодорожный, Ленинский р-н "_s << kNote + u" [молодёжи]"_s;
  // A location that opens with its description yields no place, so the dash after the name is left
  // out too.
  QTest::newRow("no place") << u"Между ул. Знаменской и пер. Конным"_s << int(FindField::Note)
                            << u"города"_s << u"Молодёжная "_s << kNote + u" [города]"_s;
}

void TestFoundLines::lines() {
  QFETCH(QString, location);
  QFETCH(int, field);
  QFETCH(QString, match);
  QFETCH(QString, name);
  QFETCH(QString, excerpt);
  const std::string texts[] = {cp1251Of(kName), cp1251Of(location), cp1251Of(kDirections),
                               cp1251Of(kNote)};
  const StreetRecord record{1, 0, texts[0], texts[1], texts[2], texts[3]};
  // Indexed by the same number as the highlights, so the order name, location, directions, note
  // has to agree with the values of FindField. Otherwise the span would be measured in one text
  // and applied to another.
  const QString matched[] = {kName, location, kDirections, kNote};
  FindHighlights highlights;
  highlights[static_cast<std::size_t>(field)] = {spanOf(matched[field], match)};
  const FoundLines lines = foundLines(record, highlights);
  QCOMPARE(shown(lines.name), name);
  QCOMPARE(shown(lines.excerpt), excerpt);
}

void TestFoundLines::excerpt_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("match");
  QTest::addColumn<int>("width");
  QTest::addColumn<QString>("excerpt");
  // kDirections has 59 characters.
  QTest::newRow("fits whole") << kDirections << u"трамв"_s << 70 << kDirections + u" [трамв]"_s;
  // The match starts inside the quotes, yet the cut goes back to the start of "ост.", so the words
  // before the match stay whole. The 18 characters kept are fewer than the width of 30.
  QTest::newRow("cut before, at a space")
      << kDirections << u"Станкозавод"_s << 30 << u"…ост. \"Станкозавод\" [Станкозавод]"_s;
  // The width is not a hard limit: the 20th character falls inside "или", the word is finished,
  // and 21 characters remain before the ellipsis.
  QTest::newRow("cut after, at a space")
      << kDirections << u"авт"_s << 20 << u"авт. маршр. 7, 15 или… [авт]"_s;
  QTest::newRow("cut at both ends")
      << kDirections << u"трамв"_s << 20 << u"…или трамв. маршр. 5 до… [трамв]"_s;
  // One character replaces one character, so the span of "пешком" behind the break still fits.
  QTest::newRow("a line break becomes a space")
      << u"авт. маршр. 105;\nдалее пешком"_s << u"пешком"_s << 70
      << u"авт. маршр. 105; далее пешком [пешком]"_s;
  QTest::newRow("no match: the beginning")
      << kDirections << QString() << 20 << u"авт. маршр. 7, 15 или… "_s;
  QTest::newRow("no match, short")
      << u"до ост. \"Цирк\""_s << QString() << 20 << u"до ост. \"Цирк\" "_s;
  // The word has 19 characters and the match 13, both more than the width of 12. Neither is cut.
  QTest::newRow("a long word kept whole")
      << u"один два три четыре пятьшестьсемьвосемь"_s << u"пятьшестьсемь"_s << 12
      << u"…пятьшестьсемьвосемь [пятьшестьсемь]"_s;
  // The text ends after "маршр.", before the "5" that belongs to the match, so the bold run is
  // shortened to what is left and must not reach into the ellipsis.
  QTest::newRow("a phrase cut by the end") << kDirections << u"или трамв. маршр. 5"_s << 20
                                           << u"…15 или трамв. маршр.… [или трамв. маршр.]"_s;
}

void TestFoundLines::excerpt() {
  QFETCH(QString, text);
  QFETCH(QString, match);
  QFETCH(int, width);
  QFETCH(QString, excerpt);
  const std::string bytes = cp1251Of(text);
  std::vector<FindSpan> spans;
  // An empty match leaves the list of spans empty, which is the case the "no match" rows need;
  // searching for an empty string would give a span of length 0 instead.
  if (!match.isEmpty())
    spans.push_back(spanOf(text, match));
  QCOMPARE(shown(excerptOf(bytes, spans, static_cast<std::size_t>(width))), excerpt);
}

void TestFoundLines::searchLines_data() {
  QTest::addColumn<QString>("house");  // number=text, empty for none asked
  QTest::addColumn<QString>("place");  // "none", "in N", "outside N M", "former"
  QTest::addColumn<QString>("excerpt");
  QTest::addColumn<QString>("part");  // the directions' part for the house, "-" for none
  QTest::newRow("in the first range")
      << u"15=15"_s << u"in 0"_s
      << u"дома 1–21: авт. маршр. 31 до ост. \"Библиотека\" [дома 1–21]"_s
      << u"дома 1–21: авт. маршр. 31 до ост. \"Библиотека\""_s;
  // The house is asked for as "63а", but the answer shows the head of the range as the directions
  // write it.
  QTest::newRow("the single house")
      << u"63=63а"_s << u"in 2"_s << u"дом 63: пешком от ост. \"Цирк\" [дом 63]"_s
      << u"дом 63: пешком от ост. \"Цирк\""_s;
  QTest::newRow("outside, after the last")
      << u"70=70"_s << u"outside 2"_s
      << u"Дом 70 не входит ни в один диапазон; ближайшие: дом 63: пешком от ост. \"Цирк\" "
         u"[Дом 70][дом 63]"_s
      << u"дом 63: пешком от ост. \"Цирк\""_s;
  // By its number house 30 would lie in 22–62. The place is handed over ready made, and the answer
  // follows it without looking the number up again. The part is one span from the first neighbour
  // to the end of the second, separator included.
  QTest::newRow("outside, between two")
      << u"30=30/2"_s << u"outside 0 1"_s
      << u"Дом 30/2 не входит ни в один диапазон; ближайшие: дома 1–21: авт. маршр. 31 до ост. "
         u"\"Библиотека\"; дома 22–62: трамв. маршр. 4 до ост. \"Цирк\" "
         u"[Дом 30/2][дома 1–21][дома 22–62]"_s
      << u"дома 1–21: авт. маршр. 31 до ост. \"Библиотека\"; дома 22–62: трамв. маршр. 4 до ост. "
         u"\"Цирк\""_s;
  QTest::newRow("no ranges: the directions whole")
      << u"5=5"_s << u"none"_s << u"авт. маршр. 1 до ост. \"Сад\" "_s << u"-"_s;
  // The excerpt is the span of the former name alone, without the brackets around it, and the
  // highlight is moved from its place in the location to its place in that span.
  QTest::newRow("a former name") << QString() << u"former"_s << u"бывш. ул. Маленкова [Маленкова]"_s
                                 << u"-"_s;
}

void TestFoundLines::searchLines() {
  QFETCH(QString, house);
  QFETCH(QString, place);
  QFETCH(QString, excerpt);
  QFETCH(QString, part);
  const QString location = u"Код 15. Центральный р-н. Переименована (бывш. ул. Маленкова)"_s;
  const QString directions =
      place == u"none"_s
          ? u"авт. маршр. 1 до ост. \"Сад\""_s
          : u"дома 1–21: авт. маршр. 31 до ост. \"Библиотека\"; дома 22–62: трамв. маршр. 4 до "
            u"ост. \"Цирк\"; дом 63: пешком от ост. \"Цирк\""_s;
  const std::string texts[] = {cp1251Of(u"Омская"_s), cp1251Of(location), cp1251Of(directions),
                               std::string()};
  const StreetRecord record{1, 0, texts[0], texts[1], texts[2], std::nullopt};
  SearchMatch match;
  std::optional<HouseNumber> asked;
  std::optional<HousePlace> where;
  // "outside 0 1" becomes the kind and then the indexes of ranges, counted from 0 in the order of
  // the text; here 2 is the single house 63.
  const QStringList words = place.split(u' ');
  if (place == u"former"_s) {
    match.place = SearchMatch::Place::FormerName;
    match.field = FindField::Location;
    match.formerName = spanOf(location, u"бывш. ул. Маленкова"_s);
    match.highlights[static_cast<std::size_t>(FindField::Location)] = {
        spanOf(location, u"Маленкова"_s)};
  } else {
    // The part before "=" is the number and the rest is the text as typed: "30=30/2" gives 30 and
    // "30/2", and the message quotes the latter.
    asked = HouseNumber{house.section(u'=', 0, 0).toInt(), house.section(u'=', 1).toStdString()};
    where = HousePlace{};
    if (words[0] == u"in"_s) {
      where->kind = HousePlace::Kind::InRange;
      where->range = words[1].toULongLong();
    } else if (words[0] == u"outside"_s) {
      where->kind = HousePlace::Kind::OutsideRanges;
      for (qsizetype k = 1; k < words.size(); ++k)
        where->nearest.push_back(words[k].toULongLong());
    }
  }
  // The leading colons are needed: inside the class the plain name finds the test slot of the same
  // name, which takes no arguments.
  const FoundLines lines = ::searchLines(record, match, asked, where);
  QCOMPARE(shown(lines.name), u"Омская — Центральный р-н "_s);
  QCOMPARE(shown(lines.excerpt), excerpt);
  // housePart() is asked only when there is a place. The "none" row has one too, and there the
  // function itself has to return nothing.
  const auto span = where ? housePart(texts[2], *where) : std::nullopt;
  QCOMPARE(span ? utf8Of(std::string_view(texts[2]).substr(span->at, span->length)) : u"-"_s, part);
}

// The macro writes a main() without an application object. The .moc include after it is needed
// because a class with Q_OBJECT is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestFoundLines)
#include "tst_foundlines.moc"
