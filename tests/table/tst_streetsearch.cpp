// The search engine's pieces, each against what the test writes down or an
// oracle of its own: the weighted edit distance against a plain table of
// the same rules, the key map, the transliterations (with round trips over
// every carried name), street-type words and ordinals, house numbers on a
// small table, the tiers and their order on the carried data, and the
// bounds on hostile queries.

#include "Misspellings.h"
#include "StreetFixtures.h"
#include "TextFixtures.h"
#include "table/Cp1251.h"
#include "table/FindText.h"
#include "table/FuzzyMatch.h"
#include "table/KeyLayout.h"
#include "table/NameWords.h"
#include "table/StreetSearch.h"
#include "table/Transliteration.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using fixture::cp;
using fixture::shown;

namespace oracle {

// The weighted Damerau–Levenshtein distance written out plainly: the whole
// table, no band, no early stop. Costs in halves: 2 an edit, 1 a confusion.
const QString kConsonants = u"бвгджзйклмнпрстфхцчшщ"_s;
// Neighbours are looked for within one row only, by position in its string, so к (3) and е (4) are
// neighbours while keys above and below each other are not. A letter in none of the rows, such as
// ё, has no neighbours.
const QStringList kKeyRows = {u"йцукенгшщзхъ"_s, u"фывапролджэ"_s, u"ячсмитьбю"_s};

// The cost is the same whichever text the wrong letter stands in, since both lists are tried in
// both directions. Equality has to be settled first: equal letters match no pair below and would
// fall through to 2.
int substitution(QChar a, QChar b) {
  if (a == b)
    return 0;
  static const QList<QPair<QChar, QChar>> confusions = {
      {u'е', u'э'}, {u'е', u'и'}, {u'э', u'и'}, {u'а', u'о'}, {u'ш', u'щ'}};
  for (const auto& [x, y] : confusions) {
    if ((a == x && b == y) || (a == y && b == x))
      return 1;
  }
  for (const QString& row : kKeyRows) {
    // indexOf gives -1 for a letter outside the row. Without the tests for 0 and above, such a
    // letter would pass for a neighbour of the row's first key, since -1 and 0 are one apart.
    const auto i = row.indexOf(a);
    const auto j = row.indexOf(b);
    if (i >= 0 && j >= 0 && std::abs(i - j) == 1)
      return 1;
  }
  return 2;
}

// Deleting s[i - 1]: half for ь, ъ and the second of a doubled consonant.
int drop(const QString& s, qsizetype i) {
  // Letters are counted from 1 here, as in the table, so i must be at least 1. The price depends
  // only on the text that holds the letter, which lets table() use it for deletions from a and for
  // insertions, taken as deletions from b.
  const QChar c = s[i - 1];
  // In кириллова the second л is letter 6 and costs 1 because letter 5 is the same consonant; a
  // doubled vowel still costs 2. The test i >= 2 keeps the look back from reading before the
  // start.
  if (c == u'ь' || c == u'ъ' || (i >= 2 && s[i - 2] == c && kConsonants.contains(c)))
    return 1;
  return 2;
}

// All distances from a's first i letters to b's first j.
QList<QList<int>> table(const QString& a, const QString& b) {
  const qsizetype m = a.size();
  const qsizetype n = b.size();
  QList<QList<int>> d(m + 1, QList<int>(n + 1, 0));
  // The edges add up the real price of each letter rather than 2 a letter, so a leading ь or the
  // second of a doubled consonant is cheap here as well as inside the table.
  for (qsizetype j = 1; j <= n; ++j)
    d[0][j] = d[0][j - 1] + drop(b, j);
  for (qsizetype i = 1; i <= m; ++i) {
    d[i][0] = d[i - 1][0] + drop(a, i);
    for (qsizetype j = 1; j <= n; ++j) {
      // The three plain steps: change a's letter into b's, leave out a's letter, or put in b's
      // letter. Each reads a cell that is already final, which is why rows and columns are filled
      // in rising order.
      int best = std::min({d[i - 1][j - 1] + substitution(a[i - 1], b[j - 1]),
                           d[i - 1][j] + drop(a, i), d[i][j - 1] + drop(b, j)});
      // A swap of two letters with anything deleted or inserted between.
      for (qsizetype k = i - 1; k >= 1; --k) {
        // k stops at the nearest earlier letter of a that equals b's current one, and l at the
        // nearest earlier letter of b that equals a's current one. For кирвоа and кирова at i = 5,
        // j = 5 that gives k = 4, l = 4, and d[3][3] + 2 * (1 + 0 + 0) = 2.
        if (a[k - 1] != b[j - 1])
          continue;
        for (qsizetype l = j - 1; l >= 1; --l) {
          if (b[l - 1] == a[i - 1]) {
            best = std::min(
                best, d[k - 1][l - 1] + static_cast<int>(2 * (1 + (i - k - 1) + (j - l - 1))));
            // The nearest partner is enough. One further back adds 2 for each letter passed over,
            // and the table cell before the nearest partner already covers dropping those letters
            // for 2 or less each.
            break;
          }
        }
        // l does not depend on k, so an earlier k could find no partner in b that this one missed;
        // the search ends here whether or not a swap was found.
        break;
      }
      // Two letters of a are spent on one of b, so the step comes from two rows up, and i >= 2
      // keeps that row inside the table. Without it советская against совецкая would cost 4, a
      // wrong letter and a dropped one, instead of 1.
      if (i >= 2 && a.mid(i - 2, 2) == u"тс"_s && b[j - 1] == u'ц')
        best = std::min(best, d[i - 2][j - 1] + 1);
      // The same rule with the texts exchanged, which keeps the distance equal in both directions.
      if (j >= 2 && b.mid(j - 2, 2) == u"тс"_s && a[i - 1] == u'ц')
        best = std::min(best, d[i - 1][j - 2] + 1);
      d[i][j] = best;
    }
  }
  // The whole table goes back, not just its last cell, because an unfinished word is judged by the
  // entire last row.
  return d;
}

// The highest cost still counted as near, in halves of an edit: none under 4 letters or with a
// digit, 2 for 4 to 7 letters, 4 from 8 letters on. An allowance of 2 is thus one full edit or two
// confusions.
int allowance(const QString& word) {
  static const QRegularExpression digit(u"[0-9]"_s);
  if (word.contains(digit) || word.size() < 4)
    return 0;
  return word.size() < 8 ? 2 : 4;
}

// The nearness of a typed word to a word: nullopt beyond the allowances.
std::optional<int> nearness(const QString& typed, const QString& word, bool unfinished) {
  // This has to come before the prefix test: every word starts with the empty text, so an
  // unfinished empty word would otherwise be a perfect match for anything.
  if (typed.isEmpty())
    return std::nullopt;
  // A shortcut only, as the table would give 0 in both cases too, and 0 is within every allowance,
  // even that of a short word or a number.
  if (typed == word || (unfinished && !typed.isEmpty() && word.startsWith(typed)))
    return 0;
  const auto d = table(typed, word);
  std::optional<int> best;
  // A finished word is measured by the allowance of the word it is compared with, not of what was
  // typed. So мра is near мира (4 letters, cost 2 allowed), but not мир (3 letters, nothing
  // allowed).
  if (d[typed.size()][word.size()] <= allowance(word))
    best = d[typed.size()][word.size()];
  if (unfinished) {
    // The last row holds the cost of the typed text against every beginning of the word. For пушкн
    // and пушкинская the least is 2, for instance against пушкин with its и put in. The allowance
    // is now that of the typed text, as the rest of the word is still to come.
    const int prefix = *std::min_element(d[typed.size()].begin(), d[typed.size()].end());
    if (prefix <= allowance(typed))
      best = std::min(best.value_or(prefix), prefix);
  }
  return best;
}

}  // namespace oracle

