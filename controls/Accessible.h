#pragma once

#include <QObject>
#include <QString>

class QAbstractItemView;
class QLabel;
class QWidget;

// How screen readers see the controls, through Qt's accessibility interfaces:
//
//  - A plain QWidget that is a window of its own is a window.
//  - A TGifAnimator is an animation.
//  - A TBevelPanel is a panel. (Qt takes every QFrame for a "frame", the role
//    of a top-level window, and a screen reader then ignores the focus moving
//    inside it as happening in a window that is not active.)
//  - A TShadowLabel and a plain-text QLabel are static text: their text is
//    their name (unless an accessible name is set) and can be read through
//    the text interface; a label with a buddy is the buddy's label, and
//    reads without the "&" that marks the buddy's shortcut key ("&Найти:"
//    reads "Найти:"). The text has no attributes: one run over all of it.
//  - A QLineEdit is an editable text as Qt makes it, except that its text's
//    attributes, none, run over the whole text. (Qt's own interface reports
//    an empty run at each character, which Orca joins into a run one
//    character short: all of "Ленина" selected was read "Ленин selected".)
//
//  - A TAnnouncer is a notification that appears with each message.
//
// installControlsAccessibility() installs the factory that makes these
// interfaces; call it once before the first window is shown (later calls do
// nothing).
void installControlsAccessibility();

// Tells screen readers that the text `widget` shows went from `before` to
// `after`: a text update for the text interface and, when the text is the
// widget's name, a name change.
void announceTextChange(QWidget* widget, const QString& before, const QString& after);

// Sets `label`'s text and announces the change as above (the name change
// comes from QLabel itself).
void setLabelText(QLabel* label, const QString& text);

// Tells screen readers that the current item of `view` has the focus, when
// the view has it. Qt tells them of an item only when it becomes current
// while the view has the focus, and of the view alone when it takes the
// focus, so that Orca reads no item on coming into a list.
void announceCurrentItem(QAbstractItemView* view);

// From now on, each time `view` takes the focus, announces its current item
// (announceCurrentItem) just after Qt has told of the view itself.
void announceCurrentItemOnFocus(QAbstractItemView* view);

// Something screen readers should say once, beside the focus: the result of
// a search while the user types. announce() shows a notification to screen
// readers (an accessible object only: nothing on the screen), which Orca
// speaks. Owned by the window it speaks for.
class TAnnouncer final : public QObject {
  Q_OBJECT

 public:
  explicit TAnnouncer(QWidget* window);

  // The last message; empty before the first.
  QString message() const { return message_; }
  void announce(const QString& message);

 private:
  QString message_;
};
