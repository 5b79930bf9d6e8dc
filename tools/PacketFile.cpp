/*
 * Reads a whole file in binary mode and replaces one by way of a temporary beside it.
 */
#include "tools/PacketFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void replaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also lands here, since the write then does nothing and the stream stays
    // failed.
    if (!out.flush())
      throw std::runtime_error("cannot write " + temporary.string());
  }
  // The inner scope has closed the stream before the rename.
  std::filesystem::rename(temporary, path);
}
