/*
 * Scales lengths by an integer ratio through MulDiv. scaleWidgetTree() builds one Scale and
 * applies it to each descendant's geometry, then to the root's size; pixelSizeAtDensity() uses a
 * ratio over 96 for a single font size.
 */
#include "controls/FormScale.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <cassert>

#include "controls/MulDiv.h"

namespace {

constexpr int kDesignDpi = 96;

class Scale {
 public:
  Scale(int numerator, int denominator) : numerator_(numerator), denominator_(denominator) {}

  int operator()(int value) const { return MulDiv(value, numerator_, denominator_); }
  QSize operator()(QSize size) const { return {(*this)(size.width()), (*this)(size.height())}; }
  QRect operator()(const QRect& rect) const {
    return {(*this)(rect.x()), (*this)(rect.y()), (*this)(rect.width()), (*this)(rect.height())};
  }

 private:
  int numerator_;
  int denominator_;
};

bool hasFixedSize(const QWidget* widget) {
  return widget->minimumSize() == widget->maximumSize();
}

}  // namespace

int pixelSizeAtDensity(int designPixels, qreal logicalDpi) {
  // For 12 pixels at 119.6 per inch, the density becomes 120, and 12 * 120 / 96 gives 15.
  return MulDiv(designPixels, qRound(logicalDpi), kDesignDpi);
}

void scaleWidgetTree(QWidget* root, int numerator, int denominator) {
  assert(denominator != 0);
  const Scale scale(numerator, denominator);

  // findChildren() lists every widget before its descendants; going through
  // the list backwards resizes children first.
  const QList<QWidget*> descendants = root->findChildren<QWidget*>();
  for (auto it = descendants.rbegin(); it != descendants.rend(); ++it) {
    QWidget* widget = *it;
    // Geometry is relative to the parent, so scaling it once per widget does not compound down the
    // tree.
    const QRect geometry = scale(widget->geometry());
    if (hasFixedSize(widget)) {
      // The old fixed size would otherwise clamp the new geometry.
      widget->setFixedSize(geometry.size());
    }
    widget->setGeometry(geometry);
  }

  const QSize size = scale(root->size());
  if (hasFixedSize(root)) {
    root->setFixedSize(size);
  } else {
    root->resize(size);
  }
}
