#include "controls/GifAnimator.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cassert>
#include <optional>

namespace {

// A frame with no delay, or a picture that gives none, still stays this long,
// so the loop never spins.
constexpr int kMinimumDelayMs = 1;

// Reads a GIF's bytes front to back; every read checks the length left first.
class TGifBytes {
 public:
  explicit TGifBytes(const QByteArray& bytes) : bytes_(bytes) {}

  bool skip(qsizetype count) {
    if (count > bytes_.size() - pos_) {
      return false;
    }
    pos_ += count;
    return true;
  }
  std::optional<quint8> byte() {
    if (pos_ >= bytes_.size()) {
      return std::nullopt;
    }
    return static_cast<quint8>(bytes_[pos_++]);
  }
  std::optional<quint16> littleEndian16() {
    const auto low = byte();
    const auto high = low ? byte() : std::nullopt;
    if (!high) {
      return std::nullopt;
    }
    return static_cast<quint16>(*low | *high << 8);
  }
  // Skips a chain of data sub-blocks up to and including its empty block.
  bool skipSubBlocks() {
    for (auto size = byte(); size; size = byte()) {
      if (*size == 0) {
        return true;
      }
      if (!skip(*size)) {
        return false;
      }
    }
    return false;
  }

 private:
  const QByteArray& bytes_;
  qsizetype pos_ = 0;
};

// Each frame's delay in milliseconds as the GIF stores it (0 where a frame has
// none), up to the first damaged block; empty for anything but a GIF. The
// delays are read here because Qt's reader reports 100 ms for a stored 0 or
// 10 ms, which would slow such frames down.
QList<int> storedGifDelaysMs(const QByteArray& bytes) {
  constexpr qsizetype kSignatureSize = 6;
  constexpr quint8 kExtension = 0x21;
  constexpr quint8 kGraphicControl = 0xf9;
  constexpr quint8 kImage = 0x2c;
  constexpr quint8 kHasColourTable = 0x80;
  constexpr int kMsPerStoredUnit = 10;

  QList<int> delays;
  if (!bytes.startsWith("GIF87a") && !bytes.startsWith("GIF89a")) {
    return delays;
  }
  TGifBytes gif(bytes);
  gif.skip(kSignatureSize);
  // Screen descriptor: width, height, flags, background, aspect ratio.
  const bool screenRead = gif.skip(4);
  const auto screenFlags = screenRead ? gif.byte() : std::nullopt;
  if (!screenFlags || !gif.skip(2)) {
    return delays;
  }
  const auto colourTableSize = [](quint8 flags) { return 3 * (2 << (flags & 0x07)); };
  if ((*screenFlags & kHasColourTable) && !gif.skip(colourTableSize(*screenFlags))) {
    return delays;
  }

  int pendingDelay = 0;
  for (auto block = gif.byte(); block; block = gif.byte()) {
    if (*block == kExtension) {
      const auto label = gif.byte();
      if (label == kGraphicControl) {
        // Size (4), flags, delay in hundredths of a second, transparent index.
        const auto delay = gif.skip(2) ? gif.littleEndian16() : std::nullopt;
        if (!delay || !gif.skip(1)) {
          break;
        }
        pendingDelay = *delay * kMsPerStoredUnit;
      }
      if (!label || !gif.skipSubBlocks()) {
        break;
      }
    } else if (*block == kImage) {
      // Left, top, width, height, then flags; the code size follows any table.
      const bool placed = gif.skip(8);
      const auto imageFlags = placed ? gif.byte() : std::nullopt;
      if (!imageFlags ||
          ((*imageFlags & kHasColourTable) && !gif.skip(colourTableSize(*imageFlags)))) {
        break;
      }
      if (!gif.skip(1) || !gif.skipSubBlocks()) {
        break;
      }
      delays.append(pendingDelay);
      pendingDelay = 0;
    } else {
      break;  // the trailer, or damage
    }
  }
  return delays;
}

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

  QFile file(path);
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  const QList<int> storedDelays = storedGifDelaysMs(bytes);
  QBuffer buffer;
  buffer.setData(bytes);
  // Decoding every frame up front costs about a millisecond for the header's
  // 33 frames and keeps each tick to a repaint.
  QImageReader reader(&buffer);
  for (QImage image = reader.read(); !image.isNull(); image = reader.read()) {
    const qsizetype frame = frames_.size();
    const int delay = frame < storedDelays.size() ? storedDelays[frame] : reader.nextImageDelay();
    frames_.append({image, std::max(kMinimumDelayMs, delay)});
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
