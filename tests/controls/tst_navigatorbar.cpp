#include <QAbstractButton>
#include <QImage>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "controls/NavigatorBar.h"
#include "controls/SystemColor.h"
#include "tests/support/Contrast.h"

Q_DECLARE_METATYPE(TNavigateButton)

namespace {

constexpr TNavigateButton kAll[] = {TNavigateButton::First, TNavigateButton::Prior,
                                    TNavigateButton::Next, TNavigateButton::Last};

// Counts the timer events an object receives (a pressed button's only timer
// is its repeat timer).
class TimerTicks : public QObject {
 public:
  qsizetype count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Timer)
      ++count;
    return false;
  }
};

// Where `image` has pixels of one colour.
struct Ink {
  QList<int> columns;  // pixels per column, from the first column with any to the last
  QRect box;           // the smallest rectangle holding them all
};

Ink inkOf(const QImage& image, const QColor& colour) {
  Ink ink;
  for (int x = 0; x < image.width(); ++x) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixelColor(x, y) == colour) {
        ++count;
        ink.box |= QRect(x, y, 1, 1);
      }
    }
    ink.columns.append(count);
  }
  if (ink.box.isNull()) {
    return {};
  }
  ink.columns = ink.columns.mid(ink.box.left(), ink.box.width());
  return ink;
}

// The strongest contrast any pixel of `image` has against `face`.
double strongestContrast(const QImage& image, const QColor& face) {
  double strongest = 1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      strongest = std::max(strongest, contrast(image.pixelColor(x, y), face));
  return strongest;
}

}  // namespace

class TestNavigatorBar : public QObject {
  Q_OBJECT

 private slots:
  void enabledFollowsTheEdges_data() {
    QTest::addColumn<bool>("atBeginning");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<bool>("backEnabled");     // first and prior
    QTest::addColumn<bool>("forwardEnabled");  // next and last

    QTest::newRow("in the middle") << false << false << true << true;
    QTest::newRow("at the beginning") << true << false << false << true;
    QTest::newRow("at the end") << false << true << true << false;
    QTest::newRow("empty list") << true << true << false << false;
  }

  void enabledFollowsTheEdges() {
    QFETCH(bool, atBeginning);
    QFETCH(bool, atEnd);
    QFETCH(bool, backEnabled);
    QFETCH(bool, forwardEnabled);
    TNavigatorBar bar;
    // From the opposite state, so that a setter that only ever enables or only
    // ever disables shows.
    bar.setEdges(!atBeginning, !atEnd);
    bar.setEdges(atBeginning, atEnd);
    QCOMPARE(bar.button(TNavigateButton::First)->isEnabled(), backEnabled);
    QCOMPARE(bar.button(TNavigateButton::Prior)->isEnabled(), backEnabled);
    QCOMPARE(bar.button(TNavigateButton::Next)->isEnabled(), forwardEnabled);
    QCOMPARE(bar.button(TNavigateButton::Last)->isEnabled(), forwardEnabled);
  }

  void fourButtonsInOrder_data() {
    QTest::addColumn<TNavigateButton>("which");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<bool>("repeats");

    QTest::newRow("first") << TNavigateButton::First << QRect(0, 0, 32, 32)
                           << QStringLiteral("Первая запись") << false;
    QTest::newRow("prior") << TNavigateButton::Prior << QRect(32, 0, 32, 32)
                           << QStringLiteral("Предыдущая запись") << true;
    QTest::newRow("next") << TNavigateButton::Next << QRect(64, 0, 32, 32)
                          << QStringLiteral("Следующая запись") << true;
    QTest::newRow("last") << TNavigateButton::Last << QRect(96, 0, 32, 32)
                          << QStringLiteral("Последняя запись") << false;
  }

  void fourButtonsInOrder() {
    QFETCH(TNavigateButton, which);
    QFETCH(QRect, geometry);
    QFETCH(QString, accessibleName);
    QFETCH(bool, repeats);
    TNavigatorBar bar;
    bar.resize(128, 32);
    bar.show();
    QCOMPARE(bar.findChildren<QAbstractButton*>().size(), 4);

    QAbstractButton* button = bar.button(which);
    QCOMPARE(button->geometry(), geometry);
    QCOMPARE(button->accessibleName(), accessibleName);
    QCOMPARE(button->autoRepeat(), repeats);
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(button->toolTip().isEmpty());
    QCOMPARE(bar.focusPolicy(), Qt::NoFocus);

    QSignalSpy clicked(&bar, &TNavigatorBar::buttonClicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().first().value<TNavigateButton>(), which);
  }

  void buttonsTileAnUnevenWidth() {
    TNavigatorBar bar;
    bar.resize(130, 20);
    bar.show();
    int left = 0;
    for (TNavigateButton which : kAll) {
      const QRect geometry = bar.button(which)->geometry();
      QCOMPARE(geometry.left(), left);
      QVERIFY2(geometry.width() == 32 || geometry.width() == 33,
               qPrintable(QString::number(geometry.width())));
      QCOMPARE(geometry.height(), 20);
      left = geometry.right() + 1;
    }
    QCOMPARE(left, 130);
  }

