#pragma once

#include <QColor>
#include <QPalette>

#include <variant>

// The window system's named colours, which the controls take from the
// current palette, and the colour type that is either one of them or RGB.
// Named colours are resolved only when painting, so a palette change shows
// at the next paint.
enum class TSystemColor {
  ButtonFace,        // a control's face and the window background
  ButtonShadow,      // the dark edge of a raised control; the caption bars
  ButtonHighlight,   // the light edge of a raised control
  ButtonDarkShadow,  // the inner dark line of a sunken 3-D edge
  CaptionText,       // text on the caption bars
  WindowText,        // ordinary text
};

// This is the one place that maps the named colours onto the palette. They
// are read from its Active group whatever the palette's current group, so a
// disabled control or an inactive window paints the same colours.
QColor resolveSystemColor(TSystemColor color, const QPalette& palette);

// Gives the Inactive group of `palette` the Active group's selection
// colours (Highlight, HighlightedText), so that a selection stays marked
// while its control or window has no focus. Returns true iff that changed
// the palette.
bool keepSelectionColours(QPalette& palette);

// A colour as the layout stores it. Intentionally copyable.
class TColor {
 public:
  TColor(TSystemColor named) : value_(named) {}  // NOLINT: implicit on purpose
  TColor(QColor rgb) : value_(rgb) {}            // NOLINT: implicit on purpose

  // The RGB value now, under the given palette.
  QColor resolve(const QPalette& palette) const;

  friend bool operator==(const TColor&, const TColor&) = default;

 private:
  std::variant<TSystemColor, QColor> value_;
};
