/*
 * Checks three things in turn: the rounding and error results of MulDiv, the bands GradientFill
 * draws, and how TGradientBox stores its settings and paints itself. The fill is judged against
 * expectedPixel, which works out each pixel from its position alone, so the banding loop is
 * compared with a calculation of another shape. Landmark rows with hand-worked greys back that up,
 * and CountingDevice counts drawing calls instead of pixels. The box tests reuse the same expected
 * images through grab(), then cover palette lookup, immediate repainting and the paint callback.
 */
#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>

#include "controls/GrdBox.h"
#include "controls/MulDiv.h"
#include "controls/SystemColor.h"
#include "tests/support/FixedPaintDevice.h"

namespace {

// Pixels the fill must not touch start out in this colour.
const QRgb kUntouched = qRgb(12, 34, 56);

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// Decides which side of the rectangle is divided into bands: the height for these two directions,
// the width for the others.
bool isVertical(TGrdDirection direction) {
  return direction == gdTopToBottom || direction == gdBottomToTop;
}

// The colour the gradient gives the pixel at p, worked out for that pixel
// alone: which band its offset falls in, and that band's colour rounded in
// floating point (std::lround rounds halves away from zero).
QRgb expectedPixel(const QRect& rect, const QColor& start, const QColor& end,
                   TGrdDirection direction, int colorCount, QPoint p) {
  // An empty rectangle contains no point, so it leaves here. The clamp and division below need an
  // extent of at least 1 and rely on this.
  if (!rect.contains(p)) {
    return kUntouched;
  }
  // Bands are numbered from the top or left edge in each direction, so a reversed direction swaps
  // the colours, not the numbering. With gdRightToLeft, band 0 is the leftmost and has the end
  // colour.
  const bool startFirst = direction == gdTopToBottom || direction == gdLeftToRight;
  const QColor first = startFirst ? start : end;
  const QColor last = startFirst ? end : start;
  const int extent = isVertical(direction) ? rect.height() : rect.width();
  const int offset = isVertical(direction) ? p.y() - rect.top() : p.x() - rect.left();
  // A count of 0 becomes one band, and a count above the extent becomes one band per pixel, which
  // keeps extent / bands at 1 or more.
  const int bands = std::clamp(colorCount, 1, extent);
  const int band = offset / (extent / bands);
  // Integer division can leave pixels over: extent 300 with 64 bands gives bands of 4 pixels, 256
  // in all, and the 44 pixels left at the bottom or right take the last band's colour.
  if (band >= bands) {
    return last.rgb();  // the remainder past the last whole band
  }
  // With one band the divisor bands - 1 below would be zero.
  if (bands == 1) {
    return first.rgb();
  }
  // The rounding applies to the signed difference, so rising and falling channels are not mirror
  // images. For band 1 of 3, 0 to 255 gives 0 + 128 = 128, while 255 to 0 gives 255 - 128 = 127.
  const auto channel = [&](int from, int to) {
    return from + static_cast<int>(std::lround(double(band) * (to - from) / (bands - 1)));
  };
  return qRgb(channel(first.red(), last.red()), channel(first.green(), last.green()),
              channel(first.blue(), last.blue()));
}

QImage expectedImage(QSize size, const QRect& rect, const QColor& start, const QColor& end,
                     TGrdDirection direction, int colorCount) {
  // No initial fill is needed, because the loops write each pixel, those outside the rectangle
  // included.
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      image.setPixel(x, y, expectedPixel(rect, start, end, direction, colorCount, QPoint(x, y)));
    }
  }
  return image;
}

// The count is narrowed to 8 bits here, while expectedImage takes its int as it is. The two agree
// only for counts from 0 to 255; a test of larger or negative counts has to pass the narrowed
// value to expectedImage itself.
QImage filledImage(QSize size, const QRect& rect, const QColor& start, const QColor& end,
                   TGrdDirection direction, int colorCount) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(kUntouched);
  QPainter canvas(&image);
  GradientFill(canvas, rect, start, end, direction, static_cast<std::uint8_t>(colorCount));
  return image;
}

