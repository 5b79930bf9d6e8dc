// The parts of location texts: the forms the directory writes (district,
// neighbourhood, settlement, former name, in either order, in parentheses),
// words that only look like a part's, the places joined as a street's row
// shows them, and every carried text against a reading by regular expression.

#include "TextFixtures.h"
#include "table/LocationText.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using fixture::cp1251Of;
using fixture::utf8Of;

namespace {

// Each part as "kind: phrase [name]".
QStringList described(std::string_view text, const std::vector<LocationPart>& parts) {
  // Indexed by the numeric value of LocationPartKind, so the four words must keep the order of its
  // enumerators; a kind past the fourth would read beyond the array.
  const char* kinds[] = {"district", "neighbourhood", "settlement", "former"};
  QStringList shown;
  for (const LocationPart& part : parts) {
    shown.append(u"%1: %2 [%3]"_s.arg(QLatin1StringView(kinds[static_cast<int>(part.kind)]),
                                      utf8Of(text.substr(part.at, part.length)),
                                      utf8Of(text.substr(part.nameAt, part.nameLength))));
  }
  return shown;
}

}  // namespace

// Qt Test pairs a slot with the _data slot of the same name and runs it once for each row added
// there. carriedTexts has no such rows and walks the table's records itself, stopping at the first
// text that differs.
class TestLocationText : public QObject {
  Q_OBJECT

 private slots:
  void reads_data();
  void reads();
  void joinsThePlaces_data();
  void joinsThePlaces();
  void carriedTexts();
};

void TestLocationText::reads_data() {
  QTest::addColumn<QString>("text");
  // Parts are listed in text order and compared as a whole list, so a missing, extra or swapped
  // part fails the row.
  QTest::addColumn<QStringList>("parts");

  QTest::newRow("district, neighbourhood")
      << u"Код 4-133. Заводской р-н, м/р Соцгород. Между ул. Фёдоровской и ул. Чугунной"_s
      << QStringList{u"district: Заводской р-н [Заводской]"_s,
                     u"neighbourhood: м/р Соцгород [Соцгород]"_s};
  // The parentheses bound the part and belong to neither its phrase nor its name: "(м/р Луговой)"
  // gives "м/р Луговой" and "Луговой".
  QTest::newRow("neighbourhood in parentheses")
      << u"Код 5-054. Заречный р-н (м/р Луговой). Идёт от р. Витинки"_s
      << QStringList{u"district: Заречный р-н [Заречный]"_s,
                     u"neighbourhood: м/р Луговой [Луговой]"_s};
  QTest::newRow("settlement first, district in parentheses")
      << u"Код 2-170. пос. Железнодорожный (Ленинский р-н). Между ул. Амбарной"_s
      << QStringList{u"settlement: пос. Железнодорожный [Железнодорожный]"_s,
                     u"district: Ленинский р-н [Ленинский]"_s};
  QTest::newRow("district named after its word")
      << u"Код 6-002. р-н Кировский, м/р Витинский."_s
      << QStringList{u"district: р-н Кировский [Кировский]"_s,
                     u"neighbourhood: м/р Витинский [Витинский]"_s};
  // The name runs on across " и " but stops at this comma, because the words after it lead up to
  // "р-н" and so begin a part of their own.
  QTest::newRow("two neighbourhoods, a hyphenated district")
      << u"м/р Старый город и Соборный, Юго-Западный р-н, частный сектор"_s
      << QStringList{u"neighbourhood: м/р Старый город и Соборный [Старый город и Соборный]"_s,
                     u"district: Юго-Западный р-н [Юго-Западный]"_s};
  // A former name ends at the closing parenthesis, so the full stop of "ул." stays in it, while
  // the full stop after "Соборный" ends the neighbourhood's name.
  QTest::newRow("former name")
      << u"Код 1-046. Центральный р-н, м/р Соборный. Переименована в советские годы "
         u"(бывш. Уланская ул.). Между ул. Северной"_s
      << QStringList{u"district: Центральный р-н [Центральный]"_s,
                     u"neighbourhood: м/р Соборный [Соборный]"_s,
                     u"former: бывш. Уланская ул. [Уланская ул.]"_s};
  QTest::newRow("former name with its kind first")
      << u"Переименована (бывш. ул. III Интернационала)"_s
      << QStringList{u"former: бывш. ул. III Интернационала [ул. III Интернационала]"_s};
  QTest::newRow("former name unclosed, to the end")
      << u"(бывш. ул. Ежова"_s << QStringList{u"former: бывш. ул. Ежова [ул. Ежова]"_s};
  // The comma before "Парковый" does not end the name: a capital follows, and no part's word
  // stands before the next punctuation mark. Two districts sharing "р-ны" are one part, not two.
  QTest::newRow("two districts, a list of neighbourhoods")
      << u"Код 1-090. Центральный и Октябрьский р-ны, м/р Старый город, Парковый и Юбилейный. "
         u"Вдоль р. Сольвы"_s
      << QStringList{u"district: Центральный и Октябрьский р-ны [Центральный и Октябрьский]"_s,
                     u"neighbourhood: м/р Старый город, Парковый и Юбилейный "
                     u"[Старый город, Парковый и Юбилейный]"_s};
  QTest::newRow("a comma before the district")
      << u"м/р Затон, Заречный р-н, частный сектор"_s
      << QStringList{u"neighbourhood: м/р Затон [Затон]"_s, u"district: Заречный р-н [Заречный]"_s};
  // Here the small letter after the comma ends the name; compare "Старый город, Парковый" above,
  // where a capital carries it on.
  QTest::newRow("a comma before words of no place")
      << u"пос. Ягодный, в ведении горадминистрации. От ж.-д. пл. Ягодная"_s
      << QStringList{u"settlement: пос. Ягодный [Ягодный]"_s};
  QTest::newRow("districts joined by commas")
      << u"Кировский, Ленинский и Заречный р-ны, м/р Соборный"_s
      << QStringList{
             u"district: Кировский, Ленинский и Заречный р-ны "
             u"[Кировский, Ленинский и Заречный]"_s,
             u"neighbourhood: м/р Соборный [Соборный]"_s};
  // The list before "р-ны" may cross commas, as in the row above, but it must not take in "Дубки",
  // which already belongs to the settlement's part.
  QTest::newRow("districts not reaching into the part before")
      << u"пос. Дубки, Заречный и Кировский р-ны"_s
      << QStringList{u"settlement: пос. Дубки [Дубки]"_s,
                     u"district: Заречный и Кировский р-ны [Заречный и Кировский]"_s};
  QTest::newRow("none") << u"Между ул. Знаменской и пер. Конным"_s << QStringList();
  QTest::newRow("empty") << QString() << QStringList();
  // A letter touching the word on either side makes it no part's word: "р-н" in "Пор-на" has one
  // before it and one after.
  QTest::newRow("words inside other words") << u"Упос. Сам/р Бор. Пор-на"_s << QStringList();
  // The words are whole here, but punctuation or the end of the text stands where a name would be.
  // The first "р-н", for instance, has "1." before it and a full stop after it.
  QTest::newRow("words with no name") << u"Код 1. р-н. м/р , пос.; бывш.) р-н"_s << QStringList();
  QTest::newRow("the word after when none stands before")
      << u"Код 1-017. р-н Центральный"_s
      << QStringList{u"district: р-н Центральный [Центральный]"_s};
}