namespace {

// Brings a test's text into the form the engine works on: Windows-1251 bytes, then folded. The
// text must be one that code page can hold, since value() takes the conversion as having
// succeeded.
std::string folded(const QString& utf8) {
  return find_text::fold(cp1251::fromUtf8(utf8.toStdString()).value());
}

// The row is a place in name order, the same numbering the search hits use, not the record's place
// in the file.
QString nameOf(const StreetTable& table, int row) {
  return QString::fromStdString(
      StreetTable::fieldText(table.recordInNameOrder(row), StreetField::Descript));
}

// Joins the names of the first hits, at most as many as asked for. An answer with fewer hits gives
// a shorter text, so the comparison in tiers() fails instead of reading past the end.
QString tierNames(const StreetSearch& search, const SearchAnswer& answer, std::size_t most) {
  QStringList names;
  for (std::size_t i = 0; i < std::min(most, answer.hits.size()); ++i)
    names.append(nameOf(search.table(), answer.hits[i].row));
  return names.join(u" | "_s);
}

}  // namespace

// Qt Test runs each private slot as a test and feeds it, row by row, from the slot of the same
// name ending in _data, if there is one. The tests share one carried table and one search over it,
// set up once and only read after that; houses() builds a small table of its own.
class TestStreetSearch : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();

  void nearness_data();
  void nearness();
  void nearnessAgainstOracle();
  void keyLayout_data();
  void keyLayout();
  void keyLayoutRoundTrips();
  void transliteration_data();
  void transliteration();
  void transliterationRoundTrips();
  void nameWords_data();
  void nameWords();
  void houses_data();
  void houses();
  void tiers_data();
  void tiers();
  void routesAsTheFinderFindsThem();
  void formerName();
  void hostileQueries_data();
  void hostileQueries();

 private:
  // The order of the members matters: the table is built before the reference to it is bound, and
  // the search, declared later, is destroyed before the table it was made from.
  const fixture::CarriedTable carried_;
  const StreetTable& table_ = carried_.table;
  // Empty until initTestCase() has run, which Qt Test does once, ahead of the tests.
  std::unique_ptr<StreetSearch> search_;
  QStringList names_;  // the carried names in name order, folded by Qt
};

void TestStreetSearch::initTestCase() {
  search_ = std::make_unique<StreetSearch>(table_);
  // The names are lowered by Qt and not by find_text, so the oracle's words do not depend on the
  // folding under test. ё must become е here: it lies outside the range а-я and would cut a word
  // in two in the pattern used later.
  for (int row = 0; row < table_.recordCount(); ++row)
    names_.append(nameOf(table_, row).toLower().replace(u'ё', u'е'));
}

