#include "controls/GifAnimator.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cassert>

namespace {

// A frame with no delay, or a picture that gives none, still stays this long,
// so the loop never spins.
constexpr int kMinimumDelayMs = 1;

}  // namespace

TGifAnimator::TGifAnimator(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  frameTimer_.setSingleShot(true);
  // A coarse timer may fire early; the frames keep their own times.
  frameTimer_.setTimerType(Qt::PreciseTimer);
  connect(&frameTimer_, &QTimer::timeout, this, &TGifAnimator::showNextFrame);
}

void TGifAnimator::setFileName(const QString& path) {
  fileName_ = path;
  frameTimer_.stop();
  frames_.clear();
  current_ = 0;

  // Decoding every frame up front costs about a millisecond for the header's
  // 33 frames and keeps each tick to a repaint.
  QImageReader reader(path);
  for (QImage image = reader.read(); !image.isNull(); image = reader.read()) {
    frames_.append({image, std::max(kMinimumDelayMs, reader.nextImageDelay())});
  }

  if (!frames_.isEmpty()) {
    resize(frames_.first().image.size());
    if (frames_.size() > 1) {
      frameTimer_.start(frames_.first().delayMs);
    }
  }
  updateGeometry();
  update();
}

int TGifAnimator::frameDelay(int frame) const {
  assert(frame >= 0 && frame < frameCount());
  return frames_[frame].delayMs;
}

QSize TGifAnimator::sizeHint() const {
  return frames_.isEmpty() ? QSize(0, 0) : frames_.first().image.size();
}

void TGifAnimator::showNextFrame() {
  current_ = (current_ + 1) % frameCount();
  frameTimer_.start(frames_[current_].delayMs);
  update();
  emit frameChanged(current_);
}

void TGifAnimator::paintEvent(QPaintEvent*) {
  if (frames_.isEmpty()) {
    return;
  }
  QPainter painter(this);
  painter.drawImage(0, 0, frames_[current_].image);
}

void TGifAnimator::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // Accepting the press keeps the release coming here.
  leftPressed_ = true;
  event->accept();
}

void TGifAnimator::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !leftPressed_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  leftPressed_ = false;
  event->accept();
  if (rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}
