/*
 * Holds the text and its colour and paints them twice, shadow below, with the same flags. The
 * setters only store and schedule a repaint; each paint reads font, palette and size afresh, so no
 * measurement is kept that could go stale.
 */
#include "controls/ShadowLabel.h"

#include "controls/Accessible.h"
#include "controls/SystemColor.h"

#include <QFontMetrics>
#include <QPainter>

#include <utility>

namespace {

constexpr int kShadowOffset = 1;
// Resolved against the palette at each paint, so a palette change shows.
constexpr TSystemColor kShadowColor = TSystemColor::ButtonHighlight;

}  // namespace

TShadowLabel::TShadowLabel(QWidget* parent) : QWidget(parent) {}

void TShadowLabel::setText(const QString& text) {
  // The old text is needed for the announcement, and text_ is already new by then, so a listener
  // that calls text() gets the new one.
  const QString before = std::exchange(text_, text);
  announceTextChange(this, before, text);
  update();
}

void TShadowLabel::setTextColor(const QColor& color) {
  textColor_ = color;
  update();
}

int TShadowLabel::textTop() const {
  const int lineHeight = QFontMetrics(font()).height();
  // With height 40 and line height 29 the top is (40 - 30) / 2 = 5; in a label 20 high it is -5,
  // and the line is cut at both edges.
  return (height() - (lineHeight + kShadowOffset)) / 2;
}

QSize TShadowLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text_) + kShadowOffset, metrics.height() + kShadowOffset};
}

void TShadowLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
  const QRect line(0, textTop(), width(), QFontMetrics(font()).height());
  painter.setPen(resolveSystemColor(kShadowColor, palette()));
  painter.drawText(line.translated(kShadowOffset, kShadowOffset), flags, text_);
  painter.setPen(textColor_);
  painter.drawText(line, flags, text_);
}
