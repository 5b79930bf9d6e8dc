#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The file handling the packet tools share.

// The whole file. Throws std::runtime_error when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);

// Writes `bytes` beside `path` and renames them over it, so that a failed
// run leaves the old file in place. Throws std::runtime_error or
// std::filesystem::filesystem_error.
void replaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