// A paint device that only counts what is drawn on it: rectangle fills, and
// images or pixmaps (which a fill through an off-screen buffer would draw).
class CountingDevice : public TFixedPaintDevice {
 public:
  explicit CountingDevice(QSize size) : TFixedPaintDevice(size) {}
  // paintEngine() is const but has to hand out a pointer through which the painter changes the
  // counters, hence the mutable engine_.
  QPaintEngine* paintEngine() const override { return &engine_; }
  int rectFills() const { return engine_.rects; }
  int pictures() const { return engine_.pictures; }

 private:
  struct Engine : QPaintEngine {
    // QPainter gives up on a device whose engine fails to begin, so this reports success although
    // there is nothing to set up. State changes are dropped as well: colours play no part in the
    // counts.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return User; }
    // A single call may carry several rectangles, so the count is added rather than 1. Integer and
    // floating-point rectangles arrive through separate overloads, and neither calls the other, so
    // no rectangle is counted twice.
    void drawRects(const QRect*, int count) override { rects += count; }
    void drawRects(const QRectF*, int count) override { rects += count; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++pictures; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
      ++pictures;
    }
    int rects = 0;
    int pictures = 0;
  };

  mutable Engine engine_;
};

using BoxSetter = void (*)(TGradientBox&);

}  // namespace

// Test data columns store their values by meta-type, so both types must be declared before
// addColumn or QFETCH uses them. The macro specialises a Qt template and has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(TGrdDirection)
Q_DECLARE_METATYPE(BoxSetter)

class TestGradientBox : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs these slots in the order declared and pairs each test with the _data slot of the
  // same name, running it once per row.
  void mulDiv_data();
  void mulDiv();
  void fillMatchesTheBands_data();
  void fillMatchesTheBands();
  void fillLandmarks_data();
  void fillLandmarks();
  void fillCountsItsFills_data();
  void fillCountsItsFills();

  void newBoxDefaults();
  void uiSetsPropertiesByName();
  void boxPaintsItsAreaWithTheFill_data();
  void boxPaintsItsAreaWithTheFill();
  void namedColoursFollowThePalette();
  void namedColoursIgnoreTheState_data();
  void namedColoursIgnoreTheState();
  void settersRepaintAtOnce_data();
  void settersRepaintAtOnce();
  void onPaintComesAfterTheFill();
  void emptyBoxStillNotifies();
};

// Halves go away from zero, whatever combination of signs produced the quotient. Adding half the
// divisor before a truncating division would not do for negatives: (-5 + 1) / 2 is -2, but the row
// for -5 / 2 expects -3.
void TestGradientBox::mulDiv_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<int>("numerator");
  QTest::addColumn<int>("denominator");
  QTest::addColumn<int>("expected");

  QTest::newRow("exact quotient") << 6 << 4 << 3 << 8;
  QTest::newRow("below a half rounds down") << 7 << 1 << 3 << 2;
  QTest::newRow("above a half rounds up") << 8 << 1 << 3 << 3;
  QTest::newRow("positive half rounds up") << 5 << 1 << 2 << 3;
  QTest::newRow("negative product, half rounds down") << -5 << 1 << 2 << -3;
  QTest::newRow("negative divisor, half rounds down") << 5 << 1 << -2 << -3;
  QTest::newRow("both negative, half rounds up") << -5 << 1 << -2 << 3;
  QTest::newRow("negative above a half") << -8 << 1 << 3 << -3;
  // The product is 2^32, too large for an int, while the quotient 2^29 fits. Only the final result
  // may decide whether there is an overflow.
  QTest::newRow("product needs 64 bits") << (1 << 30) << 4 << 8 << (1 << 29);
  QTest::newRow("largest operands") << INT_MAX << INT_MAX << INT_MAX << INT_MAX;
  // Failure is reported as -1, which is also a possible quotient, so the result alone does not
  // tell the two apart. A zero divisor fails even when the product is zero.
  QTest::newRow("zero divisor") << 7 << 3 << 0 << -1;
  QTest::newRow("zero divisor, zero product") << 0 << 0 << 0 << -1;
  QTest::newRow("overflow") << INT_MAX << 2 << 1 << -1;
  QTest::newRow("negative overflow") << INT_MIN << 2 << 1 << -1;
  // The quotient would be 2^31, one more than INT_MAX.
  QTest::newRow("negating the smallest int overflows") << INT_MIN << 1 << -1 << -1;
}

