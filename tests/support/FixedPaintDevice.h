#pragma once

// A paint device of a fixed size at 96 dots per inch, for tests whose own
// paint engine (the subclass's paintEngine()) looks at what is drawn.

#include <QPaintDevice>
#include <QSize>

class TFixedPaintDevice : public QPaintDevice {
 public:
  explicit TFixedPaintDevice(QSize size) : size_(size) {}

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return size_.width();
      case PdmHeight:
        return size_.height();
      case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      default:
        return 1;
    }
  }

 private:
  QSize size_;
};