// Costs are in halves of an edit, and -1 stands for a distance beyond the allowance, not for a
// cost.
void TestStreetSearch::nearness_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("word");
  QTest::addColumn<bool>("unfinished");
  QTest::addColumn<int>("cost");  // -1: not near
  QTest::newRow("equal") << u"пушкина"_s << u"пушкина"_s << false << 0;
  QTest::newRow("one wrong letter") << u"пушкнна"_s << u"пушкина"_s << false << 2;
  QTest::newRow("a letter left out") << u"гагрина"_s << u"гагарина"_s << false << 2;
  QTest::newRow("two edits from 8 letters") << u"лермнтва"_s << u"лермонтова"_s << false << 4;
  // Leaving out у and writing н for и costs 4, but a word of 7 letters allows 2. The row above has
  // the same cost and is near, because its word has 10 letters.
  QTest::newRow("two edits in 7 letters") << u"пшкнна"_s << u"пушкина"_s << false << -1;
  QTest::newRow("swap") << u"кирвоа"_s << u"кирова"_s << false << 2;
  QTest::newRow("first letter wrong") << u"вушкина"_s << u"пушкина"_s << false << 2;
  QTest::newRow("э for е") << u"лэнина"_s << u"ленина"_s << false << 1;
  QTest::newRow("и for е") << u"линина"_s << u"ленина"_s << false << 1;
  QTest::newRow("о for а") << u"московская"_s << u"масковская"_s << false << 1;
  QTest::newRow("ш for щ") << u"шорса"_s << u"щорса"_s << false << 1;
  QTest::newRow("ь left out") << u"горкого"_s << u"горького"_s << false << 1;
  QTest::newRow("ъ added") << u"подъездная"_s << u"подездная"_s << false << 1;
  QTest::newRow("нн written single") << u"кирилова"_s << u"кириллова"_s << false << 1;
  QTest::newRow("с written double") << u"руссская"_s << u"русская"_s << false << 1;
  QTest::newRow("тс for ц") << u"советская"_s << u"совецкая"_s << false << 1;
  QTest::newRow("ц for тс") << u"совецкая"_s << u"советская"_s << false << 1;
  QTest::newRow("neighbouring keys") << u"кипова"_s << u"кирова"_s << false << 1;
  QTest::newRow("no typo in 3 letters") << u"мра"_s << u"мир"_s << false << -1;
  QTest::newRow("a letter out of 4") << u"мра"_s << u"мира"_s << false << 2;
  QTest::newRow("no typo in numbers") << u"15"_s << u"16"_s << false << -1;
  QTest::newRow("unfinished, begins") << u"пушк"_s << u"пушкинская"_s << true << 0;
  QTest::newRow("unfinished, a typo") << u"пушкн"_s << u"пушкинская"_s << true << 2;
  // The same pair as in the row above, now taken as finished: the letters и, с, к, а, я are all
  // missing, which costs 10 against an allowance of 4.
  QTest::newRow("finished, begins only") << u"пушкн"_s << u"пушкинская"_s << false << -1;
  // After во, the letters ос must become сто: a swap with т put in between, so 2 * (1 + 0 + 1) =
  // 4, exactly what a word of 9 letters allows.
  QTest::newRow("two swaps apart") << u"воосчная"_s << u"восточная"_s << false << 4;
}

void TestStreetSearch::nearness() {
  QFETCH(QString, typed);
  QFETCH(QString, word);
  QFETCH(bool, unfinished);
  QFETCH(int, cost);
  // Engine and oracle are both held to the written cost. This grounds the oracle itself before the
  // random test relies on it. The oracle gets the text unfolded, so the rows have to be in small
  // letters and without ё.
  const auto got = fuzzy::nearness(folded(typed), folded(word), unfinished);
  QCOMPARE(got.value_or(-1), cost);
  QCOMPARE(oracle::nearness(typed, word, unfinished).value_or(-1), cost);
}

// Random misspellings of the carried names' words, and words of other
// names, scored by the engine and by the oracle.
void TestStreetSearch::nearnessAgainstOracle() {
  // The fixed seed gives the same words in each run, so a failure can be repeated.
  QRandomGenerator random(21);
  static const QRegularExpression wordPattern(u"[а-я]{2,}"_s);
  QStringList words;
  for (const QString& name : std::as_const(names_)) {
    for (auto m = wordPattern.globalMatch(name); m.hasNext();)
      words.append(m.next().captured());
  }
  // ё is absent as it is from names_, so that edits stay within the alphabet the oracle's rules
  // are written for.
  const QString letters = u"абвгдежзийклмнопрстуфхцчшщъыьэюя"_s;
  for (int round = 0; round < 20000; ++round) {
    const QString word = words[random.bounded(words.size())];
    // One round in four starts from a word drawn on its own, mostly a different one, so that
    // rejections are compared as well as near misses. The others start from the word itself.
    QString typed = round % 4 == 0 ? words[random.bounded(words.size())] : word;
    // Between 0 and 3 edits, which reaches past the largest allowance of two full edits. The loop
    // ends early if the edits have used up the word.
    for (int e = static_cast<int>(random.bounded(4)); e > 0 && !typed.isEmpty(); --e)
      typed = misspelling::edited(typed, letters, random);
    const bool unfinished = random.bounded(2) == 0;
    const std::string typedFolded = folded(typed);
    const std::string wordFolded = folded(word);
    const auto got = fuzzy::nearness(typedFolded, wordFolded, unfinished);
    const auto want = oracle::nearness(typed, word, unfinished);
    // The quick test before nearness never turns a near word away.
    if (want &&
        !fuzzy::mayBeNear(fuzzy::patternOf(typedFolded), fuzzy::wordOf(wordFolded), unfinished))
      QFAIL(qPrintable(
          u"%1 → %2 (%3): the quick test turned it away"_s.arg(typed, word).arg(unfinished)));
    // The optionals are compared as they are, so not near equals only not near; -1 appears in the
    // message alone.
    if (got != want) {
      QFAIL(qPrintable(u"%1 → %2 (%3): engine %4, oracle %5"_s.arg(typed, word)
                           .arg(unfinished)
                           .arg(got.value_or(-1))
                           .arg(want.value_or(-1))));
    }
  }
}

