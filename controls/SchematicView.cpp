/*
 * Shows a schematic plan in a widget that can be zoomed, dragged and driven by keys, and draws the
 * same picture through other painters. A grid point times `scale_` is a scene point, and adding
 * `offset_` makes it a widget pixel; painting, hit tests and zooming all rest on these two.
 * Laid-out scenes are built on demand and cached by scale alone, so a change to anything else they
 * depend on (plan, fonts, path) must clear the cache. While `fitted_` is set, resizing fits the
 * plan again; zooming or panning by hand ends that until the next fit().
 */
#include "controls/SchematicView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Kept free round the plan when it is fitted, in pixels.
constexpr int kFitMargin = 16;
// Scenes kept for zooming back and forth.
constexpr std::size_t kScenesKept = 8;
// How far a tooltip looks for a line round the pointer, in pixels.
constexpr double kHoverReach = 3.0;

// Gives an empty string for no lines, which describeAt() passes on and showToolTip() takes as
// nothing to show.
QString lineNames(const TSchematicPlan& plan, const std::vector<int>& lines) {
  QStringList names;
  for (const int line : lines)
    names.append(plan.lines[std::size_t(line)].name);
  return names.join(QStringLiteral(", "));
}

}  // namespace

TSchematicView::TSchematicView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Qt then does not clear the widget before a paint, so paintEvent() must cover every pixel
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setBackgroundRole(QPalette::Base);
  restyle();
}

TSchematicView::~TSchematicView() = default;

void TSchematicView::setPlan(TSchematicPlan plan) {
  // Built before anything else changes: if construction throws, the old plan and highlight remain.
  geometry_ = std::make_unique<TSchematicGeometry>(std::move(plan));
  // The old highlight's station and line indices mean nothing in the new plan.
  highlight_ = {};
  // Measures the new plan's labels and drops the old scenes; it must come before a scene is next
  // asked for.
  restyle();
  fit();
  setAccessibleDescription(QString());
  emit planChanged();
  emit highlightChanged();
}

void TSchematicView::restyle() {
  QFont names = font();
  // A font sized in points has no pixel size, so it is converted: 9 points at 96 dpi give 9 * 96 /
  // 72 = 12 pixels.
  if (names.pixelSize() <= 0)
    names.setPixelSize(int(std::lround(names.pointSizeF() * logicalDpiY() / 72.0)));
  look_ = TSchematicLook::fromPalette(palette(), names);
  scenes_.clear();
  // The constructor gets here before there is a plan to measure.
  if (geometry_) {
    stationLabels_ = measureStationLabels(*geometry_, look_);
    areaLabels_ = measureAreaLabels(*geometry_, look_);
  }
  update();
}

// The indices must fit the current plan, as they are used unchecked. Marked stations are only
// painted over a scene, so changing them alone keeps the cache.
void TSchematicView::setHighlight(TSchematicHighlight highlight) {
  // A path's stops are named before all others: the scenes are laid out anew.
  if (highlight.path != highlight_.path)
    scenes_.clear();
  highlight_ = std::move(highlight);
  setAccessibleDescription(highlightDescription());
  update();
  emit highlightChanged();
}

QString TSchematicView::highlightDescription() const {
  if (!geometry_)
    return {};
  const TSchematicPlan& plan = geometry_->plan();
  QStringList sentences;
  if (!highlight_.stations.empty()) {
    QStringList names;
    for (const int station : highlight_.stations)
      names.append(plan.stations[std::size_t(station)].name);
    sentences.append((names.size() == 1 ? QStringLiteral("Выделена остановка: ")
                                        : QStringLiteral("Выделены остановки: ")) +
                     names.join(QStringLiteral(", ")) + u'.');
  }
  if (!highlight_.path.empty()) {
    QStringList legs;
    for (std::size_t k = 0; k < highlight_.path.size(); ++k) {
      // A leg holds positions along its line, so a name takes two lookups: position to station
      // index, then index to station.
      const TSchematicLeg& leg = highlight_.path[k];
      const TPlanLine& line = plan.lines[std::size_t(leg.line)];
      QString text =
          QStringLiteral("%1 от «%2» до «%3»")
              .arg(line.name,
                   plan.stations[std::size_t(line.stations[std::size_t(leg.fromPosition)])].name,
                   plan.stations[std::size_t(line.stations[std::size_t(leg.toPosition)])].name);
      if (k + 1 < highlight_.path.size())
        text += QStringLiteral(", пересадка");
      legs.append(text);
    }
    sentences.append(QStringLiteral("Путь: ") + legs.join(QStringLiteral("; ")) + u'.');
  }
  return sentences.join(u' ');
}

