#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// Bounds the undo history of a line edit. A QLineEdit keeps every edit for
// undo, an entry per character typed, pasted or removed, without end: pastes
// over its text grow it by megabytes in a long session. Once the edits since
// the history began may amount to more than `characters` entries, the history
// is forgotten, just after the edit that went beyond, and undo starts again
// from there. The text, the cursor and the selection stay; no text change is
// signalled.
class TEditHistoryLimit final : public QObject {
  Q_OBJECT

 public:
  // A child of `edit`.
  TEditHistoryLimit(QLineEdit* edit, int characters);

 private:
  void textChanged(const QString& text);
  void forget();

  QLineEdit* edit_;
  qsizetype limit_;
  qsizetype entries_ = 0;  // at most what the edits since the start may have added
  QString previous_;
  bool forgetting_ = false;  // forget() is queued
};
