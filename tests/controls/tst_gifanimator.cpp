#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "controls/GifAnimator.h"

namespace {

// A frame of the test picture: every pixel one palette entry.
struct TestFrame {
  quint8 colourIndex;
  quint16 delayCentiseconds;
};

const QColor kPalette[] = {Qt::black, Qt::red, Qt::green, Qt::blue};
constexpr int kWidth = 3;
constexpr int kHeight = 2;

void appendLittleEndian16(QByteArray& bytes, quint16 value) {
  bytes.append(char(value & 0xff));
  bytes.append(char(value >> 8));
}

// The LZW data of a frame whose pixels are all `index`, with a minimum code
// size of 2 (codes are 3 bits wide). A clear code before every pixel keeps
// the code table, and with it the code width, from growing.
QByteArray lzwSolid(quint8 index, int pixels) {
  constexpr int kClear = 4;
  constexpr int kEnd = 5;
  QList<int> codes;
  for (int i = 0; i < pixels; ++i)
    codes << kClear << index;
  codes << kEnd;
  QByteArray packed;
  quint32 bits = 0;
  int bitCount = 0;
  for (int code : codes) {
    bits |= quint32(code) << bitCount;
    bitCount += 3;
    while (bitCount >= 8) {
      packed.append(char(bits & 0xff));
      bits >>= 8;
      bitCount -= 8;
    }
  }
  if (bitCount > 0)
    packed.append(char(bits & 0xff));
  return packed;
}

// A looping GIF89a of kWidth x kHeight pixels with a 4-colour global palette.
QByteArray gif(const QList<TestFrame>& frames) {
  QByteArray bytes("GIF89a");
  appendLittleEndian16(bytes, kWidth);
  appendLittleEndian16(bytes, kHeight);
  bytes.append(char(0x81));  // global palette of 2^(1+1) entries
  bytes.append(char(0));     // background colour
  bytes.append(char(0));     // pixel aspect ratio
  for (const QColor& colour : kPalette) {
    bytes.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
  }
  bytes.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop forever
  for (const TestFrame& frame : frames) {
    bytes.append("\x21\xf9\x04\x04", 4);  // graphic control: keep the frame, no transparency
    appendLittleEndian16(bytes, frame.delayCentiseconds);
    bytes.append("\x00\x00", 2);
    bytes.append(char(0x2c));  // image descriptor: the whole picture, no palette of its own
    appendLittleEndian16(bytes, 0);
    appendLittleEndian16(bytes, 0);
    appendLittleEndian16(bytes, kWidth);
    appendLittleEndian16(bytes, kHeight);
    bytes.append(char(0));
    bytes.append(char(2));  // minimum code size
    const QByteArray data = lzwSolid(frame.colourIndex, kWidth * kHeight);
    bytes.append(char(data.size())).append(data).append(char(0));
  }
  bytes.append(char(0x3b));
  return bytes;
}

// Red for 30 ms, green for 0 ms (shown for 1), blue for 200 ms.
const QList<TestFrame> kFrames = {{1, 3}, {2, 0}, {3, 20}};

}  // namespace

