#include "controls/SystemColor.h"

namespace {

QPalette::ColorRole roleOf(TSystemColor color) {
  switch (color) {
    case TSystemColor::ButtonFace:
      return QPalette::Button;
    case TSystemColor::ButtonShadow:
      return QPalette::Dark;
    case TSystemColor::ButtonHighlight:
      return QPalette::Light;
    case TSystemColor::ButtonDarkShadow:
      return QPalette::Shadow;
    case TSystemColor::CaptionText:
      return QPalette::HighlightedText;
    case TSystemColor::WindowText:
      return QPalette::WindowText;
  }
  return QPalette::WindowText;
}

}  // namespace

QColor resolveSystemColor(TSystemColor color, const QPalette& palette) {
  // A system colour is one value for every control: a widget's palette turns
  // to its Disabled or Inactive group with the widget's state, the system's
  // colours do not. Like the system's colour table, the value is 8 bits a
  // channel (a palette's derived shades carry finer fractions).
  return QColor::fromRgba(palette.color(QPalette::Active, roleOf(color)).rgba());
}

QColor TColor::resolve(const QPalette& palette) const {
  if (const auto* named = std::get_if<TSystemColor>(&value_)) {
    return resolveSystemColor(*named, palette);
  }
  return std::get<QColor>(value_);
}

bool keepSelectionColours(QPalette& palette) {
  bool changed = false;
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    const QColor active = palette.color(QPalette::Active, role);
    if (palette.color(QPalette::Inactive, role) != active) {
      palette.setColor(QPalette::Inactive, role, active);
      changed = true;
    }
  }
  return changed;
}
