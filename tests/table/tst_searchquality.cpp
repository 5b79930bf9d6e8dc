// How good the search is, measured over every name the directory carries
// with a fixed seed: misspelt names, names typed on the other layout and in
// Latin letters must bring their street among the first three rows, an
// exact name must come first, and random strings must mostly find nothing.
// A name borne by several streets is counted once: it is found when a row
// among the first three bears it. The queries are made here, by the test's
// own key map and transliteration tables, not by the engine's.
// The figures and every miss are printed; the thresholds are asserted.

#include "Misspellings.h"
#include "TextFixtures.h"
#include "table/Cp1251.h"
#include "table/StreetSearch.h"
#include "table/StreetTable.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr quint32 kSeed = 20;
const QString kAlphabet = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"_s;

// The keys of the US layout and what the same keys give on the Russian one.
const QString kUsKeys = u"`qwertyuiop[]asdfghjkl;'zxcvbnm,./~QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?"_s;
const QString kRuKeys = u"ёйцукенгшщзхъфывапролджэячсмитьбю.ЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,"_s;

QString onUsLayout(const QString& russian) {
  QString out;
  for (const QChar c : russian) {
    const auto k = kRuKeys.indexOf(c);
    out += k < 0 ? c : kUsKeys[k];
  }
  return out;
}

// Three ways people write Russian in Latin letters, letter by letter.
QString transliterated(const QString& russian, const QHash<QChar, QString>& table) {
  QString out;
  for (const QChar c : russian.toLower())
    out += table.contains(c) ? table[c] : QString(c);
  return out;
}

QHash<QChar, QString> tableOf(const QString& spellings) {
  // "а=a б=b …": a letter, "=", its spelling (possibly empty).
  QHash<QChar, QString> table;
  for (const QString& pair : spellings.split(u' ', Qt::SkipEmptyParts))
    table.insert(pair[0], pair.mid(2));
  return table;
}

const QHash<QChar, QString>& gost() {
  static const auto table = tableOf(
      u"а=a б=b в=v г=g д=d е=e ё=yo ж=zh з=z и=i й=j к=k л=l м=m н=n о=o п=p р=r с=s т=t "
      u"у=u ф=f х=x ц=cz ч=ch ш=sh щ=shh ъ=`` ы=y` ь=` э=e` ю=yu я=ya"_s);
  return table;
}
const QHash<QChar, QString>& passport() {
  static const auto table = tableOf(
      u"а=a б=b в=v г=g д=d е=e ё=e ж=zh з=z и=i й=i к=k л=l м=m н=n о=o п=p р=r с=s т=t "
      u"у=u ф=f х=kh ц=ts ч=ch ш=sh щ=shch ъ=ie ы=y ь= э=e ю=iu я=ia"_s);
  return table;
}
const QHash<QChar, QString>& common() {
  static const auto table = tableOf(
      u"а=a б=b в=v г=g д=d е=e ё=e ж=zh з=z и=i й=y к=k л=l м=m н=n о=o п=p р=r с=s т=t "
      u"у=u ф=f х=kh ц=ts ч=ch ш=sh щ=shch ъ= ы=y ь= э=e ю=yu я=ya"_s);
  return table;
}

// One random edit of a word, never the word itself.
QString misspelt(const QString& word, QRandomGenerator& random) {
  const auto folded = [](QString w) { return w.toLower().replace(u'ё', u'е'); };
  for (;;) {
    const QString out = misspelling::edited(word, kAlphabet, random);
    if (folded(out) != folded(word))
      return out;
  }
}

struct Figure {
  int cases = 0;
  int found = 0;
  QStringList misses;
  double share() const { return cases == 0 ? 1.0 : double(found) / cases; }
};

}  // namespace

class TestSearchQuality : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void misspeltNames();
  void otherLayoutAndLatin();
  void exactNamesFirst();
  void randomStringsFindNothing();

 private:
  // Whether the query brings a street named `name` among the first `rows` rows.
  bool finds(const QString& query, const QString& name, int rows) const;
  void report(const char* what, const Figure& figure, double least);

  const fixture::CarriedTable carried_;
  const StreetTable& table_ = carried_.table;
  std::unique_ptr<StreetSearch> search_;
  QStringList names_;  // every name once, in the table's order
};

