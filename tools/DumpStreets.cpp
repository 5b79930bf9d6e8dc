// dump_streets <streets.pkt> [STREET …]
// dump_streets <streets.pkt> --random COUNT --seed SEED
//
// Prints streets of a table block as UTF-8 text, read through the program's
// own reader (StreetTable over the block): the records with the STREET
// numbers given, or COUNT records drawn at random without repeats, the same
// ones for the same seed and block size, in name order. Each record is its
// STREET and name on one line, then its location, directions and note, each
// on a line of its own after a caption; a line feed inside a text is shown
// as "\n".

#include "table/StreetTable.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("not a number: " + std::string(text));
  return value;
}

std::string oneLine(std::string text) {
  std::string shown;
  for (const char c : text)
    shown += c == '\n' ? std::string("\\n") : std::string(1, c);
  return shown;
}

void print(const StreetRecord& record) {
  std::cout << *record.street << '\t' << StreetTable::fieldText(record, StreetField::Descript)
            << '\n';
  const std::pair<const char*, StreetField> texts[] = {{"GEOCONT", StreetField::Geocont},
                                                       {"GEOPLACE", StreetField::Geoplace},
                                                       {"NAMEDESC", StreetField::Namedesc}};
  for (const auto& [caption, field] : texts) {
    const bool present = record.*streetColumn(field).text != std::nullopt;
    std::cout << "  " << caption << ": "
              << (present ? oneLine(StreetTable::fieldText(record, field)) : "<null>") << '\n';
  }
}

// `count` distinct rows of `rows`, drawn with `seed`, in ascending order.
std::vector<int> drawRows(int rows, int count, unsigned seed) {
  std::vector<int> all(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i)
    all[static_cast<std::size_t>(i)] = i;
  std::mt19937 random(seed);
  // A partial Fisher–Yates shuffle written out, so that the draw does not
  // depend on how a standard library implements std::shuffle.
  const int wanted = std::min(count, rows);
  for (int i = 0; i < wanted; ++i) {
    const int j = i + static_cast<int>(random() % static_cast<unsigned>(rows - i));
    std::swap(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(j)]);
  }
  all.resize(static_cast<std::size_t>(wanted));
  std::sort(all.begin(), all.end());
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << "usage: dump_streets <streets.pkt> [STREET …]\n"
                 "       dump_streets <streets.pkt> --random COUNT --seed SEED\n";
    return 2;
  }
  try {
    const std::vector<std::uint8_t> block = readFile(std::string(args[0]));
    StreetTable table;
    table.open(block);
    if (args.size() == 5 && args[1] == "--random" && args[3] == "--seed") {
      const auto seed = static_cast<unsigned>(number(args[4]));
      for (const int row : drawRows(table.recordCount(), number(args[2]), seed))
        print(table.recordInNameOrder(row));
      return 0;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
      const int wanted = number(args[i]);
      bool found = false;
      for (int row = 0; row < table.recordCount() && !found; ++row) {
        const StreetRecord& record = table.recordInNameOrder(row);
        if (*record.street == wanted) {
          print(record);
          found = true;
        }
      }
      if (!found)
        throw std::invalid_argument("no STREET " + std::string(args[i]));
    }
  } catch (const std::exception& e) {
    std::cerr << "dump_streets: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
