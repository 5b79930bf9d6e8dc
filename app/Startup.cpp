#include "app/Startup.h"

#include "app/UnitMain.h"
#include "controls/Accessible.h"

#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QRegularExpression>
#include <QResource>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <vector>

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

namespace {

// Qt's messages while the application object connects to the window system,
// and the platforms Qt reported it could not start. Qt's own threads may
// send messages too, hence the lock.
struct Connecting {
  struct Message {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
  };
  std::mutex lock;
  bool active = false;  // while the application object is being made
  QtMessageHandler passOn = nullptr;
  QString program;
  std::vector<Message> held;
  QStringList failedPlatforms;  // "xcb", "wayland", as Qt names them
  QStringList missingPlugins;   // platforms Qt has no plugin for
};

Connecting& connecting() {
  static Connecting state;
  return state;
}

// What is missing for one platform, in the user's words.
QString missingFor(const QString& platform) {
  const QString display = qEnvironmentVariable("DISPLAY");
  if (platform == QLatin1String("xcb")) {
    return display.isEmpty() ? QStringLiteral("нет дисплея X (переменная DISPLAY не задана)")
                             : QStringLiteral("нет связи с дисплеем X «%1»").arg(display);
  }
  if (platform.startsWith(QLatin1String("wayland"))) {
    const QString socket = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    return QStringLiteral("нет композитора Wayland «%1»").arg(socket);
  }
  return QStringLiteral("не запускается платформа Qt «%1»").arg(platform);
}

// REQUIRES: the lock is held.
[[noreturn]] void reportNoWindowSystem(const Connecting& state) {
  QStringList missing;
  for (const QString& platform : state.failedPlatforms)
    missing << missingFor(platform);
  for (const QString& platform : state.missingPlugins)
    missing << QStringLiteral("нет модуля платформы Qt «%1»").arg(platform);
  const QString line = QStringLiteral("%1: не удаётся открыть окно: %2\n")
                           .arg(state.program, missing.join(QStringLiteral("; ")));
  std::fputs(line.toUtf8().constData(), stderr);
  std::fflush(stderr);
  // Qt is half set up: nothing of it is torn down.
  std::_Exit(kNoWindowSystemStatus);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Qt names each platform it could not start before it gives up on them all.
  static const QRegularExpression platformFailure(
      QStringLiteral("^Could not (load|find) the Qt platform plugin \"([^\"]+)\""));
  Connecting& state = connecting();
  std::unique_lock<std::mutex> guard(state.lock);
  if (!state.active) {  // a thread's message after the object was made
    guard.unlock();
    state.passOn(type, context, text);
    return;
  }
  if (const QRegularExpressionMatch failure = platformFailure.match(text); failure.hasMatch()) {
    (failure.captured(1) == QLatin1String("load") ? state.failedPlatforms : state.missingPlugins)
        << failure.captured(2);
  }
  if (type != QtFatalMsg) {
    state.held.push_back(
        {type, context.file, context.function, context.category, context.line, text});
    return;
  }
  if (!state.failedPlatforms.isEmpty() || !state.missingPlugins.isEmpty())
    reportNoWindowSystem(state);
  guard.unlock();
  state.passOn(type, context, text);  // another failure: Qt reports it and aborts
}

QString programName(const char* path) {
  const QString name = QString::fromLocal8Bit(path ? path : "").section(QLatin1Char('/'), -1);
  return name.isEmpty() ? QStringLiteral("streets") : name;
}

}  // namespace

std::unique_ptr<TApplication> makeApplication(int& argc, char** argv) {
  Connecting& state = connecting();
  {
    const std::lock_guard<std::mutex> guard(state.lock);
    state.program = programName(argc > 0 ? argv[0] : nullptr);
    state.active = true;
    state.passOn = qInstallMessageHandler(holdMessage);
  }
  auto application = std::make_unique<TApplication>(argc, argv);
  std::vector<Connecting::Message> messages;
  {
    const std::lock_guard<std::mutex> guard(state.lock);
    state.active = false;
    messages.swap(state.held);
  }
  for (const Connecting::Message& message : messages) {
    const QMessageLogContext context(message.file.constData(), message.line,
                                     message.function.constData(), message.category.constData());
    state.passOn(message.type, context, message.text);
  }
  return application;
}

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

std::span<const std::uint8_t> carriedSchematicBlock() {
  return carriedBytes(QStringLiteral(":/schematic.pkt"));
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
