// The two lines of a street found: the name with where the street lies, and
// the excerpt of the first text that holds a match, cut at words.

#include "TextFixtures.h"
#include "table/FoundLines.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using fixture::cp1251Of;
using fixture::utf8Of;

namespace {

// The line as "text", its bold runs as "[run]" each.
QString shown(const FoundLine& line) {
  QString bold;
  for (const FindSpan& span : line.bold)
    bold += u'[' + utf8Of(std::string_view(line.text).substr(span.at, span.length)) + u']';
  return utf8Of(line.text) + u' ' + bold;
}

// Where `piece` lies in `text`, as a span of its Windows-1251 bytes.
FindSpan spanOf(const QString& text, const QString& piece) {
  const qsizetype at = text.indexOf(piece);
  Q_ASSERT(at >= 0);
  return {static_cast<std::size_t>(at), static_cast<std::size_t>(piece.size())};
}

const QString kName = u"Молодёжная"_s;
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
};

void TestFoundLines::lines_data() {
  QTest::addColumn<QString>("location");
  QTest::addColumn<int>("field");  // the field that matched, FindField
  QTest::addColumn<QString>("match");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("excerpt");
  const QString place = u"Молодёжная — Октябрьский р-н, м/р Молодёжный "_s;
  QTest::newRow("the name: the location's beginning")
      << kLocation << int(FindField::Name) << u"Молод"_s << place + u"[Молод]"_s
      << u"Код 3-101. Октябрьский р-н, м/р Молодёжный. Переименована (бывш. Казарменная… "_s;
  QTest::newRow("the location")
      << kLocation << int(FindField::Location) << u"Казарменная"_s << place
      << u"…(бывш. Казарменная ул.). Между ул. Садовой и пер. Конным, вдоль оврага… "
         u"[Казарменная]"_s;
  QTest::newRow("the directions") << kLocation << int(FindField::Directions) << u"трамв"_s << place
                                  << kDirections + u" [трамв]"_s;
  QTest::newRow("the note") << kLocation << int(FindField::Note) << u"молодёжи"_s << place
                            << kNote + u" [молодёжи]"_s;
  QTest::newRow("settlement and district")
      << u"Код 2-170. пос. Железнодорожный (Ленинский р-н). Между ул. Амбарной"_s
      << int(FindField::Note) << u"молодёжи"_s
      << u"Молодёжная — пос. Железнодорожный, Ленинский р-н "_s << kNote + u" [молодёжи]"_s;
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
  QTest::newRow("cut before, at a space")
      << kDirections << u"Станкозавод"_s << 30 << u"…ост. \"Станкозавод\" [Станкозавод]"_s;
  QTest::newRow("cut after, at a space")
      << kDirections << u"авт"_s << 20 << u"авт. маршр. 7, 15 или… [авт]"_s;
  QTest::newRow("cut at both ends")
      << kDirections << u"трамв"_s << 20 << u"…или трамв. маршр. 5 до… [трамв]"_s;
  QTest::newRow("a line break becomes a space")
      << u"авт. маршр. 105;\nдалее пешком"_s << u"пешком"_s << 70
      << u"авт. маршр. 105; далее пешком [пешком]"_s;
  QTest::newRow("no match: the beginning")
      << kDirections << QString() << 20 << u"авт. маршр. 7, 15 или… "_s;
  QTest::newRow("no match, short")
      << u"до ост. \"Цирк\""_s << QString() << 20 << u"до ост. \"Цирк\" "_s;
  QTest::newRow("a long word kept whole")
      << u"один два три четыре пятьшестьсемьвосемь"_s << u"пятьшестьсемь"_s << 12
      << u"…пятьшестьсемьвосемь [пятьшестьсемь]"_s;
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
  if (!match.isEmpty())
    spans.push_back(spanOf(text, match));
  QCOMPARE(shown(excerptOf(bytes, spans, static_cast<std::size_t>(width))), excerpt);
}

QTEST_APPLESS_MAIN(TestFoundLines)
#include "tst_foundlines.moc"
