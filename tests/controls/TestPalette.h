#pragma once

#include <QPalette>

// A palette whose 3-D colours are all distinct and unlike any default, so a
// painted pixel tells which named colour it came from.
inline QPalette testPalette() {
  QPalette palette;
  palette.setColor(QPalette::Button, QColor(10, 20, 30));
  palette.setColor(QPalette::Dark, QColor(40, 50, 60));
  palette.setColor(QPalette::Light, QColor(70, 80, 90));
  palette.setColor(QPalette::Shadow, QColor(100, 110, 120));
  return palette;
}
