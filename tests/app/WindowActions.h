#pragma once

// What the window tests do as a user would: type, wait for a window to
// become active, find a menu's entry.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

// Types as the keyboard does: a key press with its text per character.
inline void type(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }
}

// qWaitForWindowActive() counts a window as active while its owner is.
inline bool becomesActive(QWidget* window) {
  return QTest::qWaitFor([window] { return window->isActiveWindow(); });
}

// The entry of `widget`'s actions (its context menu) with that text, or nullptr.
inline QAction* actionNamed(QWidget* widget, const QString& text) {
  for (QAction* action : widget->actions()) {
    if (action->text() == text)
      return action;
  }
  return nullptr;
}
