#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "controls/SystemColor.h"

class QPainter;
class QPaintEvent;

// A passive control that fills its whole area with a colour gradient made of
// equal bands of flat colour (see GradientFill below). It takes no focus and
// has no background of its own: the fill paints every pixel of its rectangle.
// Mouse events reach it as they reach any widget.
//
// The colours are TColor values. A named system colour is resolved against the
// widget's palette at each paint, so a palette change shows at the next paint.
// Every setter stores its value and repaints at once, even when the value is
// unchanged.
//
// A new box is 105 x 105 and carries the dynamic property align = "fill", by
// which its parent panel lets it take the area its aligned children leave.
class TGradientBox : public QWidget {
  Q_OBJECT
  // A .ui sets the colours as RGB values; reading gives the colour as it
  // would be painted now.
  Q_PROPERTY(QColor StartColor READ resolvedStartColor WRITE setStartColor)
  Q_PROPERTY(QColor EndColor READ resolvedEndColor WRITE setEndColor)
  Q_PROPERTY(int ColorCount READ colorCount WRITE setColorCount)
  Q_PROPERTY(TGrdDirection Direction READ direction WRITE setDirection)

 public:
  // Which way the gradient runs. The first band (top or left) always has the
  // base colour: the start colour for gdTopToBottom and gdLeftToRight, the end
  // colour for gdBottomToTop and gdRightToLeft.
  enum TGrdDirection { gdTopToBottom, gdBottomToTop, gdLeftToRight, gdRightToLeft };
  Q_ENUM(TGrdDirection)

  // OnPaint is one settable callback rather than a signal because the box calls
  // it only when set, and there is only ever one handler to call.
  using TPaintNotify = std::function<void(TGradientBox* sender)>;

  explicit TGradientBox(QWidget* parent = nullptr);

  TColor startColor() const { return startColor_; }
  TColor endColor() const { return endColor_; }
  // The colours resolved against the current palette.
  QColor resolvedStartColor() const { return startColor_.resolve(palette()); }
  QColor resolvedEndColor() const { return endColor_.resolve(palette()); }
  // The requested number of bands; only its low 8 bits are used when painting.
  int colorCount() const { return colorCount_; }
  TGrdDirection direction() const { return direction_; }

  void setStartColor(TColor color);
  void setEndColor(TColor color);
  void setColorCount(int count);
  void setDirection(TGrdDirection direction);

  // Called after every paint with this box as sender, also when its area is
  // empty. The painter is closed by then, so the handler may paint on the
  // sender. An empty function clears it.
  void setOnPaint(TPaintNotify onPaint);

  QSize sizeHint() const override { return QSize(kNewSide, kNewSide); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static constexpr int kNewSide = 105;  // a new box's width and height

  TColor startColor_ = TSystemColor::ButtonShadow;
  TColor endColor_ = TSystemColor::ButtonFace;
  int colorCount_ = 64;
  TGrdDirection direction_ = gdLeftToRight;
  TPaintNotify onPaint_;
};

using TGrdDirection = TGradientBox::TGrdDirection;
using enum TGradientBox::TGrdDirection;

// Fills rect on canvas with a gradient of flat bands from startColor to
// endColor, the colours already resolved to RGB (their alpha is ignored).
//
// Along the extent (the height for the vertical directions, the width for the
// horizontal ones) it draws n = max(1, min(colorCount, extent)) bands, each
// extent / n pixels thick, from the top or the left. Band i has, per channel,
// base + MulDiv(i, delta, n - 1), where base is the first band's colour and
// delta runs from it to the far one, so the last band has exactly the far
// colour. The extent % n pixels left at the bottom or the right get the
// far-end colour: the end colour for gdTopToBottom and gdLeftToRight, the
// start colour for the other two.
//
// An empty rect draws nothing. Each paint is at most n solid fills plus one,
// straight onto the canvas; the canvas's state is left as it was.
void GradientFill(QPainter& canvas, const QRect& rect, const QColor& startColor,
                  const QColor& endColor, TGrdDirection direction, std::uint8_t colorCount);
