/*
 * Lays out the panel's aligned children and paints its edges. The setters change what alignArea()
 * is computed from, then call realign(), as resizeEvent() does, so the children follow at once.
 * paintEvent() works from the same state: the frame separates rect() from contentsRect(), and the
 * bevel takes the outermost pixel of the latter.
 */
#include "controls/BevelPanel.h"

#include <QPainter>

#include <cassert>

#include "controls/Align.h"
#include "controls/Edge.h"
#include "controls/SystemColor.h"

TBevelPanel::TBevelPanel(QWidget* parent) : QFrame(parent) {}

void TBevelPanel::setBevelOuter(TPanelBevel bevel) {
  bevelOuter_ = bevel;
  realign();
  update();
}

void TBevelPanel::setBorderWidth(int width) {
  assert(width >= 0);
  borderWidth_ = width;
  // Nothing painted depends on this width, so moving the children is enough.
  realign();
}

void TBevelPanel::setSunkenBorder(bool sunken) {
  // The frame gives the edge its 2 pixels outside the client area;
  // paintEvent draws the edge itself.
  setFrameStyle(sunken ? QFrame::WinPanel | QFrame::Sunken : QFrame::NoFrame);
  realign();
}

QRect TBevelPanel::alignArea() const {
  // With a sunken border, a raised bevel and a borderWidth_ of 3, a 200 by 100 panel has contents
  // (2, 2, 196, 96) and an inset of 4, which leaves (6, 6, 188, 88).
  const int inset = (bevelOuter_ == pbNone ? 0 : 1) + borderWidth_;
  return contentsRect().adjusted(inset, inset, -inset, -inset);
}

void TBevelPanel::realign() {
  alignChildren(this, alignArea());
}

void TBevelPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  const QColor face = resolveSystemColor(TSystemColor::ButtonFace, pal);
  const QColor shadow = resolveSystemColor(TSystemColor::ButtonShadow, pal);
  const QColor highlight = resolveSystemColor(TSystemColor::ButtonHighlight, pal);
  painter.fillRect(rect(), face);

  if (sunkenBorder()) {
    // The classic sunken client edge: shadow over highlight, then dark shadow over face.
    drawEdge(painter, rect(), shadow, highlight);
    drawEdge(painter, rect().adjusted(1, 1, -1, -1),
             resolveSystemColor(TSystemColor::ButtonDarkShadow, pal), face);
  }
  switch (bevelOuter_) {
    case pbNone:
      break;
    case pbLowered:
      drawEdge(painter, contentsRect(), shadow, highlight);
      break;
    case pbRaised:
      drawEdge(painter, contentsRect(), highlight, shadow);
      break;
  }
}

void TBevelPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  realign();
}
