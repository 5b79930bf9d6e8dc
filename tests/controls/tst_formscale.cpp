#include <QFont>
#include <QTest>
#include <QWidget>

#include <cstdint>

#include "controls/BevelPanel.h"
#include "controls/FormScale.h"

namespace {

// value * numerator / denominator rounded to nearest, halves up; the test's
// own reference for the positive values used here.
int reference(int value, int numerator, int denominator) {
  const std::int64_t twice = 2 * std::int64_t{value} * numerator;
  return static_cast<int>((twice + denominator) / (2 * std::int64_t{denominator}));
}

QRect reference(const QRect& rect, int numerator, int denominator) {
  return {reference(rect.x(), numerator, denominator), reference(rect.y(), numerator, denominator),
          reference(rect.width(), numerator, denominator),
          reference(rect.height(), numerator, denominator)};
}

QFont pixelFont(int pixelSize) {
  QFont font;
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace

class TestFormScale : public QObject {
  Q_OBJECT

 private slots:
  void fontsFollowTheDensity_data() {
    QTest::addColumn<int>("designPixels");
    QTest::addColumn<qreal>("dpi");
    QTest::addColumn<int>("pixelSize");

    QTest::newRow("96: as laid out") << 11 << 96.0 << 11;
    QTest::newRow("120: 13.75 rounds up") << 11 << 120.0 << 14;
    QTest::newRow("144: 16.5, a half, rounds up") << 11 << 144.0 << 17;
    QTest::newRow("72: 8.25 rounds down") << 11 << 72.0 << 8;
    QTest::newRow("fractional density rounds first") << 11 << 135.6 << 16;
    QTest::newRow("the name's 27 at 120: 33.75") << 27 << 120.0 << 34;
  }

  void fontsFollowTheDensity() {
    QFETCH(int, designPixels);
    QFETCH(qreal, dpi);
    QFETCH(int, pixelSize);
    QCOMPARE(pixelSizeAtDensity(designPixels, dpi), pixelSize);
  }

  // A small form: a fixed-size root, a panel, a caption in it with a font of
  // its own, a bold-only label that inherits its size, and a fixed-size button.
  // Fonts follow the density, not this ratio: they keep their sizes.
  void scalesTheTree_data() {
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");

    QTest::newRow("1:1 keeps everything") << 1 << 1;
    QTest::newRow("13:13 keeps everything") << 13 << 13;
    QTest::newRow("16:13 grows") << 16 << 13;
    QTest::newRow("17:13 grows") << 17 << 13;
    QTest::newRow("10:13 shrinks") << 10 << 13;
  }

  void scalesTheTree() {
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    auto scaled = [&](auto value) { return reference(value, numerator, denominator); };

    QWidget root;
    root.setFont(pixelFont(11));
    root.setFixedSize(635, 369);
    auto* panel = new QWidget(&root);
    panel->setGeometry(0, 65, 185, 304);
    auto* caption = new QWidget(panel);
    caption->setGeometry(2, 2, 181, 17);
    caption->setFont(pixelFont(27));
    auto* bold = new QWidget(panel);
    bold->setGeometry(40, 8, 449, 45);
    QFont boldOnly;
    boldOnly.setBold(true);
    bold->setFont(boldOnly);
    auto* button = new QWidget(panel);
    button->move(159, 3);
    button->setFixedSize(19, 19);

    scaleWidgetTree(&root, numerator, denominator);

    QCOMPARE(root.size(), QSize(scaled(635), scaled(369)));
    QCOMPARE(root.minimumSize(), root.maximumSize());
    QCOMPARE(root.font().pixelSize(), 11);
    QCOMPARE(panel->geometry(), scaled(QRect(0, 65, 185, 304)));
    QCOMPARE(caption->geometry(), scaled(QRect(2, 2, 181, 17)));
    QCOMPARE(caption->font().pixelSize(), 27);
    QCOMPARE(bold->geometry(), scaled(QRect(40, 8, 449, 45)));
    QCOMPARE(bold->font().pixelSize(), 11);
    QVERIFY(bold->font().bold());
    QCOMPARE(button->geometry(), scaled(QRect(159, 3, 19, 19)));
    QCOMPARE(button->minimumSize(), button->maximumSize());
  }

  // After scaling, a panel glues its aligned children again: rounding each
  // child on its own would leave the list a pixel short of the panel's edge.
  // A shown panel does so at once, so it must see its children's new sizes.
  void panelsRegluedAfterScaling_data() {
    QTest::addColumn<bool>("shownFirst");
    QTest::newRow("before the first show") << false;
    QTest::newRow("while shown") << true;
  }

  void panelsRegluedAfterScaling() {
    QFETCH(bool, shownFirst);
    QWidget root;
    root.resize(635, 369);
    auto* column = new TBevelPanel(&root);
    column->setBevelOuter(TBevelPanel::pbLowered);
    column->setBorderWidth(1);
    column->setGeometry(0, 65, 185, 304);
    const auto addChild = [column](const char* align, QRect geometry) {
      auto* child = new QWidget(column);
      child->setProperty("align", QLatin1String(align));
      child->setGeometry(geometry);
      return child;
    };
    QWidget* caption = addChild("top", {2, 2, 181, 17});
    QWidget* list = addChild("fill", {2, 45, 181, 257});
    QWidget* search = addChild("top", {2, 19, 181, 26});

    if (shownFirst) {
      root.show();
    }
    scaleWidgetTree(&root, 16, 13);
    root.show();

    QCOMPARE(column->geometry(), QRect(0, 80, 228, 374));
    QCOMPARE(caption->geometry(), QRect(2, 2, 224, 21));
    QCOMPARE(search->geometry(), QRect(2, 23, 224, 32));
    QCOMPARE(list->geometry(), QRect(2, 55, 224, 317));
  }
};

QTEST_MAIN(TestFormScale)
#include "tst_formscale.moc"
