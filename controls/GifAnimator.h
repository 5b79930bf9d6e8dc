#pragma once

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class QMouseEvent;
class QPaintEvent;

// Plays an animated picture (a GIF) in a loop without end: frame 0, 1, … last,
// then 0 again. Each frame stays for its own delay from the picture, at least
// 1 ms. Setting the picture decodes its first frame, each later one is
// decoded when first needed; the frame timer runs on the thread that owns the
// control.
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
  // The number of frames of the picture; 0 without one. Decodes them all.
  int frameCount() const;
  // How long `frame` stays, in milliseconds (at least 1).
  // REQUIRES: 0 <= frame < frameCount()
  int frameDelay(int frame) const;
  // Whether the frames are moving on: a picture of two or more frames (one
  // whose second frame cannot be decoded stops at the first tick).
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

  // Decodes frames until `count` are decoded or the picture has no more.
  void decodeFrames(qsizetype count) const;
  void showNextFrame();

  QString fileName_;
  QBuffer picture_;          // the file's bytes, which reader_ decodes
  QList<int> storedDelays_;  // each frame's delay as the file stores it
  // Frames are decoded on first need, also by the const getters.
  mutable QList<Frame> frames_;
  mutable std::unique_ptr<QImageReader> reader_;  // null once every frame is decoded
  int current_ = 0;
  QTimer frameTimer_;
  bool leftPressed_ = false;
};
