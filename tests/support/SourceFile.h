#pragma once

#include <QByteArray>
#include <QFile>
#include <QLatin1String>
#include <QtGlobal>

#include <cstdint>
#include <span>

// A file of the source tree (STREETS_SOURCE_DIR, set by CTest), whole; a
// file that cannot be read ends the test.
inline QByteArray readSourceFile(const char* relativePath) {
  QFile file(qEnvironmentVariable("STREETS_SOURCE_DIR") + QLatin1Char('/') +
             QLatin1String(relativePath));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("cannot open %s", qPrintable(file.fileName()));
  return file.readAll();
}

// The bytes of `bytes`, as the core reads them; valid while `bytes` lives unchanged.
inline std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
          static_cast<std::size_t>(bytes.size())};
}