// The parts carry offsets into the CP1251 bytes, so phrases and names are cut from those same
// bytes and converted afterwards; cutting the QString's UTF-8 form would shift them, as a Cyrillic
// letter takes two bytes there.
void TestLocationText::reads() {
  QFETCH(QString, text);
  QFETCH(QStringList, parts);
  const std::string bytes = cp1251Of(text);
  QCOMPARE(described(bytes, readLocationParts(bytes)), parts);
}

// The places joined, and what the text says after the sentence of the last.
void TestLocationText::joinsThePlaces_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("places");
  QTest::addColumn<QString>("after");
  QTest::newRow("district, neighbourhood")
      << u"Код 4-133. Заводской р-н, м/р Соцгород. Между ул. Фёдоровской и ул. Чугунной"_s
      << u"Заводской р-н, м/р Соцгород"_s << u"Между ул. Фёдоровской и ул. Чугунной"_s;
  // The places are put together from the parts with ", " between them, not copied as one stretch
  // of text, so the parentheses around the district disappear.
  QTest::newRow("settlement first, in text order")
      << u"Код 3-173. пос. Сосновка (Октябрьский р-н). Проходит у ж.-д. путей"_s
      << u"пос. Сосновка, Октябрьский р-н"_s << u"Проходит у ж.-д. путей"_s;
  // A former name is no place: it neither joins the places nor moves the point where the remaining
  // text begins, so its sentence stays whole in the second result.
  QTest::newRow("no former name") << u"Код 1-046. Центральный р-н. Переименована (бывш. "
                                     u"Уланская ул.). Между ул. Северной"_s
                                  << u"Центральный р-н"_s
                                  << u"Переименована (бывш. Уланская ул.). Между ул. Северной"_s;
  // "старая застройка" falls into neither result: the remainder starts after the full stop of the
  // sentence, not after the last place, and both spaces there are skipped.
  QTest::newRow("the sentence goes on past the places")
      << u"Код 1-003. Центральный р-н, м/р Ямская слобода, старая застройка.  Между пер. "
         u"Каретным"_s
      << u"Центральный р-н, м/р Ямская слобода"_s << u"Между пер. Каретным"_s;
  QTest::newRow("nothing after") << u"Код 6-002. р-н Кировский, м/р Витинский."_s
                                 << u"р-н Кировский, м/р Витинский"_s << QString();
  // With no place to skip past, the whole text is what comes after, so nothing is lost from a text
  // that names none.
  QTest::newRow("none") << u"Между ул. Знаменской и пер. Конным"_s << QString()
                        << u"Между ул. Знаменской и пер. Конным"_s;
}