void TestGradientBox::mulDiv() {
  QFETCH(int, number);
  QFETCH(int, numerator);
  QFETCH(int, denominator);
  QFETCH(int, expected);
  QCOMPARE(MulDiv(number, numerator, denominator), expected);
}

void TestGradientBox::fillMatchesTheBands_data() {
  QTest::addColumn<QSize>("imageSize");
  QTest::addColumn<QRect>("rect");
  QTest::addColumn<QColor>("start");
  QTest::addColumn<QColor>("end");
  QTest::addColumn<TGrdDirection>("direction");
  QTest::addColumn<int>("colorCount");

  const QColor face(0xd4, 0xd0, 0xc8);
  const QColor bright(250, 200, 91);
  const QColor dark(10, 61, 30);
  const QColor odd(1, 3, 255);  // halves of 1, 3 and 255 are exact .5 values

  QTest::newRow("top to bottom, black to white")
      << QSize(8, 300) << QRect(0, 0, 8, 300) << kBlack << kWhite << gdTopToBottom << 64;
  QTest::newRow("bottom to top, black to white")
      << QSize(8, 300) << QRect(0, 0, 8, 300) << kBlack << kWhite << gdBottomToTop << 64;
  QTest::newRow("left to right, black to white")
      << QSize(300, 8) << QRect(0, 0, 300, 8) << kBlack << kWhite << gdLeftToRight << 64;
  QTest::newRow("right to left, black to white")
      << QSize(300, 8) << QRect(0, 0, 300, 8) << kBlack << kWhite << gdRightToLeft << 64;
  // Count 0 is clamped to 1, so the whole strip has the colour of its left edge, which is the
  // start colour here.
  QTest::newRow("count 0 is one band")
      << QSize(50, 6) << QRect(0, 0, 50, 6) << face << kWhite << gdLeftToRight << 0;
  // A single band takes the colour of the top or left edge. Going bottom to top that is the end
  // colour, so this image is all white and the start colour does not appear.
  QTest::newRow("count 1 is one band")
      << QSize(6, 50) << QRect(0, 0, 6, 50) << face << kWhite << gdBottomToTop << 1;
  QTest::newRow("count above the extent: one-pixel bands")
      << QSize(100, 4) << QRect(0, 0, 100, 4) << kBlack << kWhite << gdLeftToRight << 200;
  QTest::newRow("extent 631, 128 colours")
      << QSize(631, 61) << QRect(0, 0, 631, 61) << kBlack << face << gdLeftToRight << 128;
  // Each channel falls, so the differences are negative. The bands are 50 / 7 = 7 pixels wide with
  // one pixel over, and red in band 1 is 250 - 240 / 6 = 210.
  QTest::newRow("start brighter than end, across")
      << QSize(50, 4) << QRect(0, 0, 50, 4) << bright << dark << gdLeftToRight << 7;
  QTest::newRow("start brighter than end, down")
      << QSize(4, 50) << QRect(0, 0, 4, 50) << bright << dark << gdTopToBottom << 7;
  QTest::newRow("start brighter than end, reversed")
      << QSize(50, 4) << QRect(0, 0, 50, 4) << bright << dark << gdRightToLeft << 7;
  // The middle band lies halfway in each channel: 0.5, 1.5 and 127.5 round to 1, 2 and 128. In the
  // falling row the same steps are subtracted, giving 0, 1 and 127.
  QTest::newRow("exact halves, rising")
      << QSize(9, 3) << QRect(0, 0, 9, 3) << kBlack << odd << gdLeftToRight << 3;
  QTest::newRow("exact halves, falling")
      << QSize(9, 3) << QRect(0, 0, 9, 3) << odd << kBlack << gdLeftToRight << 3;
  // Offsets count from the rectangle's own edge, not the image's. The 11 rows make 4 bands of 2,
  // starting at y = 7, and 3 rows of remainder.
  QTest::newRow("offset rect, nothing drawn outside")
      << QSize(40, 30) << QRect(5, 7, 20, 11) << kBlack << kWhite << gdTopToBottom << 4;
  QTest::newRow("offset rect across, nothing drawn outside")
      << QSize(40, 30) << QRect(5, 7, 23, 11) << kWhite << kBlack << gdRightToLeft << 5;
  // In both empty rows the side along the gradient is still 5 pixels, and it is the side across
  // that is zero. A check of the banded extent alone would not notice that the rectangle is empty.
  QTest::newRow("zero width draws nothing")
      << QSize(10, 10) << QRect(3, 3, 0, 5) << kBlack << kWhite << gdTopToBottom << 4;
  QTest::newRow("zero height draws nothing")
      << QSize(10, 10) << QRect(3, 3, 5, 0) << kBlack << kWhite << gdLeftToRight << 4;
}

