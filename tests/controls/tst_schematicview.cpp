// The schematic control as a user meets it: fitting, zooming and panning by
// wheel, keys and mouse, a click on a station, the tooltips, the highlight in
// words and in pixels, the line styles without their colours, the dark
// palette, and the drawn picture's labels clear of each other and of the
// lines (judged from what is painted, by TRecordingDevice).

#include "controls/SchematicView.h"

#include "SchematicFixture.h"
#include "tests/support/Contrast.h"
#include "tests/support/RecordingPainter.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

QFont testFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  return font;
}

// A shown view of the fixture, `size` big, fitted.
class ShownView {
 public:
  explicit ShownView(QSize size = {600, 400}) {
    view.setFont(testFont());
    view.setPlan(fixturePlan());
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
  }
  TSchematicView view;
};

QPointF widgetPoint(const TSchematicView& view, int station) {
  return view.scene().stationPoint(station) + view.offset();
}

QImage picture(TSchematicView& view) {
  QImage image(view.size(), QImage::Format_RGB32);
  view.render(&image);
  return image;
}

}  // namespace

class TestSchematicView : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void fitsAndFollowsItsSize();
  void zoomsRoundThePointerAndTheMiddle();
  void pansWithKeysAndDragging();
  void clickNamesTheStation();
  void tooltipNamesWhatIsThere_data();
  void tooltipNamesWhatIsThere();
  void saysTheHighlightInWords();
  void drawnLabelsKeepClear_data();
  void drawnLabelsKeepClear();
  void panningMovesThePictureWhole();
  void stylesReadWithoutColour();
  void highlightStandsOut();
  void followsADarkPalette();
};

void TestSchematicView::initTestCase() {
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void TestSchematicView::fitsAndFollowsItsSize() {
  ShownView shown;
  TSchematicView& view = shown.view;
  // The fixture's extent: columns -2..16 and rows -6..6 (the area and the river).
  const double fit = std::min((600.0 - 32) / 18, (400.0 - 32) / 12);
  QCOMPARE(view.scale(), fit);
  QCOMPARE(view.offset() + QPointF(7, 0) * view.scale(), QPointF(300, 200));
  view.resize(900, 400);
  QTRY_COMPARE(view.scale(), std::min((900.0 - 32) / 18, (400.0 - 32) / 12));
  // Once zoomed, a new size keeps the scale.
  view.zoomIn();
  const double zoomed = view.scale();
  view.resize(700, 500);
  QTRY_COMPARE(view.width(), 700);
  QCOMPARE(view.scale(), zoomed);
}

void TestSchematicView::zoomsRoundThePointerAndTheMiddle() {
  ShownView shown;
  TSchematicView& view = shown.view;
  const double fit = view.scale();
  // The wheel: one step in, round Центр, which stays where it was.
  const QPointF centre = widgetPoint(view, Tsentr);
  QWheelEvent wheel(centre, view.mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &wheel);
  QCOMPARE(view.scale(), fit * TSchematicView::kZoomStep);
  QCOMPARE(widgetPoint(view, Tsentr), centre);
  // Ctrl+plus and Ctrl+minus round the middle; Ctrl+0 fits again.
  const QPointF middle(300, 200);
  const QPointF gridAtMiddle = (middle - view.offset()) / view.scale();
  QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
  QCOMPARE(view.scale(), fit * std::pow(TSchematicView::kZoomStep, 2));
  QCOMPARE((middle - view.offset()) / view.scale(), gridAtMiddle);
  QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
  QCOMPARE(view.scale(), fit);
  QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_0, Qt::ControlModifier);
  QCOMPARE(view.scale(), fit);
  QCOMPARE(view.offset() + QPointF(7, 0) * view.scale(), middle);
  // Neither beyond the largest scale nor below half the fitting one.
  view.zoomBy(1000, middle);
  QCOMPARE(view.scale(), TSchematicView::kMostScale);
  view.zoomBy(0.001, middle);
  QCOMPARE(view.scale(), fit / 2);
}

