#include "controls/RecordGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <optional>

namespace {

constexpr int kColumnDigits = 64;
constexpr int kColumnPadding = 4;
constexpr int kRowPadding = 3;
// One notch of a common mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

std::optional<TGridStep> stepForKey(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Backtab:
      return TGridStep::Prior;
    case Qt::Key_Down:
    case Qt::Key_Tab:
      return TGridStep::Next;
    case Qt::Key_PageUp:
      return TGridStep::PageUp;
    case Qt::Key_PageDown:
      return TGridStep::PageDown;
    case Qt::Key_Home:
      return TGridStep::First;
    case Qt::Key_End:
      return TGridStep::Last;
    default:
      return std::nullopt;
  }
}

}  // namespace

TRecordGrid::TRecordGrid(QWidget* parent) : QTableView(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsMovable(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(true);
  setFrameShape(QFrame::NoFrame);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab is a step of its own (see event()); the view's Tab moves are off so
  // that losing the focus on hiding does not step.
  setTabKeyNavigation(false);
  // The owner scrolls with showRow(); scrolling to the current cell would
  // also jump back to the left edge.
  setAutoScroll(false);
  // The one column is wider than the view; scrolling it whole would leave
  // nothing to scroll to.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  applyFontMetrics();
  keepHighlightWhenInactive();
}

void TRecordGrid::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  if (model) {
    connect(model, &QAbstractItemModel::columnsInserted, this, &TRecordGrid::hideOtherColumns);
    connect(model, &QAbstractItemModel::modelReset, this, &TRecordGrid::hideOtherColumns);
  }
  hideOtherColumns();
}

int TRecordGrid::pageRows() const {
  return viewport()->height() / verticalHeader()->defaultSectionSize();
}

void TRecordGrid::showRow(int row) {
  if (!model()) {
    return;
  }
  const int left = horizontalScrollBar()->value();
  scrollTo(model()->index(row, 0), QAbstractItemView::EnsureVisible);
  horizontalScrollBar()->setValue(left);
}

void TRecordGrid::keyboardSearch(const QString&) {}

bool TRecordGrid::event(QEvent* event) {
  // QWidget::event() would turn Tab into a focus move before keyPressEvent().
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      keyPressEvent(static_cast<QKeyEvent*>(event));
      return true;
    }
  }
  return QTableView::event(event);
}

void TRecordGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    applyFontMetrics();
  } else if (event->type() == QEvent::PaletteChange) {
    keepHighlightWhenInactive();
  }
}

void TRecordGrid::keyPressEvent(QKeyEvent* event) {
  if (const auto step = stepForKey(event->key())) {
    event->accept();
    emit stepRequested(*step);
    return;
  }
  QTableView::keyPressEvent(event);
}

void TRecordGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  const QModelIndex current = currentIndex();
  if (!hasFocus() || !current.isValid())
    return;
  // The styles draw a focus rectangle only after the keyboard moved the
  // focus, and round the whole cell, which runs far past the right edge.
  const QRect cell = visualRect(current);
  const QRect row(0, cell.top(), viewport()->width(), cell.height());
  QPainter painter(viewport());
  painter.setPen(QPen(palette().color(QPalette::HighlightedText), 0, Qt::DotLine));
  painter.drawRect(row.adjusted(0, 0, -1, -2));  // inside the row line below
}

void TRecordGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    return;
  }
  setFocus(Qt::MouseFocusReason);
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid()) {
    emit rowClicked(index.row());
  }
}

void TRecordGrid::mouseMoveEvent(QMouseEvent* event) {
  // Dragging with a button held would select and move the current row.
  if (event->buttons() != Qt::NoButton) {
    return;
  }
  QTableView::mouseMoveEvent(event);
}

void TRecordGrid::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) {
    QTableView::wheelEvent(event);  // sideways scrolling
    return;
  }
  event->accept();
  // Fine-grained wheels send parts of a notch; they add up to whole steps.
  pendingWheelDelta_ += delta;
  while (pendingWheelDelta_ >= kWheelNotch) {
    pendingWheelDelta_ -= kWheelNotch;
    emit stepRequested(TGridStep::Prior);
  }
  while (pendingWheelDelta_ <= -kWheelNotch) {
    pendingWheelDelta_ += kWheelNotch;
    emit stepRequested(TGridStep::Next);
  }
}

QModelIndex TRecordGrid::moveCursor(CursorAction, Qt::KeyboardModifiers) {
  return currentIndex();
}

QItemSelectionModel::SelectionFlags TRecordGrid::selectionCommand(const QModelIndex&,
                                                                  const QEvent*) const {
  return QItemSelectionModel::NoUpdate;
}

void TRecordGrid::applyFontMetrics() {
  const QFontMetrics metrics = fontMetrics();
  const int columnWidth =
      kColumnDigits * metrics.horizontalAdvance(QLatin1Char('0')) + kColumnPadding;
  horizontalHeader()->setDefaultSectionSize(columnWidth);
  if (model() && model()->columnCount() > 0) {
    setColumnWidth(0, columnWidth);
  }
  const int rowHeight = metrics.height() + kRowPadding;
  verticalHeader()->setMinimumSectionSize(rowHeight);
  verticalHeader()->setDefaultSectionSize(rowHeight);
}

void TRecordGrid::hideOtherColumns() {
  if (!model()) {
    return;
  }
  for (int column = 0; column < model()->columnCount(); ++column) {
    setColumnHidden(column, column != 0);
  }
}

void TRecordGrid::keepHighlightWhenInactive() {
  QPalette palette = this->palette();
  bool changed = false;
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    const QColor active = palette.color(QPalette::Active, role);
    if (palette.color(QPalette::Inactive, role) != active) {
      palette.setColor(QPalette::Inactive, role, active);
      changed = true;
    }
  }
  // Setting the palette raises another PaletteChange; it finds nothing to do.
  if (changed) {
    setPalette(palette);
  }
}
