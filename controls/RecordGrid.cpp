#include "controls/RecordGrid.h"

#include "controls/Accessible.h"
#include "controls/SystemColor.h"

#include <QAccessible>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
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

std::optional<TGridStep> stepForBarAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      return TGridStep::Prior;
    case QAbstractSlider::SliderSingleStepAdd:
      return TGridStep::Next;
    case QAbstractSlider::SliderPageStepSub:
      return TGridStep::PageUp;
    case QAbstractSlider::SliderPageStepAdd:
      return TGridStep::PageDown;
    case QAbstractSlider::SliderToMinimum:
      return TGridStep::First;
    case QAbstractSlider::SliderToMaximum:
      return TGridStep::Last;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The record bar exists before the settings below lay the view out.
TRecordGrid::TRecordGrid(QWidget* parent)
    : QTableView(parent), recordBar_(new QScrollBar(Qt::Vertical, this)) {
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

  // The record bar takes the place of the view's own vertical bar, which goes
  // on scrolling the rows out of sight and decides when a bar is needed.
  addScrollBarWidget(recordBar_, Qt::AlignBottom);
  verticalScrollBar()->hide();
  recordBar_->installEventFilter(this);
  connect(recordBar_, &QAbstractSlider::actionTriggered, this, &TRecordGrid::recordBarAction);
  // Changes of the value that are no action ("scroll here" in its menu).
  connect(recordBar_, &QAbstractSlider::valueChanged, this, [this](int row) {
    emit rowChosen(row);
    showCurrentRowOnRecordBar();
  });
}

void TRecordGrid::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  if (model) {
    connect(model, &QAbstractItemModel::columnsInserted, this, &TRecordGrid::hideOtherColumns);
    connect(model, &QAbstractItemModel::modelReset, this, &TRecordGrid::hideOtherColumns);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
            &TRecordGrid::takeFocusOffTheRows);
    // The view lays itself out later; the record bar's range follows at once.
    connect(model, &QAbstractItemModel::rowsInserted, this,
            &TRecordGrid::showCurrentRowOnRecordBar);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TRecordGrid::showCurrentRowOnRecordBar);
    connect(model, &QAbstractItemModel::modelReset, this, &TRecordGrid::showCurrentRowOnRecordBar);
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

bool TRecordGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == recordBar_ && event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

void TRecordGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    applyFontMetrics();
  } else if (event->type() == QEvent::PaletteChange) {
    keepHighlightWhenInactive();
  }
}

void TRecordGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // Queued: Qt tells screen readers of the grid's own focus after this
  // handler, and the row must come after the grid.
  QMetaObject::invokeMethod(this, &TRecordGrid::announceCurrentRow, Qt::QueuedConnection);
}

void TRecordGrid::takeFocusOffTheRows() {
  // A reset deletes every row's accessible cell. Screen readers are told the
  // focus left the current cell while it still exists (for the grid itself),
  // not when the next row takes the focus and the cell is gone.
  if (!QAccessible::isActive() || !hasFocus())
    return;
  QAccessibleEvent focused(this, QAccessible::Focus);
  QAccessible::updateAccessibility(&focused);
}

void TRecordGrid::announceCurrentRow() {
  announceCurrentItem(this);
}

void TRecordGrid::keyPressEvent(QKeyEvent* event) {
  if (const auto step = stepForKey(event->key())) {
    event->accept();
    emit stepRequested(*step);
    return;
  }
  QTableView::keyPressEvent(event);
}

void TRecordGrid::setEmptyText(const QString& text) {
  if (text == emptyText_)
    return;
  emptyText_ = text;
  viewport()->update();
}

void TRecordGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (!emptyText_.isEmpty() && model() && model()->rowCount() == 0) {
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    const int margin = kRowPadding + 1;
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, emptyText_);
  }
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

void TRecordGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (hasFocus())
    QTableView::currentChanged(current, previous);  // with the screen readers' focus event
  else
    QAbstractItemView::currentChanged(current, previous);
  showCurrentRowOnRecordBar();
}

void TRecordGrid::selectionChanged(const QItemSelection& selected,
                                   const QItemSelection& deselected) {
  if (hasFocus())
    QTableView::selectionChanged(selected, deselected);  // with the screen readers' events
  else
    QAbstractItemView::selectionChanged(selected, deselected);
}

void TRecordGrid::updateGeometries() {
  QTableView::updateGeometries();
  showCurrentRowOnRecordBar();
}

void TRecordGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // A scroll moves what is painted and paints only what comes into view. The
  // focus rectangle runs round the visible part of the row, not the cell, so
  // moved sideways its ends would stay inside the row: the rows are painted
  // anew instead.
  if (dx != 0)
    viewport()->update();
}

// The bar has already moved its thumb for the action; the request goes to the
// owner, and the thumb goes back to the current row, wherever the owner put it.
void TRecordGrid::recordBarAction(int action) {
  if (const auto step = stepForBarAction(action))
    emit stepRequested(*step);
  else if (action == QAbstractSlider::SliderMove)
    emit rowChosen(recordBar_->sliderPosition());
  showCurrentRowOnRecordBar();
}

void TRecordGrid::showCurrentRowOnRecordBar() {
  const QSignalBlocker noRequests(recordBar_);
  const int rows = model() ? model()->rowCount() : 0;
  recordBar_->setRange(0, std::max(0, rows - 1));
  recordBar_->setPageStep(std::max(1, pageRows()));
  const QModelIndex current = currentIndex();
  recordBar_->setValue(current.isValid() ? current.row() : 0);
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
  // Setting the palette raises another PaletteChange; it finds nothing to do.
  if (keepSelectionColours(palette))
    setPalette(palette);
}
