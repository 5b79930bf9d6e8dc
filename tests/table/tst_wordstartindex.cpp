// The word-start index against a brute-force reading of the same texts
// with Qt's regular expressions: every row whose chosen fields hold a word
// that begins with a prefix, for prefixes of the carried data's words and
// for a few made-up texts.

#include "TextFixtures.h"
#include "table/Cp1251.h"
#include "table/FindText.h"
#include "table/StreetTable.h"
#include "table/WordStartIndex.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <array>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The rows whose chosen fields hold a word beginning with `prefix`, read by Qt.
std::vector<std::uint32_t> bruteForce(const QList<QStringList>& texts, const QString& prefix,
                                      std::uint32_t fields) {
  // The lookbehind lets a match start only where no letter or digit stands before it. The search
  // is case-sensitive, so texts and prefix have to be lowercased alike beforehand. The prefix
  // should begin with a letter or digit, since an empty one would also match where no word starts.
  const QRegularExpression word(u"(?<![\\p{L}\\p{N}])"_s + QRegularExpression::escape(prefix));
  std::vector<std::uint32_t> rows;
  for (qsizetype row = 0; row < texts.size(); ++row) {
    for (qsizetype f = 0; f < texts[row].size(); ++f) {
      // Bit f of the mask selects field f: with two fields, 3 means both and 2 only the second.
      if ((fields & (1U << f)) && texts[row][f].contains(word)) {
        rows.push_back(static_cast<std::uint32_t>(row));
        // One matching field is enough. Stopping here lists each row once, in ascending order,
        // which the exact comparison with the index relies on.
        break;
      }
    }
  }
  return rows;
}

}  // namespace

class TestWordStartIndex : public QObject {
  Q_OBJECT

 private slots:
  void smallTexts_data();
  void smallTexts();
  void carriedTextsAgainstBruteForce();
};

void TestWordStartIndex::smallTexts_data() {
  QTest::addColumn<QString>("prefix");
  QTest::addColumn<int>("fields");
  // The expected rows are numbers in ascending order joined by single spaces; an empty string
  // means that no row matches.
  QTest::addColumn<QString>("rows");
  QTest::newRow("a word in one field") << u"победы"_s << 3 << u"0"_s;
  QTest::newRow("a beginning") << u"поб"_s << 3 << u"0 2"_s;
  QTest::newRow("after a hyphen") << u"летия"_s << 3 << u"0"_s;
  QTest::newRow("digits") << u"40"_s << 3 << u"0 1"_s;
  // Row 0 has its 40 in the first field, so the mask 2 leaves only row 1, whose second field has
  // it twice but which is listed once.
  QTest::newRow("second field only") << u"40"_s << 2 << u"1"_s;
  QTest::newRow("inside a word is none") << u"беды"_s << 3 << QString();
  QTest::newRow("the last word of a text") << u"конец"_s << 3 << u"2"_s;
  QTest::newRow("no such word") << u"яблоко"_s << 3 << QString();
  QTest::newRow("empty prefix: every row with a word") << QString() << 3 << u"0 1 2 3"_s;
  QTest::newRow("no fields") << u"поб"_s << 0 << QString();
  // "дом" in three rows of the second field: kept as a bitmap of the rows.
  QTest::newRow("a common word") << u"дом"_s << 3 << u"0 1 2 3"_s;
  // Row 2 has the word in its first field only and drops out here.
  QTest::newRow("a common word's field") << u"дом"_s << 2 << u"0 1 3"_s;
}

