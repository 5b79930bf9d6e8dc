#include "controls/MemoPane.h"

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
}

void TMemoPane::setText(const QString& text) {
  // The document's own setPlainText lays the text out once; the edit's would
  // also give the whole text its cursor's format, laying it out twice more.
  document()->setPlainText(text);
  // Puts the cursor, and so the view, at the start.
  moveCursor(QTextCursor::Start);
}
