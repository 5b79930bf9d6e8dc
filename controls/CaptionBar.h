#pragma once

#include <QLabel>

// A caption bar over a pane: one line of text, vertically centred and starting
// at the left, in the caption-text colour on the button-shadow colour, inside a
// 1-pixel border in the window-text colour. The colours are taken from the
// palette each time it paints. Not a focus stop; screen readers read its text
// as its name (as for any label).
class TCaptionBar final : public QLabel {
  Q_OBJECT

 public:
  explicit TCaptionBar(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