// Each row is checked in both directions, so it must hold a pair that converts either way without
// loss.
void TestStreetSearch::keyLayout_data() {
  QTest::addColumn<QString>("us");
  QTest::addColumn<QString>("russian");
  QTest::newRow("letters") << u"geirbyf"_s << u"пушкина"_s;
  QTest::newRow("ж and capitals") << u"Vjkjlt;yfz"_s << u"Молодежная"_s;
  QTest::newRow("ё, х, ъ, э") << u"`[]'"_s << u"ёхъэ"_s;
  QTest::newRow("б, ю and their capitals") << u",.<>"_s << u"бюБЮ"_s;
  // On the Russian layout the comma and the full stop share a key that is the slash on the US one,
  // with and without Shift, hence ? for the comma and / for the full stop.
  QTest::newRow("comma and full stop") << u"jvcrfz? l/ 15"_s << u"омская, д. 15"_s;
  QTest::newRow("shifted signs") << u"@#$^&"_s << u"\"№;:?"_s;
  QTest::newRow("digits and hyphen stay") << u"1-z 2"_s << u"1-я 2"_s;
}

void TestStreetSearch::keyLayout() {
  QFETCH(QString, us);
  QFETCH(QString, russian);
  QCOMPARE(shown(key_layout::toRussian(cp(us.toUtf8().constData()))), russian);
  QCOMPARE(shown(key_layout::toUs(cp(russian.toUtf8().constData()))), us);
}

// Every carried name in Russian letters typed on the US layout reads back
// (a Roman numeral has no keys of its own there); a sign at a word's edge
// ("[СНТ …]") reads back as itself only within words.
void TestStreetSearch::keyLayoutRoundTrips() {
  // The brackets and quotation marks at the edges stay signs, though their keys also carry х, ъ
  // and Э, while the ` between letters is read as ё.
  QCOMPARE(shown(key_layout::toRussianWithinWords(cp("[CYN Hext`r] \"Pfhz\""))),
           u"[СНТ Ручеёк] \"Заря\""_s);
  // The counterpart: a semicolon with letters on both sides is the key of ж.
  QCOMPARE(shown(key_layout::toRussianWithinWords(cp("vjkjlt;yfz"))), u"молодежная"_s);
  for (int row = 0; row < table_.recordCount(); ++row) {
    const std::string name(streetText(table_.recordInNameOrder(row), StreetField::Descript));
    if (transliteration::hasLatin(name))
      continue;
    const std::string typed = key_layout::toUs(name);
    // A bracket in the name is typed as itself, and the plain conversion would read it back as х
    // or ъ. Such names therefore need the form that looks at a sign's place in the word.
    const bool brackets = name.find_first_of("[]") != std::string::npos;
    const std::string back =
        brackets ? key_layout::toRussianWithinWords(typed) : key_layout::toRussian(typed);
    QCOMPARE(shown(back), shown(name));
  }
}

void TestStreetSearch::transliteration_data() {
  QTest::addColumn<int>("scheme");
  QTest::addColumn<QString>("latin");
  QTest::addColumn<QString>("russian");
  // The schemes pass through the data table as int and are cast back in transliteration().
  const int gost = static_cast<int>(transliteration::Scheme::Gost);
  const int passport = static_cast<int>(transliteration::Scheme::Passport);
  const int common = static_cast<int>(transliteration::Scheme::Common);
  QTest::newRow("gost kirova") << gost << u"kirova"_s << u"кирова"_s;
  QTest::newRow("gost shh, y`, e`") << gost << u"shhorsa y`e`"_s << u"щорса ыэ"_s;
  QTest::newRow("gost cz and c") << gost << u"ulicza cvetochnaya"_s << u"улица цветочная"_s;
  QTest::newRow("gost x, j, `") << gost << u"xar`kovskoj"_s << u"харьковской"_s;
  // Capitals are accepted, but the result is in small letters, the form the search compares.
  QTest::newRow("gost capitals") << gost << u"GOR`KOGO"_s << u"горького"_s;
  QTest::newRow("passport ia, iu")
      << passport << u"molodezhnaia iuzhnaia"_s << u"молодежная южная"_s;
  QTest::newRow("passport kh, ts, shch")
      << passport << u"chekhova tsvetochnaia shchorsa"_s << u"чехова цветочная щорса"_s;
  // The same letter i is read by its surroundings: after the vowel in mai it is й, and together
  // with the a at the end it makes я.
  QTest::newRow("passport i after a vowel") << passport << u"maiskaia"_s << u"майская"_s;
  QTest::newRow("passport ie") << passport << u"kievskaia"_s << u"киевская"_s;
  QTest::newRow("common ya, yu, zh")
      << common << u"molodezhnaya yuzhnaya"_s << u"молодежная южная"_s;
  // Three readings of y: й after a vowel, я together with a, and ы after a consonant. In zelenyy
  // the first y follows n and gives ы, and the second follows that vowel and gives й.
  QTest::newRow("common y after a vowel")
      << common << u"mayskaya zelenyy"_s << u"майская зеленый"_s;
  QTest::newRow("common y after a sign") << common << u"2-y pyatiletki"_s << u"2-й пятилетки"_s;
  QTest::newRow("common j, h") << common << u"sadovaj hlebnaya"_s << u"садовай хлебная"_s;
  QTest::newRow("common sch is с and ч") << common << u"peschanaya"_s << u"песчаная"_s;
  QTest::newRow("common x") << common << u"alexandrovskaya"_s << u"александровская"_s;
  // This scheme writes no ь, so the reading comes back without it. The search makes up for that by
  // nearness, where a missing ь costs only 1.
  QTest::newRow("common gorkogo") << common << u"gorkogo"_s << u"горкого"_s;
  QTest::newRow("signs and digits stay") << common << u"d. 15/2"_s << u"д. 15/2"_s;
}