  // The glyph's pixels per column, from left to right.
  void glyphs_data() {
    QTest::addColumn<TNavigateButton>("which");
    QTest::addColumn<QList<int>>("profile");

    QTest::newRow("first") << TNavigateButton::First << QList<int>{9, 9, 0, 1, 3, 5, 7, 9};
    QTest::newRow("prior") << TNavigateButton::Prior << QList<int>{1, 3, 5, 7, 9};
    QTest::newRow("next") << TNavigateButton::Next << QList<int>{9, 7, 5, 3, 1};
    QTest::newRow("last") << TNavigateButton::Last << QList<int>{9, 7, 5, 3, 1, 0, 9, 9};
  }

  // Under the default palette and a dark one (the colours Qt derives from a
  // dark button face: light text, darker shadows), an enabled glyph stands
  // out from its button as readable text does, and a disabled one is told
  // apart from it by far less contrast.
  void glyphsUnderAPalette_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("default") << QPalette();
    QTest::newRow("dark") << QPalette(QColor(53, 53, 53));
  }

  void glyphsUnderAPalette() {
    QFETCH(QPalette, palette);
    TNavigatorBar bar;
    bar.setPalette(palette);
    bar.resize(128, 32);
    bar.setEdges(true, false);  // first and prior disabled, next and last enabled
    bar.show();
    const QRect inside = bar.button(TNavigateButton::Next)->rect().adjusted(4, 4, -4, -4);
    const QImage enabled = bar.button(TNavigateButton::Next)->grab().toImage().copy(inside);
    const QImage disabled = bar.button(TNavigateButton::Prior)->grab().toImage().copy(inside);
    const QColor face = enabled.pixelColor(1, enabled.height() / 2);

    const double enabledContrast = strongestContrast(enabled, face);
    const double disabledContrast = strongestContrast(disabled, face);
    const QByteArray figures =
        QByteArray::number(enabledContrast) + " vs " + QByteArray::number(disabledContrast);
    QVERIFY2(enabledContrast >= 4.5, figures);
    QVERIFY2(disabledContrast > 1.1, figures);  // still visible
    QVERIFY2(disabledContrast * 2 <= enabledContrast, figures);
  }

  void glyphs() {
    QFETCH(TNavigateButton, which);
    QFETCH(QList<int>, profile);
    TNavigatorBar bar;
    bar.resize(128, 32);
    bar.show();
    QAbstractButton* button = bar.button(which);
    // The inside of the button, clear of any bevel the style draws.
    const QRect inside = button->rect().adjusted(4, 4, -4, -4);

    const QImage enabled = button->grab().toImage().copy(inside);
    const Ink ink = inkOf(enabled, Qt::black);
    QCOMPARE(ink.columns, profile);
    QCOMPARE(ink.box.height(), 9);
    // Each column is centred on the middle row.
    const QImage glyph = enabled.copy(ink.box).createMaskFromColor(QColor(Qt::black).rgb());
    QCOMPARE(glyph, glyph.mirrored(false, true));
    // Centred: the margins on opposite sides differ by at most one pixel.
    QVERIFY(std::abs(ink.box.left() - (enabled.width() - 1 - ink.box.right())) <= 1);
    QVERIFY(std::abs(ink.box.top() - (enabled.height() - 1 - ink.box.bottom())) <= 1);

    // Disabled: the same shape in the shadow colour, a highlight copy showing
    // one pixel below and right of it, and no black.
    button->setEnabled(false);
    const QImage disabled = button->grab().toImage().copy(inside);
    const QColor shadow = resolveSystemColor(TSystemColor::ButtonShadow, button->palette());
    const QColor highlight = resolveSystemColor(TSystemColor::ButtonHighlight, button->palette());
    QCOMPARE(inkOf(disabled, shadow).columns, profile);
    QVERIFY(inkOf(disabled, Qt::black).columns.isEmpty());
    int embossed = 0;
    for (int y = 1; y < disabled.height(); ++y) {
      for (int x = 1; x < disabled.width(); ++x) {
        embossed +=
            disabled.pixelColor(x, y) == highlight && disabled.pixelColor(x - 1, y - 1) == shadow;
      }
    }
    QVERIFY(embossed >= 5);
  }

  // Holding prior or next down repeats the click: each tick of the button's
  // repeat timer reports the button once (Qt's tick also emits released and
  // pressed, which must not count), and releasing it on the button once more.
  // The delay and interval are shortened so that the test need not wait; the
  // bar's own values are asserted with the window.
  void holdingRepeats_data() {
    QTest::addColumn<TNavigateButton>("which");
    QTest::newRow("prior") << TNavigateButton::Prior;
    QTest::newRow("next") << TNavigateButton::Next;
  }

  void holdingRepeats() {
    QFETCH(TNavigateButton, which);
    TNavigatorBar bar;
    bar.resize(128, 32);
    bar.show();
    QAbstractButton* button = bar.button(which);
    button->setAutoRepeatDelay(1);
    button->setAutoRepeatInterval(1);
    TimerTicks ticks;
    button->installEventFilter(&ticks);
    QSignalSpy clicked(&bar, &TNavigatorBar::buttonClicked);

    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 0);
    QTRY_VERIFY(clicked.size() >= 3);
    QCOMPARE(clicked.size(), ticks.count);
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(clicked.size(), ticks.count + 1);
    for (const QList<QVariant>& arguments : clicked)
      QCOMPARE(arguments.first().value<TNavigateButton>(), which);
  }
};

QTEST_MAIN(TestNavigatorBar)
#include "tst_navigatorbar.moc"