void TestWordStartIndex::smallTexts() {
  QFETCH(QString, prefix);
  QFETCH(int, fields);
  QFETCH(QString, rows);
  const std::array<std::array<std::string, 2>, 4> texts = {{
      {find_text::fold(*cp1251::fromUtf8("40-летия Победы")),
       find_text::fold(*cp1251::fromUtf8("дом 9"))},
      {"", find_text::fold(*cp1251::fromUtf8("дом 40, 40"))},
      {find_text::fold(*cp1251::fromUtf8("Побережье, дом 7")),
       find_text::fold(*cp1251::fromUtf8("конец"))},
      {"", find_text::fold(*cp1251::fromUtf8(" -- дом"))},
  }};
  // The views point into texts, which is declared before the index and so outlives it.
  const WordStartIndex index(texts.size(), 2, [&](std::size_t row, std::size_t field) {
    return std::string_view(texts[row][field]);
  });
  // The prefix goes through the same folding as the texts; otherwise a capital letter in it could
  // not match.
  const std::string folded = find_text::fold(*cp1251::fromUtf8(prefix.toStdString()));
  const auto found = index.rowsOf(index.wordsBeginning(folded), static_cast<std::uint32_t>(fields));
  QStringList shown;
  for (const std::uint32_t row : found)
    shown.append(QString::number(row));
  // The joined string also checks the order of the rows and that none is repeated.
  QCOMPARE(shown.join(u' '), rows);
  // The pair count is only required not to fall below the number of rows found; it need not equal
  // it.
  QVERIFY(index.pairCount(index.wordsBeginning(folded), static_cast<std::uint32_t>(fields)) >=
          found.size());
}

void TestWordStartIndex::carriedTextsAgainstBruteForce() {
  const fixture::CarriedTable carried;
  const StreetTable& table = carried.table;
  const auto rows = static_cast<std::size_t>(table.recordCount());
  std::vector<std::array<std::string, 4>> folded(rows);
  QList<QStringList> texts;
  for (std::size_t row = 0; row < rows; ++row) {
    QStringList byQt;
    for (std::size_t f = 0; f < 4; ++f) {
      const std::string_view text =
          streetText(table.recordInNameOrder(static_cast<int>(row)), kStreetTextFields[f]);
      folded[row][f] = find_text::fold(text);
      // The reference texts are folded by Qt, apart from find_text::fold, so that an error there
      // is not repeated on both sides. Lowercasing comes first so that a capital Ё also ends up as
      // е.
      byQt.append(QString::fromStdString(cp1251::toUtf8(text)).toLower().replace(u'ё', u'е'));
    }
    texts.append(byQt);
  }
  const WordStartIndex index(rows, 4, [&](std::size_t row, std::size_t field) {
    return std::string_view(folded[row][field]);
  });
  // The fixed seed gives the same prefixes on each run, so a failure can be repeated.
  QRandomGenerator random(23);
  static const QRegularExpression wordPattern(u"[\\p{L}\\p{N}]+"_s);
  for (int round = 0; round < 400; ++round) {
    const auto row = static_cast<qsizetype>(random.bounded(static_cast<int>(rows)));
    const QStringList& fields = texts[row];
    QStringList words;
    for (auto m = wordPattern.globalMatch(fields[random.bounded(4)]); m.hasNext();)
      words.append(m.next().captured());
    // A field without words gives no prefix, so fewer than 400 rounds may reach the comparison.
    if (words.isEmpty())
      continue;
    QString prefix = words[random.bounded(words.size())];
    // The length runs from 1 to the whole word, so the prefix is never empty, as bruteForce()
    // needs.
    prefix.truncate(1 + random.bounded(prefix.size()));
    // 1 to 15 are the non-empty choices among four fields. The field the word came from may be
    // left out, so an empty result is possible and has to agree too.
    const auto chosen = static_cast<std::uint32_t>(1 + random.bounded(15));
    const std::string key = find_text::fold(*cp1251::fromUtf8(prefix.toStdString()));
    const auto found = index.rowsOf(index.wordsBeginning(key), chosen);
    QVERIFY2(found == bruteForce(texts, prefix, chosen), qPrintable(prefix));
  }
}

QTEST_GUILESS_MAIN(TestWordStartIndex)
#include "tst_wordstartindex.moc"
