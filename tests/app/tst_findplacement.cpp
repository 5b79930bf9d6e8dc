// Where the find window and the journey window open on screens with little
// room beside the main window (1024 x 768, and 1280 x 1024 at 120 dpi, which
// Qt's scaling makes 1024 x 819): wherever the main window has been moved to
// since the last time, the window opens on the screen, clear of the main
// window, on the side with room, and never smaller than its controls need.

#include "ShownForm.h"

#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestFindPlacement : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setUpApplication(); }
  void init() { QVERIFY(form_.show()); }
  void cleanup() { form_.close(); }

  void opensInFreeRoom_data();
  void opensInFreeRoom();

 private:
  QWidget* window(const QString& name) const { return form_->findChild<QWidget*>(name); }

  ShownForm form_;
};

void TestFindPlacement::opensInFreeRoom_data() {
  QTest::addColumn<QString>("name");  // the window's object name
  QTest::addColumn<int>("key");       // opened with Ctrl+Shift and this key
  QTest::newRow("find window") << u"FindWindow"_s << int(Qt::Key_F);
  QTest::newRow("journey window") << u"JourneyWindow"_s << int(Qt::Key_D);
}

void TestFindPlacement::opensInFreeRoom() {
  QFETCH(QString, name);
  QFETCH(int, key);
  const auto window = [&] { return this->window(name); };
  const QRect screen = form_->screen()->availableGeometry();
  const QSize main = form_->frameGeometry().size();
  // Too narrow beside the centred main window for the find window, which
  // then opens below or above it; at an edge, on the other side.
  QVERIFY(screen.width() - main.width() < 2 * 300);
  enum Side { Right, Left, BelowOrAbove };
  struct Place {
    const char* where;
    QPoint at;  // the main window's frame
    Side side;
  };
  const Place places[] = {
      {"centred", form_->frameGeometry().topLeft(), BelowOrAbove},
      {"at the left edge", {screen.left(), screen.top() + 40}, Right},
      {"at the right edge", {screen.right() + 1 - main.width(), screen.top() + 40}, Left},
      {"bottom left", {screen.left(), screen.bottom() + 1 - main.height()}, Right},
      {"centred again", form_->frameGeometry().topLeft(), BelowOrAbove},
  };
  for (const Place& place : places) {
    if (window())
      window()->close();
    form_->move(place.at);
    form_->activateWindow();
    QVERIFY(QTest::qWaitFor([this] { return form_->isActiveWindow(); }));
    QTest::keyClick(form_.get(), Qt::Key(key), Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(window() && QTest::qWaitFor([&] { return window()->isActiveWindow(); }));
    const QRect found = window()->frameGeometry();
    const QRect owner = form_->frameGeometry();
    QCOMPARE(owner.topLeft(), place.at);
    const QByteArray where = place.where;
    QVERIFY2(screen.contains(found), where);
    QVERIFY2(!found.intersects(owner), where);
    switch (place.side) {
      case Right:
        QVERIFY2(found.left() > owner.right(), where);
        break;
      case Left:
        QVERIFY2(found.right() < owner.left(), where);
        break;
      case BelowOrAbove:
        QVERIFY2(found.top() > owner.bottom() || found.bottom() < owner.top(), where);
        break;
    }
    // Narrowed or shortened to the room, never below what its controls need.
    const QSize least = window()->minimumSizeHint();
    QVERIFY2(window()->width() >= least.width() && window()->height() >= least.height(), where);
  }
}

QTEST_MAIN(TestFindPlacement)
#include "tst_findplacement.moc"
