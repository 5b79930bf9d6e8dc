#include "table/Transliteration.h"

#include "table/Cp1251.h"
#include "table/FindText.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace transliteration {
namespace {

// One letter's Latin spelling. A reading-only spelling has no letter to
// write back, a writing-only one is read by another letter's rule;
// `afterVowel`, when set, is what it reads as after a vowel (a lone "i" or
// "y" there is й).
struct Spelling {
  const char* russian;  // UTF-8, one small letter or two ("кс")
  const char* latin;
  const char* afterVowel = nullptr;
  bool readOnly = false;
  bool writeOnly = false;
  bool afterSign = false;  // read as `afterVowel` also where no letter comes before ("2-y")
};

// The 33 letters in alphabet order (ё, which folds to е, included), then the
// extra spellings a reader accepts.
const std::vector<Spelling> kGost = {
    {"а", "a"},
    {"б", "b"},
    {"в", "v"},
    {"г", "g"},
    {"д", "d"},
    {"е", "e"},
    {"ё", "yo"},
    {"ж", "zh"},
    {"з", "z"},
    {"и", "i"},
    {"й", "j"},
    {"к", "k"},
    {"л", "l"},
    {"м", "m"},
    {"н", "n"},
    {"о", "o"},
    {"п", "p"},
    {"р", "r"},
    {"с", "s"},
    {"т", "t"},
    {"у", "u"},
    {"ф", "f"},
    {"х", "x"},
    {"ц", "cz"},
    {"ч", "ch"},
    {"ш", "sh"},
    {"щ", "shh"},
    {"ъ", "``"},
    {"ы", "y`"},
    {"ь", "`"},
    {"э", "e`"},
    {"ю", "yu"},
    {"я", "ya"},
    // Before e, i, y and j the standard writes ц as "c"; the signs are often left out.
    {"ц", "c", nullptr, true},
    {"ы", "y", nullptr, true},
    {"ь", "'", nullptr, true},
};

const std::vector<Spelling> kPassport = {
    {"а", "a"},
    {"б", "b"},
    {"в", "v"},
    {"г", "g"},
    {"д", "d"},
    {"е", "e"},
    {"ё", "e"},
    {"ж", "zh"},
    {"з", "z"},
    {"и", "i", "й"},
    {"й", "i"},
    {"к", "k"},
    {"л", "l"},
    {"м", "m"},
    {"н", "n"},
    {"о", "o"},
    {"п", "p"},
    {"р", "r"},
    {"с", "s"},
    {"т", "t"},
    {"у", "u"},
    {"ф", "f"},
    {"х", "kh"},
    {"ц", "ts"},
    {"ч", "ch"},
    {"ш", "sh"},
    {"щ", "shch"},
    {"ъ", "ie", nullptr, false, true},  // "ie" reads as ие
    {"ы", "y"},
    {"ь", ""},
    {"э", "e"},
    {"ю", "iu"},
    {"я", "ia"},
    // "ie" is far more often и and е than ъ.
    {"ие", "ie", nullptr, true},
};

const std::vector<Spelling> kCommon = {
    {"а", "a"},
    {"б", "b"},
    {"в", "v"},
    {"г", "g"},
    {"д", "d"},
    {"е", "e"},
    {"ё", "yo"},
    {"ж", "zh"},
    {"з", "z"},
    {"и", "i"},
    {"й", "y", nullptr, false, true},  // read by ы's rule
    {"к", "k"},
    {"л", "l"},
    {"м", "m"},
    {"н", "n"},
    {"о", "o"},
    {"п", "p"},
    {"р", "r"},
    {"с", "s"},
    {"т", "t"},
    {"у", "u"},
    {"ф", "f"},
    {"х", "kh"},
    {"ц", "ts"},
    {"ч", "ch"},
    {"ш", "sh"},
    {"щ", "shch"},
    {"ъ", ""},
    {"ы", "y", "й", false, false, true},
    {"ь", ""},
    {"э", "e"},
    {"ю", "yu"},
    {"я", "ya"},
    {"й", "j", nullptr, true},
    {"кс", "x", nullptr, true},
    {"х", "h", nullptr, true},
    {"ц", "c", nullptr, true},
    {"ь", "'", nullptr, true},
    {"в", "w", nullptr, true},
};

// A scheme's tables in the code page: per small letter its Latin spelling,
// and the reading spellings longest first.
struct Table {
  std::array<std::string, 256> latinOf;
  bool writes[256] = {};
  struct Reading {
    std::string latin;
    std::string russian;
    std::optional<std::string> afterVowel;
    bool afterSign;
  };
  std::vector<Reading> readings;
};

Table tableOf(const std::vector<Spelling>& spellings) {
  Table table;
  for (const Spelling& s : spellings) {
    const std::string russian = cp1251::fromUtf8(s.russian).value();
    if (!s.readOnly && russian.size() == 1) {
      const auto letter = static_cast<std::uint8_t>(russian[0]);
      table.latinOf[letter] = s.latin;
      table.writes[letter] = true;
    }
    if (*s.latin != '\0' && !s.writeOnly) {
      table.readings.push_back(
          {s.latin, russian,
           s.afterVowel ? std::optional<std::string>(cp1251::fromUtf8(s.afterVowel).value())
                        : std::nullopt,
           s.afterSign});
    }
  }
  // Longest first; of two equal spellings the first written wins.
  std::stable_sort(table.readings.begin(), table.readings.end(),
                   [](const Table::Reading& a, const Table::Reading& b) {
                     return a.latin.size() > b.latin.size();
                   });
  return table;
}

const Table& table(Scheme scheme) {
  static const std::array<Table, 3> tables = {tableOf(kGost), tableOf(kPassport), tableOf(kCommon)};
  return tables[static_cast<std::size_t>(scheme)];
}

bool isRussianVowel(char c) {
  static const std::string vowels = cp1251::fromUtf8("аеёиоуыэюя").value();
  return vowels.find(c) != std::string::npos;
}

}  // namespace

std::string toLatin(std::string_view folded, Scheme scheme) {
  const Table& t = table(scheme);
  std::string out;
  out.reserve(folded.size() * 2);
  for (const char c : folded) {
    const auto b = static_cast<std::uint8_t>(c);
    if (t.writes[b])
      out += t.latinOf[b];
    else
      out += c;
  }
  return out;
}

std::string fromLatin(std::string_view latin, Scheme scheme) {
  const Table& t = table(scheme);
  const std::string lowered = cp1251::toLower(latin);
  std::string out;
  out.reserve(lowered.size());
  for (std::size_t i = 0; i < lowered.size();) {
    const Table::Reading* read = nullptr;
    for (const Table::Reading& r : t.readings) {
      if (std::string_view(lowered).substr(i, r.latin.size()) == r.latin) {
        read = &r;
        break;
      }
    }
    if (!read) {
      out += lowered[i++];
      continue;
    }
    const bool afterSign = read->afterSign && (out.empty() || !find_text::isWordChar(out.back()));
    const bool afterVowel = afterSign || (!out.empty() && isRussianVowel(out.back()));
    out += afterVowel && read->afterVowel ? *read->afterVowel : read->russian;
    i += read->latin.size();
  }
  return find_text::fold(out);
}

bool hasLatin(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

}  // namespace transliteration