// The factor that makes `size` fill the widget within its margins, by the tighter side. The floors
// of 1 keep it positive in a tiny widget and avoid dividing by zero when the plan is a single
// point or a straight line.
double TSchematicView::factorToFit(QSizeF size) const {
  const double width = std::max(1.0, double(this->width() - 2 * kFitMargin));
  const double height = std::max(1.0, double(this->height() - 2 * kFitMargin));
  return std::min(width / std::max(1.0, size.width()), height / std::max(1.0, size.height()));
}

QPointF TSchematicView::middle() const {
  return {width() / 2.0, height() / 2.0};
}

double TSchematicView::fitScale() const {
  return geometry_ ? factorToFit(geometry_->extent().size()) : 1.0;
}

void TSchematicView::fit() {
  // Set even without a plan.
  fitted_ = true;
  if (!geometry_)
    return;
  scale_ = std::min(fitScale(), kMostScale);
  offset_ = middle() - geometry_->extent().center() * scale_;
  update();
}

void TSchematicView::setScale(double scale, QPointF anchor) {
  // Half the fitting scale is the least, capped because std::clamp needs its lower bound no higher
  // than its upper, and a very small plan could fit at more than twice kMostScale.
  const double least = std::min(fitScale() / 2, kMostScale);
  scale = std::clamp(scale, least, kMostScale);
  // The grid point under the anchor stays under it.
  const QPointF grid = (anchor - offset_) / scale_;
  scale_ = scale;
  // With scale 10, offset 100 and anchor 300 the grid point is 20; at scale 20 the offset becomes
  // 300 - 400 = -100.
  offset_ = anchor - grid * scale_;
  update();
}

void TSchematicView::zoomBy(double factor, QPointF anchor) {
  if (!geometry_)
    return;
  fitted_ = false;
  setScale(scale_ * factor, anchor);
}

void TSchematicView::zoomIn() {
  zoomBy(kZoomStep, middle());
}

void TSchematicView::zoomOut() {
  zoomBy(1 / kZoomStep, middle());
}

void TSchematicView::panBy(QPointF pixels) {
  fitted_ = false;
  offset_ += pixels;
  update();
}

// Needs a plan, since scene() reads the geometry without a check.
void TSchematicView::centreOn(int station) {
  fitted_ = false;
  offset_ = middle() - scene().stationPoint(station);
  update();
}

void TSchematicView::bringIntoView(const QRectF& sceneRect) {
  if (!geometry_ || visibleSceneRect().contains(sceneRect))
    return;
  fitted_ = false;
  // Taken to grid units first, because `sceneRect` holds only for the scale in force before
  // setScale().
  const QPointF grid = sceneRect.center() / scale_;
  const double room = factorToFit(sceneRect.size());
  // Zooms out when the rectangle is too large but never in. The anchor is irrelevant, as the
  // offset is replaced below.
  if (room < 1)
    setScale(scale_ * room, QPointF());
  offset_ = middle() - grid * scale_;
  update();
}

// The reference lasts until its entry is evicted or the cache cleared, so don't hold it across a
// change of plan, style or path. A full cache drops its first entry, however recently used.
const TSchematicScene& TSchematicView::scene() const {
  auto found = scenes_.find(scale_);
  if (found == scenes_.end()) {
    if (scenes_.size() >= kScenesKept)
      scenes_.erase(scenes_.begin());
    found = scenes_.emplace(scale_, std::make_shared<const TSchematicScene>(sceneAt(scale_))).first;
  }
  return *found->second;
}

TSchematicScene TSchematicView::sceneAt(double scale) const {
  // Bands and markers as thick on a denser screen as the names are tall.
  const double density = logicalDpiY() / 96.0;
  std::vector<int> pathStops;
  const TSchematicPlan& plan = geometry_->plan();
  for (const TSchematicLeg& leg : highlight_.path) {
    const std::vector<int>& stations = plan.lines[std::size_t(leg.line)].stations;
    pathStops.push_back(stations[std::size_t(leg.fromPosition)]);
    pathStops.push_back(stations[std::size_t(leg.toPosition)]);
  }
  // At 192 dpi the density is 2: scale 40 takes the metrics meant for 20, then doubles them.
  return TSchematicScene(*geometry_, sceneMetricsAt(scale / density).scaledBy(density), scale,
                         stationLabels_, areaLabels_, pathStops);
}

QRectF TSchematicView::visibleSceneRect() const {
  // An offset of (-100, -50) puts scene point (100, 50) in the widget's top left corner.
  return QRectF(QPointF(0, 0) - offset_, QSizeF(size()));
}

QRectF TSchematicView::sceneRectOf(Extent extent) const {
  if (extent == Extent::Visible || !geometry_)
    return visibleSceneRect();
  return scene().bounds().adjusted(-kFitMargin, -kFitMargin, kFitMargin, kFitMargin);
}

