// The pictures the window carries: the flame animation, the clear button's
// glyph and the application icon, checked from their bytes and as Qt's image
// readers decode them.

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

QString resourcePath(const QString& name) {
  return QString::fromLocal8Bit(qgetenv("STREETS_SOURCE_DIR")) + QStringLiteral("/resources/") +
         name;
}

// The whole file, or an empty array if it cannot be read.
QByteArray resourceBytes(const QString& name) {
  QFile file(resourcePath(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads little-endian fields in order; reading past the end clears ok().
class ByteReader {
 public:
  explicit ByteReader(const QByteArray& bytes, qsizetype at = 0) : bytes_(bytes), at_(at) {}

  bool ok() const { return ok_; }
  bool atEnd() const { return at_ == bytes_.size(); }

  int u8() {
    if (!has(1))
      return 0;
    return static_cast<unsigned char>(bytes_[at_++]);
  }
  int u16() {
    const int low = u8();
    return low | u8() << 8;
  }
  quint32 u32() {
    const quint32 low = static_cast<quint32>(u16());
    return low | static_cast<quint32>(u16()) << 16;
  }
  QByteArray take(qsizetype n) {
    if (!has(n))
      return {};
    at_ += n;
    return bytes_.mid(at_ - n, n);
  }

 private:
  bool has(qsizetype n) {
    ok_ = ok_ && n <= bytes_.size() - at_;
    return ok_;
  }

  QByteArray bytes_;
  qsizetype at_;
  bool ok_ = true;
};

// What a GIF file says about itself, block by block.
struct GifFrame {
  QRect rect;
  bool interlaced = false;
  bool localPalette = false;
  bool hasControl = false;  // a Graphic Control Extension came before it
  int delay = -1;           // hundredths of a second
  bool transparent = false;
};

struct GifSummary {
  QByteArray signature;
  QSize size;
  int globalColours = 0;  // 0 without a global palette
  int loopCount = -1;     // -1 without the NETSCAPE2.0 extension
  QList<GifFrame> frames;
  bool wellFormed = false;  // every block understood, trailer last
};

// A chain of data sub-blocks up to its zero-length terminator.
QList<QByteArray> subBlocks(ByteReader& in) {
  QList<QByteArray> blocks;
  while (in.ok()) {
    const int size = in.u8();
    if (size == 0)
      break;
    blocks.append(in.take(size));
  }
  return blocks;
}

GifSummary readGif(const QByteArray& bytes) {
  GifSummary gif;
  ByteReader in(bytes);
  gif.signature = in.take(6);
  gif.size.setWidth(in.u16());
  gif.size.setHeight(in.u16());
  const int screen = in.u8();
  in.take(2);  // background colour, aspect ratio
  if (screen & 0x80) {
    gif.globalColours = 1 << ((screen & 7) + 1);
    in.take(3 * gif.globalColours);
  }
  GifFrame next;
  while (in.ok()) {
    const int introducer = in.u8();
    if (introducer == 0x3b) {
      gif.wellFormed = in.ok() && in.atEnd();
      break;
    }
    if (introducer == 0x21) {
      const int label = in.u8();
      const QList<QByteArray> blocks = subBlocks(in);
      if (label == 0xf9 && blocks.size() == 1 && blocks[0].size() == 4) {
        ByteReader control(blocks[0]);
        const int flags = control.u8();
        next.hasControl = true;
        next.delay = control.u16();
        next.transparent = flags & 1;
      } else if (label == 0xff && blocks.size() == 2 && blocks[0] == "NETSCAPE2.0" &&
                 blocks[1].size() == 3 && blocks[1][0] == 1) {
        gif.loopCount = ByteReader(blocks[1], 1).u16();
      }
    } else if (introducer == 0x2c) {
      const int left = in.u16(), top = in.u16(), width = in.u16(), height = in.u16();
      next.rect = QRect(left, top, width, height);
      const int flags = in.u8();
      next.interlaced = flags & 0x40;
      next.localPalette = flags & 0x80;
      if (next.localPalette)
        in.take(3 * (1 << ((flags & 7) + 1)));
      in.u8();  // LZW minimum code size
      subBlocks(in);
      gif.frames.append(next);
      next = GifFrame();
    } else {
      break;
    }
  }
  return gif;
}

QList<QImage> decodedFrames(const QString& name) {
  QImageReader reader(resourcePath(name));
  QList<QImage> frames;
  for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
    frames.append(frame);
  return frames;
}

// Mean difference of the colour channels of two same-sized images.
double meanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

}  // namespace

class TestPictures : public QObject {
  Q_OBJECT

 private slots:
  void flameStructure();
  void flameBurnsAndLoops();
  void decodes_data();
  void decodes();
  void glyph_data();
  void glyph();
  void windowsHeaders_data();
  void windowsHeaders();
  void icon();
  void iconRenderings_data();
  void iconRenderings();
};

void TestPictures::flameStructure() {
  const GifSummary gif = readGif(resourceBytes(QStringLiteral("flame.gif")));
  QVERIFY(gif.wellFormed);
  QCOMPARE(gif.signature, QByteArray("GIF89a"));
  QCOMPARE(gif.size, QSize(30, 60));
  QCOMPARE(gif.globalColours, 256);
  QCOMPARE(gif.loopCount, 0);
  QCOMPARE(gif.frames.size(), 33);
  for (qsizetype i = 0; i < gif.frames.size(); ++i) {
    const GifFrame& f = gif.frames[i];
    const QByteArray where = "frame " + QByteArray::number(i);
    QVERIFY2(f.rect == QRect(0, 0, 30, 60), where);
    QVERIFY2(f.interlaced, where);
    QVERIFY2(!f.localPalette, where);
    QVERIFY2(f.hasControl && f.delay == 5, where);
    QVERIFY2(!f.transparent, where);
  }
}

// A flame: hot at the foot of its centre, dark background in the top corners;
// it moves in every step, and the step from the last frame back to the first
// is within half again of an ordinary one (a loop that does not close
// jumps by two to four times as much).
void TestPictures::flameBurnsAndLoops() {
  const QList<QImage> frames = decodedFrames(QStringLiteral("flame.gif"));
  QCOMPARE(frames.size(), 33);
  QList<double> steps;
  for (qsizetype i = 0; i < frames.size(); ++i) {
    const QImage& frame = frames[i];
    const QByteArray where = "frame " + QByteArray::number(i);
    QVERIFY2(qRed(frame.pixel(15, 55)) > 200 && qGreen(frame.pixel(15, 55)) > 120, where);
    QVERIFY2(frame.pixel(0, 0) == qRgb(0, 0, 0) && frame.pixel(29, 0) == qRgb(0, 0, 0), where);
    steps.append(meanDifference(frame, frames[(i + 1) % frames.size()]));
  }
  const double wrap = steps.takeLast();
  std::sort(steps.begin(), steps.end());
  const double median = steps[steps.size() / 2];
  QVERIFY2(steps.first() > 1.0, "a frame repeats its predecessor");
  QVERIFY2(wrap < 1.5 * median, QByteArray::number(wrap) + " vs " + QByteArray::number(median));
}

void TestPictures::decodes_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("frames");
  QTest::addColumn<int>("delayMs");
  QTest::newRow("flame") << QStringLiteral("flame.gif") << QSize(30, 60) << 33 << 50;
  QTest::newRow("glyph") << QStringLiteral("clear.bmp") << QSize(36, 18) << 1 << 0;
  QTest::newRow("icon") << QStringLiteral("streets.ico") << QSize(32, 32) << 1 << 0;
}

void TestPictures::decodes() {
  QFETCH(QString, file);
  QFETCH(QSize, size);
  QFETCH(int, frames);
  QFETCH(int, delayMs);
  QImageReader reader(resourcePath(file));
  QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
  QCOMPARE(reader.imageCount(), frames);
  for (int i = 0; i < frames; ++i) {
    const QImage frame = reader.read();
    QVERIFY2(!frame.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(frame.size(), size);
    QCOMPARE(reader.nextImageDelay(), delayMs);
  }
}

// Each 18 × 18 half: a cross along both diagonals on the background the
// button masks (the colour of the bottom-left pixel); the disabled half adds
// an edge colour, only ever one pixel below-right of the cross.
void TestPictures::glyph_data() {
  QTest::addColumn<int>("left");
  QTest::addColumn<QColor>("stroke");
  QTest::addColumn<QColor>("edge");
  QTest::newRow("normal") << 0 << QColor(Qt::red) << QColor();
  QTest::newRow("disabled") << 18 << QColor(128, 128, 128) << QColor(Qt::white);
}

void TestPictures::glyph() {
  QFETCH(int, left);
  QFETCH(QColor, stroke);
  QFETCH(QColor, edge);
  const QImage glyph(resourcePath(QStringLiteral("clear.bmp")));
  QCOMPARE(glyph.size(), QSize(36, 18));
  const QRgb key = glyph.pixel(0, 17);
  QCOMPARE(glyph.pixel(left, 17), key);
  QCOMPARE(glyph.pixel(left + 17, 0), key);
  QVERIFY(key != stroke.rgb() && key != edge.rgb());

  for (int i = 4; i <= 13; ++i) {
    QCOMPARE(glyph.pixel(left + i, i), stroke.rgb());
    QCOMPARE(glyph.pixel(left + 17 - i, i), stroke.rgb());
  }
  int edgePixels = 0;
  for (int y = 0; y < 18; ++y)
    for (int x = left; x < left + 18; ++x) {
      const QRgb p = glyph.pixel(x, y);
      if (edge.isValid() && p == edge.rgb()) {
        ++edgePixels;
        QCOMPARE(glyph.pixel(x - 1, y - 1), stroke.rgb());
      } else {
        QVERIFY2(p == key || p == stroke.rgb(), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
      }
    }
  QVERIFY(edge.isValid() ? edgePixels >= 8 : edgePixels == 0);
}

// The bitmap header inside the glyph file and inside the icon: 4 bits per
// pixel, uncompressed; an icon's height counts its colour rows and its mask.
void TestPictures::windowsHeaders_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("headerAt");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("storedHeight");
  QTest::newRow("glyph") << QStringLiteral("clear.bmp") << 14 << 36 << 18;
  QTest::newRow("icon") << QStringLiteral("streets.ico") << 22 << 32 << 64;
}

void TestPictures::windowsHeaders() {
  QFETCH(QString, file);
  QFETCH(int, headerAt);
  QFETCH(int, width);
  QFETCH(int, storedHeight);
  ByteReader header(resourceBytes(file), headerAt);
  QCOMPARE(header.u32(), 40u);  // the info header's size
  QCOMPARE(header.u32(), quint32(width));
  QCOMPARE(header.u32(), quint32(storedHeight));
  QCOMPARE(header.u16(), 1);   // planes
  QCOMPARE(header.u16(), 4);   // bits per pixel
  QCOMPARE(header.u32(), 0u);  // no compression
  QVERIFY(header.ok());
}

void TestPictures::icon() {
  ByteReader directory(resourceBytes(QStringLiteral("streets.ico")));
  QCOMPARE(directory.u16(), 0);
  QCOMPARE(directory.u16(), 1);  // an icon
  QCOMPARE(directory.u16(), 1);  // one image
  QCOMPARE(directory.u8(), 32);
  QCOMPARE(directory.u8(), 32);
  QCOMPARE(directory.u8(), 16);  // colours
  directory.u8();
  QCOMPARE(directory.u16(), 1);  // planes
  QCOMPARE(directory.u16(), 4);  // bits per pixel
  directory.u32();
  QCOMPARE(directory.u32(), 22u);  // the image follows the directory
  QVERIFY(directory.ok());

  const QIcon icon(resourcePath(QStringLiteral("streets.ico")));
  QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
  const QImage image = icon.pixmap(32, 32).toImage();
  QCOMPARE(qAlpha(image.pixel(0, 0)), 0);  // the mask clears the corners
  QCOMPARE(qAlpha(image.pixel(16, 16)), 255);
}

// The icon theme's PNG files show the icon's design at their own size: the
// 32-pixel one has the icon's very pixels; in the larger ones the middle
// pixel of each block that stands for one icon pixel has that pixel's colour,
// except along the pin's curved edges, which the finer rendering follows.
void TestPictures::iconRenderings_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("size");
  QTest::addColumn<double>("agreement");
  QTest::newRow("32") << QStringLiteral("streets-32.png") << 32 << 1.0;
  QTest::newRow("128") << QStringLiteral("streets-128.png") << 128 << 0.95;
  QTest::newRow("256") << QStringLiteral("streets-256.png") << 256 << 0.95;
}

void TestPictures::iconRenderings() {
  QFETCH(QString, file);
  QFETCH(int, size);
  QFETCH(double, agreement);
  QImageReader reader(resourcePath(file));
  QCOMPARE(reader.format(), QByteArray("png"));
  const QImage rendering = reader.read().convertToFormat(QImage::Format_ARGB32);
  QCOMPARE(rendering.size(), QSize(size, size));

  const QImage design = QIcon(resourcePath(QStringLiteral("streets.ico")))
                            .pixmap(32, 32)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
  const int block = size / 32;
  int same = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const QRgb big = rendering.pixel(x * block + block / 2, y * block + block / 2);
      const QRgb small = design.pixel(x, y);
      same += qAlpha(big) == 0 && qAlpha(small) == 0 ? 1 : big == small;
    }
  QVERIFY2(same >= agreement * 32 * 32, QByteArray::number(same) + " of 1024 pixels agree");
  QCOMPARE(qAlpha(rendering.pixel(0, 0)), 0);  // the tile's corners are cut off
  QCOMPARE(qAlpha(rendering.pixel(size / 2, size / 2)), 255);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