void TestGradientBox::fillMatchesTheBands() {
  QFETCH(QSize, imageSize);
  QFETCH(QRect, rect);
  QFETCH(QColor, start);
  QFETCH(QColor, end);
  QFETCH(TGrdDirection, direction);
  QFETCH(int, colorCount);
  QCOMPARE(filledImage(imageSize, rect, start, end, direction, colorCount),
           expectedImage(imageSize, rect, start, end, direction, colorCount));
}

// Black to white over an extent of 10 with 3 colours: bands of 3 pixels
// (0, 127.5 rounded away from zero, 255) and one pixel of remainder.
void TestGradientBox::fillLandmarks_data() {
  QTest::addColumn<TGrdDirection>("direction");
  QTest::addColumn<int>("offset");
  QTest::addColumn<int>("grey");

  QTest::newRow("left to right, first band") << gdLeftToRight << 2 << 0;
  QTest::newRow("left to right, middle band") << gdLeftToRight << 3 << 128;
  QTest::newRow("left to right, last band") << gdLeftToRight << 6 << 255;
  QTest::newRow("left to right, remainder") << gdLeftToRight << 9 << 255;
  QTest::newRow("right to left, first band") << gdRightToLeft << 0 << 255;
  // Falling from 255, the middle band is 255 - 128 = 127, one less than the 128 of the rising
  // direction.
  QTest::newRow("right to left, middle band") << gdRightToLeft << 5 << 127;
  QTest::newRow("right to left, last band") << gdRightToLeft << 8 << 0;
  // The remainder stays at the right edge in this direction too, and so takes the start colour,
  // black.
  QTest::newRow("right to left, remainder") << gdRightToLeft << 9 << 0;
  QTest::newRow("top to bottom, middle band") << gdTopToBottom << 4 << 128;
  QTest::newRow("top to bottom, remainder") << gdTopToBottom << 9 << 255;
  QTest::newRow("bottom to top, first band") << gdBottomToTop << 1 << 255;
  QTest::newRow("bottom to top, remainder") << gdBottomToTop << 9 << 0;
}

void TestGradientBox::fillLandmarks() {
  QFETCH(TGrdDirection, direction);
  QFETCH(int, offset);
  QFETCH(int, grey);
  const bool vertical = isVertical(direction);
  // The gradient runs along the 10-pixel side. The other side is 2 pixels, and the sample is taken
  // from its second row or column, so a fill only one pixel thick would fail.
  const QSize size = vertical ? QSize(2, 10) : QSize(10, 2);
  const QImage image = filledImage(size, QRect(QPoint(0, 0), size), kBlack, kWhite, direction, 3);
  const QPoint at = vertical ? QPoint(1, offset) : QPoint(offset, 1);
  QCOMPARE(QColor(image.pixel(at)), QColor(grey, grey, grey));
}

