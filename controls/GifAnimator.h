#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;

// Plays an animated picture (a GIF) in a loop without end: frame 0, 1, … last,
// then 0 again. Each frame stays for its own delay from the picture, at least
// 1 ms. The frames are decoded when the picture is set; the frame timer runs on
// the thread that owns the control.
//
// The control paints the current frame at its top-left corner and has no
// background of its own. It takes no keyboard focus. A picture that cannot be
// read leaves it empty and still.
class TGifAnimator final : public QWidget {
  Q_OBJECT
  // Setting the file name (a file or resource path) loads the picture, sizes
  // the control to it, shows frame 0 and starts the animation.
  Q_PROPERTY(QString fileName READ fileName WRITE setFileName)

 public:
  explicit TGifAnimator(QWidget* parent = nullptr);

  QString fileName() const { return fileName_; }
  void setFileName(const QString& path);

  // The frame shown now; -1 without a picture.
  int currentFrame() const { return frames_.isEmpty() ? -1 : current_; }
  // The number of frames of the picture; 0 without one.
  int frameCount() const { return static_cast<int>(frames_.size()); }
  // How long `frame` stays, in milliseconds (at least 1).
  // REQUIRES: 0 <= frame < frameCount()
  int frameDelay(int frame) const;
  // Whether the frames are moving on: a picture of two or more frames.
  bool isAnimating() const { return frameTimer_.isActive(); }

  // The picture's size; (0, 0) without a picture.
  QSize sizeHint() const override;

 signals:
  // A left-button click: pressed and released inside the control.
  void clicked();
  // The animation moved on to `frame`.
  void frameChanged(int frame);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Frame {
    QImage image;
    int delayMs;
  };

  void showNextFrame();

  QString fileName_;
  QList<Frame> frames_;
  int current_ = 0;
  QTimer frameTimer_;
  bool leftPressed_ = false;
};