void TestStreetSearch::transliteration() {
  QFETCH(int, scheme);
  QFETCH(QString, latin);
  QFETCH(QString, russian);
  const auto s = static_cast<transliteration::Scheme>(scheme);
  QCOMPARE(shown(transliteration::fromLatin(latin.toStdString(), s)), russian);
}

// GOST gives every name in Russian letters back; the other two schemes
// give back a text that they write as they wrote the name.
void TestStreetSearch::transliterationRoundTrips() {
  QCOMPARE(transliteration::toLatin(folded(u"щорса горького"_s), transliteration::Scheme::Gost),
           "shhorsa gor`kogo");
  // The ь leaves no trace in mylnyi, so the name cannot be restored from it. That is why the loop
  // below asks less of this scheme and of the common one than of GOST.
  QCOMPARE(transliteration::toLatin(folded(u"мыльный"_s), transliteration::Scheme::Passport),
           "mylnyi");
  QCOMPARE(transliteration::toLatin(folded(u"мыльный"_s), transliteration::Scheme::Common),
           "mylnyy");
  for (int row = 0; row < table_.recordCount(); ++row) {
    const std::string name =
        find_text::fold(streetText(table_.recordInNameOrder(row), StreetField::Descript));
    if (transliteration::hasLatin(name))
      continue;
    for (const auto scheme : transliteration::kSchemes) {
      const std::string latin = transliteration::toLatin(name, scheme);
      const std::string back = transliteration::fromLatin(latin, scheme);
      // For the lossy schemes the text read back may differ from the name, but writing it again
      // must give the same Latin letters.
      if (scheme == transliteration::Scheme::Gost)
        QCOMPARE(shown(back), shown(name));
      else
        QVERIFY2(transliteration::toLatin(back, scheme) == latin, latin.c_str());
    }
  }
}

// The key holds the name's words in sorted order with the type word taken out and ordinals turned
// into plain numbers. Different ways of writing one street thus meet in one key: Полевая 1-я,
// первая полевая, 1я Полевая and полевая 1 all give "1 полевая".
void TestStreetSearch::nameWords_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("kind");  // the type word's full form; empty when none
  const QString avenue = u"проспект"_s;
  QTest::newRow("name as listed") << u"Ленинского Комсомола, проспект"_s
                                  << u"комсомола ленинского"_s << avenue;
  QTest::newRow("type word first")
      << u"проспект Ленинского Комсомола"_s << u"комсомола ленинского"_s << avenue;
  QTest::newRow("пр.") << u"пр. Ленинского Комсомола"_s << u"комсомола ленинского"_s << avenue;
  QTest::newRow("пр-т") << u"Комсомола ленинского пр-т"_s << u"комсомола ленинского"_s << avenue;
  QTest::newRow("просп.") << u"просп. Мира"_s << u"мира"_s << avenue;
  QTest::newRow("ул.") << u"ул. Ленина"_s << u"ленина"_s << u"улица"_s;
  QTest::newRow("no type word") << u"Ленина"_s << u"ленина"_s << QString();
  QTest::newRow("пер.") << u"пер. Садовый"_s << u"садовый"_s << u"переулок"_s;
  QTest::newRow("пл.") << u"пл. Победы"_s << u"победы"_s << u"площадь"_s;
  QTest::newRow("б-р") << u"б-р Строителей"_s << u"строителей"_s << u"бульвар"_s;
  QTest::newRow("ш.") << u"Заречное ш."_s << u"заречное"_s << u"шоссе"_s;
  QTest::newRow("наб.") << u"наб. Витинская"_s << u"витинская"_s << u"набережная"_s;
  QTest::newRow("туп.") << u"туп. Лесной"_s << u"лесной"_s << u"тупик"_s;
  QTest::newRow("пр-д") << u"пр-д Химиков"_s << u"химиков"_s << u"проезд"_s;
  // With nothing else left to be the name, the word stays in the key and no kind is reported.
  QTest::newRow("a type word alone is the name") << u"Набережная"_s << u"набережная"_s << QString();
  QTest::newRow("1-я") << u"Полевая 1-я"_s << u"1 полевая"_s << QString();
  QTest::newRow("первая") << u"первая полевая"_s << u"1 полевая"_s << QString();
  QTest::newRow("1я") << u"1я Полевая"_s << u"1 полевая"_s << QString();
  QTest::newRow("plain number") << u"полевая 1"_s << u"1 полевая"_s << QString();
  QTest::newRow("2-й") << u"2-й Пятилетки"_s << u"2 пятилетки"_s << QString();
  QTest::newRow("второй") << u"второй пятилетки"_s << u"2 пятилетки"_s << QString();
  QTest::newRow("третья") << u"третья линия"_s << u"3 линия"_s << QString();
  QTest::newRow("десятая") << u"десятая линия"_s << u"10 линия"_s << QString();
  QTest::newRow("not an ordinal") << u"Первомайская"_s << u"первомайская"_s << QString();
  QTest::newRow("hyphen splits") << u"Ново-Базарная"_s << u"базарная ново"_s << QString();
}

void TestStreetSearch::nameWords() {
  QFETCH(QString, text);
  QFETCH(QString, key);
  QFETCH(QString, kind);
  const ReadName name = readName(folded(text));
  QCOMPARE(shown(nameKey(name)), key);
  // The kind is read only when a type word was found; otherwise the row expects an empty text.
  QCOMPARE(name.typeWord ? shown(fullTypeWord(name.kind)) : QString(), kind);
}

