#pragma once

#include <QWidget>

#include <array>

class QAbstractButton;
class QResizeEvent;

// The four buttons of a navigator bar, in the order they stand.
enum class TNavigateButton { First, Prior, Next, Last };

// A bar of four push buttons that step through a list of records: first,
// prior, next and last. The bar moves nothing itself: it shows the edges it is
// given and reports which button the user clicked.
//
// The buttons share the bar's width equally and fill its height. Each shows a
// painted glyph (a bar and a triangle, or a triangle alone), in the button
// text colour when enabled (black by default, light under a dark palette) and
// embossed in the button shadow colour over the button highlight colour when
// disabled. Holding prior or next
// down repeats the click, first after 400 ms and then every 100 ms, for as long
// as the pointer stays on the pressed button. Neither the bar nor its buttons
// take the keyboard focus. Screen readers know the buttons as "Первая запись",
// "Предыдущая запись", "Следующая запись" and "Последняя запись".
class TNavigatorBar final : public QWidget {
  Q_OBJECT

 public:
  explicit TNavigatorBar(QWidget* parent = nullptr);

  // Enables first and prior iff !atBeginning, and next and last iff !atEnd.
  // An empty list has both set, which disables all four.
  void setEdges(bool atBeginning, bool atEnd);

  // The button that stands for `which`; owned by the bar.
  QAbstractButton* button(TNavigateButton which) const;

  QSize sizeHint() const override;

 signals:
  // The user clicked `button`, or is holding it down and it repeated.
  void buttonClicked(TNavigateButton button);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::array<QAbstractButton*, 4> buttons_{};
};
