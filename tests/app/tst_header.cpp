// The header strip of the real window: the gradient behind the animation,
// the shadowed name and the counter.

#include "ShownForm.h"
#include "controls/GifAnimator.h"
#include "controls/GrdBox.h"

#include <QImageReader>
#include <QLabel>
#include <QTest>

namespace {

// The channel of gradient band i out of 128 from 0 to `face`, rounded to
// nearest with halves away from zero.
int bandChannel(int i, int face) {
  return (2 * i * face + 127) / 254;
}

}  // namespace

class TestHeader : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setUpApplication(); }
  void init() {
    QVERIFY(form_.show());
    box_ = form_->findChild<TGradientBox*>(QStringLiteral("GradientBox1"));
    QVERIFY(box_);
    // The header's client area starts inside Panel1's 2-pixel border.
    header_ = form_->grab().toImage().copy(2, 2, 631, 61);
  }
  void cleanup() { form_.close(); }

  void gradientRunsFromBlackToButtonFace();
  void controlsPaintOverTheGradient();

 private:
  ShownForm form_;
  TGradientBox* box_ = nullptr;
  QImage header_;
};

void TestHeader::gradientRunsFromBlackToButtonFace() {
  const QColor face = box_->palette().color(QPalette::Button);
  QCOMPARE(box_->colorCount(), 128);
  // The bottom row (y = 60) lies below the animation, the name and the
  // counter, so every pixel there is the gradient's.
  const int y = 60;
  QCOMPARE(header_.pixelColor(0, y), QColor(Qt::black));
  for (int x = 0; x < 512; ++x) {
    const int band = x / 4;
    const QColor expected(bandChannel(band, face.red()), bandChannel(band, face.green()),
                          bandChannel(band, face.blue()));
    QVERIFY2(header_.pixelColor(x, y) == expected, qPrintable(QString::number(x)));
  }
  for (int x = 512; x < 631; ++x) {
    QVERIFY2(header_.pixelColor(x, y) == face, qPrintable(QString::number(x)));
  }
}

void TestHeader::controlsPaintOverTheGradient() {
  // The animation shows its current frame over the left end.
  const auto* animator = form_->findChild<TGifAnimator*>(QStringLiteral("RxGIFAnimator1"));
  const int shown = animator->currentFrame();
  const QImage now = form_->grab().toImage().copy(2, 2, 30, 60);
  QImageReader reader(QStringLiteral(":/flame.gif"));
  QImage frame;
  for (int i = 0; i <= shown; ++i)
    frame = reader.read();
  QCOMPARE(frame.size(), QSize(30, 60));
  QCOMPARE(now.convertToFormat(QImage::Format_RGB32), frame.convertToFormat(QImage::Format_RGB32));

  // The name: red text with a highlight-coloured shadow, inside the label.
  const QColor highlight = form_->palette().color(QPalette::Light);
  int red = 0;
  int shadow = 0;
  for (int y = 8; y < 53; ++y) {
    for (int x = 40; x < 489; ++x) {
      const QColor pixel = header_.pixelColor(x, y);
      red += pixel == QColor(Qt::red);
      shadow += pixel == highlight && header_.pixelColor(x - 1, y - 1) == QColor(Qt::red);
    }
  }
  QVERIFY(red > 100);
  QVERIFY(shadow > 20);

  // The counter is drawn in the window text colour (dark) over the light end
  // of the gradient, right-aligned: its last dark pixels lie near the right edge.
  int counterText = 0;
  int rightmost = 0;
  for (int y = 44; y < 57; ++y) {
    for (int x = 492; x < 621; ++x) {
      if (header_.pixelColor(x, y).lightness() < 96) {
        ++counterText;
        rightmost = std::max(rightmost, x);
      }
    }
  }
  QVERIFY(counterText > 20);
  QVERIFY(rightmost >= 612);
}

QTEST_MAIN(TestHeader)
#include "tst_header.moc"
