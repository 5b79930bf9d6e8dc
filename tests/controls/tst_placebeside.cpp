// Placing a window beside its owner: each rule on a screen whose room is
// worked out by hand (a 2-pixel frame, an 8-pixel gap, a window that would
// be 560 x 440 and works at 275 x 150).

#include "controls/PlaceBeside.h"

#include <QTest>

class TestPlaceBeside : public QObject {
  Q_OBJECT

 private slots:
  void places_data();
  void places();
};

void TestPlaceBeside::places_data() {
  QTest::addColumn<QRect>("screen");
  QTest::addColumn<QRect>("owner");
  QTest::addColumn<QSize>("preferred");
  QTest::addColumn<QRect>("placed");
  const QRect screen(0, 0, 1024, 768);
  const QSize usual(560, 440);
  // Room on the right: 1024 - 400 - 8 - 4 = 612.
  QTest::newRow("right, whole") << screen << QRect(0, 100, 400, 373) << usual
                                << QRect(410, 102, 560, 440);
  QTest::newRow("left, whole, when the right is short")
      << screen << QRect(624, 100, 400, 373) << usual << QRect(54, 102, 560, 440);
  // Right 1024 - 700 - 12 = 312, left 300 - 12 = 288.
  QTest::newRow("narrowed on the roomier side")
      << screen << QRect(300, 100, 400, 373) << usual << QRect(710, 102, 312, 440);
  QTest::newRow("narrowed to the right of the screen's edge")
      << screen << QRect(0, 100, 639, 373) << usual << QRect(649, 102, 373, 440);
  // Centred, no side has 275: below 768 - 523 - 12 = 233, above 138.
  QTest::newRow("below, shortened")
      << screen << QRect(193, 150, 639, 373) << usual << QRect(195, 533, 560, 233);
  // Below 768 - 571 - 12 = 185, above 198 - 12 = 186.
  QTest::newRow("above when that is roomier")
      << screen << QRect(193, 198, 639, 373) << usual << QRect(195, 2, 560, 186);
  // Below 96 and above 88 are less than 150: at the bottom edge, over 46 pixels of the owner.
  QTest::newRow("no room: at the roomier edge")
      << screen << QRect(193, 100, 639, 560) << usual << QRect(195, 616, 560, 150);
  QTest::newRow("as tall as the screen at most")
      << screen << QRect(0, 0, 400, 373) << QSize(560, 900) << QRect(410, 2, 560, 764);
  QTest::newRow("moved up onto the screen")
      << screen << QRect(0, 500, 400, 373) << usual << QRect(410, 326, 560, 440);
  QTest::newRow("a second screen") << QRect(1024, 0, 1280, 1024) << QRect(1100, 50, 400, 373)
                                   << usual << QRect(1510, 52, 560, 440);
  QTest::newRow("a screen smaller than the least size")
      << QRect(0, 0, 200, 150) << QRect(0, 0, 100, 100) << usual << QRect(2, 2, 275, 150);
}

void TestPlaceBeside::places() {
  QFETCH(QRect, screen);
  QFETCH(QRect, owner);
  QFETCH(QSize, preferred);
  QFETCH(QRect, placed);
  const TWindowSizes window{preferred, QSize(275, 150), QMargins(2, 2, 2, 2)};
  QCOMPARE(placeBeside(owner, window, screen, 8), placed);
}

QTEST_APPLESS_MAIN(TestPlaceBeside)
#include "tst_placebeside.moc"
