/*
 * Checks that a TCaptionBar paints its border, background and text from the palette's WindowText,
 * Dark and HighlightedText roles, and that it exposes its text to accessibility without taking
 * focus. The painting tests grab the bar into an image, then probe fixed points and count pixels
 * of an exact colour.
 */
#include <QAccessible>
#include <QImage>
#include <QPalette>
#include <QTest>

#include "controls/CaptionBar.h"

namespace {

// Setting a role without naming a group sets it for Active, Inactive and Disabled alike. A test
// that needs a different Disabled colour must overwrite it afterwards.
QPalette paletteWith(const QColor& dark, const QColor& highlightedText, const QColor& windowText) {
  QPalette palette;
  palette.setColor(QPalette::Dark, dark);
  palette.setColor(QPalette::HighlightedText, highlightedText);
  palette.setColor(QPalette::WindowText, windowText);
  return palette;
}

// Counts exact matches only, so blended pixels at the edges of antialiased text are not counted.
int countPixels(const QImage& image, const QColor& color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      count += image.pixelColor(x, y) == color ? 1 : 0;
    }
  }
  return count;
}

}  // namespace

class TestCaptionBar : public QObject {
  Q_OBJECT

 private slots:
  // Background, border and text take the palette of the moment they paint.
  void coloursFollowThePalette() {
    TCaptionBar bar;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);  // whole pixels in the text colour
    bar.setFont(font);
    bar.setText(QStringLiteral(" Проезд:"));
    bar.resize(450, 17);

    const QPalette palettes[] = {
        paletteWith(QColor(128, 128, 128), QColor(255, 255, 255), QColor(0, 0, 0)),
        paletteWith(QColor(0, 0, 120), QColor(250, 250, 0), QColor(200, 0, 0)),
    };
    // The same bar goes through both palettes, so a colour kept from the first pass would fail in
    // the second.
    for (const QPalette& palette : palettes) {
      bar.setPalette(palette);
      const QImage image = bar.grab().toImage();
      // Opposite corners of the 450 x 17 bar show the border; (1, 1) lies just inside it, so the
      // border is one pixel thick there.
      QCOMPARE(image.pixelColor(0, 0), palette.color(QPalette::WindowText));
      QCOMPARE(image.pixelColor(449, 16), palette.color(QPalette::WindowText));
      QCOMPARE(image.pixelColor(1, 1), palette.color(QPalette::Dark));
      QCOMPARE(image.pixelColor(440, 8), palette.color(QPalette::Dark));
      // The threshold asks only that text is visible, without depending on exact letter shapes.
      QVERIFY(countPixels(image, palette.color(QPalette::HighlightedText)) > 20);
    }
  }

  // A disabled bar paints in the palette's Active colours, not the Disabled
  // ones Qt switches it to.
  void disabledBarKeepsItsColours() {
    QPalette palette = paletteWith(QColor(0, 0, 120), QColor(250, 250, 0), QColor(200, 0, 0));
    for (const QPalette::ColorRole role :
         {QPalette::Dark, QPalette::HighlightedText, QPalette::WindowText})
      palette.setColor(QPalette::Disabled, role, QColor(1, 2, 3));
    TCaptionBar bar;
    bar.setPalette(palette);
    bar.setText(QStringLiteral(" Проезд:"));
    bar.resize(450, 17);
    bar.setEnabled(false);
    const QImage image = bar.grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(200, 0, 0));
    QCOMPARE(image.pixelColor(440, 8), QColor(0, 0, 120));
    QCOMPARE(countPixels(image, QColor(1, 2, 3)), 0);
  }

  void isANamedNonFocusStop() {
    TCaptionBar bar;
    bar.setText(QStringLiteral(" Описание:"));
    QCOMPARE(bar.focusPolicy(), Qt::NoFocus);
    // Qt keeps ownership of the returned interface, so it is not deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&bar);
    QVERIFY(accessible != nullptr);
    // The leading space is part of the name: the text is passed on untrimmed.
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral(" Описание:"));
  }
};

QTEST_MAIN(TestCaptionBar)
#include "tst_captionbar.moc"
