/*
 * Copies a live scroll bar's range, position and orientation into a style option, then asks the
 * bar's own style where one part lies.
 */
#pragma once

#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

// Where the style puts `control` of `bar`, in the bar's coordinates.
inline QRect subControlRect(const QScrollBar* bar, QStyle::SubControl control) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.subControls = QStyle::SC_All;
  option.orientation = bar->orientation();
  if (bar->orientation() == Qt::Horizontal)
    option.state |= QStyle::State_Horizontal;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  // The two differ while the handle is dragged with tracking off, so each is copied.
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, bar);
}
