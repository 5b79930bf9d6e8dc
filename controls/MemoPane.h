#pragma once

#include <QPlainTextEdit>

// A flat, read-only text pane. Long lines wrap at the pane's width (at word
// boundaries; a word longer than the line breaks where it must), so there is
// no horizontal scroll bar; the vertical one is always shown. A line feed in
// the text starts a new line. The text cannot be changed by the user but can
// be selected and copied with the keyboard and the mouse; the pane is a focus
// stop, and Tab and Shift+Tab move the focus on rather than into the text.
// A selection stays highlighted while the pane has no focus.
class TMemoPane final : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TMemoPane(QWidget* parent = nullptr);

  // Replaces the text and shows it from its first line.
  void setText(const QString& text);

  // Selects `length` characters from `at` (cut to the text) and scrolls
  // them into view: all of them when they fit, else their beginning.
  void selectPart(int at, int length);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void keepSelectionShown();
};
