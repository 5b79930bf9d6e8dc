#include "controls/MemoPane.h"

#include "controls/SystemColor.h"

#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

TMemoPane::TMemoPane(QWidget* parent) : QPlainTextEdit(parent) {
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setTabChangesFocus(true);
  document()->setUndoRedoEnabled(false);  // nothing here is ever undone
  keepSelectionShown();
}

void TMemoPane::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::PaletteChange)
    keepSelectionShown();
}

void TMemoPane::keepSelectionShown() {
  // A part selected from another window must show as selected. Setting the
  // palette raises another PaletteChange; it finds nothing to do.
  QPalette shown = palette();
  if (keepSelectionColours(shown))
    setPalette(shown);
}

void TMemoPane::setText(const QString& text) {
  const QTextCursor cursor = textCursor();
  const int oldEnd = document()->characterCount() - 1;
  if (oldEnd > 0 && cursor.position() == 0 && !cursor.hasSelection()) {
    // The new text goes in after the old, and the old goes, in one edit: the
    // document is laid out once and the cursor, at the start before and
    // after, needs no new place (placing it lays its line out again).
    QTextCursor edit(document());
    edit.beginEditBlock();
    edit.setPosition(oldEnd);
    edit.insertText(text);
    edit.setPosition(0);
    edit.setPosition(oldEnd, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    edit.endEditBlock();
    verticalScrollBar()->setValue(0);
    return;
  }
  // Text put in at the cursor moves it: the cursor, and so the view, go back
  // to the start.
  document()->setPlainText(text);
  moveCursor(QTextCursor::Start);
}

void TMemoPane::selectPart(int at, int length) {
  const int end = document()->characterCount() - 1;
  const int from = std::clamp(at, 0, end);
  const int to = std::clamp(at + std::max(length, 0), from, end);
  QTextCursor part(document());
  part.setPosition(to);
  setTextCursor(part);
  ensureCursorVisible();
  part.setPosition(from, QTextCursor::KeepAnchor);
  setTextCursor(part);
  ensureCursorVisible();
}
