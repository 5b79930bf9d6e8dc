// Start-up and the application object: a block that cannot be read ends
// start-up with its whole reason in an error box and no window; an exception
// of any type that escapes an event handler is shown in an error box, and the
// program goes on with the window in step with its search box.

#include "ShownForm.h"
#include "controls/RecordGrid.h"
#include "table/TablePacket.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// What a handler throws.
enum class Failure { StdException, Integer, OtherClass };

struct NotAStdException {};

}  // namespace

Q_DECLARE_METATYPE(Failure)

namespace {

[[noreturn]] void fail(Failure failure) {
  switch (failure) {
    case Failure::StdException:
      throw std::runtime_error("the handler failed");
    case Failure::Integer:
      throw 42;
    case Failure::OtherClass:
      throw NotAStdException();
  }
  std::abort();
}

// An object whose handler fails on user events and counts the others.
class FailingHandler final : public QObject {
 public:
  explicit FailingHandler(Failure failure) : failure_(failure) {}
  int delivered = 0;

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User)
      fail(failure_);
    if (event->type() == QEvent::User + 1)
      ++delivered;
    return QObject::event(event);
  }

 private:
  Failure failure_;
};

// The caption and text of the next error box, which it then closes.
struct ErrorBox {
  QString caption;
  QString text;
  int shown = 0;

  void closeNext(QObject* context) {
    QTimer::singleShot(0, context, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        caption = box->windowTitle();
        text = box->text();
        ++shown;
        box->close();
      }
    });
  }
};

std::vector<std::uint8_t> carriedCopy() {
  const auto block = carriedBlock();
  return {block.begin(), block.end()};
}

QByteArray bytes(std::initializer_list<int> values) {
  QByteArray array;
  for (const int value : values)
    array.append(static_cast<char>(value));
  return array;
}

}  // namespace

class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase() { application_.reset(); }

  void escapingExceptionIsShownAndTheLoopGoesOn_data();
  void escapingExceptionIsShownAndTheLoopGoesOn();
  void failureBetweenTheFilterStepsKeepsTheViewInStep();
  void damagedBlockEndsStartUp_data();
  void damagedBlockEndsStartUp();
  void damagedRouteBlockEndsStartUp();

 private:
  void expectRefusedAtStart(std::span<const std::uint8_t> block,
                            std::span<const std::uint8_t> routes, const QString& shown);

  int argc_ = 1;
  char name_[12] = "tst_startup";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<TApplication> application_;
};

void TestStartup::initTestCase() {
  application_ = std::make_unique<TApplication>(argc_, argv_);
  setUpApplication();
}

void TestStartup::escapingExceptionIsShownAndTheLoopGoesOn_data() {
  QTest::addColumn<Failure>("failure");
  QTest::addColumn<QString>("shown");
  QTest::newRow("std::exception") << Failure::StdException << QStringLiteral("the handler failed");
  const QString unknown = QStringLiteral("an error of an unknown kind");
  QTest::newRow("int") << Failure::Integer << unknown;
  QTest::newRow("another class") << Failure::OtherClass << unknown;
}

void TestStartup::escapingExceptionIsShownAndTheLoopGoesOn() {
  QFETCH(Failure, failure);
  QFETCH(QString, shown);
  ErrorBox box;
  box.closeNext(this);
  FailingHandler handler(failure);
  QEvent failing(QEvent::User);
  QVERIFY(!QCoreApplication::sendEvent(&handler, &failing));
  QCOMPARE(box.caption, QStringLiteral("Справочник улиц"));
  QCOMPARE(box.text, shown);

  QCoreApplication::postEvent(&handler, new QEvent(QEvent::Type(QEvent::User + 1)));
  QCoreApplication::sendPostedEvents(&handler);
  QCOMPARE(handler.delivered, 1);
}

