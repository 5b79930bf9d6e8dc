/*
 * Checks how a TBevelPanel turns its bevel, border width and sunken border into a client area,
 * into the place of a filling child and into painted edges. The layout tests put one "fill" child
 * in a panel and read its geometry after the first show or after a property change. The painting
 * tests grab the panel into an image and compare single pixels with palette roles. Each test
 * builds its own panel, so the only thing they share is the palette from testPalette().
 */
#include <QImage>
#include <QPalette>
#include <QTest>

#include "TestPalette.h"
#include "controls/BevelPanel.h"

using Bevel = TBevelPanel::TPanelBevel;

class TestBevelPanel : public QObject {
  Q_OBJECT

 private slots:
  // The client area (contentsRect) and where a filling child goes, as set in
  // a layout: properties first, children next, the first show lays them out.
  void clientAreaAndInsets_data() {
    QTest::addColumn<bool>("useDefaults");
    QTest::addColumn<Bevel>("bevel");
    QTest::addColumn<int>("borderWidth");
    QTest::addColumn<bool>("sunken");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("clientArea");
    QTest::addColumn<QRect>("filled");

    // With useDefaults set, no setter is called and the bevel, width and sunken columns merely
    // describe the expected defaults. The default bevel takes one pixel per side from the child
    // but none from the client area.
    QTest::newRow("defaults: raised bevel, no border")
        << true << Bevel::pbRaised << 0 << false << QSize(100, 50) << QRect(0, 0, 100, 50)
        << QRect(1, 1, 98, 48);
    QTest::newRow("header strip: sunken border, no bevel")
        << false << Bevel::pbNone << 0 << true << QSize(635, 65) << QRect(2, 2, 631, 61)
        << QRect(2, 2, 631, 61);
    // Bevel 1 plus border width 1 puts the child 2 pixels in, 185 - 4 = 181 wide, while
    // contentsRect stays the whole panel.
    QTest::newRow("left column: lowered, border width 1")
        << false << Bevel::pbLowered << 1 << false << QSize(185, 304) << QRect(0, 0, 185, 304)
        << QRect(2, 2, 181, 300);
    QTest::newRow("pane: lowered") << false << Bevel::pbLowered << 0 << false << QSize(450, 84)
                                   << QRect(0, 0, 450, 84) << QRect(1, 1, 448, 82);
    QTest::newRow("right column: no bevel")
        << false << Bevel::pbNone << 0 << false << QSize(450, 304) << QRect(0, 0, 450, 304)
        << QRect(0, 0, 450, 304);
    // Only the sunken border's 2 pixels shrink the client area. The child also loses 1 for the
    // bevel and 3 for the border width, so it starts at 6 and is 100 - 12 = 88 by 50 - 12 = 38.
    QTest::newRow("all three add up") << false << Bevel::pbRaised << 3 << true << QSize(100, 50)
                                      << QRect(2, 2, 96, 46) << QRect(6, 6, 88, 38);
  }

  void clientAreaAndInsets() {
    QFETCH(bool, useDefaults);
    QFETCH(Bevel, bevel);
    QFETCH(int, borderWidth);
    QFETCH(bool, sunken);
    QFETCH(QSize, size);
    QFETCH(QRect, clientArea);
    QFETCH(QRect, filled);

    TBevelPanel panel;
    if (!useDefaults) {
      panel.setBevelOuter(bevel);
      panel.setBorderWidth(borderWidth);
      panel.setSunkenBorder(sunken);
    }
    panel.resize(size);
    auto* child = new QWidget(&panel);
    child->setProperty("align", QStringLiteral("fill"));
    // The comparisons follow without running the event loop, so the child must be in place by the
    // time show() returns.
    panel.show();

    QCOMPARE(panel.contentsRect(), clientArea);
    QCOMPARE(child->geometry(), filled);
  }

  // A property changed on a shown panel lays the children out again.
  void realignsWhenAPropertyChanges() {
    TBevelPanel panel;
    panel.resize(100, 50);
    auto* child = new QWidget(&panel);
    child->setProperty("align", QStringLiteral("fill"));
    panel.show();
    panel.setSunkenBorder(true);
    panel.setBorderWidth(2);
    // 2 for the sunken border, 1 for the default raised bevel and 2 for the border width make 5
    // per side: 100 - 10 = 90 and 50 - 10 = 40.
    QCOMPARE(child->geometry(), QRect(5, 5, 90, 40));
    panel.setBevelOuter(Bevel::pbNone);
    // Dropping the bevel gives one pixel back on each side, again without waiting for events.
    QCOMPARE(child->geometry(), QRect(4, 4, 92, 42));
  }