void TestSchematicView::pansWithKeysAndDragging() {
  ShownView shown;
  TSchematicView& view = shown.view;
  const QPointF start = view.offset();
  QTest::keyClick(&view, Qt::Key_Right);  // look further right: the picture moves left
  QCOMPARE(view.offset(), start + QPointF(-600.0 / 8, 0));
  QTest::keyClick(&view, Qt::Key_Up);
  QCOMPARE(view.offset(), start + QPointF(-600.0 / 8, 400.0 / 8));
  QTest::keyClick(&view, Qt::Key_Left);
  QTest::keyClick(&view, Qt::Key_Down);
  QCOMPARE(view.offset(), start);
  // A drag from an empty place moves the picture with the pointer and is no click.
  QSignalSpy clicked(&view, &TSchematicView::stationClicked);
  const QPoint from(40, 380);
  QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(&view, from + QPoint(30, 0));
  QTest::mouseMove(&view, from + QPoint(60, -20));
  QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, -20));
  QCOMPARE(view.offset(), start + QPointF(60, -20));
  QCOMPARE(clicked.count(), 0);
  // Once panned, the plan no longer follows the control's size.
  view.resize(500, 300);
  QTRY_COMPARE(view.width(), 500);
  QCOMPARE(view.offset(), start + QPointF(60, -20));
}

void TestSchematicView::clickNamesTheStation() {
  ShownView shown;
  QSignalSpy clicked(&shown.view, &TSchematicView::stationClicked);
  QTest::mouseClick(&shown.view, Qt::LeftButton, Qt::NoModifier,
                    widgetPoint(shown.view, Park).toPoint() + QPoint(1, 0));
  QCOMPARE(clicked.count(), 1);
  QCOMPARE(clicked.front().front().toInt(), int(Park));
  QTest::mouseClick(&shown.view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 395));
  QCOMPARE(clicked.count(), 1);
}

void TestSchematicView::tooltipNamesWhatIsThere_data() {
  QTest::addColumn<QPointF>("grid");  // where the pointer is, in grid units
  QTest::addColumn<QString>("text");
  QTest::newRow("an interchange") << QPointF(8, 0)
                                  << QStringLiteral("Центр: трамв. 1, трол. 2, авт. 3");
  QTest::newRow("a line alone") << QPointF(10, 0) << QStringLiteral("авт. 3");
  QTest::newRow("the railway at its bend") << QPointF(10, -6) << QStringLiteral("электропоезд");
  QTest::newRow("nothing") << QPointF(3, 3) << QString();
}

void TestSchematicView::tooltipNamesWhatIsThere() {
  QFETCH(QPointF, grid);
  QFETCH(QString, text);
  ShownView shown;
  QCOMPARE(shown.view.describeAt(grid * shown.view.scale() + shown.view.offset()), text);
}

void TestSchematicView::saysTheHighlightInWords() {
  ShownView shown;
  TSchematicView& view = shown.view;
  QSignalSpy changed(&view, &TSchematicView::highlightChanged);
  QCOMPARE(view.highlightDescription(), QString());
  view.setHighlight({{Park}, {}});
  QCOMPARE(view.highlightDescription(), QStringLiteral("Выделена остановка: Парк культуры."));
  view.setHighlight({{Park, Most}, {{LineA, 0, 2}, {LineC, 1, 2}}});
  QCOMPARE(view.highlightDescription(),
           QStringLiteral("Выделены остановки: Парк культуры, Мост. Путь: трамв. 1 от «Вокзал» до "
                          "«Центр», пересадка; авт. 3 от «Центр» до «Мост»."));
  QCOMPARE(view.accessibleDescription(), view.highlightDescription());
  QCOMPARE(changed.count(), 2);
}

void TestSchematicView::drawnLabelsKeepClear_data() {
  QTest::addColumn<int>("zoomSteps");
  for (const int steps : {-3, 0, 2, 5, 9})
    QTest::addRow("%d steps from fitting", steps) << steps;
}

