#pragma once

#include <QFrame>

// A panel: a button-face rectangle that holds other controls.
//
// With SunkenBorder it has a 2-pixel sunken edge around the whole panel,
// outside its client area: the panel's QFrame frame, so contentsRect() is the
// client area. The outer bevel (BevelOuter) is a 1-pixel lowered or raised
// edge drawn inside the client area. Children whose "align" property is set
// (see controls/Align.h) are laid out in the client area inset by the bevel's
// width and BorderWidth on each side: at every resize and whenever one of
// these properties changes.
class TBevelPanel final : public QFrame {
  Q_OBJECT
  Q_PROPERTY(TPanelBevel BevelOuter READ bevelOuter WRITE setBevelOuter)
  Q_PROPERTY(int BorderWidth READ borderWidth WRITE setBorderWidth)
  Q_PROPERTY(bool SunkenBorder READ sunkenBorder WRITE setSunkenBorder)

 public:
  enum TPanelBevel { pbNone, pbLowered, pbRaised };
  Q_ENUM(TPanelBevel)

  explicit TBevelPanel(QWidget* parent = nullptr);

  TPanelBevel bevelOuter() const { return bevelOuter_; }
  void setBevelOuter(TPanelBevel bevel);

  // Extra space, in pixels, between the bevel and the aligned children.
  // REQUIRES: width >= 0
  int borderWidth() const { return borderWidth_; }
  void setBorderWidth(int width);

  bool sunkenBorder() const { return frameWidth() > 0; }
  void setSunkenBorder(bool sunken);

  // The area the aligned children share, in this widget's coordinates.
  QRect alignArea() const;

  // Lays out the aligned children in alignArea() again.
  void realign();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TPanelBevel bevelOuter_ = pbRaised;
  int borderWidth_ = 0;
};
