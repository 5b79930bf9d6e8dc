#include "controls/EditHistoryLimit.h"

#include <QLineEdit>

TEditHistoryLimit::TEditHistoryLimit(QLineEdit* edit, int characters)
    : QObject(edit), edit_(edit), limit_(characters), previous_(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, &TEditHistoryLimit::textChanged);
}

void TEditHistoryLimit::textChanged(const QString& text) {
  // A change removes at most the old text and inserts at most the new one.
  entries_ += previous_.size() + text.size() + 1;
  previous_ = text;
  if (entries_ > limit_ && !forgetting_) {
    // Not from inside the edit's own change: it is not done with it yet.
    forgetting_ = true;
    QMetaObject::invokeMethod(this, &TEditHistoryLimit::forget, Qt::QueuedConnection);
  }
}

void TEditHistoryLimit::forget() {
  forgetting_ = false;
  entries_ = 0;
  const int cursor = edit_->cursorPosition();
  const int start = edit_->selectionStart();
  const int length = edit_->selectionLength();
  // The same text again: the edit forgets its history and signals nothing.
  edit_->setText(edit_->text());
  if (length > 0) {
    const bool cursorAtStart = cursor == start;
    edit_->setSelection(cursorAtStart ? start + length : start, cursorAtStart ? -length : length);
  } else {
    edit_->setCursorPosition(cursor);
  }
}
