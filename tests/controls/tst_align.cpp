/*
 * Builds a parent widget with roughly placed children, runs alignChildren over it once and
 * compares one child's geometry with the expected rectangle. The data method gives each row a
 * fixture name, a child name and a rectangle; the test method turns the name into a Fixture,
 * builds real widgets from it and aligns them. Each row builds its own widgets, so rows share no
 * state and can run in any order.
 */
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

#include "controls/Align.h"

namespace {

// One child to create. The order of these entries is the creation order, which differs from the
// order on screen in all three fixtures.
struct ChildLayout {
  const char* name;
  const char* align;  // "" for an unaligned child
  QRect geometry;     // before alignChildren
};

struct Fixture {
  QSize parentSize;
  int inset;  // of the client area the children share
  std::vector<ChildLayout> children;
};

// The window's columns, each child created in the stored layout's order and
// placed with the right stacking position but wrong widths, so only
// alignChildren can put it where the layout wants it.
Fixture fixtureNamed(const QString& name) {
  if (name == QLatin1String("window")) {
    // The left column comes before the header strip, yet runs below it.
    return {{635, 369},
            0,
            {{"Panel2", "left", {0, 65, 185, 10}},
             {"Panel1", "top", {0, 0, 10, 65}},
             {"Panel3", "fill", {0, 0, 1, 1}}}};
  }
  if (name == QLatin1String("left column")) {
    // Lowered bevel and border width 1: the children lie 2 pixels in.
    return {{185, 304},
            2,
            {{"StaticText1", "top", {0, 0, 10, 17}},
             {"DBGrid1", "fill", {0, 0, 10, 10}},
             {"Panel7", "top", {0, 30, 10, 26}},
             {"unaligned", "", {3, 3, 154, 19}}}};
  }
  // The right column: panes before captions, none in reading order.
  return {{450, 304},
          0,
          {{"Panel4", "fill", {7, 220, 3, 84}},
           {"Panel5", "top", {7, 17, 3, 56}},
           {"Panel6", "top", {7, 90, 3, 113}},
           {"StaticText2", "top", {7, 73, 3, 17}},
           {"StaticText3", "top", {7, 0, 3, 17}},
           {"StaticText4", "top", {7, 203, 3, 17}}}};
}

// The children belong to the returned parent and are deleted with it, so pointers to them must not
// outlive it. Nothing is shown.
std::unique_ptr<QWidget> build(const Fixture& fixture) {
  auto parent = std::make_unique<QWidget>();
  parent->resize(fixture.parentSize);
  for (const ChildLayout& layout : fixture.children) {
    auto* child = new QWidget(parent.get());
    child->setObjectName(QLatin1String(layout.name));
    // An unaligned child gets no "align" property at all, rather than an empty one.
    if (*layout.align != '\0') {
      child->setProperty("align", QLatin1String(layout.align));
    }
    child->setGeometry(layout.geometry);
  }
  return parent;
}

}  // namespace

class TestAlign : public QObject {
  Q_OBJECT

 private slots:
  void placesChildrenAsTheLayout_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QRect>("expected");

    const QString window = QStringLiteral("window");
    QTest::newRow("window: header strip across the top")
        << window << "Panel1" << QRect(0, 0, 635, 65);
    // The top strip takes the full width first, although Panel2 is created before it. That leaves
    // 369 - 65 = 304 pixels of height for the left column, and 635 - 185 = 450 of width for the
    // fill.
    QTest::newRow("window: left column below it") << window << "Panel2" << QRect(0, 65, 185, 304);
    QTest::newRow("window: right column fills") << window << "Panel3" << QRect(185, 65, 450, 304);

    const QString left = QStringLiteral("left column");
    QTest::newRow("left: caption") << left << "StaticText1" << QRect(2, 2, 181, 17);
    QTest::newRow("left: search row") << left << "Panel7" << QRect(2, 19, 181, 26);
    // The list is created before the search row but gets what both top children leave: from 2 + 17
    // + 26 = 45 down to 302, so 257 pixels.
    QTest::newRow("left: list fills") << left << "DBGrid1" << QRect(2, 45, 181, 257);
    QTest::newRow("left: unaligned stays") << left << "unaligned" << QRect(3, 3, 154, 19);

    const QString right = QStringLiteral("right column");
    QTest::newRow("right: location caption") << right << "StaticText3" << QRect(0, 0, 450, 17);
    QTest::newRow("right: location pane") << right << "Panel5" << QRect(0, 17, 450, 56);
    QTest::newRow("right: directions caption") << right << "StaticText2" << QRect(0, 73, 450, 17);
    QTest::newRow("right: directions pane") << right << "Panel6" << QRect(0, 90, 450, 113);
    QTest::newRow("right: name-note caption") << right << "StaticText4" << QRect(0, 203, 450, 17);
    // The five top children stack by their stored y, not by creation: 17 + 56 + 17 + 113 + 17 =
    // 220, and 304 - 220 = 84 is left.
    QTest::newRow("right: name-note pane fills") << right << "Panel4" << QRect(0, 220, 450, 84);
  }

  void placesChildrenAsTheLayout() {
    QFETCH(QString, fixture);
    QFETCH(QString, child);
    QFETCH(QRect, expected);

    const Fixture column = fixtureNamed(fixture);
    const std::unique_ptr<QWidget> parent = build(column);
    // The inset comes off all four sides: 185 x 304 with an inset of 2 gives (2, 2, 181, 300).
    alignChildren(parent.get(),
                  QRect(QPoint(0, 0), column.parentSize)
                      .adjusted(column.inset, column.inset, -column.inset, -column.inset));

    const auto* placed = parent->findChild<QWidget*>(child);
    QVERIFY(placed != nullptr);
    QCOMPARE(placed->geometry(), expected);
  }
};

QTEST_MAIN(TestAlign)
#include "tst_align.moc"
