#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

// Ends the application right after a window's first paint, for start-up
// timings. A window paints all its widgets within the one event that paints
// it, so a quit queued at the first paint event runs when that paint (and
// its flush to the screen) is over.
class QuitAfterFirstPaint final : public QObject {
 public:
  QuitAfterFirstPaint() { QCoreApplication::instance()->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !quitting_ && watched->isWidgetType()) {
      quitting_ = true;
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool quitting_ = false;
};