void TSchematicView::renderTo(QPainter& painter, const QRectF& target, Extent extent) const {
  const QRectF source = sceneRectOf(extent);
  // The smaller ratio keeps the proportions: an 800x600 source in a 400x400 target is halved to
  // 400x300, leaving 50 of background above and below.
  const double fit = std::min(target.width() / source.width(), target.height() / source.height());
  painter.save();
  painter.fillRect(target, look_.background);
  painter.translate(target.center());
  painter.scale(fit, fit);
  painter.translate(-source.center());
  // Set after the transforms, so the clip is in scene coordinates and cuts off whatever reaches
  // past the source.
  painter.setClipRect(source);
  if (geometry_)
    paintSchematic(painter, scene(), look_, highlight_, source);
  painter.restore();
}

QString TSchematicView::describeAt(QPointF point) const {
  if (!geometry_)
    return {};
  const TSchematicScene& here = scene();
  const QPointF at = point - offset_;
  const TSchematicPlan& plan = geometry_->plan();
  // A station wins over the lines running through it.
  if (const auto station = here.stationAt(at)) {
    return plan.stations[std::size_t(*station)].name + QStringLiteral(": ") +
           lineNames(plan, geometry_->linesAt(*station));
  }
  return lineNames(plan, here.linesNear(at, kHoverReach));
}

bool TSchematicView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    showToolTip(*static_cast<QHelpEvent*>(event));
    return true;
  }
  return QWidget::event(event);
}

void TSchematicView::showToolTip(const QHelpEvent& event) {
  const QString text = describeAt(event.pos());
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(event.globalPos(), text, this);
}

void TSchematicView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), look_.background);
  if (geometry_) {
    painter.translate(offset_);
    paintSchematic(painter, scene(), look_, highlight_, visibleSceneRect());
    // The focus frame is placed in widget coordinates, so the pan must be undone first.
    painter.resetTransform();
  }
  if (hasFocus()) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(1, 1, -1, -1);
    option.backgroundColor = look_.background;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
}

void TSchematicView::resizeEvent(QResizeEvent*) {
  if (fitted_)
    fit();
}

void TSchematicView::wheelEvent(QWheelEvent* event) {
  // A usual wheel notch is 120; a finer device sending 60 zooms by the square root of kZoomStep,
  // so two such events equal one notch.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps != 0)
    zoomBy(std::pow(kZoomStep, steps), event->position());
  event->accept();
}

void TSchematicView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return QWidget::mousePressEvent(event);
  pressedAt_ = event->position();
  dragging_ = false;
}

void TSchematicView::mouseMoveEvent(QMouseEvent* event) {
  if (!pressedAt_ || !(event->buttons() & Qt::LeftButton))
    return QWidget::mouseMoveEvent(event);
  const QPointF moved = event->position() - *pressedAt_;
  // Small jitters still count as a click; once dragging has begun, movements of any size pan.
  if (!dragging_ && moved.manhattanLength() < QApplication::startDragDistance())
    return;
  if (!dragging_)
    setCursor(Qt::ClosedHandCursor);
  dragging_ = true;
  panBy(moved);
  // Restarts the measure, so that each event pans only by what was moved since the last one.
  pressedAt_ = event->position();
}

void TSchematicView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressedAt_)
    return QWidget::mouseReleaseEvent(event);
  // Read before the reset below; the signal goes out last, when the press is already over.
  const bool click = !dragging_;
  pressedAt_.reset();
  dragging_ = false;
  unsetCursor();
  if (click && geometry_) {
    if (const auto station = scene().stationAt(event->position() - offset_))
      emit stationClicked(*station);
  }
}

void TSchematicView::keyPressEvent(QKeyEvent* event) {
  const bool control = event->modifiers() & Qt::ControlModifier;
  const QPointF step(width() / 8.0, height() / 8.0);
  // Ctrl with the equals key also zooms in, as plus often shares that key and would otherwise need
  // Shift.
  if (event->matches(QKeySequence::ZoomIn) ||
      (control && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal))) {
    zoomIn();
  } else if (event->matches(QKeySequence::ZoomOut) || (control && event->key() == Qt::Key_Minus)) {
    zoomOut();
  } else if (control && event->key() == Qt::Key_0) {
    fit();
  } else if (event->key() == Qt::Key_Left) {
    // The picture moves right, so the view travels left, by an eighth of the widget.
    panBy({step.x(), 0});
  } else if (event->key() == Qt::Key_Right) {
    panBy({-step.x(), 0});
  } else if (event->key() == Qt::Key_Up) {
    panBy({0, step.y()});
  } else if (event->key() == Qt::Key_Down) {
    panBy({0, -step.y()});
  } else {
    return QWidget::keyPressEvent(event);
  }
  event->accept();
}

void TSchematicView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
    restyle();
  QWidget::changeEvent(event);
}
