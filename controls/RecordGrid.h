#pragma once

#include <QTableView>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QScrollBar;
class QWheelEvent;

// The steps a user can ask of a record list from the keyboard or the wheel.
enum class TGridStep { Prior, Next, PageUp, PageDown, First, Last };

// A read-only list of records: column 0 of its model, one record per row.
//
// The grid never moves its own current row or selection; whoever owns the
// cursor sets them through selectionModel() and calls showRow() after each
// move. The grid reports what the user asks for instead:
//   Up, Shift+Tab, one wheel notch up       -> stepRequested(Prior)
//   Down, Tab, one wheel notch down         -> stepRequested(Next)
//   Page Up / Page Down                     -> stepRequested(PageUp / PageDown)
//   Home, Ctrl+Home / End, Ctrl+End         -> stepRequested(First / Last)
//   a left click on a row                   -> rowClicked(row)
// The vertical scroll bar the user sees is the record bar: it shows the
// current row's place among all rows and asks for cursor moves as well:
//   its arrows                              -> stepRequested(Prior / Next)
//   a click in the trough                   -> stepRequested(PageUp / PageDown)
//   its menu's top and bottom               -> stepRequested(First / Last)
//   dragging the thumb, or "scroll here"    -> rowChosen(row at the thumb)
//   the wheel over it                       -> as the wheel over the rows
// The view itself scrolls vertically only through showRow(), with its own
// vertical scroll bar, which stays hidden. The sideways scroll bar scrolls
// the view as in any table view.
// Tab and Shift+Tab never take the focus out of the grid. Typing does not
// search. Other keys behave as in any table view, minus cursor moves.
//
// Looks: no title row, no row indicators, grid lines, no frame, single row
// selection that stays highlighted without the focus. While the grid has the
// focus, a dotted rectangle in the highlighted-text colour runs round the
// visible part of the current row. The column is
// 64 times the width of "0" plus 4 pixels wide, so the list scrolls sideways;
// it cannot be resized or moved. Rows are the font's height plus 3 pixels.
class TRecordGrid final : public QTableView {
  Q_OBJECT

 public:
  explicit TRecordGrid(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;

  // The number of rows that fit whole in the viewport: the size of a page step.
  int pageRows() const;

  // Scrolls vertically, as little as needed, so that `row` is fully visible;
  // the sideways position stays.
  void showRow(int row);

  // Typing does not search the list.
  void keyboardSearch(const QString& search) override;

  // The vertical scroll bar shown: range 0 to the last row, page step
  // pageRows(), value the current row (0 without one).
  QScrollBar* recordBar() const { return recordBar_; }

  // A text the grid shows in its own font, wrapped at its width, while it
  // has no rows (nothing while the text is empty): why it is empty, and
  // what to do.
  void setEmptyText(const QString& text);
  QString emptyText() const { return emptyText_; }

 signals:
  void stepRequested(TGridStep step);
  // The user clicked the row with the left button.
  void rowClicked(int row);
  // The user put the record bar's thumb at the place of `row`.
  void rowChosen(int row);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Screen readers hear of the current row as the focus comes into the grid.
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // The view's own cursor moves stay where they are; the owner moves it.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
  // Screen readers hear of the new current row (the focus moving to it, its
  // selection) only while the grid has the focus, as the user moves through
  // it. Moved from elsewhere (a search), the row must not take the reader's
  // focus from where the user is; and the row's accessible cell would be gone
  // by the time the reader asks for it, after the next keystroke's reset.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void announceCurrentRow();
  void takeFocusOffTheRows();
  void applyFontMetrics();
  void hideOtherColumns();
  void keepHighlightWhenInactive();
  void recordBarAction(int action);
  void showCurrentRowOnRecordBar();

  // Wheel rotation not yet turned into a step, in eighths of a degree.
  int pendingWheelDelta_ = 0;
  QScrollBar* recordBar_;
  QString emptyText_;
};
