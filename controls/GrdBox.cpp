#include "controls/GrdBox.h"

#include <QPainter>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <utility>

#include "controls/MulDiv.h"

namespace {

bool isVertical(TGrdDirection direction) {
  return direction == gdTopToBottom || direction == gdBottomToTop;
}

bool startsWithStartColor(TGrdDirection direction) {
  return direction == gdTopToBottom || direction == gdLeftToRight;
}

// Band i of n: the base colour moved by i / (n - 1) of the delta per channel.
QColor bandColor(const QColor& base, const QColor& far, int i, int n) {
  if (n < 2) {
    return QColor(base.red(), base.green(), base.blue());
  }
  const auto channel = [&](int from, int to) { return from + MulDiv(i, to - from, n - 1); };
  return QColor(channel(base.red(), far.red()), channel(base.green(), far.green()),
                channel(base.blue(), far.blue()));
}

}  // namespace

TGradientBox::TGradientBox(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  // The fill covers every pixel, so Qt need not clear the area first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setProperty("align", QStringLiteral("fill"));
  resize(kNewSide, kNewSide);
}

void TGradientBox::setStartColor(TColor color) {
  startColor_ = color;
  repaint();
}

void TGradientBox::setEndColor(TColor color) {
  endColor_ = color;
  repaint();
}

void TGradientBox::setColorCount(int count) {
  colorCount_ = count;
  repaint();
}

void TGradientBox::setDirection(TGrdDirection direction) {
  direction_ = direction;
  repaint();
}

void TGradientBox::setOnPaint(TPaintNotify onPaint) {
  onPaint_ = std::move(onPaint);
}

void TGradientBox::paintEvent(QPaintEvent* /*event*/) {
  // Qt never paints an empty widget by itself; a paint event sent to one
  // directly still notifies, without opening a painter that has nothing to do.
  if (!rect().isEmpty()) {
    QPainter canvas(this);
    // Only the low 8 bits of the count take part in painting.
    GradientFill(canvas, rect(), resolvedStartColor(), resolvedEndColor(), direction_,
                 static_cast<std::uint8_t>(colorCount_));
  }
  if (onPaint_) {
    onPaint_(this);
  }
}

void GradientFill(QPainter& canvas, const QRect& rect, const QColor& startColor,
                  const QColor& endColor, TGrdDirection direction, std::uint8_t colorCount) {
  if (rect.isEmpty()) {
    return;
  }
  const bool forward = startsWithStartColor(direction);
  const QColor& base = forward ? startColor : endColor;
  const QColor& far = forward ? endColor : startColor;
  const bool vertical = isVertical(direction);
  const int extent = vertical ? rect.height() : rect.width();
  const int n = std::max(1, std::min(int{colorCount}, extent));
  const int thickness = extent / n;

  // The band at offset..offset+length along the extent, across the full rect.
  const auto band = [&](int offset, int length) {
    return vertical ? QRect(rect.left(), rect.top() + offset, rect.width(), length)
                    : QRect(rect.left() + offset, rect.top(), length, rect.height());
  };

  canvas.save();
  // Bands replace what lies below them, as a copy-mode fill does.
  canvas.setCompositionMode(QPainter::CompositionMode_Source);
  for (int i = 0; i < n; ++i) {
    canvas.fillRect(band(i * thickness, thickness), bandColor(base, far, i, n));
  }
  const int remainder = extent % n;
  if (remainder > 0) {
    canvas.fillRect(band(n * thickness, remainder), QColor(far.red(), far.green(), far.blue()));
  }
  canvas.restore();
}
