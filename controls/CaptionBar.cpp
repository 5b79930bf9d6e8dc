/*
 * Paints the whole label itself: background, border, then text. QLabel supplies the stored text
 * and alignment, and its frame the margin that keeps the text off the border.
 */
#include "controls/CaptionBar.h"

#include <QPainter>

#include "controls/Edge.h"
#include "controls/SystemColor.h"

TCaptionBar::TCaptionBar(QWidget* parent) : QLabel(parent) {
  // The frame reserves the border's pixel, so contentsRect() is the text area.
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TCaptionBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  painter.fillRect(rect(), resolveSystemColor(TSystemColor::ButtonShadow, pal));
  const QColor border = resolveSystemColor(TSystemColor::WindowText, pal);
  // One colour for both sides turns the 3-D edge into a plain box.
  drawEdge(painter, rect(), border, border);
  painter.setPen(resolveSystemColor(TSystemColor::CaptionText, pal));
  painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, text());
}
