#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// Draws a 1-pixel 3-D edge along the inside of `rect`: `topLeft` on the top
// and left lines, `bottomRight` on the bottom and right lines, which also own
// the top-right and bottom-left corners. Shadow over highlight looks lowered,
// highlight over shadow raised.
void drawEdge(QPainter& painter, const QRect& rect, const QColor& topLeft,
              const QColor& bottomRight);
