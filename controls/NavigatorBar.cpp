#include "controls/NavigatorBar.h"

#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "controls/SystemColor.h"

namespace {

constexpr int kButtonCount = 4;
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 100;

// The glyphs are drawn pixel by pixel: a triangle of 5 columns whose heights
// grow by 2 from its point (1, 3, 5, 7, 9), and a bar 2 pixels wide and as
// tall as the triangle, 1 pixel away from its flat side.
constexpr int kTriangleWidth = 5;
constexpr int kGlyphHeight = 2 * kTriangleWidth - 1;
constexpr int kBarWidth = 2;
constexpr int kBarGap = 1;

bool hasBar(TNavigateButton which) {
  return which == TNavigateButton::First || which == TNavigateButton::Last;
}

bool pointsLeft(TNavigateButton which) {
  return which == TNavigateButton::First || which == TNavigateButton::Prior;
}

QSize glyphSize(TNavigateButton which) {
  const int width = kTriangleWidth + (hasBar(which) ? kBarWidth + kBarGap : 0);
  return {width, kGlyphHeight};
}

// Fills the glyph of `which` with `colour`, its top-left corner at `origin`.
void fillGlyph(QPainter& painter, TNavigateButton which, QPoint origin, const QColor& colour) {
  int triangleLeft = origin.x();
  if (hasBar(which)) {
    const int barLeft = pointsLeft(which) ? origin.x() : origin.x() + kTriangleWidth + kBarGap;
    painter.fillRect(barLeft, origin.y(), kBarWidth, kGlyphHeight, colour);
    if (pointsLeft(which)) {
      triangleLeft += kBarWidth + kBarGap;
    }
  }
  for (int column = 0; column < kTriangleWidth; ++column) {
    // A column reaches this far above and below the middle row: as far as it
    // stands from the point, which faces the way the button steps.
    const int reach = pointsLeft(which) ? column : kTriangleWidth - 1 - column;
    painter.fillRect(triangleLeft + column, origin.y() + kTriangleWidth - 1 - reach, 1,
                     2 * reach + 1, colour);
  }
}

// A standard raised push button that shows one navigator glyph and no text.
class TNavigatorButton final : public QPushButton {
 public:
  TNavigatorButton(TNavigateButton which, QWidget* parent) : QPushButton(parent), which_(which) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);

    const QSize glyph = glyphSize(which_);
    QPoint origin((width() - glyph.width()) / 2, (height() - glyph.height()) / 2);
    if (isDown()) {
      origin += {style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                 style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this)};
    }
    if (isEnabled()) {
      fillGlyph(painter, which_, origin, palette().color(QPalette::Active, QPalette::ButtonText));
    } else {
      // Embossed: a highlight copy one pixel down and right, under the shadow.
      fillGlyph(painter, which_, origin + QPoint(1, 1),
                resolveSystemColor(TSystemColor::ButtonHighlight, palette()));
      fillGlyph(painter, which_, origin, resolveSystemColor(TSystemColor::ButtonShadow, palette()));
    }
  }

 private:
  TNavigateButton which_;
};

QString accessibleNameOf(TNavigateButton which) {
  switch (which) {
    case TNavigateButton::First:
      return QStringLiteral("Первая запись");
    case TNavigateButton::Prior:
      return QStringLiteral("Предыдущая запись");
    case TNavigateButton::Next:
      return QStringLiteral("Следующая запись");
    case TNavigateButton::Last:
      return QStringLiteral("Последняя запись");
  }
  return {};
}

}  // namespace

TNavigatorBar::TNavigatorBar(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const auto which = static_cast<TNavigateButton>(i);
    auto* button = new TNavigatorButton(which, this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(accessibleNameOf(which));
    if (which == TNavigateButton::Prior || which == TNavigateButton::Next) {
      button->setAutoRepeat(true);
      button->setAutoRepeatDelay(kRepeatDelayMs);
      button->setAutoRepeatInterval(kRepeatIntervalMs);
    }
    connect(button, &QAbstractButton::clicked, this, [this, which] { emit buttonClicked(which); });
    buttons_[i] = button;
  }
  resize(sizeHint());
}

void TNavigatorBar::setEdges(bool atBeginning, bool atEnd) {
  button(TNavigateButton::First)->setEnabled(!atBeginning);
  button(TNavigateButton::Prior)->setEnabled(!atBeginning);
  button(TNavigateButton::Next)->setEnabled(!atEnd);
  button(TNavigateButton::Last)->setEnabled(!atEnd);
}

QAbstractButton* TNavigatorBar::button(TNavigateButton which) const {
  return buttons_[static_cast<std::size_t>(which)];
}

QSize TNavigatorBar::sizeHint() const {
  return {kButtonCount * 32, 32};
}

void TNavigatorBar::resizeEvent(QResizeEvent* event) {
  // Button i spans [i * w / 4, (i + 1) * w / 4), so the widths differ by at
  // most one pixel and together cover the bar exactly.
  const int width = event->size().width();
  const int height = event->size().height();
  for (int i = 0; i < kButtonCount; ++i) {
    const int left = i * width / kButtonCount;
    const int right = (i + 1) * width / kButtonCount;
    buttons_[static_cast<std::size_t>(i)]->setGeometry(left, 0, right - left, height);
  }
}
