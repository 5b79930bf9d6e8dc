#pragma once

#include <QRect>

class QWidget;

// Aligned children: a child widget whose dynamic property "align" holds
// "top", "left" or "fill" stays glued to one side of its parent's client
// area, as the stored window layout describes it.
//
// alignChildren() lays out the aligned children of `parent` inside
// `clientArea` (in the parent's own coordinates):
//  - "top" children, from the top down, each across the full remaining width
//    at the remaining top, keeping its height;
//  - then "left" children, from the left on, each along the full remaining
//    height at the remaining left, keeping its width;
//  - then every "fill" child takes what remains (an empty rect when nothing
//    does).
// Children of one kind stack in the order of their current positions (top,
// resp. left), ties broken by the order of parent->children(); so a layout
// that stores each child at its place keeps that order whatever the order of
// creation, and raise() does not reorder them. Unaligned children, windows and
// non-widget children are left alone.
void alignChildren(QWidget* parent, QRect clientArea);
