#include "controls/GifAnimator.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cassert>
#include <limits>
#include <memory>

#include <gif_lib.h>

namespace {

// A frame with no delay, or a picture that gives none, still stays this long,
// so the loop never spins.
constexpr int kMinimumDelayMs = 1;

// giflib reads the picture from the QIODevice in its user data.
int readFromDevice(GifFileType* gif, GifByteType* into, int wanted) {
  auto* device = static_cast<QIODevice*>(gif->UserData);
  return static_cast<int>(device->read(reinterpret_cast<char*>(into), wanted));
}

struct TGifCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// Reads the rest of a chain of data sub-blocks, `block` being the last one
// giflib returned; false where the chain is damaged.
bool skipSubBlocks(GifFileType* gif, GifByteType* block, int (*next)(GifFileType*, GifByteType**)) {
  while (block) {
    if (next(gif, &block) != GIF_OK)
      return false;
  }
  return true;
}

// Reads an extension; a graphic control block sets `delayMs`.
bool readExtension(GifFileType* gif, int& delayMs) {
  constexpr int kMsPerStoredUnit = 10;
  int function = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &function, &block) != GIF_OK)
    return false;
  GraphicsControlBlock control{};
  if (function == GRAPHICS_EXT_FUNC_CODE && block &&
      DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
    delayMs = control.DelayTime * kMsPerStoredUnit;
  }
  return skipSubBlocks(gif, block, DGifGetExtensionNext);
}

// Reads an image's descriptor and walks past its compressed pixels without
// decoding them (Qt's reader decodes the frames).
bool skipImage(GifFileType* gif) {
  int codeSize = 0;
  GifByteType* block = nullptr;
  return DGifGetImageDesc(gif) == GIF_OK && DGifGetCode(gif, &codeSize, &block) == GIF_OK &&
         skipSubBlocks(gif, block, DGifGetCodeNext);
}

// Each frame's delay in milliseconds as the GIF stores it (0 where a frame has
// none), up to the first damaged block; empty for anything but a GIF. The
// delays are read here because Qt's reader reports 100 ms for a stored 0 or
// 10 ms, which would slow such frames down.
QList<int> storedGifDelaysMs(const QByteArray& bytes) {
  QBuffer device;
  device.setData(bytes);
  device.open(QIODevice::ReadOnly);
  const std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpen(&device, readFromDevice, nullptr));
  QList<int> delays;
  if (!gif)
    return delays;
  int pendingDelay = 0;
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  while (DGifGetRecordType(gif.get(), &record) == GIF_OK && record != TERMINATE_RECORD_TYPE) {
    if (record == EXTENSION_RECORD_TYPE && !readExtension(gif.get(), pendingDelay))
      break;
    if (record == IMAGE_DESC_RECORD_TYPE) {
      if (!skipImage(gif.get()))
        break;
      delays.append(pendingDelay);
      pendingDelay = 0;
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
  reader_.reset();
  frames_.clear();
  current_ = 0;

  QFile file(path);
  picture_.close();
  picture_.setData(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
  storedDelays_ = storedGifDelaysMs(picture_.data());
  picture_.open(QIODevice::ReadOnly);
  reader_ = std::make_unique<QImageReader>(&picture_, "gif");
  reader_->setAutoDetectImageFormat(false);
  // Only the first frame is decoded now, so the window shows sooner; each
  // further one when the animation first reaches it.
  decodeFrames(1);

  if (!frames_.isEmpty()) {
    resize(frames_.first().image.size());
    if (storedDelays_.size() > 1) {
      frameTimer_.start(frames_.first().delayMs);
    }
  }
  updateGeometry();
  update();
}

void TGifAnimator::decodeFrames(qsizetype count) const {
  while (reader_ && frames_.size() < count) {
    const QImage image = reader_->read();
    if (image.isNull()) {
      reader_.reset();  // the picture has no more frames
      return;
    }
    const qsizetype frame = frames_.size();
    const int delay =
        frame < storedDelays_.size() ? storedDelays_[frame] : reader_->nextImageDelay();
    frames_.append({image, std::max(kMinimumDelayMs, delay)});
  }
}

int TGifAnimator::frameCount() const {
  decodeFrames(std::numeric_limits<qsizetype>::max());
  return static_cast<int>(frames_.size());
}

int TGifAnimator::frameDelay(int frame) const {
  assert(frame >= 0 && frame < frameCount());
  return frames_[frame].delayMs;
}

QSize TGifAnimator::sizeHint() const {
  return frames_.isEmpty() ? QSize(0, 0) : frames_.first().image.size();
}

void TGifAnimator::showNextFrame() {
  decodeFrames(current_ + 2);
  current_ = current_ + 1 < frames_.size() ? current_ + 1 : 0;
  if (frames_.size() == 1)
    return;  // the other frames could not be decoded: the picture stands still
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
