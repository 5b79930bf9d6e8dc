/*
 * Checks that a record grid turns keys, clicks, wheel turns and its record bar into requests and
 * leaves the current row for its owner to move. Each test builds its own GridWindow, so no state
 * passes from one to the next, sends events to the grid, its viewport or a scroll bar, and reads
 * the emitted signals through spies. As a rule nothing is connected to those signals, so a row
 * that moves betrays a grid acting by itself; one test plays the owner and follows the requests.
 * The later tests cover sizes, colours, painting and scrolling.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "controls/RecordGrid.h"
#include "tests/support/ScrollBarParts.h"

// Needed for the step to travel in a QVariant: the spies store signal arguments that way, and the
// data tables hold lists of steps.
Q_DECLARE_METATYPE(TGridStep)

namespace {

// More rows than the grid shows at once, so that paging, scrolling and thumb dragging have
// somewhere to go.
constexpr int kRows = 50;
// Neither the first row nor next to it: a grid that falls back to row 0 shows, and there are rows
// on both sides to click, drag over and step to.
constexpr int kCurrentRow = 5;

// Row i of column 0 begins with the i-th letter (round the alphabet), so that
// typing a letter would find a row if the grid searched.
void fill(QStandardItemModel& model) {
  for (int row = 0; row < kRows; ++row) {
    // Row 0 is "a-street 0"; row 27 has 27 % 26 = 1 and is "b-street 27".
    const QString name = QChar(QLatin1Char(static_cast<char>('a' + row % 26))) +
                         QStringLiteral("-street %1").arg(row);
    // The model takes ownership of the items. The second column is there so that looks() can check
    // that the grid shows only the first.
    model.appendRow({new QStandardItem(name), new QStandardItem(QStringLiteral("hidden"))});
  }
}

// A window with the grid over a line edit, so that the focus has somewhere
// else to go. The current row is set from outside, as the data link does.
struct GridWindow {
  // Members are destroyed in reverse order, so the model goes first and the window last, taking
  // the grid and the edit with it.
  QWidget window;
  QStandardItemModel model;
  // Plain pointers without a delete: adding the two to the window's layout makes them children of
  // the window, which then owns them.
  TRecordGrid* grid = new TRecordGrid;
  QLineEdit* edit = new QLineEdit;

  GridWindow() {
    fill(model);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    layout->addWidget(edit);
    // Comes after fill(), so that row 5 exists, and before setCurrentRow(), which needs the
    // selection model that belongs to this model.
    grid->setModel(&model);
    // A fixed size keeps the layout from deciding how many rows fit and how far the grid can
    // scroll sideways.
    grid->setFixedSize(181, 257);
    setCurrentRow(kCurrentRow);
    window.show();
    // QApplication::focusWidget() reports a widget only in the active window, so the window is
    // shown and activated before the grid takes the focus.
    QApplication::setActiveWindow(&window);
    grid->setFocus();
  }

  void setCurrentRow(int row) {
    // Sets the current index and the selection together, with the whole row replacing whatever was
    // selected, so the two agree unless the grid changes one of them.
    grid->selectionModel()->setCurrentIndex(
        model.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  QList<int> selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows())
      rows << index.row();
    return rows;
  }
};

// Drags the thumb of `bar` by `distance` pixels along the bar.
void dragThumb(QScrollBar* bar, int distance) {
  // The thumb's place is measured at the time of the call, so a second drag starts from wherever
  // the first one left the thumb.
  const QPoint from = subControlRect(bar, QStyle::SC_ScrollBarSlider).center();
  const QPoint to = from + QPoint(0, distance);
  QTest::mousePress(bar, Qt::LeftButton, {}, from);
  // Built by hand to carry the left button as held: a scroll bar ignores moves without it. One
  // move is sent for each drag, which is why the callers can expect exactly one request from each.
  QMouseEvent drag(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(bar, &drag);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
}

// Takes the first argument of each emission in order, so a comparison catches missing, extra and
// swapped steps alike.
QList<TGridStep> stepsOf(const QSignalSpy& spy) {
  QList<TGridStep> steps;
  for (const QList<QVariant>& arguments : spy)
    steps << arguments.first().value<TGridStep>();
  return steps;
}

}  // namespace

class TestRecordGrid : public QObject {
  Q_OBJECT

 private slots:
  void keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<TGridStep>>("steps");
    // The table's columns are plain int, so keys and modifiers go in as numbers and keys() casts
    // them back.
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    using Steps = QList<TGridStep>;

    QTest::newRow("up") << int(Qt::Key_Up) << none << Steps{TGridStep::Prior};
    QTest::newRow("down") << int(Qt::Key_Down) << none << Steps{TGridStep::Next};
    QTest::newRow("page up") << int(Qt::Key_PageUp) << none << Steps{TGridStep::PageUp};
    QTest::newRow("page down") << int(Qt::Key_PageDown) << none << Steps{TGridStep::PageDown};
    QTest::newRow("home") << int(Qt::Key_Home) << none << Steps{TGridStep::First};
    QTest::newRow("ctrl+home") << int(Qt::Key_Home) << ctrl << Steps{TGridStep::First};
    QTest::newRow("end") << int(Qt::Key_End) << none << Steps{TGridStep::Last};
    QTest::newRow("ctrl+end") << int(Qt::Key_End) << ctrl << Steps{TGridStep::Last};
    // Tab would normally pass the focus to the line edit below. Here it must step instead, and
    // keys() checks that the focus is still on the grid.
    QTest::newRow("tab") << int(Qt::Key_Tab) << none << Steps{TGridStep::Next};
    // Qt delivers Shift+Tab as a key of its own, Key_Backtab, with the shift modifier set.
    QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier)
                               << Steps{TGridStep::Prior};
    // Keys that step nowhere, nor move or change the selection themselves.
    QTest::newRow("left") << int(Qt::Key_Left) << none << Steps{};
    QTest::newRow("right") << int(Qt::Key_Right) << none << Steps{};
    // The current row is "f-street 5"; a searching grid would jump to "c-street 2" or "c-street
    // 28".
    QTest::newRow("letter of another row") << int(Qt::Key_C) << none << Steps{};
    // Item views normally use Ctrl+Space to change the selection and Ctrl+A to select everything,
    // so these two would show up in the selected rows.
    QTest::newRow("ctrl+space") << int(Qt::Key_Space) << ctrl << Steps{};
    QTest::newRow("ctrl+a") << int(Qt::Key_A) << ctrl << Steps{};
  }

  void keys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QList<TGridStep>, steps);
    GridWindow fixture;
    QSignalSpy stepped(fixture.grid, &TRecordGrid::stepRequested);
    QSignalSpy clicked(fixture.grid, &TRecordGrid::rowClicked);

    QTest::keyClick(fixture.grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(stepsOf(stepped), steps);
    QCOMPARE(clicked.size(), 0);
    // Nobody answers the request here, so the current row and the selection must be as they were,
    // even after a key that asks for a step.
    QCOMPARE(fixture.grid->currentIndex().row(), kCurrentRow);
    QCOMPARE(fixture.selectedRows(), QList<int>{kCurrentRow});
    QCOMPARE(QApplication::focusWidget(), fixture.grid);
  }

  // Without a current row (before the owner sets one) neither taking the
  // focus nor a key makes one.
  void noCurrentRowIsMadeUp() {
    GridWindow fixture;
    // Clears the current index as well as the selection.
    fixture.grid->selectionModel()->clear();
    // The grid already has the focus, and setting it again would send no event. Moving it away
    // first makes the next line a real focus change, at which an item view may pick a current row.
    fixture.edit->setFocus();
    fixture.grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fixture.grid, Qt::Key_Right);
    QTest::keyClick(fixture.grid, Qt::Key_Space);
    QVERIFY(!fixture.grid->currentIndex().isValid());
    QCOMPARE(fixture.selectedRows(), QList<int>{});
  }

  // Losing the focus by being hidden is no Tab: it must not step.
  void hidingDoesNotStep() {
    GridWindow fixture;
    QSignalSpy stepped(fixture.grid, &TRecordGrid::stepRequested);
    // Qt moves the focus on from a widget being hidden by the same route as for a Tab key, so a
    // grid that steps there must tell the two apart.
    fixture.grid->hide();
    QCOMPARE(stepped.size(), 0);
  }

  void clicks_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("reported");

    QTest::newRow("another row") << 3 << int(Qt::LeftButton) << QList<int>{3};
    // A click on the row that is already current is still reported; the grid does not filter it
    // out.
    QTest::newRow("the current row")
        << kCurrentRow << int(Qt::LeftButton) << QList<int>{kCurrentRow};
    QTest::newRow("right button") << 3 << int(Qt::RightButton) << QList<int>{};
  }

  void clicks() {
    QFETCH(int, row);
    QFETCH(int, button);
    QFETCH(QList<int>, reported);
    GridWindow fixture;
    // Takes the focus off the grid, so that the check at the end proves that the click brought it
    // back.
    fixture.edit->setFocus();
    QSignalSpy clicked(fixture.grid, &TRecordGrid::rowClicked);

    const QPoint pos = fixture.grid->visualRect(fixture.model.index(row, 0)).center();
    QTest::mouseClick(fixture.grid->viewport(), Qt::MouseButton(button), {}, pos);
    QList<int> rows;
    for (const QList<QVariant>& arguments : clicked)
      rows << arguments.first().toInt();
    QCOMPARE(rows, reported);
    // Row 3 was clicked, yet row 5 stays current and selected: the click is only reported.
    QCOMPARE(fixture.grid->currentIndex().row(), kCurrentRow);
    QCOMPARE(fixture.selectedRows(), QList<int>{kCurrentRow});
    if (button == Qt::LeftButton) {
      QCOMPARE(QApplication::focusWidget(), fixture.grid);
    }
  }

  void draggingMovesNothing() {
    GridWindow fixture;
    QWidget* viewport = fixture.grid->viewport();
    // The way from row 1 to row 8 crosses the current row, so a view that selects while dragging
    // would end with another row selected.
    const QPoint from = fixture.grid->visualRect(fixture.model.index(1, 0)).center();
    const QPoint to = fixture.grid->visualRect(fixture.model.index(8, 0)).center();
    QSignalSpy clicked(fixture.grid, &TRecordGrid::rowClicked);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &drag);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    // Press, move and release together count as one click, not one for each row passed.
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(fixture.grid->currentIndex().row(), kCurrentRow);
    QCOMPARE(fixture.selectedRows(), QList<int>{kCurrentRow});
  }

  void wheel_data() {
    QTest::addColumn<QList<int>>("deltas");  // eighths of a degree, up positive
    QTest::addColumn<QList<TGridStep>>("steps");
    using Steps = QList<TGridStep>;

    // A notch is 15 degrees, or 120 eighths.
    QTest::newRow("one notch up") << QList<int>{120} << Steps{TGridStep::Prior};
    // One event can hold several notches: -240 / 120 gives two steps down.
    QTest::newRow("two notches down in one turn")
        << QList<int>{-240} << Steps{TGridStep::Next, TGridStep::Next};
    // Neither 60 makes a step alone, so the grid has to keep the remainder between events: 60 + 60
    // = 120.
    QTest::newRow("half notches add up") << QList<int>{60, 60} << Steps{TGridStep::Prior};
    QTest::newRow("half a notch") << QList<int>{-60} << Steps{};
    QTest::newRow("down, then up")
        << QList<int>{-120, 120} << Steps{TGridStep::Next, TGridStep::Prior};
  }

  void wheel() {
    QFETCH(QList<int>, deltas);
    QFETCH(QList<TGridStep>, steps);
    GridWindow fixture;
    QSignalSpy stepped(fixture.grid, &TRecordGrid::stepRequested);
    QWidget* viewport = fixture.grid->viewport();
    const QPointF pos = viewport->rect().center();
    for (int delta : deltas) {
      QWheelEvent event(pos, viewport->mapToGlobal(pos), {}, {0, delta}, Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(viewport, &event);
    }
    QCOMPARE(stepsOf(stepped), steps);
    // The rows must not scroll as well. The downward turns are the ones that would show it, as the
    // bar already starts at its minimum.
    QCOMPARE(fixture.grid->verticalScrollBar()->value(), 0);
    QCOMPARE(fixture.grid->currentIndex().row(), kCurrentRow);
  }

  // The bar shown beside the rows is the record bar, where the view's own
  // vertical bar would be; its thumb stands for the current row.
  void recordBarShowsTheCurrentRow() {
    GridWindow fixture;
    TRecordGrid* grid = fixture.grid;
    QScrollBar* bar = grid->recordBar();
    QVERIFY(bar->isVisible());
    QVERIFY(!grid->verticalScrollBar()->isVisible());
    const QRect viewport = grid->viewport()->geometry();
    // Mapped into the grid's coordinates, in which the viewport's geometry is given too, whatever
    // widget the bar sits in.
    const QRect place(bar->mapTo(grid, QPoint(0, 0)), bar->size());
    // QRect::right() is the last column inside the rectangle, so the bar begins one pixel after
    // it, with no gap.
    QCOMPARE(place.left(), viewport.right() + 1);
    QCOMPARE(place.top(), viewport.top());
    QCOMPARE(place.height(), viewport.height());

    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), kRows - 1);
    QCOMPARE(bar->pageStep(), grid->pageRows());
    QCOMPARE(bar->value(), kCurrentRow);
    fixture.setCurrentRow(kRows - 1);
    QCOMPARE(bar->value(), kRows - 1);
    // Removes rows 10 to 49, the current one among them, and leaves 0 to 9, so the maximum has to
    // follow the model down to 9.
    fixture.model.removeRows(10, kRows - 10);
    QCOMPARE(bar->maximum(), 9);
    grid->selectionModel()->clear();
    // Without a current row the thumb rests at the top.
    QCOMPARE(bar->value(), 0);
  }

  // What the user does with the record bar becomes a request; the bar's thumb
  // stays with the current row, which only the owner moves.
  void recordBarAsksForSteps_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QList<TGridStep>>("steps");
    using Steps = QList<TGridStep>;
    QTest::newRow("down arrow") << QStringLiteral("down arrow") << Steps{TGridStep::Next};
    QTest::newRow("up arrow") << QStringLiteral("up arrow") << Steps{TGridStep::Prior};
    QTest::newRow("trough below the thumb")
        << QStringLiteral("trough below") << Steps{TGridStep::PageDown};
    QTest::newRow("trough above the thumb")
        << QStringLiteral("trough above") << Steps{TGridStep::PageUp};
    QTest::newRow("menu: top") << QStringLiteral("top") << Steps{TGridStep::First};
    QTest::newRow("menu: bottom") << QStringLiteral("bottom") << Steps{TGridStep::Last};
    QTest::newRow("wheel notch down") << QStringLiteral("wheel") << Steps{TGridStep::Next};
  }

  void recordBarAsksForSteps() {
    QFETCH(QString, input);
    QFETCH(QList<TGridStep>, steps);
    GridWindow fixture;
    QScrollBar* bar = fixture.grid->recordBar();
    fixture.setCurrentRow(20);  // the thumb in the middle, trough on both sides
    QSignalSpy stepped(fixture.grid, &TRecordGrid::stepRequested);
    QSignalSpy chosen(fixture.grid, &TRecordGrid::rowChosen);

    // Looks the part up when clicked, after the current row is set, because the trough's two
    // pieces depend on where the thumb stands.
    const auto click = [bar](QStyle::SubControl control) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, subControlRect(bar, control).center());
    };
    if (input == QLatin1String("down arrow")) {
      click(QStyle::SC_ScrollBarAddLine);
    } else if (input == QLatin1String("up arrow")) {
      click(QStyle::SC_ScrollBarSubLine);
    } else if (input == QLatin1String("trough below")) {
      click(QStyle::SC_ScrollBarAddPage);
    } else if (input == QLatin1String("trough above")) {
      click(QStyle::SC_ScrollBarSubPage);
    } else if (input == QLatin1String("top")) {
      // The action behind the "Top" entry of a scroll bar's context menu, triggered directly so
      // that no menu has to open.
      bar->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (input == QLatin1String("bottom")) {
      bar->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
      const QPointF pos = bar->rect().center();
      QWheelEvent event(pos, bar->mapToGlobal(pos), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(bar, &event);
    }
    QCOMPARE(stepsOf(stepped), steps);
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(bar->value(), 20);
    // Checked apart from the value: a slider action moves the position first, so a bar could hold
    // the right value and still draw its thumb elsewhere.
    QCOMPARE(bar->sliderPosition(), 20);
    QCOMPARE(fixture.grid->currentIndex().row(), 20);
  }

  // Dragging the thumb asks for the row at its place, every time it moves;
  // with an owner that follows, the row becomes current and visible.
  void draggingTheThumbChoosesARow() {
    GridWindow fixture;
    TRecordGrid* grid = fixture.grid;
    QScrollBar* bar = grid->recordBar();
    QSignalSpy chosen(grid, &TRecordGrid::rowChosen);
    dragThumb(bar, 60);
    QCOMPARE(chosen.size(), 1);
    const int row = chosen.first().first().toInt();
    // The exact row depends on the style's arrow and thumb sizes, so only a range is asked for:
    // beyond row 10 and still within the model.
    QVERIFY2(row > kCurrentRow + 5 && row < kRows, qPrintable(QString::number(row)));
    QCOMPARE(bar->value(), kCurrentRow);  // no owner moved the cursor

    // Plays the owner from here on: it makes the requested row current, then scrolls to it.
    connect(grid, &TRecordGrid::rowChosen, grid, [&fixture](int chosenRow) {
      fixture.setCurrentRow(chosenRow);
      fixture.grid->showRow(chosenRow);
    });
    dragThumb(bar, 60);
    // One request from each drag. The owner moving the current row moves the bar too, and that
    // must not come back as another request.
    QCOMPARE(chosen.size(), 2);
    const int current = chosen.last().first().toInt();
    QCOMPARE(grid->currentIndex().row(), current);
    QCOMPARE(bar->value(), current);
    const QRect rect = grid->visualRect(fixture.model.index(current, 0));
    QVERIFY(rect.top() >= 0 && rect.bottom() < grid->viewport()->height());
  }

  void sidewaysBarOnlyScrolls() {
    GridWindow fixture;
    QScrollBar* bar = fixture.grid->horizontalScrollBar();
    QSignalSpy stepped(fixture.grid, &TRecordGrid::stepRequested);
    QSignalSpy chosen(fixture.grid, &TRecordGrid::rowChosen);
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      subControlRect(bar, QStyle::SC_ScrollBarAddPage).center());
    // Unlike the record bar, this one keeps its ordinary behaviour: a click in the trough moves
    // its value.
    QVERIFY(bar->value() > 0);
    QCOMPARE(stepped.size(), 0);
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(fixture.grid->currentIndex().row(), kCurrentRow);
  }

  void looks_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("as built") << QString();
    QTest::newRow("after a font change") << QStringLiteral("font");
    QTest::newRow("after the model is cleared and refilled") << QStringLiteral("model");
    QTest::newRow("after a palette change") << QStringLiteral("palette");
  }

  void looks() {
    QFETCH(QString, change);
    GridWindow fixture;
    TRecordGrid* grid = fixture.grid;
    if (change == QLatin1String("font")) {
      QFont font = grid->font();
      // pixelSize() is -1 for a font set in points, and then 24 is used. Otherwise 9 is added, say
      // 12 to 21, so that the row height and column width have to change.
      font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 9 : 24);
      grid->setFont(font);
    } else if (change == QLatin1String("model")) {
      // clear() drops the columns with the rows, so the hidden column and the sizes must hold for
      // columns and rows made anew.
      fixture.model.clear();
      fill(fixture.model);
    } else if (change == QLatin1String("palette")) {
      QPalette palette = grid->palette();
      // Only the active group is changed, which leaves it to the grid to carry the colours over to
      // the inactive one.
      palette.setColor(QPalette::Active, QPalette::Highlight, Qt::darkGreen);
      palette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::yellow);
      grid->setPalette(palette);
    }

    QVERIFY(grid->horizontalHeader()->isHidden());
    QVERIFY(grid->verticalHeader()->isHidden());
    QVERIFY(grid->showGrid());
    QCOMPARE(grid->frameShape(), QFrame::NoFrame);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);

    const QFontMetrics metrics = grid->fontMetrics();
    // Room for 64 zeros and 4 pixels: with a zero 7 pixels wide, 64 * 7 + 4 = 452.
    QCOMPARE(grid->columnWidth(0), 64 * metrics.horizontalAdvance(QLatin1Char('0')) + 4);
    QVERIFY(!grid->isColumnHidden(0));
    QVERIFY(grid->isColumnHidden(1));
    QCOMPARE(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QVERIFY(!grid->horizontalHeader()->sectionsMovable());
    for (int row : {0, 1, kRows - 1})
      QCOMPARE(grid->rowHeight(row), metrics.height() + 3);
    QCOMPARE(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    // The column is far wider than the grid, which scrolls sideways.
    QVERIFY(grid->horizontalScrollBar()->maximum() > 0);

    const QPalette& palette = grid->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
      // Equal colours in both groups keep the current row looking the same when the window is not
      // active.
      QCOMPARE(palette.color(QPalette::Inactive, role), palette.color(QPalette::Active, role));
    }
    if (change == QLatin1String("palette")) {
      // The loop above would also pass if both groups had kept the old colour; this makes sure
      // that the new one arrived.
      QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight), QColor(Qt::darkGreen));
    }
  }

  // While the grid has the focus, a dotted line in the highlighted-text
  // colour runs round the visible part of the current row: along its top
  // edge and down its left and right ends. Without the focus the row is
  // plain highlight.
  void focusRectangleRoundTheCurrentRow() {
    GridWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QPalette palette = w.grid->palette();
    // Yellow stands out from the other colours, so that the dots can be counted by exact colour.
    palette.setColor(QPalette::HighlightedText, Qt::yellow);
    w.grid->setPalette(palette);
    const QRect cell = w.grid->visualRect(w.model.index(kCurrentRow, 0));
    // The cell is far wider than the viewport, so the edges to examine are the viewport's own left
    // and right, not the cell's.
    const QRect row(0, cell.top(), w.grid->viewport()->width(), cell.height());
    auto dotsOnEdges = [&] {
      const QImage image = w.grid->viewport()->grab().toImage();
      int top = 0, left = 0, right = 0;
      for (int x = row.left(); x <= row.right(); ++x)
        top += image.pixelColor(x, row.top()) == QColor(Qt::yellow);
      for (int y = row.top(); y < row.bottom(); ++y) {
        left += image.pixelColor(row.left(), y) == QColor(Qt::yellow);
        right += image.pixelColor(row.right(), y) == QColor(Qt::yellow);
      }
      return QList<int>{top, left, right};
    };

    QVERIFY(w.grid->hasFocus());
    const QList<int> focused = dotsOnEdges();
    // A dotted line leaves gaps, so a share of the edge is enough: a row 150 pixels wide needs
    // more than 50 dots along its top.
    QVERIFY2(
        focused[0] > row.width() / 3 && focused[1] > 2 && focused[2] > 2,
        qPrintable(QStringLiteral("%1 %2 %3").arg(focused[0]).arg(focused[1]).arg(focused[2])));
    w.edit->setFocus();
    // The parentheses keep the macro from taking the commas in the braces as separators of its
    // arguments.
    QCOMPARE(dotsOnEdges(), (QList<int>{0, 0, 0}));
  }

  // What the screen shows after sideways scrolls is what painting the whole
  // window draws: no focus rectangle's ends left inside the current row, no
  // row without its name.
  void sidewaysScrollsLeaveNothingBehind_data() {
    QTest::addColumn<QList<int>>("offsets");  // the sideways bar's values, in turn
    QTest::newRow("a little to the right") << QList<int>{7};
    QTest::newRow("in steps to the right") << QList<int>{7, 14, 21, 28, 35};
    QTest::newRow("right, then back") << QList<int>{40, 20, 0};
    // setValue() limits 10000 to the bar's maximum, so this reaches the end at any font size.
    QTest::newRow("to the end and back") << QList<int>{10000, 0};
  }

  void sidewaysScrollsLeaveNothingBehind() {
    QFETCH(QList<int>, offsets);
    GridWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.grid->hasFocus());
    for (const int offset : offsets) {
      w.grid->horizontalScrollBar()->setValue(offset);
      QCoreApplication::processEvents();  // paints what the scroll left to paint
    }
    // Makes sure that the grid did scroll; without a sideways range the comparison below would
    // pass for nothing. A list ending in 0 is let through.
    QVERIFY(w.grid->horizontalScrollBar()->value() > 0 || offsets.last() == 0);
    // Reads the pixels as they stand on the screen, leftovers included, while grab() below paints
    // the window afresh.
    const QImage shown = w.window.screen()->grabWindow(w.window.winId()).toImage();
    // Brought to the same format, since the loop compares raw pixel values.
    const QImage painted = w.window.grab().toImage().convertToFormat(shown.format());
    QCOMPARE(shown.size(), painted.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x)
        differing += shown.pixel(x, y) != painted.pixel(x, y);
    }
    QCOMPARE(differing, 0);
  }

  void pageRowsFitWhole() {
    GridWindow fixture;
    TRecordGrid* grid = fixture.grid;
    const int page = grid->pageRows();
    const int viewportHeight = grid->viewport()->height();
    QVERIFY(page > 1);
    // bottom() is a row's last pixel line, so below the viewport's height means wholly visible.
    // Row page - 1 must fit and the row after it must not, which pins the count exactly.
    QVERIFY(grid->visualRect(fixture.model.index(page - 1, 0)).bottom() < viewportHeight);
    QVERIFY(grid->visualRect(fixture.model.index(page, 0)).bottom() >= viewportHeight);
  }

  // showRow() scrolls as little as it must and keeps the sideways position.
  void showRow_data() {
    QTest::addColumn<int>("topRow");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("placed");  // where the row ends up

    QTest::newRow("below the page") << 0 << 30 << "last whole row";
    QTest::newRow("above the page") << 30 << 2 << "top row";
    QTest::newRow("already visible") << 10 << 12 << "where it was";
  }

  void showRow() {
    QFETCH(int, topRow);
    QFETCH(int, row);
    QFETCH(QString, placed);
    GridWindow fixture;
    TRecordGrid* grid = fixture.grid;
    grid->verticalScrollBar()->setValue(topRow);
    // An offset that showing column 0 of a row could easily reset, so that losing it is noticed.
    grid->horizontalScrollBar()->setValue(50);

    // As the owner of the cursor does: make the row current, then show it.
    fixture.setCurrentRow(row);
    grid->showRow(row);
    const QRect rect = grid->visualRect(fixture.model.index(row, 0));
    QVERIFY(rect.top() >= 0);
    QVERIFY(rect.bottom() < grid->viewport()->height());
    QCOMPARE(grid->horizontalScrollBar()->value(), 50);
    // For a page of 13 rows, showing row 30 from the top puts row 30 - 13 + 1 = 18 first, and rows
    // 18 to 30 fill the page.
    const int expectedTop = placed == QLatin1String("top row")          ? row
                            : placed == QLatin1String("last whole row") ? row - grid->pageRows() + 1
                                                                        : topRow;
    QCOMPARE(grid->rowAt(0), expectedTop);
  }
};

// Expands to a main() that creates the QApplication the widgets need and runs the private slots.
// The moc file is included after it because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestRecordGrid)
#include "tst_recordgrid.moc"
