#include "controls/MemoPane.h"

#include <QScrollBar>
#include <QTextCursor>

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