void TestStartup::failureBetweenTheFilterStepsKeepsTheViewInStep() {
  // Typing switches the filter on, then sets its condition; a handler of the
  // first step's data-change event fails. The second step still happens, so
  // the view ends on the box's text, and the failure is passed on. (The
  // handler is called directly here: an exception that crosses Qt's own
  // event delivery leaks what Qt's frames held.)
  ShownForm form;
  QVERIFY(form.show());
  auto* link = form->findChild<TStreetsDataLink*>(QStringLiteral("dsStreets"));
  bool armed = true;
  connect(link, &TStreetsDataLink::dataChange, this, [&armed] {
    if (std::exchange(armed, false))
      throw std::runtime_error("a handler failed");
  });
  const QString letter = QStringLiteral("Л");
  auto* edit = form.find<QLineEdit>("Edit");
  {
    const QSignalBlocker quiet(edit);
    edit->setText(letter);
  }
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, form->EditChange(edit->text()));
  QCoreApplication::processEvents();

  const StreetTable& table = form->streets();
  QVERIFY(table.count() > 0 && table.count() < 1331);
  for (int row = 0; row < table.count(); ++row) {
    QVERIFY(
        QString::fromStdString(StreetTable::fieldText(table.recordAt(row), StreetField::Descript))
            .startsWith(letter));
  }
  QCOMPARE(form.find<TRecordGrid>("DBGrid1")->model()->rowCount(), table.count());
  QCOMPARE(form.find<QLabel>("lCount")->text(),
           QStringLiteral("Запись 1 из %1").arg(table.count()));
}

void TestStartup::damagedBlockEndsStartUp_data() {
  QTest::addColumn<QByteArray>("damage");  // bytes written over the packet
  QTest::addColumn<int>("at");             // from the packet's first byte
  QTest::addColumn<QString>("shown");      // the whole message

  // STREET's name (offset 24) with a NUL inside: the message goes on after it.
  QTest::newRow("NUL in a column's name")
      << bytes({6, 'S', 'T', 0, 'E', 'E', 'T'}) << 24
      << QStringLiteral(R"(street table: column 1 ("ST\x00EET") at offset 24: )"
                        R"(unknown column "ST\x00EET")");
  QTest::newRow("bad signature") << bytes({0x97}) << 0
                                 << QStringLiteral(
                                        "street table: header at offset 0: the "
                                        "signature is 3185580439, not that of a table "
                                        "packet");
  QTest::newRow("record count beyond the bytes")
      << bytes({0xFF, 0xFF, 0xFF, 0xFF}) << 14
      << QStringLiteral(
             "street table: records at offset 333: the header's record count "
             "4294967295 needs at least 12884901885 bytes, but 322098 remain");
  QTest::newRow("name length past its width")
      << bytes({0x41}) << 333 + 11
      << QStringLiteral(
             "street table: record 1 at offset 333: the DESCRIPT text of 65 bytes is longer "
             "than its width of 64");
}

void TestStartup::damagedBlockEndsStartUp() {
  QFETCH(QByteArray, damage);
  QFETCH(int, at);
  QFETCH(QString, shown);
  std::vector<std::uint8_t> block = carriedCopy();
  std::copy(damage.begin(), damage.end(), block.begin() + 4 + at);
  expectRefusedAtStart(block, carriedRoutesBlock(), shown);
}

void TestStartup::damagedRouteBlockEndsStartUp() {
  const auto carried = carriedRoutesBlock();
  std::vector<std::uint8_t> routes(carried.begin(), carried.end());
  routes[4] = 0x97;  // the packet's signature
  expectRefusedAtStart(carriedBlock(), routes,
                       QStringLiteral("route table: header at offset 0: the signature is "
                                      "3185580439, not that of a table packet"));
}

void TestStartup::expectRefusedAtStart(std::span<const std::uint8_t> block,
                                       std::span<const std::uint8_t> routes, const QString& shown) {
  // No window of the program is ever shown.
  struct ShowWatch : QObject {
    int shownWindows = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show && qobject_cast<TFormMain*>(watched))
        ++shownWindows;
      return false;
    }
  } watch;
  application_->installEventFilter(&watch);
  ErrorBox box;
  box.closeNext(this);
  QCOMPARE(runMainWindow(block, routes), 1);
  application_->removeEventFilter(&watch);
  QCOMPARE(box.shown, 1);
  QCOMPARE(box.text, shown);
  QCOMPARE(watch.shownWindows, 0);
  for (const QWidget* window : QApplication::topLevelWidgets())
    QVERIFY(!qobject_cast<const TFormMain*>(window));
}

QTEST_APPLESS_MAIN(TestStartup)
#include "tst_startup.moc"