// Ranges are numbered from 0 in the order the route text gives them. Омская has 1–21, 22–62 and
// the single house 63; Лесная has 5–20 and 30–40. House 15 on Омская is therefore "in 0".
void TestStreetSearch::houses_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QString>("street");  // the first row's name
  QTest::addColumn<QString>("house");   // number=text, empty when none is asked for
  QTest::addColumn<QString>("place");   // "none", "in N", "outside N M", "-" for no house
  QTest::newRow("number") << u"Омская 15"_s << u"Омская"_s << u"15=15"_s << u"in 0"_s;
  QTest::newRow("comma and д.") << u"Омская, д. 15"_s << u"Омская"_s << u"15=15"_s << u"in 0"_s;
  QTest::newRow("дом") << u"омская дом 30"_s << u"Омская"_s << u"30=30"_s << u"in 1"_s;
  QTest::newRow("building in one word")
      << u"Омская 15к2"_s << u"Омская"_s << u"15=15к2"_s << u"in 0"_s;
  QTest::newRow("building apart") << u"Омская 15 корп 2"_s << u"Омская"_s << u"15=15 корп 2"_s
                                  << u"in 0"_s;
  QTest::newRow("slash") << u"Омская 15/2"_s << u"Омская"_s << u"15=15/2"_s << u"in 0"_s;
  QTest::newRow("letter apart") << u"Омская д.15 А"_s << u"Омская"_s << u"15=15 А"_s << u"in 0"_s;
  // The range is chosen by the number alone; the letter is kept in the house's text.
  QTest::newRow("letter joined") << u"Омская 63а"_s << u"Омская"_s << u"63=63а"_s << u"in 2"_s;
  QTest::newRow("the single house") << u"Омская 63"_s << u"Омская"_s << u"63=63"_s << u"in 2"_s;
  // 70 lies above 63, the last house listed, so there is a nearest range on one side only.
  QTest::newRow("between ranges") << u"Омская 70"_s << u"Омская"_s << u"70=70"_s << u"outside 2"_s;
  QTest::newRow("below every range") << u"Лесная 2"_s << u"Лесная"_s << u"2=2"_s << u"outside 0"_s;
  // 25 falls between 5–20 and 30–40, and both neighbours are named.
  QTest::newRow("in a gap") << u"Лесная 25"_s << u"Лесная"_s << u"25=25"_s << u"outside 0 1"_s;
  QTest::newRow("no ranges") << u"Садовая 5"_s << u"Садовая"_s << u"5=5"_s << u"none"_s;
  QTest::newRow("misspelt name") << u"Омскя 15"_s << u"Омская"_s << u"15=15"_s << u"in 0"_s;
  QTest::newRow("other layout") << u"Jvcrfz 15"_s << u"Омская"_s << u"15=15"_s << u"in 0"_s;
  QTest::newRow("an ordinal is no house")
      << u"Полевая 1-я"_s << u"Полевая 1-я"_s << QString() << u"-"_s;
  // The 1 is read as a possible house, but this street uses it up as its ordinal, so the hit
  // carries no place among the ranges.
  QTest::newRow("a number may be an ordinal")
      << u"линия 1"_s << u"Линия 1-я"_s << u"1=1"_s << u"-"_s;
  QTest::newRow("a name alone") << u"Омская"_s << u"Омская"_s << QString() << u"-"_s;
  // A number without a name is searched as text, and 15 occurs only in the location of Омская.
  QTest::newRow("a number alone") << u"15"_s << u"Омская"_s << QString() << u"-"_s;
  // The 4 belongs to the route. Омская and Садовая both have tram 4, and Омская comes first in
  // name order.
  QTest::newRow("a route is no house") << u"трамвай 4"_s << u"Омская"_s << QString() << u"-"_s;
}

void TestStreetSearch::houses() {
  QFETCH(QString, query);
  QFETCH(QString, street);
  QFETCH(QString, house);
  QFETCH(QString, place);
  const std::string ranges =
      cp("дома 1–21: авт. маршр. 31 до ост. \"Библиотека\"; дома 22–62: трамв. маршр. 4 до ост. "
         "\"Цирк\"; дом 63: пешком от ост. \"Цирк\"");
  const std::vector<StreetRow> rows = {
      {10, 100, cp("Линия 1-я"), cp("р-н Центральный"), cp("авт. маршр. 1"), {}},
      {20,
       100,
       cp("Лесная"),
       cp("р-н Центральный"),
       cp("дома 5–20: авт. маршр. 2; дома 30–40: авт. маршр. 3"),
       {}},
      {30, 100, cp("Омская"), cp("Код 15. р-н Центральный"), ranges, {}},
      {40, 100, cp("Полевая"), cp("р-н Центральный"), cp("авт. маршр. 1"), {}},
      {50, 100, cp("Полевая 1-я"), cp("р-н Центральный"), cp("авт. маршр. 1"), {}},
      {60, 100, cp("Садовая"), cp("р-н Центральный"), cp("трамв. маршр. 4 до ост. \"Сад\""), {}},
  };
  // Declared in this order, the block outlives the table and the table outlives the search.
  const auto block = fixture::blockOf(rows);
  StreetTable table;
  table.open(block);
  const StreetSearch search(table);
  const SearchAnswer answer = search.search(query.toStdString(), kAllFindFields);
  QVERIFY(!answer.hits.empty());
  const SearchHit& first = answer.hits.front();
  QCOMPARE(nameOf(table, first.row), street);
  QCOMPARE(
      answer.house
          ? u"%1=%2"_s.arg(answer.house->number).arg(QString::fromStdString(answer.house->text))
          : QString(),
      house);
  // Stays "-" when the first hit has no house place, whether no house was asked for or the number
  // went into the name.
  QString got = u"-"_s;
  if (first.house) {
    switch (first.house->kind) {
      case HousePlace::Kind::NoRanges:
        got = u"none"_s;
        break;
      case HousePlace::Kind::InRange:
        got = u"in %1"_s.arg(first.house->range);
        break;
      case HousePlace::Kind::OutsideRanges: {
        QStringList nearest;
        for (const std::size_t r : first.house->nearest)
          nearest.append(QString::number(r));
        got = u"outside "_s + nearest.join(u' ');
        break;
      }
    }
  }
  QCOMPARE(got, place);
}

