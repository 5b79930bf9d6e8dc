#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A transparent label with a one-pixel shadow, for a big line of text over a
// painted background.
//
// It paints only its text, on one line from its left edge, clipped to its
// rect. The line together with its shadow (line height + 1) is centred
// vertically: the text's top is (height() - (QFontMetrics(font()).height() +
// 1)) / 2 below the label's top. The text is drawn first in the palette's
// button-highlight colour one pixel right and down, then in the text colour
// at its own place. Its size is what it is given; it never resizes itself.
// Screen readers read the text as its name and through the text interface,
// and hear of each change (see controls/Accessible.h).
class TShadowLabel final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)

 public:
  explicit TShadowLabel(QWidget* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);

  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color);

  // The top of the text line, from the formula above.
  int textTop() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor textColor_ = Qt::red;
};
