#pragma once

// Small street packets for the core's tests, made with the packet writer.

#include "table/Cp1251.h"
#include "tools/PacketWriter.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace fixture {

// The Windows-1251 form of UTF-8 text written in a test.
inline std::string cp(const char* utf8) {
  auto encoded = cp1251::fromUtf8(utf8);
  if (!encoded)
    throw std::invalid_argument(std::string("fixture text outside the code page: ") + utf8);
  return *encoded;
}

// Windows-1251 text shown as a QString, for readable comparisons.
inline QString shown(std::string_view cp1251Text) {
  return QString::fromStdString(cp1251::toUtf8(cp1251Text));
}

inline std::vector<std::uint8_t> blockOf(const std::vector<StreetRow>& rows) {
  return writeDataBlock(streetPacket(rows));
}

// Streets named `names` (UTF-8) in this order, with STREET 10, 20, 30 …
inline std::vector<StreetRow> namedRows(const std::vector<const char*>& names) {
  std::vector<StreetRow> rows;
  for (const char* name : names) {
    const auto street = static_cast<std::int32_t>(10 * (rows.size() + 1));
    rows.push_back({street, 100, cp(name), cp("р-н Центральный"), cp("авт. маршр. 1"), {}});
  }
  return rows;
}

inline QByteArray toQByteArray(std::span<const std::uint8_t> bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

inline std::span<const std::uint8_t> asBytes(const QByteArray& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
          static_cast<std::size_t>(bytes.size())};
}

}  // namespace fixture