// Tiers 1 and 2 are matches in names, 3 matches in the other texts and 4 near matches; 0 is this
// test's own mark for an empty answer. A query read through another layout or alphabet counts as
// near even if the reading fits exactly, and readAs then holds that reading.
void TestStreetSearch::tiers_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<int>("fields");
  QTest::addColumn<int>("tier");       // the first row's
  QTest::addColumn<QString>("first");  // the names of the first rows
  QTest::addColumn<QString>("readAs");
  const int all = kAllFindFields;
  const int names = findFieldBit(FindField::Name);
  QTest::newRow("the three Молодёжная first")
      << u"Молодёжная"_s << all << 1 << u"Молодёжная | Молодёжная | Молодёжная"_s << QString();
  QTest::newRow("е for ё") << u"молодежная"_s << all << 1
                           << u"Молодёжная | Молодёжная | Молодёжная"_s << QString();
  QTest::newRow("names begun before other texts")
      << u"молодёж"_s << all << 2 << u"Молодёжная | Молодёжная | Молодёжная | Молодёжный бульвар"_s
      << QString();
  QTest::newRow("type word first") << u"проспект Ленинского Комсомола"_s << all << 1
                                   << u"Ленинского Комсомола, проспект"_s << QString();
  QTest::newRow("ordinal spelt") << u"первая полевая"_s << all << 1 << u"Полевая 1-я"_s
                                 << QString();
  QTest::newRow("the kind asked for")
      << u"пр. Мира"_s << all << 1 << u"Мира, проспект"_s << QString();
  QTest::newRow("a wrong letter") << u"пушкнна"_s << all << 4 << u"Пушкина"_s << QString();
  QTest::newRow("a letter left out") << u"гагрина"_s << all << 4 << u"Гагарина"_s << QString();
  QTest::newRow("two letters wrong") << u"лермонтва"_s << all << 4 << u"Лермонтова"_s << QString();
  QTest::newRow("other layout") << u"geirbyf"_s << all << 4 << u"Пушкина"_s << u"пушкина"_s;
  QTest::newRow("other layout, ж") << u"vjkjlt;yfz"_s << all << 4
                                   << u"Молодёжная | Молодёжная | Молодёжная"_s << u"молодежная"_s;
  QTest::newRow("other layout, capital") << u"Ktybyf"_s << names << 4 << u"Ленина"_s << u"ленина"_s;
  QTest::newRow("gost") << u"kirova"_s << all << 4 << u"Кирова"_s << u"кирова"_s;
  QTest::newRow("common") << u"molodezhnaya"_s << all << 4
                          << u"Молодёжная | Молодёжная | Молодёжная"_s << u"молодежная"_s;
  QTest::newRow("passport") << u"molodezhnaia"_s << all << 4
                            << u"Молодёжная | Молодёжная | Молодёжная"_s << u"молодежная"_s;
  QTest::newRow("shch") << u"shchorsa"_s << all << 4 << u"Щорса"_s << u"щорса"_s;
  // Two steps at once: the Latin is read as горкого, which is then half an edit away from
  // Горького.
  QTest::newRow("ь left out") << u"gorkogo"_s << all << 4 << u"Горького"_s << u"горкого"_s;
  QTest::newRow("kh") << u"chekhova"_s << all << 4 << u"Чехова"_s << u"чехова"_s;
  QTest::newRow("a Roman numeral stays")
      << u"XXII Gfhnc]tplf"_s << all << 4 << u"XXII Партсъезда"_s << u"xxii партсъезда"_s;
  // Two readings in a row: the keys of лшкщмф give kirova on the US layout, and that is then read
  // as Latin for кирова.
  QTest::newRow("Latin on the Russian layout")
      << u"лшкщмф"_s << names << 4 << u"Кирова"_s << u"кирова"_s;
  // Streets that lie between others, as their location texts say ("между ул.
  // Амурской и …"), first; then the name it was meant for.
  QTest::newRow("the other texts, then near names")
      << u"амурской"_s << all << 3
      << u"Индустриальный проезд | Серпуховская | Химическая | Амурская"_s << QString();
  QTest::newRow("exact, no near matches") << u"Пушкина"_s << all << 1 << u"Пушкина"_s << QString();
  QTest::newRow("nothing near") << u"щъыьй"_s << all << 0 << QString() << QString();
}