  // Edges of a 20 x 10 panel: the sunken border in the outer two rings, the
  // bevel in the third, button face inside.
  void paintsItsEdges_data() {
    QTest::addColumn<Bevel>("bevel");
    QTest::addColumn<bool>("sunken");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPalette::ColorRole>("role");

    using R = QPalette::ColorRole;
    QTest::newRow("border outer top") << Bevel::pbLowered << true << QPoint(5, 0) << R::Dark;
    QTest::newRow("border outer left") << Bevel::pbLowered << true << QPoint(0, 5) << R::Dark;
    QTest::newRow("border outer bottom") << Bevel::pbLowered << true << QPoint(5, 9) << R::Light;
    QTest::newRow("border outer right") << Bevel::pbLowered << true << QPoint(19, 5) << R::Light;
    // The top edge is Dark and the right edge Light; the corner they share belongs to the right
    // edge.
    QTest::newRow("border outer top-right corner")
        << Bevel::pbLowered << true << QPoint(19, 0) << R::Light;
    QTest::newRow("border inner top") << Bevel::pbLowered << true << QPoint(5, 1) << R::Shadow;
    QTest::newRow("border inner left") << Bevel::pbLowered << true << QPoint(1, 5) << R::Shadow;
    QTest::newRow("border inner bottom") << Bevel::pbLowered << true << QPoint(5, 8) << R::Button;
    // The sunken border fills rows 0 and 1, so the bevel's top is row 2 and its right side is
    // column 20 - 3 = 17.
    QTest::newRow("lowered bevel top") << Bevel::pbLowered << true << QPoint(5, 2) << R::Dark;
    QTest::newRow("lowered bevel right") << Bevel::pbLowered << true << QPoint(17, 5) << R::Light;
    QTest::newRow("inside") << Bevel::pbLowered << true << QPoint(5, 4) << R::Button;
    // Without the sunken border the bevel moves out to the panel's outermost ring.
    QTest::newRow("raised bevel top") << Bevel::pbRaised << false << QPoint(5, 0) << R::Light;
    QTest::newRow("raised bevel bottom") << Bevel::pbRaised << false << QPoint(5, 9) << R::Dark;
    QTest::newRow("no bevel, no border") << Bevel::pbNone << false << QPoint(0, 0) << R::Button;
  }

  void paintsItsEdges() {
    QFETCH(Bevel, bevel);
    QFETCH(bool, sunken);
    QFETCH(QPoint, pixel);
    QFETCH(QPalette::ColorRole, role);

    TBevelPanel panel;
    panel.setPalette(testPalette());
    panel.setBevelOuter(bevel);
    panel.setSunkenBorder(sunken);
    panel.resize(20, 10);
    // grab() renders the panel without showing it. The pixel positions count on one image pixel
    // per widget pixel.
    const QImage image = panel.grab().toImage();
    QCOMPARE(image.pixelColor(pixel), testPalette().color(role));
  }

  // A disabled panel paints the same edges: its named colours come from the
  // palette's Active group, not the Disabled one Qt switches it to.
  void disabledPanelKeepsItsColours() {
    QPalette palette = testPalette();
    // The three roles get a colour in the Disabled group that differs from the expected ones, so a
    // pixel painted from that group fails the comparison.
    for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Dark, QPalette::Light})
      palette.setColor(QPalette::Disabled, role, QColor(1, 2, 3));
    TBevelPanel panel;
    panel.setPalette(palette);
    panel.setBevelOuter(Bevel::pbLowered);
    panel.resize(20, 10);
    panel.setEnabled(false);
    const QImage image = panel.grab().toImage();
    // There is no sunken border here, so the lowered bevel is the outermost ring: Dark in row 0,
    // Light in row 9, the face between.
    QCOMPARE(image.pixelColor(5, 0), testPalette().color(QPalette::Dark));
    QCOMPARE(image.pixelColor(5, 9), testPalette().color(QPalette::Light));
    QCOMPARE(image.pixelColor(5, 5), testPalette().color(QPalette::Button));
  }
};

QTEST_MAIN(TestBevelPanel)
#include "tst_bevelpanel.moc"
