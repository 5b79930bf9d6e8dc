// make_streets_packet <source.tsv> <out.pkt>
//
// Makes the street table block the program carries from its source (see
// StreetSource.h): a 4-byte little-endian byte count, then the packet. The
// block is written beside the target and renamed over it, so a failed run
// leaves the old block in place.

#include "tools/PacketWriter.h"
#include "tools/StreetSource.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
      throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_streets_packet <source.tsv> <out.pkt>\n";
    return 2;
  }
  try {
    const auto rows = parseStreetSource(readFile(argv[1]));
    writeFile(argv[2], writeDataBlock(streetPacket(rows)));
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
