#pragma once

#include <QtGlobal>

class QWidget;

// Scaling of a form laid out for 96 pixels per inch, where the window font
// (11 pixels) is 13 pixels high. All values are rounded as MulDiv rounds
// (controls/MulDiv.h).

// A font size of `designPixels` at 96 pixels per inch, at `logicalDpi`
// instead: the density is first rounded to whole pixels per inch.
int pixelSizeAtDensity(int designPixels, qreal logicalDpi);

// Multiplies by numerator / denominator the position and size of every
// descendant widget of `root` and the root's size (a fixed size stays fixed,
// for descendants too). Fonts are left alone: they follow the screen density,
// and the layout follows the text height they then have. The root's position
// is left alone too. Children are resized before their
// parents, so a panel that lays out its aligned children (controls/Align.h)
// when it resizes does so with their new sizes; the root's own aligned
// children are the caller's to lay out again with alignChildren(). At a ratio
// of 1 nothing changes.
// REQUIRES: denominator != 0
void scaleWidgetTree(QWidget* root, int numerator, int denominator);