void TestStreetSearch::tiers() {
  QFETCH(QString, query);
  QFETCH(int, fields);
  QFETCH(int, tier);
  QFETCH(QString, first);
  QFETCH(QString, readAs);
  const SearchAnswer answer = search_->search(query.toStdString(), static_cast<FindFields>(fields));
  // The number of names to compare comes from the expected text itself: one more than its bars, or
  // none when it is empty.
  const auto count = static_cast<std::size_t>(first.isEmpty() ? 0 : first.count(u'|') + 1);
  QCOMPARE(tierNames(*search_, answer, count), first);
  QCOMPARE(answer.hits.empty() ? 0 : static_cast<int>(answer.hits.front().tier), tier);
  QCOMPARE(QString::fromStdString(answer.readAs), readAs);
  // Tiers never rise; within the first three the table's order holds, and
  // near matches come only when no name holds the query.
  bool named = false;
  for (std::size_t i = 0; i < answer.hits.size(); ++i) {
    const SearchHit& hit = answer.hits[i];
    // Once set it stays set. As tiers do not fall along the list, any name match stands before the
    // near ones, so a single pass is enough to catch the two together.
    named = named || hit.tier <= SearchTier::NameWords;
    QVERIFY(!(named && hit.tier == SearchTier::Near));
    if (i == 0)
      continue;
    const SearchHit& before = answer.hits[i - 1];
    QVERIFY(before.tier <= hit.tier);
    // Near matches are exempt from the table's order. For the rest the comparison is strict, which
    // also rules out the same row twice within a tier.
    if (before.tier == hit.tier && hit.tier != SearchTier::Near)
      QVERIFY(before.row < hit.row);
  }
}

// Tier 3 holds what the finder finds that the names do not: "трамвай 4"
// names no street, so all of the finder's streets, in its order.
void TestStreetSearch::routesAsTheFinderFindsThem() {
  for (const char* query : {"трамвай 4", "тр 4", "автобус 110 120", "трол 3 \"Гостиный двор\""}) {
    const SearchAnswer answer = search_->search(query, kAllFindFields);
    const std::vector<int> found = search_->finder().find(FindQuery::parse(query), kAllFindFields);
    std::vector<int> rows;
    for (const SearchHit& hit : answer.hits) {
      // Any hit of another tier fails here, so the comparison below is with the complete answer
      // and not with a part of it.
      QCOMPARE(hit.tier, SearchTier::OtherTexts);
      rows.push_back(hit.row);
    }
    // Two empty lists would be equal and prove nothing, so each query must find at least one
    // street.
    QVERIFY2(!rows.empty(), query);
    QCOMPARE(rows, found);
  }
}

void TestStreetSearch::formerName() {
  const SearchAnswer answer = search_->search("Маленкова", kAllFindFields);
  QVERIFY(!answer.hits.empty());
  // The word is found in a location text and not in a name, so the hit is in the third tier and
  // match() has to tell where it stands.
  QCOMPARE(answer.hits.front().tier, SearchTier::OtherTexts);
  const SearchMatch match = search_->match(answer, answer.hits.front());
  QCOMPARE(match.place, SearchMatch::Place::FormerName);
  QCOMPARE(match.field, FindField::Location);
  const std::string_view location =
      streetText(table_.recordInNameOrder(answer.hits.front().row), StreetField::Geocont);
  // The position and length count bytes of the Windows-1251 text, one to a letter, so they are
  // applied before the text is converted for display.
  QCOMPARE(shown(location.substr(match.formerName.at, match.formerName.length)),
           u"бывш. ул. Маленкова"_s);
}

void TestStreetSearch::hostileQueries_data() {
  // The queries are raw bytes, because a QString could not carry invalid UTF-8 through to the
  // search unchanged.
  QTest::addColumn<QByteArray>("query");
  QTest::addColumn<int>("ignored");
  QByteArray manyWords;
  for (int k = 0; k < 16000; ++k)
    manyWords += "ул ";
  QByteArray longWord(32767, 'a');
  QByteArray longPhrase = "\"" + QByteArray(32000, 'x').replace(0, 1, "y") + "\"";
  QByteArray bytes;
  // Seeded, so the random bytes are the same in each run. They cover all values from 0 to 255,
  // zero included.
  QRandomGenerator random(22);
  for (int k = 0; k < 32767; ++k)
    bytes += static_cast<char>(random.bounded(256));
  // Only the first kMostWords words are used; the rest must be counted as ignored, not dropped
  // silently.
  QTest::newRow("16,000 words") << manyWords << 16000 - static_cast<int>(StreetSearch::kMostWords);
  QTest::newRow("one word of 32,767 letters") << longWord << 0;
  QTest::newRow("a long phrase") << longPhrase << 0;
  // How many words random bytes make is not written down, so -1 leaves that check out.
  QTest::newRow("random bytes") << bytes << -1;
  // One valid letter, п, then two bytes that never occur in UTF-8 and, after a space, a sequence
  // cut short.
  QTest::newRow("invalid UTF-8") << QByteArray("\xD0\xBF\xFF\xFE \xE0\x80") << 0;
}

// Long and broken queries cost bounded work, say what they ignored and never raise.
void TestStreetSearch::hostileQueries() {
  QFETCH(QByteArray, query);
  QFETCH(int, ignored);
  // The view is given its length, so a zero byte among the random ones does not end the query.
  const SearchAnswer answer = search_->search(
      std::string_view(query.constData(), static_cast<std::size_t>(query.size())), kAllFindFields);
  if (ignored >= 0)
    QCOMPARE(answer.wordsIgnored, static_cast<std::size_t>(ignored));
  for (const SearchHit& hit : answer.hits) {
    // match() is called on each hit as well, since it works from the same broken query; its result
    // does not matter here, only that it returns.
    QVERIFY(hit.row >= 0 && hit.row < table_.recordCount());
    search_->match(answer, hit);
  }
}

// Runs the tests without a GUI. The .moc include after it is needed because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStreetSearch)
#include "tst_streetsearch.moc"