void TestGradientBox::fillCountsItsFills_data() {
  QTest::addColumn<int>("extent");
  QTest::addColumn<int>("colorCount");
  QTest::addColumn<int>("fills");

  // 631 / 128 gives bands of 4 pixels, 512 in all. The other 119 pixels are drawn as one more
  // rectangle, which makes 129 fills.
  QTest::newRow("128 bands and a remainder") << 631 << 128 << 129;
  // Bands of 2 pixels cover 510 of the 631, and the remainder is fill number 256, a total that no
  // longer fits in 8 bits.
  QTest::newRow("255 bands and a remainder") << 631 << 255 << 256;
  QTest::newRow("bands without remainder") << 128 << 64 << 64;
  QTest::newRow("one band per pixel") << 100 << 200 << 100;
  QTest::newRow("count 0") << 50 << 0 << 1;
}

void TestGradientBox::fillCountsItsFills() {
  QFETCH(int, extent);
  QFETCH(int, colorCount);
  QFETCH(int, fills);
  CountingDevice device(QSize(extent, 61));
  {
    // The inner scope ends the painter before the counters are read and while the device still
    // exists.
    QPainter canvas(&device);
    GradientFill(canvas, QRect(0, 0, extent, 61), kBlack, kWhite, gdLeftToRight,
                 static_cast<std::uint8_t>(colorCount));
  }
  QCOMPARE(device.rectFills(), fills);
  QCOMPARE(device.pictures(), 0);
}

void TestGradientBox::newBoxDefaults() {
  QWidget parent;
  TGradientBox box(&parent);
  QCOMPARE(box.size(), QSize(105, 105));
  QCOMPARE(box.sizeHint(), QSize(105, 105));
  QCOMPARE(box.property("align").toString(), QStringLiteral("fill"));
  // The defaults are compared as named colours, not as RGB values, because they have to stay tied
  // to the palette.
  QVERIFY(box.startColor() == TColor(TSystemColor::ButtonShadow));
  QVERIFY(box.endColor() == TColor(TSystemColor::ButtonFace));
  QCOMPARE(box.colorCount(), 64);
  QCOMPARE(box.direction(), gdLeftToRight);
  QCOMPARE(box.focusPolicy(), Qt::NoFocus);
  // Qt does not erase an opaque widget before it paints, so the box's own fill has to cover its
  // whole area, remainder included.
  QVERIFY(box.testAttribute(Qt::WA_OpaquePaintEvent));
  QVERIFY(!box.autoFillBackground());
}

// The names and value types a .ui file uses for the header's box.
void TestGradientBox::uiSetsPropertiesByName() {
  TGradientBox box;
  // setProperty returns true only for a property the class declares. A misspelt name would create
  // a dynamic property and return false, which is why each call is verified.
  QVERIFY(box.setProperty("StartColor", QColor(1, 2, 3)));
  QVERIFY(box.setProperty("EndColor", QColor(4, 5, 6)));
  QVERIFY(box.setProperty("ColorCount", 128));
  QVERIFY(box.setProperty("Direction", QStringLiteral("gdBottomToTop")));
  QVERIFY(box.startColor() == TColor(QColor(1, 2, 3)));
  QVERIFY(box.endColor() == TColor(QColor(4, 5, 6)));
  QCOMPARE(box.colorCount(), 128);
  QCOMPARE(box.direction(), gdBottomToTop);
}