void TestSearchQuality::initTestCase() {
  search_ = std::make_unique<StreetSearch>(table_);
  for (int row = 0; row < table_.recordCount(); ++row) {
    const QString name = QString::fromStdString(
        StreetTable::fieldText(table_.recordInNameOrder(row), StreetField::Descript));
    if (!names_.contains(name))
      names_.append(name);
  }
}

bool TestSearchQuality::finds(const QString& query, const QString& name, int rows) const {
  const SearchAnswer answer = search_->search(query.toStdString(), kAllFindFields);
  for (std::size_t i = 0; i < answer.hits.size() && i < static_cast<std::size_t>(rows); ++i) {
    const QString found = QString::fromStdString(StreetTable::fieldText(
        table_.recordInNameOrder(answer.hits[i].row), StreetField::Descript));
    if (found == name)
      return true;
  }
  return false;
}

void TestSearchQuality::report(const char* what, const Figure& figure, double least) {
  qInfo("%s: %d of %d (%.2f %%), at least %.0f %% wanted; misses: %s", what, figure.found,
        figure.cases, 100 * figure.share(), 100 * least, qPrintable(figure.misses.join(u"; "_s)));
  QVERIFY2(figure.share() >= least, what);
}

void TestSearchQuality::misspeltNames() {
  QRandomGenerator random(kSeed);
  static const QRegularExpression word(u"\\p{L}+"_s);
  Figure oneEdit;
  Figure twoEdits;
  for (const QString& name : names_) {
    for (auto m = word.globalMatch(name); m.hasNext();) {
      const auto found = m.next();
      const QString w = found.captured();
      if (w.size() < 4)
        continue;
      const auto query = [&](const QString& typo) {
        return QString(name).replace(found.capturedStart(), w.size(), typo);
      };
      const QString one = query(misspelt(w, random));
      ++oneEdit.cases;
      if (finds(one, name, 3))
        ++oneEdit.found;
      else
        oneEdit.misses.append(one + u" → "_s + name);
      if (w.size() >= 8) {
        const QString two = query(misspelt(misspelt(w, random), random));
        ++twoEdits.cases;
        if (finds(two, name, 3))
          ++twoEdits.found;
        else
          twoEdits.misses.append(two + u" → "_s + name);
      }
    }
  }
  report("one edit in a word of 4 letters or more", oneEdit, 0.99);
  report("two edits in a word of 8 letters or more", twoEdits, 0.99);
}

void TestSearchQuality::otherLayoutAndLatin() {
  const std::pair<const char*, std::function<QString(const QString&)>> ways[] = {
      {"typed on the US layout", onUsLayout},
      {"GOST 7.79-B", [](const QString& n) { return transliterated(n, gost()); }},
      {"passport", [](const QString& n) { return transliterated(n, passport()); }},
      {"common Latin", [](const QString& n) { return transliterated(n, common()); }},
  };
  for (const auto& [what, write] : ways) {
    Figure figure;
    for (const QString& name : names_) {
      const QString query = write(name);
      ++figure.cases;
      if (finds(query, name, 3))
        ++figure.found;
      else
        figure.misses.append(query + u" → "_s + name);
    }
    report(what, figure, 0.99);
  }
}

void TestSearchQuality::exactNamesFirst() {
  Figure figure;
  for (const QString& name : names_) {
    ++figure.cases;
    if (finds(name, name, 1))
      ++figure.found;
    else
      figure.misses.append(name);
  }
  report("an exact name first", figure, 1.0);
}

void TestSearchQuality::randomStringsFindNothing() {
  QRandomGenerator random(kSeed);
  Figure figure;
  for (int k = 0; k < 1000; ++k) {
    QString query;
    for (int i = 0; i < 5; ++i)
      query += kAlphabet[random.bounded(static_cast<int>(kAlphabet.size()))];
    ++figure.cases;
    const SearchAnswer answer = search_->search(query.toStdString(), kAllFindFields);
    if (answer.hits.empty())
      ++figure.found;
    else
      figure.misses.append(query);
  }
  report("random 5-letter strings finding nothing", figure, 0.90);
}

QTEST_GUILESS_MAIN(TestSearchQuality)
#include "tst_searchquality.moc"