void TestLocationText::joinsThePlaces() {
  QFETCH(QString, text);
  QFETCH(QString, places);
  QFETCH(QString, after);
  const std::string bytes = cp1251Of(text);
  QCOMPARE(utf8Of(locationPlaces(bytes)), places);
  QCOMPARE(utf8Of(std::string(locationAfterPlaces(bytes))), after);
}

// Every carried location text: the places that regular expressions find,
// and the former name in parentheses.
void TestLocationText::carriedTexts() {
  const fixture::CarriedTable carried;
  const StreetTable& table = carried.table;
  // A word starts with a letter, digit or underscore and may hold hyphens, so "Юго-Западный" is
  // one name.
  static const QString word = u"\\w[\\w-]*"_s;
  // The lookarounds accept these words just where no word character touches them, as the rows on
  // words inside other words expect.
  static const QString partWord = u"(?<!\\w)(?:р-ны?|м/р|пос\\.|бывш\\.)(?!\\w)"_s;
  // The groups are the name before "р-н", the name after it, the list before "р-ны", the name
  // after "м/р" or "пос.", and the former name. The fourth passes a comma if a capital follows and
  // no part's word comes before the next mark: in "м/р Затон, Заречный р-н" it stops at "Затон".
  // Without the Unicode option \w would not match Cyrillic letters.
  static const QRegularExpression place(
      u"(?<![\\w-])(%1) р-н(?!\\w)|(?<!\\w)р-н (%1)|(?<![\\w-])(%1(?:(?: и |, )%1)*) р-ны(?!\\w)|"
      u"(?<!\\w)(?:м/р|пос\\.) (\\w[^.,;()]*(?:, (?=\\p{Lu})(?![^.,;()]*%2)[^.,;()]*)*)|"
      u"\\(бывш\\. ([^)]*)\\)"_s.arg(word, partWord),
      QRegularExpression::UseUnicodePropertiesOption);
  int inDistricts = 0;
  int formerNames = 0;
  for (int i = 0; i < table.recordCount(); ++i) {
    const std::string_view bytes = streetText(table.recordInNameOrder(i), StreetField::Geocont);
    const QString text = utf8Of(bytes);
    QStringList expected;
    for (auto m = place.globalMatch(text); m.hasNext();) {
      const auto match = m.next();
      // The groups lie in separate alternatives, so a match fills one of them, and the names are
      // appended in text order, as the reader gives them.
      for (int group = 1; group <= 5; ++group) {
        // The fourth group runs up to the next punctuation mark and can end in a space, as in
        // "пос. Сосновка (", hence the trimming.
        if (match.hasCaptured(group))
          expected.append(match.captured(group).trimmed());
      }
    }
    QStringList found;
    bool inDistrict = false;
    for (const LocationPart& part : readLocationParts(bytes)) {
      found.append(utf8Of(bytes.substr(part.nameAt, part.nameLength)));
      // A flag rather than a count, so a street whose text has several district parts still adds
      // one to inDistricts below.
      inDistrict = inDistrict || part.kind == LocationPartKind::District;
      formerNames += part.kind == LocationPartKind::FormerName;
    }
    QCOMPARE(found, expected);
    inDistricts += inDistrict;
  }
  // Every street but the three of пос. Ягодный, which the city administers
  // itself, lies in a district; 73 streets were renamed.
  QCOMPARE(inDistricts, table.recordCount() - 3);
  // These totals rest on neither reading, so they also catch a place or former name that the
  // expression and the reader both miss.
  QCOMPARE(formerNames, 73);
}

// No application object is created, as nothing here needs an event loop. The .moc included below
// supplies the meta-object code for the class, which is declared in this source file and not in a
// header.
QTEST_APPLESS_MAIN(TestLocationText)
#include "tst_locationtext.moc"