void TestGradientBox::boxPaintsItsAreaWithTheFill_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("colorCount");
  QTest::addColumn<int>("paintedCount");  // the low 8 bits of colorCount
  QTest::addColumn<TGrdDirection>("direction");

  QTest::newRow("the header strip") << QSize(631, 61) << 128 << 128 << gdLeftToRight;
  QTest::newRow("count 256 paints as 0") << QSize(60, 20) << 256 << 0 << gdLeftToRight;
  QTest::newRow("count 384 paints as 128") << QSize(631, 61) << 384 << 128 << gdLeftToRight;
  // With 255 bands over 300 rows each band is one pixel high, and the 45 rows left at the bottom
  // are in the start colour.
  QTest::newRow("count -1 paints as 255") << QSize(20, 300) << -1 << 255 << gdBottomToTop;
}

// Black start, the default button-face end, as the header strip has them.
void TestGradientBox::boxPaintsItsAreaWithTheFill() {
  QFETCH(QSize, size);
  QFETCH(int, colorCount);
  QFETCH(int, paintedCount);
  QFETCH(TGrdDirection, direction);
  TGradientBox box;
  box.resize(size);
  box.setStartColor(kBlack);
  box.setColorCount(colorCount);
  box.setDirection(direction);
  // The end colour depends on the platform's palette, so the expected value is resolved from the
  // box's own palette instead of being written out.
  const QColor face = resolveSystemColor(TSystemColor::ButtonFace, box.palette());
  const QRect area(QPoint(0, 0), size);
  // Two QImages compare equal only if their formats match, hence the conversion. grab() paints the
  // box without it being shown.
  QCOMPARE(box.grab().toImage().convertToFormat(QImage::Format_RGB32),
           expectedImage(size, area, kBlack, face, direction, paintedCount));
}

void TestGradientBox::namedColoursFollowThePalette() {
  TGradientBox box;  // button shadow to button face, left to right
  // At 105 pixels and 64 colours the bands are one pixel wide. x = 0 is the first band and x = 104
  // lies in the 41-pixel remainder, so both samples hold a pure end colour with no blending.
  const QPoint left(0, 50);
  const QPoint right(104, 50);
  QPalette palette = box.palette();
  palette.setColor(QPalette::Dark, QColor(10, 20, 30));
  palette.setColor(QPalette::Button, QColor(200, 210, 220));
  box.setPalette(palette);
  QImage image = box.grab().toImage();
  QCOMPARE(image.pixelColor(left), resolveSystemColor(TSystemColor::ButtonShadow, palette));
  QCOMPARE(image.pixelColor(right), resolveSystemColor(TSystemColor::ButtonFace, palette));

  // A named colour set later is resolved at paint time too; an RGB one stays.
  box.setStartColor(TSystemColor::ButtonHighlight);
  box.setEndColor(QColor(1, 2, 3));
  palette.setColor(QPalette::Light, QColor(90, 80, 70));
  palette.setColor(QPalette::Button, QColor(60, 50, 40));
  // The palette changes after both setters have run, so a colour resolved inside a setter would
  // show the old shade. The new Button colour must not reach the right edge.
  box.setPalette(palette);
  image = box.grab().toImage();
  QCOMPARE(image.pixelColor(left), resolveSystemColor(TSystemColor::ButtonHighlight, palette));
  QCOMPARE(image.pixelColor(right), QColor(1, 2, 3));
}

void TestGradientBox::namedColoursIgnoreTheState_data() {
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<bool>("activeWindow");
  QTest::newRow("disabled box") << false << true;
  QTest::newRow("inactive window") << true << false;
}

