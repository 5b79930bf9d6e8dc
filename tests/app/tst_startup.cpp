// The application object: an exception that escapes an event handler is
// shown in an error box, and the program goes on.

#include "app/Startup.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// An object whose handler fails on user events and counts the others.
class FailingHandler final : public QObject {
 public:
  int delivered = 0;

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User)
      throw std::runtime_error("the handler failed");
    if (event->type() == QEvent::User + 1)
      ++delivered;
    return QObject::event(event);
  }
};

}  // namespace

class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  void escapingExceptionIsShownAndTheLoopGoesOn();
};

void TestStartup::escapingExceptionIsShownAndTheLoopGoesOn() {
  int argc = 1;
  char name[] = "tst_startup";
  char* argv[] = {name, nullptr};
  TApplication application(argc, argv);
  setUpApplication();

  QString caption;
  QString text;
  QTimer::singleShot(0, &application, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      caption = box->windowTitle();
      text = box->text();
      box->close();
    }
  });
  FailingHandler handler;
  QEvent failing(QEvent::User);
  QVERIFY(!QCoreApplication::sendEvent(&handler, &failing));
  QCOMPARE(caption, QStringLiteral("Справочник улиц"));
  QCOMPARE(text, QStringLiteral("the handler failed"));

  QCoreApplication::postEvent(&handler, new QEvent(QEvent::Type(QEvent::User + 1)));
  QCoreApplication::sendPostedEvents(&handler);
  QCOMPARE(handler.delivered, 1);
}

QTEST_APPLESS_MAIN(TestStartup)
#include "tst_startup.moc"
