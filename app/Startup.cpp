#include "app/Startup.h"

#include "app/UnitMain.h"
#include "controls/Accessible.h"

#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QResource>
#include <QTranslator>

#include <exception>

void setUpScreenScaling() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

namespace {

// The text of the exception being handled, whatever its type.
QString currentErrorText() {
  try {
    throw;
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return QStringLiteral("an error of an unknown kind");
  }
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    showError(currentErrorText());
  }
  return false;
}

namespace {

// The texts Qt itself supplies (context menus, standard buttons) in Russian,
// like the rest of the window, whatever the system's language. Debian ships
// them in qt6-translations-l10n; without them those texts stay English.
void loadQtRussianTexts() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

// The icon's 32-pixel rendering, read by Qt's own PNG reader. Left to guess
// the format, a reader asks every image plugin first, and loads each one.
QIcon windowIcon() {
  QImageReader reader(QStringLiteral(":/streets-32.png"), "png");
  reader.setAutoDetectImageFormat(false);
  return QIcon(QPixmap::fromImage(reader.read()));
}

}  // namespace

void setUpApplication() {
  // The title is the application's name, not its display name: Qt appends a
  // display name to every window caption.
  QCoreApplication::setApplicationName(QStringLiteral("Справочник улиц"));
  // The desktop's launcher for the program, named after its AppStream id.
  QGuiApplication::setDesktopFileName(QStringLiteral(STREETS_APP_ID));
  QApplication::setWindowIcon(windowIcon());
  loadQtRussianTexts();
  installControlsAccessibility();
}

namespace {

// A resource stored uncompressed, whose bytes lie in the program's image.
std::span<const std::uint8_t> carriedBytes(const QString& path) {
  const QResource resource(path);
  if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
    return {};
  }
  return {resource.data(), static_cast<std::size_t>(resource.size())};
}

}  // namespace

std::span<const std::uint8_t> carriedBlock() {
  return carriedBytes(QStringLiteral(":/streets.pkt"));
}

std::span<const std::uint8_t> carriedRoutesBlock() {
  return carriedBytes(QStringLiteral(":/routes.pkt"));
}

void showError(const QString& message) {
  QMessageBox::critical(nullptr, QCoreApplication::applicationName(), message);
}

int runMainWindow(std::span<const std::uint8_t> block, std::span<const std::uint8_t> routes) {
  std::unique_ptr<TFormMain> form;
  try {
    form = std::make_unique<TFormMain>(block, routes);
  } catch (...) {
    showError(currentErrorText());
    return 1;
  }
  form->show();
  return QApplication::exec();
}
