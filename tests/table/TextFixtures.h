#pragma once

// Texts and the carried table for the core's tests of text readers.

#include "table/Cp1251.h"
#include "table/StreetTable.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fixture {

// The Windows-1251 form of a text written in a test.
inline std::string cp1251Of(const QString& text) {
  auto encoded = cp1251::fromUtf8(text.toStdString());
  if (!encoded)
    throw std::invalid_argument("fixture text outside the code page: " + text.toStdString());
  return *encoded;
}

// Windows-1251 text as a QString, for readable comparisons.
inline QString utf8Of(std::string_view bytes) {
  return QString::fromStdString(cp1251::toUtf8(bytes));
}

// The table the program carries (resources/streets.pkt of the source tree), open.
struct CarriedTable {
  CarriedTable() {
    QFile file(qEnvironmentVariable("STREETS_SOURCE_DIR") +
               QStringLiteral("/resources/streets.pkt"));
    if (!file.open(QIODevice::ReadOnly))
      throw std::runtime_error("cannot read " + file.fileName().toStdString());
    block = file.readAll();
    table.open({reinterpret_cast<const std::uint8_t*>(block.constData()),
                static_cast<std::size_t>(block.size())});
  }
  QByteArray block;
  StreetTable table;
};

}  // namespace fixture
