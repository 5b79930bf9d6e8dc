// The frame an X11 window manager gives the main window: the window asks in
// the Motif hints (_MOTIF_WM_HINTS) for a title bar and a close box only,
// and Openbox, running on the test's own X server, lets it be moved and
// closed but neither resized nor maximised.

#include "ShownForm.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The Motif hints' fields and the bits the window manager reads in them.
enum MotifField { kFlags, kFunctions, kDecorations };
constexpr std::uint32_t kHasFunctions = 1U << 0;
constexpr std::uint32_t kHasDecorations = 1U << 1;
constexpr std::uint32_t kMove = 1U << 2;
constexpr std::uint32_t kClose = 1U << 5;
constexpr std::uint32_t kBorder = 1U << 1;
constexpr std::uint32_t kTitle = 1U << 3;

xcb_connection_t* connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char* name) {
  const auto cookie =
      xcb_intern_atom(connection(), 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection(), cookie, nullptr);
  const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return found;
}

// The 32-bit values of a window's property; empty when it has none.
std::vector<std::uint32_t> windowProperty(xcb_window_t window, const char* name) {
  const auto cookie =
      xcb_get_property(connection(), 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection(), cookie, nullptr);
  std::vector<std::uint32_t> values;
  if (reply && reply->format == 32) {
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    values.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return values;
}

QString atomName(xcb_atom_t atom) {
  xcb_get_atom_name_reply_t* reply =
      xcb_get_atom_name_reply(connection(), xcb_get_atom_name(connection(), atom), nullptr);
  QString name;
  if (reply) {
    name = QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
  }
  std::free(reply);
  return name;
}

xcb_window_t rootWindow() {
  return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

}  // namespace

class TestWindowFrame : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void asksForATitleAndACloseBoxOnly();

 private:
  QProcess windowManager_;
};

void TestWindowFrame::initTestCase() {
  QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on an X server");
  const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
  QVERIFY2(!openbox.isEmpty(), "Openbox is needed (scripts/install-deps.sh test)");
  windowManager_.start(openbox, {QStringLiteral("--sm-disable")});
  QVERIFY(windowManager_.waitForStarted());
  // A window manager marks the root window once it manages the screen.
  QTRY_VERIFY_WITH_TIMEOUT(!windowProperty(rootWindow(), "_NET_SUPPORTING_WM_CHECK").empty(),
                           30000);
}

void TestWindowFrame::cleanupTestCase() {
  windowManager_.terminate();
  windowManager_.waitForFinished();
}

void TestWindowFrame::asksForATitleAndACloseBoxOnly() {
  ShownForm form;
  QVERIFY(form.show());
  const auto window = static_cast<xcb_window_t>(form->winId());

  const std::vector<std::uint32_t> hints = windowProperty(window, "_MOTIF_WM_HINTS");
  QVERIFY(hints.size() >= 3);
  QCOMPARE(hints[kFlags], kHasFunctions | kHasDecorations);
  QCOMPARE(hints[kFunctions], kMove | kClose);      // no resizing, minimising or maximising
  QCOMPARE(hints[kDecorations], kBorder | kTitle);  // no resize handles, menu or boxes

  // What Openbox allows, once it has taken the window.
  QStringList allowed;
  QTRY_VERIFY_WITH_TIMEOUT(!windowProperty(window, "_NET_WM_ALLOWED_ACTIONS").empty(), 30000);
  for (const std::uint32_t action : windowProperty(window, "_NET_WM_ALLOWED_ACTIONS"))
    allowed << atomName(action);
  for (const char* kept : {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"})
    QVERIFY2(allowed.contains(QLatin1String(kept)), qPrintable(allowed.join(u' ')));
  for (const char* refused :
       {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
    QVERIFY2(!allowed.contains(QLatin1String(refused)), qPrintable(allowed.join(u' ')));
}

QTEST_MAIN(TestWindowFrame)
#include "tst_windowframe.moc"