// Qt switches a widget's palette to its Disabled or Inactive group; the named
// colours are the system's colours whatever the box's state.
void TestGradientBox::namedColoursIgnoreTheState() {
  QFETCH(bool, enabled);
  QFETCH(bool, activeWindow);
  QPalette palette = QApplication::palette();
  // Only these two groups get the odd colours, so a box that read its current group would paint
  // shades that differ from the active ones compared below.
  for (const QPalette::ColorGroup group : {QPalette::Disabled, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Dark, QColor(1, 2, 3));
    palette.setColor(group, QPalette::Button, QColor(4, 5, 6));
  }
  QWidget window;
  window.setPalette(palette);
  window.resize(105, 105);
  TGradientBox box(&window);  // button shadow to button face, left to right
  box.setEnabled(enabled);
  // A second window is needed to take the activation away from the box's window in the inactive
  // row. Both are exposed first, so that either can be activated.
  QWidget other;
  for (QWidget* shown : {&window, &other}) {
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
  }
  QWidget* active = activeWindow ? &window : &other;
  active->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(active));
  // Makes sure the intended state was reached; otherwise the colour checks could pass without
  // testing it.
  QCOMPARE(box.isActiveWindow(), activeWindow);

  // The default shades hold finer fractions than a pixel's 8 bits a channel.
  const auto activeColor = [&](QPalette::ColorRole role) {
    return QColor(palette.color(QPalette::Active, role).rgb());
  };
  const QImage image = box.grab().toImage();
  QCOMPARE(image.pixelColor(0, 50), activeColor(QPalette::Dark));
  QCOMPARE(image.pixelColor(104, 50), activeColor(QPalette::Button));
}

void TestGradientBox::settersRepaintAtOnce_data() {
  QTest::addColumn<BoxSetter>("setter");

  // The first four store the values a new box already has.
  QTest::newRow("StartColor, unchanged")
      << BoxSetter([](TGradientBox& box) { box.setStartColor(TSystemColor::ButtonShadow); });
  QTest::newRow("EndColor, unchanged")
      << BoxSetter([](TGradientBox& box) { box.setEndColor(TSystemColor::ButtonFace); });
  QTest::newRow("ColorCount, unchanged")
      << BoxSetter([](TGradientBox& box) { box.setColorCount(64); });
  QTest::newRow("Direction, unchanged")
      << BoxSetter([](TGradientBox& box) { box.setDirection(gdLeftToRight); });
  QTest::newRow("StartColor, through the property system")
      << BoxSetter([](TGradientBox& box) { box.setProperty("StartColor", QColor(1, 2, 3)); });
  QTest::newRow("Direction, changed")
      << BoxSetter([](TGradientBox& box) { box.setDirection(gdTopToBottom); });
}

// Nothing runs the event loop between the setter and the count, so only a
// synchronous paint is seen.
void TestGradientBox::settersRepaintAtOnce() {
  QFETCH(BoxSetter, setter);
  TGradientBox box;
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  // Paints still pending from the showing are worked off before the counter is installed, so they
  // are not added to the setter's.
  QCoreApplication::processEvents();
  int paints = 0;
  box.setOnPaint([&](TGradientBox*) { ++paints; });
  setter(box);
  QCOMPARE(paints, 1);
  // The second call stores the value the first one left, so each row also checks that setting an
  // equal value paints again.
  setter(box);
  QCOMPARE(paints, 2);
}

void TestGradientBox::onPaintComesAfterTheFill() {
  TGradientBox box;
  TGradientBox* sender = nullptr;
  box.setOnPaint([&](TGradientBox* from) {
    sender = from;
    // A widget can have only one active painter, so the box must have ended its own before it
    // calls back. The red pixel survives only if the fill came first.
    QPainter(from).fillRect(0, 0, 1, 1, Qt::red);
  });
  const QImage image = box.grab().toImage();
  QCOMPARE(sender, &box);
  QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
}

// Qt sends no paint to an empty widget by itself, so the test sends one.
void TestGradientBox::emptyBoxStillNotifies() {
  TGradientBox box;
  box.resize(0, 61);
  int paints = 0;
  TGradientBox* sender = nullptr;
  box.setOnPaint([&](TGradientBox* from) {
    ++paints;
    sender = from;
  });
  // Sent directly, the event is handled before sendEvent returns, so it can live on the stack and
  // the count can be read at once.
  QPaintEvent event(QRect(0, 0, 0, 61));
  QCoreApplication::sendEvent(&box, &event);
  QCOMPARE(paints, 1);
  QCOMPARE(sender, &box);
}

QTEST_MAIN(TestGradientBox)
#include "tst_gradientbox.moc"