void TestSchematicView::drawnLabelsKeepClear() {
  QFETCH(int, zoomSteps);
  ShownView shown;
  TSchematicView& view = shown.view;
  view.zoomBy(std::pow(TSchematicView::kZoomStep, zoomSteps), QPointF(300, 200));
  view.setHighlight({{Tsentr}, {{LineA, 0, 3}}});
  TRecordingDevice device(view.size());
  view.render(&device);
  const TRecordingEngine& drawn = device.engine();
  const TSchematicPlan& plan = view.geometry().plan();
  // The bands are the strokes in the lines' colours (a faded band is a mix
  // of its colour: every stroke of a band's width or more that is no river).
  std::vector<const TRecordedStroke*> bands;
  for (const TRecordedStroke& stroke : drawn.strokes) {
    const bool lineColour = std::any_of(
        plan.lines.begin(), plan.lines.end(),
        [&](const TPlanLine& l) { return colourDistance(stroke.pen.color(), l.colour) < 240; });
    if (lineColour && stroke.pen.widthF() < view.scale() * 0.5)
      bands.push_back(&stroke);
  }
  QVERIFY(!bands.empty());
  const TTextOverlaps overlaps = textOverlaps(drawn, bands);
  QCOMPARE(overlaps.texts, 0);
  QCOMPARE(overlaps.bands, 0);
  QCOMPARE(overlaps.ellipses, 0);
  const int labels = int(drawn.texts.size());
  // Every label the scene has room for in view is drawn; from two steps in, all have room.
  const QRectF inView = view.visibleSceneRect();
  const auto& sceneLabels = view.scene().stationLabels();
  QCOMPARE(
      labels,
      int(std::count_if(sceneLabels.begin(), sceneLabels.end(),
                        [&](const auto& label) { return label.rect.intersects(inView); })) +
          int(std::count_if(view.scene().areaLabels().begin(), view.scene().areaLabels().end(),
                            [&](const auto& label) { return label.rect.intersects(inView); })));
  if (zoomSteps >= 2)
    QCOMPARE(sceneLabels.size(), plan.stations.size());
}

// Panning moves the picture as it is: the dashes keep their places along
// their lines, nothing is left out at the edge of what was in view.
void TestSchematicView::panningMovesThePictureWhole() {
  ShownView shown;
  TSchematicView& view = shown.view;
  view.zoomBy(3, QPointF(300, 200));
  const QImage before = picture(view);
  const QPoint by(-90, 40);
  view.panBy(by);
  const QImage after = picture(view);
  int differ = 0;
  int compared = 0;
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      const QPoint moved = QPoint(x, y) + by;
      if (!QRect(QPoint(2, 2), after.size() - QSize(4, 4)).contains(moved))
        continue;
      ++compared;
      differ += colourDistance(QColor(before.pixel(x, y)), QColor(after.pixel(moved))) > 24;
    }
  }
  QVERIFY(compared > 100000);
  QVERIFY2(differ * 1000 <= compared, qPrintable(QString::number(differ)));
}

void TestSchematicView::stylesReadWithoutColour() {
  // Four lines of one grey, one per style, far apart: each band's middle
  // row of pixels, from one station to the next, tells its style.
  TSchematicPlan plan;
  const QColor grey(0x60, 0x60, 0x60);
  for (int k = 0; k < 4; ++k) {
    plan.stations.push_back({QStringLiteral("A%1").arg(k), {0, 4 * k}});
    plan.stations.push_back({QStringLiteral("B%1").arg(k), {12, 4 * k}});
    plan.lines.push_back({QStringLiteral("L%1").arg(k), grey, TLineStyle(k), {2 * k, 2 * k + 1}});
  }
  TSchematicView view;
  view.setFont(testFont());
  view.setPlan(plan);
  view.resize(640, 480);
  view.zoomBy(2, QPointF(320, 240));
  view.fit();
  const QImage image = picture(view);
  const QColor background = view.look().background;
  const auto share = [&](int line, auto&& counts) {
    const QPointF a = view.scene().stationPoint(2 * line) + view.offset();
    const QPointF b = view.scene().stationPoint(2 * line + 1) + view.offset();
    int yes = 0, all = 0;
    for (int x = int(a.x()) + 12; x < int(b.x()) - 12; ++x, ++all)
      yes += counts(QColor(image.pixel(x, int(std::lround(a.y())))));
    return double(yes) / all;
  };
  const auto isBackground = [&](QColor c) {
    return colourDistance(c, background) < colourDistance(c, grey);
  };
  const auto isBody = [&](QColor c) { return !isBackground(c); };
  // Solid: the grey all along. Cased: light along its middle. Dashed:
  // grey broken by gaps. Railway: dark and light ties in turn.
  QVERIFY(share(int(TLineStyle::Solid), isBody) > 0.95);
  QVERIFY(share(int(TLineStyle::Cased), isBackground) > 0.95);
  const double dashed = share(int(TLineStyle::Dashed), isBackground);
  QVERIFY2(dashed > 0.2 && dashed < 0.5, qPrintable(QString::number(dashed)));
  const double railway = share(int(TLineStyle::Railway), isBackground);
  QVERIFY2(railway > 0.35 && railway < 0.65, qPrintable(QString::number(railway)));
  QVERIFY(share(int(TLineStyle::Railway), isBody) > 0.3);
}

