/*
 * Cuts a strip of glyph images into separate pixmaps and paints the button from them.
 * setGlyphFile() decodes a file and hands it to setGlyph(), which fills images_; currentImage()
 * picks from that list by enabled state, and paintEvent() draws the pick over the face and edge.
 * An empty images_ means no glyph, so the list is checked before it is indexed.
 */
#include "controls/FlatButton.h"

#include <QBitmap>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <cassert>

#include "controls/Edge.h"
#include "controls/SystemColor.h"

namespace {

constexpr int kNormalImage = 0;
constexpr int kDisabledImage = 1;

}  // namespace

TFlatButton::TFlatButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  // Repaints on entering and leaving, for the raised edge.
  setAttribute(Qt::WA_Hover);
}

void TFlatButton::setGlyph(const QPixmap& strip, int imageCount) {
  assert(imageCount >= 1);
  images_.clear();
  if (!strip.isNull()) {
    QPixmap masked = strip;
    const QColor transparent = strip.toImage().pixelColor(0, strip.height() - 1);
    masked.setMask(strip.createMaskFromColor(transparent, Qt::MaskInColor));
    // Integer division: a strip 33 pixels wide with 2 images gives two of 16, and the last column
    // is left out.
    const int imageWidth = strip.width() / imageCount;
    for (int i = 0; i < imageCount; ++i) {
      images_.append(masked.copy(i * imageWidth, 0, imageWidth, strip.height()));
    }
  }
  updateGeometry();
  update();
}

void TFlatButton::setGlyphFile(const QString& path) {
  glyphFile_ = path;
  // The suffix names the format: told nothing, Qt's reader would load every
  // image plugin to ask each whether it knows the picture.
  QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  // A failed read gives a null image, so setGlyph() drops the old glyph and the button shows none.
  setGlyph(QPixmap::fromImage(reader.read()), 2);
}

QPixmap TFlatButton::currentImage() const {
  if (images_.isEmpty()) {
    return {};
  }
  if (isEnabled()) {
    return images_[kNormalImage];
  }
  if (images_.size() > kDisabledImage) {
    return images_[kDisabledImage];
  }
  // The style greys the normal image from the palette and state that the option takes from this
  // widget.
  QStyleOption option;
  option.initFrom(this);
  return style()->generatedIconPixmap(QIcon::Disabled, images_[kNormalImage], &option);
}

QSize TFlatButton::sizeHint() const {
  const QSize glyph = images_.isEmpty() ? QSize(16, 16) : images_[kNormalImage].size();
  return glyph + QSize(1, 1);
}

void TFlatButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  painter.fillRect(rect(), resolveSystemColor(TSystemColor::ButtonFace, pal));
  const QColor shadow = resolveSystemColor(TSystemColor::ButtonShadow, pal);
  const QColor highlight = resolveSystemColor(TSystemColor::ButtonHighlight, pal);
  const bool pressed = isDown();
  if (pressed) {
    drawEdge(painter, rect(), shadow, highlight);
  } else if (isEnabled() && underMouse()) {
    drawEdge(painter, rect(), highlight, shadow);
  }

  const QPixmap image = currentImage();
  if (image.isNull()) {
    return;
  }
  // A 16-pixel glyph in a 24-pixel button starts at 4, or at 5 while pressed.
  QPoint topLeft((width() - image.width()) / 2, (height() - image.height()) / 2);
  if (pressed) {
    topLeft += QPoint(1, 1);
  }
  painter.drawPixmap(topLeft, image);
}
