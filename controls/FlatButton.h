#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPixmap>
#include <QString>

// A flat speed button that shows a glyph and no text.
//
// At rest it is a plain button-face square; while the mouse is over it, it
// has a 1-pixel raised edge, and while pressed a 1-pixel sunken edge with the
// glyph moved one pixel right and down. The glyph is centred. When disabled it
// shows the glyph's disabled image, or a greyed normal image when the glyph
// has none. Never takes the keyboard focus; clicked() reports a click.
class TFlatButton final : public QAbstractButton {
  Q_OBJECT
  Q_PROPERTY(QString glyphFile READ glyphFile WRITE setGlyphFile)

 public:
  explicit TFlatButton(QWidget* parent = nullptr);

  // `strip` holds `imageCount` equal images side by side: the normal image,
  // then (if present) the disabled one. The colour of the strip's bottom-left
  // pixel is transparent.
  // REQUIRES: imageCount >= 1
  void setGlyph(const QPixmap& strip, int imageCount);

  // Loads the strip (normal and disabled image) from a file or resource path.
  QString glyphFile() const { return glyphFile_; }
  void setGlyphFile(const QString& path);

  // The image shown in the current state; null without a glyph.
  QPixmap currentImage() const;

  // The glyph and one pixel for the pressed shift.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString glyphFile_;
  QList<QPixmap> images_;
};
