#include "controls/SystemColor.h"

QColor resolveSystemColor(TSystemColor color, const QPalette& palette) {
  switch (color) {
    case TSystemColor::ButtonFace:
      return palette.color(QPalette::Button);
    case TSystemColor::ButtonShadow:
      return palette.color(QPalette::Dark);
    case TSystemColor::ButtonHighlight:
      return palette.color(QPalette::Light);
    case TSystemColor::ButtonDarkShadow:
      return palette.color(QPalette::Shadow);
    case TSystemColor::CaptionText:
      return palette.color(QPalette::HighlightedText);
    case TSystemColor::WindowText:
      return palette.color(QPalette::WindowText);
  }
  return palette.color(QPalette::WindowText);
}

QColor TColor::resolve(const QPalette& palette) const {
  if (const auto* named = std::get_if<TSystemColor>(&value_)) {
    return resolveSystemColor(*named, palette);
  }
  return std::get<QColor>(value_);
}