class TestGifAnimator : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
      qFatal("cannot write %s", qPrintable(path));
    }
    return path;
  }

  static QColor shownColour(TGifAnimator& animator) {
    return animator.grab().toImage().pixelColor(kWidth - 1, kHeight - 1);
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void takesFramesSizeAndDelaysFromThePicture() {
    TGifAnimator animator;
    animator.setFileName(write(QStringLiteral("three.gif"), gif(kFrames)));
    QCOMPARE(animator.frameCount(), 3);
    QCOMPARE(animator.currentFrame(), 0);
    QCOMPARE(animator.size(), QSize(kWidth, kHeight));
    QCOMPARE(animator.sizeHint(), QSize(kWidth, kHeight));
    QCOMPARE(animator.frameDelay(0), 30);
    QCOMPARE(animator.frameDelay(1), 1);
    QCOMPARE(animator.frameDelay(2), 200);
    QCOMPARE(animator.focusPolicy(), Qt::NoFocus);
    QCOMPARE(shownColour(animator), QColor(Qt::red));
  }

  // The frames follow each other 0, 1, 2, 0, 1, each painted when it is
  // current, and each stays for its own delay.
  void loopsThroughTheFrames() {
    TGifAnimator animator;
    QElapsedTimer clock;
    QList<int> frames;
    QList<QColor> colours;
    QList<qint64> times;
    connect(&animator, &TGifAnimator::frameChanged, this, [&](int frame) {
      times << clock.elapsed();
      frames << frame;
      colours << shownColour(animator);
      QCOMPARE(animator.currentFrame(), frame);
    });
    clock.start();
    animator.setFileName(write(QStringLiteral("loop.gif"), gif(kFrames)));
    QVERIFY(QTest::qWaitFor([&] { return frames.size() >= 4; }, 5000));

    QCOMPARE(frames.mid(0, 4), QList<int>({1, 2, 0, 1}));
    QCOMPARE(colours.mid(0, 4), QList<QColor>({QColor(Qt::green), QColor(Qt::blue), QColor(Qt::red),
                                               QColor(Qt::green)}));
    // The blue frame stays its 200 ms, not the 1 or 30 ms of its neighbours.
    QVERIFY2(times[2] - times[1] >= 195, qPrintable(QString::number(times[2] - times[1])));
  }

  void paintsNoBackgroundOutsideThePicture() {
    QWidget parent;
    parent.resize(20, 20);
    parent.setAutoFillBackground(true);
    QPalette parentPalette;
    parentPalette.setColor(QPalette::Window, Qt::yellow);
    parent.setPalette(parentPalette);
    auto* animator = new TGifAnimator(&parent);
    QPalette ownPalette;
    ownPalette.setColor(QPalette::Window, Qt::magenta);
    animator->setPalette(ownPalette);
    animator->setFileName(write(QStringLiteral("background.gif"), gif(kFrames)));
    animator->resize(10, 10);

    const QImage shot = parent.grab().toImage();
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(kWidth - 1, kHeight - 1), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(kWidth, 0), QColor(Qt::yellow));
    QCOMPARE(shot.pixelColor(0, kHeight), QColor(Qt::yellow));
  }

  void clicks_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");

    QTest::newRow("left, released inside") << int(Qt::LeftButton) << QPoint(1, 1) << 1;
    QTest::newRow("left, released outside") << int(Qt::LeftButton) << QPoint(10, 1) << 0;
    QTest::newRow("right") << int(Qt::RightButton) << QPoint(1, 1) << 0;
  }

  void clicks() {
    QFETCH(int, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);
    TGifAnimator animator;
    animator.setFileName(write(QStringLiteral("click.gif"), gif(kFrames)));
    QSignalSpy clicked(&animator, &TGifAnimator::clicked);
    QTest::mousePress(&animator, Qt::MouseButton(button), {}, QPoint(1, 0));
    QTest::mouseRelease(&animator, Qt::MouseButton(button), {}, releaseAt);
    QCOMPARE(clicked.size(), clicks);
  }

  // A picture that cannot be read replaces a good one: the control is left
  // empty and still.
  void unreadablePicture_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << dir_.filePath(QStringLiteral("missing.gif"));
    QTest::newRow("not a picture") << write(QStringLiteral("text.gif"), "just some text");
    QTest::newRow("header only") << write(QStringLiteral("header.gif"), gif(kFrames).left(13));
  }

  void unreadablePicture() {
    QFETCH(QString, path);
    TGifAnimator animator;
    animator.setFileName(write(QStringLiteral("good.gif"), gif(kFrames)));
    QVERIFY(animator.isAnimating());
    animator.setFileName(path);
    QCOMPARE(animator.fileName(), path);
    QCOMPARE(animator.frameCount(), 0);
    QCOMPARE(animator.currentFrame(), -1);
    QVERIFY(!animator.isAnimating());
    QImage shot(animator.size(), QImage::Format_RGB32);
    shot.fill(Qt::yellow);
    animator.render(&shot, {}, {}, QWidget::DrawChildren);
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::yellow));
  }
};

QTEST_MAIN(TestGifAnimator)
#include "tst_gifanimator.moc"
