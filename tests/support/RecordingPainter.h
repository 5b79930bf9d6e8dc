#pragma once

// A paint device that keeps what is painted on it instead of pixels: each
// text with the rectangle its font gives it, each stroked polyline or line
// with its pen, each ellipse. Tests judge a drawing by these, in device
// coordinates, as the painter's transform left them.

#include "tests/support/FixedPaintDevice.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

struct TRecordedText {
  QString text;
  QRectF rect;  // the advance by the font's height, from the baseline's ascent
};

struct TRecordedStroke {
  QPolygonF points;
  QPen pen;
};

struct TRecordedEllipse {
  QRectF rect;
  QPen pen;
};

class TRecordingEngine final : public QPaintEngine {
 public:
  TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  std::vector<TRecordedText> texts;
  std::vector<TRecordedStroke> strokes;
  std::vector<TRecordedEllipse> ellipses;

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  void updateState(const QPaintEngineState& changed) override {
    if (changed.state() & QPaintEngine::DirtyPen)
      pen_ = changed.pen();
    if (changed.state() & QPaintEngine::DirtyTransform)
      transform_ = changed.transform();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (mode != PolylineMode || pen_.style() == Qt::NoPen)
      return;
    QPolygonF polyline;
    for (int i = 0; i < count; ++i)
      polyline.append(transform_.map(points[i]));
    strokes.push_back({polyline, pen_});
  }
  void drawLines(const QLineF* lines, int count) override {
    if (pen_.style() == Qt::NoPen)
      return;
    for (int i = 0; i < count; ++i)
      strokes.push_back(
          {QPolygonF{transform_.map(lines[i].p1()), transform_.map(lines[i].p2())}, pen_});
  }
  void drawEllipse(const QRectF& rect) override {
    ellipses.push_back({transform_.mapRect(rect), pen_});
  }
  void drawPath(const QPainterPath&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const QFontMetricsF metrics(item.font());
    const QRectF rect(p.x(), p.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()),
                      metrics.height());
    texts.push_back({item.text(), transform_.mapRect(rect)});
  }

 private:
  QPen pen_;
  QTransform transform_;
};

// A device of `size` pixels at 96 dpi whose painting TRecordingEngine keeps.
class TRecordingDevice final : public TFixedPaintDevice {
 public:
  explicit TRecordingDevice(QSize size) : TFixedPaintDevice(size) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  TRecordingEngine& engine() const { return engine_; }

 private:
  mutable TRecordingEngine engine_;
};

// How far a stroke's middle line comes to a rectangle (0 when it runs through it).
inline double distanceToStroke(const QRectF& rect, const QPolygonF& stroke) {
  const auto pointToRect = [&rect](QPointF p) {
    const double dx = std::max({rect.left() - p.x(), 0.0, p.x() - rect.right()});
    const double dy = std::max({rect.top() - p.y(), 0.0, p.y() - rect.bottom()});
    return std::hypot(dx, dy);
  };
  const auto pointToSegment = [](QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length2 = QPointF::dotProduct(d, d);
    const double t =
        length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
    const QPointF off = p - (a + d * t);
    return std::hypot(off.x(), off.y());
  };
  double best = std::numeric_limits<double>::max();
  for (qsizetype i = 0; i + 1 < stroke.size(); ++i) {
    const QPointF a = stroke[i];
    const QPointF b = stroke[i + 1];
    // Sampled finely enough for the test's purpose: a label is several pixels high.
    const int steps = std::max(1, int(QLineF(a, b).length() / 0.5));
    for (int k = 0; k <= steps; ++k) {
      const QPointF p = a + (b - a) * (double(k) / steps);
      if (rect.contains(p))
        return 0;
    }
    best = std::min({best, pointToRect(a), pointToRect(b)});
    for (const QPointF corner :
         {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()})
      best = std::min(best, pointToSegment(corner, a, b));
  }
  return best;
}

// How often a drawing's texts cover something: another text, a band (a
// stroke in `bands`, within half its width of its middle) or an ellipse
// (within its outline).
struct TTextOverlaps {
  int texts = 0;
  int bands = 0;
  int ellipses = 0;
};

inline TTextOverlaps textOverlaps(const TRecordingEngine& drawn,
                                  const std::vector<const TRecordedStroke*>& bands) {
  TTextOverlaps found;
  for (std::size_t i = 0; i < drawn.texts.size(); ++i) {
    const QRectF& rect = drawn.texts[i].rect;
    for (std::size_t j = i + 1; j < drawn.texts.size(); ++j)
      found.texts += rect.intersects(drawn.texts[j].rect);
    for (const TRecordedStroke* band : bands)
      found.bands += distanceToStroke(rect, band->points) < band->pen.widthF() / 2;
    for (const TRecordedEllipse& ellipse : drawn.ellipses) {
      const QPointF c = ellipse.rect.center();
      const double r = ellipse.rect.width() / 2 + ellipse.pen.widthF() / 2;
      const double dx = std::max({rect.left() - c.x(), 0.0, c.x() - rect.right()});
      const double dy = std::max({rect.top() - c.y(), 0.0, c.y() - rect.bottom()});
      found.ellipses += std::hypot(dx, dy) < r;
    }
  }
  return found;
}
