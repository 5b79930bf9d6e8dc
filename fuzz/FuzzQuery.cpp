// libFuzzer target: the find window's query parser, the finder answering the
// parsed query over a small table, and the route-list reader. Every input is
// a query (its bytes as UTF-8, valid or not) and, folded, a directions text.
// Nothing may escape; a sanitizer report or a broken promise (checked below)
// is a finding.

#include "table/Cp1251.h"
#include "table/FindQuery.h"
#include "table/FindText.h"
#include "table/RouteLists.h"
#include "table/StreetFinder.h"
#include "table/StreetTable.h"
#include "tools/PacketWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Unlike assert(), this still checks in a build with NDEBUG; libFuzzer reports the abort together
// with the input.
void require(bool promise) {
  if (!promise)
    std::abort();
}

// For literals the code page can hold: value() throws on a failed conversion.
std::string cp(const char* utf8) {
  return cp1251::fromUtf8(utf8).value();
}

// Streets whose texts hold what queries ask for: words, signs, phrases, route lists.
struct SmallTable {
  SmallTable() {
    // Some texts are left out on purpose of coverage: the second street lacks its last one, the
    // third its directions, so absent fields are searched too.
    std::vector<StreetRow> rows = {
        {10, 100, cp("40-летия Победы"), cp("Код 1-001. Заречный р-н, м/р Ямская слобода"),
         cp("трамв. маршр. 2, 4 или трол. маршр. 6 (в часы пик также 3) до ост. \"Гостиный двор\""),
         cp("В честь Победы (1945)")},
        {20,
         100,
         cp("Молодёжная"),
         cp("р-н Кировский. Между ул. Садовой и пер. Конным"),
         cp("от автовокзала авт. маршр. 105, 110 (сезонный), 120 до ост. \"Школа № 3\"\nдалее"),
         {}},
        {30, 100, cp("Садовая"), cp("Заводской р-н"), {}, cp("ж.-д. пл. 14 км")},
    };
    block = writeDataBlock(streetPacket(rows));
    table.open(block);
  }
  // Declared before the table, so the bytes are destroyed after the table opened on them.
  std::vector<std::uint8_t> block;
  StreetTable table;
};

void checkTerms(const FindQuery& query) {
  for (const FindTerm& term : query.terms()) {
    // Must come first: the word-start check below reads text[0].
    require(!term.text.empty());
    // Folding must be idempotent: a term is already folded, and folding it again changes nothing.
    require(find_text::fold(term.text) == term.text);
    require(term.atWordStart == find_text::isWordChar(term.text[0]));
    if (term.kind == FindTerm::Kind::Route)
      require(term.vehicles != 0 && isRouteNumber(term.text));
  }
  // Holds one way only: an empty query has no terms, but a query without terms need not count as
  // empty.
  require(!query.isEmpty() || query.terms().empty());
}

void checkAnswer(const StreetFinder& finder, const StreetTable& table, const FindQuery& query,
                 FindFields fields) {
  const std::vector<int> rows = finder.find(query, fields);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    require(rows[i] >= 0 && rows[i] < table.recordCount());
    // Strictly ascending, which rules out duplicates as well as disorder.
    require(i == 0 || rows[i - 1] < rows[i]);
  }
  for (int row = 0; row < table.recordCount(); ++row) {
    const StreetRecord& record = table.recordInNameOrder(row);
    // Asked for every row, even those find() did not return, so the span rules must hold there
    // too.
    const FindHighlights highlights = finder.highlights(query, fields, row);
    for (std::size_t field = 0; field < kFindFieldCount; ++field) {
      std::size_t end = 0;
      for (const FindSpan& span : highlights[field]) {
        // Spans may touch but not overlap: after one at 3 of length 4, end is 7, and the next may
        // start at 7 but not at 6.
        require(span.length > 0 && span.at >= end);
        end = span.at + span.length;
        // The bound is the record's own text in bytes, not its folded form.
        require(end <= streetText(record, kStreetTextFields[field]).size());
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built once, on the first input, and reused by the rest; the finder is constructed from the
  // table, so the order of these two matters.
  static SmallTable small;
  static StreetFinder finder(small.table);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const FindQuery query = FindQuery::parse(text);
  checkTerms(query);
  // The first byte does double duty as query text and field set. It is passed on unmasked, 0 (no
  // field) included; an empty input has no byte to read.
  const auto fields = static_cast<FindFields>(size == 0 ? kAllFindFields : data[0]);
  checkAnswer(finder, small.table, query, fields);
  checkAnswer(finder, small.table, query, kAllFindFields);

  const std::string folded = find_text::fold(text);
  for (const RouteMention& mention : readRouteMentions(folded)) {
    require(mention.vehicleAt + mention.vehicleLength <= mention.numberAt);
    // Checked before the substr() below, which throws when the start is past the end and silently
    // shortens a length that runs over.
    require(mention.numberAt + mention.numberLength <= folded.size());
    require(isRouteNumber(std::string_view(folded).substr(mention.numberAt, mention.numberLength)));
  }
  return 0;
}