void TestSchematicView::highlightStandsOut() {
  ShownView shown;
  TSchematicView& view = shown.view;
  view.zoomBy(1.5, QPointF(300, 200));
  view.centreOn(Tsentr);
  const QImage plain = picture(view);
  view.setHighlight({{Park}, {{LineC, 0, 2}}});
  const QImage highlighted = picture(view);
  const QColor mark = view.palette().color(QPalette::Highlight);
  // A ring in the highlight's colour round Парк's marker, just outside it.
  const QPointF park = widgetPoint(view, Park);
  const double ring = view.scene().markerRadius(Park) + 2;
  QVERIFY(colourDistance(QColor(highlighted.pixel((park + QPointF(ring, 0)).toPoint())), mark) <
          60);
  QVERIFY(colourDistance(QColor(plain.pixel((park + QPointF(ring, 0)).toPoint())), mark) > 120);
  // C, on the path, keeps its colour (along a dash of it, between Центр and
  // Мост); A, off the path, fades towards the background.
  const QPointF onC = view.scene().point(QPointF(10, 0)) + view.offset();
  const QColor cColour = view.geometry().plan().lines[LineC].colour;
  int closest = 1000;
  for (int dx = -8; dx <= 8; ++dx)
    closest = std::min(
        closest, colourDistance(QColor(highlighted.pixel(onC.toPoint() + QPoint(dx, 0))), cColour));
  QVERIFY(closest < 30);
  const QPointF onA =
      (view.scene().stationPoint(Tsentr) + view.scene().stationPoint(Park)) / 2 + view.offset();
  const QColor aPlain(plain.pixel(onA.toPoint()));
  const QColor aFaded(highlighted.pixel(onA.toPoint()));
  QVERIFY(colourDistance(aPlain, view.geometry().plan().lines[LineA].colour) < 60);
  QVERIFY(colourDistance(aFaded, view.look().background) <
          colourDistance(aPlain, view.look().background) / 2);
}

void TestSchematicView::followsADarkPalette() {
  ShownView shown;
  TSchematicView& view = shown.view;
  QPalette dark = view.palette();
  dark.setColor(QPalette::Base, QColor(0x20, 0x22, 0x25));
  dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
  view.setPalette(dark);
  view.zoomBy(1.5, QPointF(300, 200));
  view.centreOn(Most);
  const QImage image = picture(view);
  // Empty room (off the area, the river and the lines) is the palette's
  // base; a marker's middle too; names are light.
  const QPoint empty = (view.scene().point(QPointF(13.5, 2.5)) + view.offset()).toPoint();
  QCOMPARE(QColor(image.pixel(empty)), QColor(0x20, 0x22, 0x25));
  QCOMPARE(QColor(image.pixel(widgetPoint(view, Most).toPoint())), QColor(0x20, 0x22, 0x25));
  const auto label = view.scene().labelOf(Most);
  QVERIFY(label);
  const QRect rect = label->rect.translated(view.offset()).toAlignedRect();
  int light = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x)
      light += QColor(image.pixel(x, y)).lightness() > 200;
  }
  QVERIFY(light > 10);
  // A dark line (the railway's grey) is lifted to stand out on the dark base;
  // on a light one every line keeps its own colour.
  const QColor grey = view.geometry().plan().lines[LineD].colour;
  QVERIFY(contrast(grey, view.look().background) < 3);
  QVERIFY(contrast(view.look().lineColour(grey), view.look().background) >= 3);
  const QColor red = view.geometry().plan().lines[LineA].colour;
  view.setPalette(QPalette());
  QCOMPARE(view.look().lineColour(red), red);
}

QTEST_MAIN(TestSchematicView)
#include "tst_schematicview.moc"
