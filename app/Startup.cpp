#include "app/Startup.h"

#include "app/UnitMain.h"

#include <QIcon>
#include <QMessageBox>
#include <QResource>

#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    showError(QString::fromUtf8(error.what()));
  }
  return false;
}

void setUpApplication() {
  // The title is the application's name, not its display name: Qt appends a
  // display name to every window caption.
  QCoreApplication::setApplicationName(QStringLiteral("Справочник улиц"));
  // The desktop's launcher for the program, named after its AppStream id.
  QGuiApplication::setDesktopFileName(QStringLiteral(STREETS_APP_ID));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/streets.ico")));
}

std::span<const std::uint8_t> carriedBlock() {
  // The resource is stored uncompressed, so its bytes lie in the program's image.
  const QResource resource(QStringLiteral(":/streets.pkt"));
  if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
    return {};
  }
  return {resource.data(), static_cast<std::size_t>(resource.size())};
}

void showError(const QString& message) {
  QMessageBox::critical(nullptr, QCoreApplication::applicationName(), message);
}

int runMainWindow(std::span<const std::uint8_t> block) {
  std::unique_ptr<TFormMain> form;
  try {
    form = std::make_unique<TFormMain>(block);
  } catch (const std::exception& error) {
    showError(QString::fromUtf8(error.what()));
    return 1;
  }
  form->show();
  return QApplication::exec();
}
