/*
 * Lays out a parent's child widgets by their "align" property, each group taking its share of the
 * client area before the next. Top children stack downwards at full width, left children then line
 * up across the height that remains, and fill children get the rest. Hence the order of the three
 * passes matters.
 */
#include "controls/Align.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// A child without the property gives an empty string and matches no side; children that are
// windows of their own are passed over.
QList<QWidget*> childrenAligned(QWidget* parent, QLatin1StringView side) {
  QList<QWidget*> aligned;
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child != nullptr && !child->isWindow() && child->property("align").toString() == side) {
      aligned.append(child);
    }
  }
  return aligned;
}

}  // namespace

void alignChildren(QWidget* parent, QRect clientArea) {
  // The part of the client area not yet taken, as edges; once the aligned
  // children overrun it, what remains is empty, never negative.
  int left = clientArea.x();
  int top = clientArea.y();
  const int right = left + std::max(0, clientArea.width());
  const int bottom = top + std::max(0, clientArea.height());
  auto remainingWidth = [&] { return std::max(0, right - left); };
  auto remainingHeight = [&] { return std::max(0, bottom - top); };

  QList<QWidget*> tops = childrenAligned(parent, QLatin1StringView("top"));
  // Current positions decide the stacking order, and ties keep the order of the parent's child
  // list.
  std::stable_sort(tops.begin(), tops.end(),
                   [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
  for (QWidget* child : tops) {
    child->setGeometry(left, top, remainingWidth(), child->height());
    top += child->height();
  }

  QList<QWidget*> lefts = childrenAligned(parent, QLatin1StringView("left"));
  std::stable_sort(lefts.begin(), lefts.end(),
                   [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
  for (QWidget* child : lefts) {
    child->setGeometry(left, top, child->width(), remainingHeight());
    left += child->width();
  }

  // Each fill child gets the same rectangle. In a 635 by 369 area, a top child 30 high and a left
  // child 200 wide leave 435 by 339 at (200, 30).
  for (QWidget* child : childrenAligned(parent, QLatin1StringView("fill"))) {
    child->setGeometry(left, top, remainingWidth(), remainingHeight());
  }
}
