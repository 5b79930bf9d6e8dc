#include <QAccessible>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <optional>

#include "controls/Accessible.h"
#include "controls/ShadowLabel.h"

namespace {

const QColor kBackground(0, 0, 255);
const QColor kText(255, 0, 0);
const QColor kShadow(0, 255, 0);

// Whole pixels only, so every painted pixel is exactly one of the colours.
QFont testFont(const QString& family, int pixelSize, bool bold) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// The label painted over a plain background, as over the header strip.
QImage paintOverBackground(const TShadowLabel& label) {
  QImage image(label.size(), QImage::Format_RGB32);
  image.fill(kBackground);
  const_cast<TShadowLabel&>(label).render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// The top-left corner of the pixels in `color`; nullopt when there are none.
std::optional<QPoint> inkOrigin(const QImage& image, const QColor& color) {
  std::optional<QPoint> origin;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == color) {
        origin = origin ? QPoint(std::min(origin->x(), x), std::min(origin->y(), y)) : QPoint(x, y);
      }
    }
  }
  return origin;
}

// Where the text's ink begins when its line's top is at 0, measured by
// painting the text on its own.
QPoint inkOffsetInLine(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  QImage image(metrics.horizontalAdvance(text) + 10, metrics.height(), QImage::Format_RGB32);
  image.fill(kBackground);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(kText);
  painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, text);
  painter.end();
  return inkOrigin(image, kText).value_or(QPoint(-1, -1));
}

}  // namespace

class TestShadowLabel : public QObject {
  Q_OBJECT

 private slots:
  void paintsTextOverItsShadow_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("text");

    const QFont arialBold = testFont(QStringLiteral("Liberation Sans"), 27, true);
    QTest::newRow("name label") << arialBold << 45 << QStringLiteral("1905 года");
    QTest::newRow("one pixel taller") << arialBold << 46 << QStringLiteral("Ёлочная");
    QTest::newRow("window font") << testFont(QStringLiteral("DejaVu Sans"), 11, false) << 21
                                 << QStringLiteral("Lab");
  }

  void paintsTextOverItsShadow() {
    QFETCH(QFont, font);
    QFETCH(int, height);
    QFETCH(QString, text);

    TShadowLabel label;
    label.setFont(font);
    label.setTextColor(kText);
    QPalette palette;
    palette.setColor(QPalette::Light, kShadow);  // the default shadow, button highlight
    label.setPalette(palette);
    label.setText(text);
    label.resize(449, height);
    const QImage image = paintOverBackground(label);

    // Only the text and its shadow are painted.
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        QVERIFY2(pixel == kBackground || pixel == kText || pixel == kShadow,
                 qPrintable(QStringLiteral("stray colour at %1,%2").arg(x).arg(y)));
      }
    }

    // The shadow is the text moved by (1, 1), showing wherever the text is not.
    for (int y = 1; y < image.height(); ++y) {
      for (int x = 1; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel == kText) {
          continue;
        }
        const bool textUpLeft = image.pixelColor(x - 1, y - 1) == kText;
        QVERIFY2((pixel == kShadow) == textUpLeft,
                 qPrintable(QStringLiteral("shadow wrong at %1,%2").arg(x).arg(y)));
      }
    }

    // The line and its shadow are centred: top = (height - (line height + 1)) / 2.
    const int lineTop = (height - (QFontMetrics(font).height() + 1)) / 2;
    const std::optional<QPoint> ink = inkOrigin(image, kText);
    QVERIFY(ink.has_value());
    QCOMPARE(*ink, inkOffsetInLine(font, text) + QPoint(0, lineTop));
  }

  // Screen readers read the label's text as its name and through the text interface.
  void namedByItsText() {
    installControlsAccessibility();
    TShadowLabel label;
    label.setText(QStringLiteral("lab"));
    label.setText(QStringLiteral("Абрикосовая"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Абрикосовая"));
    QVERIFY(accessible->textInterface());
    QCOMPARE(accessible->textInterface()->text(0, 11), QStringLiteral("Абрикосовая"));
  }
};

QTEST_MAIN(TestShadowLabel)
#include "tst_shadowlabel.moc"
