/*
 * Checks which glyph image a TFlatButton shows, how its edge follows the mouse and that a click
 * leaves the focus alone. glyphStrip() makes a strip with a distinct colour per state, so one
 * pixel of the grabbed button tells which image was drawn. The hover and focus tests need a shown
 * window and wait for it, while the others grab a button that is never shown.
 */
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "TestPalette.h"
#include "controls/FlatButton.h"

namespace {

const QColor kKey(255, 0, 255);  // the strip's transparent colour
const QColor kNormal(200, 0, 0);
const QColor kDisabled(0, 150, 0);
constexpr int kImageSize = 6;

// `imageCount` square images side by side, each filled with its state's
// colour, with the transparent colour in its bottom-left corner.
QPixmap glyphStrip(int imageCount) {
  // This format has no alpha channel, so transparency can only come from the key colour in the
  // corner.
  QImage strip(kImageSize * imageCount, kImageSize, QImage::Format_RGB32);
  // One colour per image, normal first, so imageCount must not exceed 2.
  const QColor colours[] = {kNormal, kDisabled};
  for (int i = 0; i < imageCount; ++i) {
    const QRect image(i * kImageSize, 0, kImageSize, kImageSize);
    // The temporary painter ends with this statement, so it is no longer active on the strip when
    // the next line writes a pixel directly.
    QPainter(&strip).fillRect(image, colours[i]);
    strip.setPixelColor(image.left(), image.bottom(), kKey);
  }
  return QPixmap::fromImage(strip);
}

}  // namespace

class TestFlatButton : public QObject {
  Q_OBJECT

 private slots:
  // A 10 x 10 button with a 6 x 6 glyph: the glyph's top-left at (2, 2).
  void showsTheImageOfItsState_data() {
    QTest::addColumn<int>("imageCount");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("glyph");

    QTest::newRow("normal") << 2 << false << true << kNormal;
    QTest::newRow("disabled image") << 2 << false << false << kDisabled;
    QTest::newRow("normal, only image") << 1 << false << true << kNormal;
    QTest::newRow("from file, normal") << 2 << true << true << kNormal;
    // setGlyphFile() is given no image count, so the button itself has to take the 12 x 6 file as
    // two images.
    QTest::newRow("from file, disabled image") << 2 << true << false << kDisabled;
  }

  void showsTheImageOfItsState() {
    QFETCH(int, imageCount);
    QFETCH(bool, fromFile);
    QFETCH(bool, enabled);
    QFETCH(QColor, glyph);

    TFlatButton button;
    button.setPalette(testPalette());
    button.resize(10, 10);
    QTemporaryDir dir;
    if (fromFile) {
      const QString path = dir.filePath(QStringLiteral("glyph.bmp"));
      // BMP keeps the exact colours, which both the key colour and the comparisons below rely on.
      QVERIFY(glyphStrip(imageCount).save(path));
      button.setGlyphFile(path);
    } else {
      button.setGlyph(glyphStrip(imageCount), imageCount);
    }
    button.setEnabled(enabled);
    const QImage image = button.grab().toImage();

    const QColor face = testPalette().color(QPalette::Button);
    QCOMPARE(image.pixelColor(0, 0), face);  // flat at rest
    QCOMPARE(image.pixelColor(4, 4), glyph);
    // The glyph covers 2 to 7 both ways, as (10 - 6) / 2 = 2. Its bottom-left pixel is therefore
    // (2, 7), where the button face must show through.
    QCOMPARE(image.pixelColor(2, 7), face);  // the transparent corner
    // If the whole strip were drawn, the second image would begin at this column.
    QCOMPARE(image.pixelColor(8, 4), face);  // right of the glyph
  }

  void greysTheOnlyImageWhenDisabled() {
    TFlatButton button;
    button.resize(10, 10);
    button.setGlyph(glyphStrip(1), 1);
    button.setEnabled(false);
    const QColor shown = button.grab().toImage().pixelColor(4, 4);
    QVERIFY(shown != kNormal);
    // The original colour has red 200 and green 0; nearly equal channels mean that the colour is
    // gone.
    QVERIFY(std::abs(shown.red() - shown.green()) < 16);
  }

  // Flat at rest, a raised edge under the mouse, a sunken edge and the glyph
  // one pixel right and down while pressed. A 10 x 10 button, 6 x 6 glyph.
  void edgeFollowsTheMouse_data() {
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QPalette::ColorRole>("topEdge");
    QTest::addColumn<QPalette::ColorRole>("bottomEdge");
    QTest::addColumn<QPoint>("glyphAt");

    using R = QPalette::ColorRole;
    QTest::newRow("at rest") << false << false << R::Button << R::Button << QPoint(2, 2);
    QTest::newRow("mouse over") << true << false << R::Light << R::Dark << QPoint(2, 2);
    QTest::newRow("pressed") << true << true << R::Dark << R::Light << QPoint(3, 3);
  }

  void edgeFollowsTheMouse() {
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(QPalette::ColorRole, topEdge);
    QFETCH(QPalette::ColorRole, bottomEdge);
    QFETCH(QPoint, glyphAt);

    QWidget window;
    window.resize(40, 40);
    auto* button = new TFlatButton(&window);
    button->setPalette(testPalette());
    button->setGeometry(10, 10, 10, 10);
    button->setGlyph(glyphStrip(2), 2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The pointer first goes to a spot outside the button, which covers 10 to 19, so that each row
    // starts unhovered.
    QTest::mouseMove(&window, QPoint(35, 35));
    if (hovered) {
      QTest::mouseMove(button, QPoint(5, 5));
      // The enter event may arrive late, so this polls until the button has noticed the mouse.
      QTRY_VERIFY(button->underMouse());
    }
    // Sets the pressed look directly, with no mouse press and no clicked signal.
    button->setDown(pressed);

    const QImage image = button->grab().toImage();
    QCOMPARE(image.pixelColor(5, 0), testPalette().color(topEdge));
    QCOMPARE(image.pixelColor(0, 5), testPalette().color(topEdge));
    QCOMPARE(image.pixelColor(5, 9), testPalette().color(bottomEdge));
    QCOMPARE(image.pixelColor(9, 5), testPalette().color(bottomEdge));
    const QColor face = testPalette().color(QPalette::Button);
    QCOMPARE(image.pixelColor(glyphAt + QPoint(1, 0)), kNormal);
    QCOMPARE(image.pixelColor(glyphAt + QPoint(5, 4)), kNormal);
    // The pixel just left of the glyph. When pressed it is (2, 5), which the unshifted glyph would
    // cover, so face colour there proves the move to the right.
    QCOMPARE(image.pixelColor(glyphAt - QPoint(1, 0) + QPoint(0, 2)), face);
  }

  void clicksWithoutTakingTheFocus() {
    QWidget window;
    auto* button = new TFlatButton(&window);
    button->setGeometry(0, 0, 19, 19);
    window.show();
    window.activateWindow();
    // A widget in an inactive window never reports focus, so without this wait the hasFocus()
    // check below would pass whatever the click did.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(!button->hasFocus());
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
  }
};

QTEST_MAIN(TestFlatButton)
#include "tst_flatbutton.moc"
