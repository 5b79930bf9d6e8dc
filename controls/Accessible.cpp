/*
 * Supplies the accessibility interfaces that Qt hands to screen readers for these controls, and
 * sends the events that tell readers something changed. Once the factory is installed, Qt calls it
 * when an object's interface is first wanted, and the factory picks an adapter by class name. The
 * adapters keep no copy of the text: they ask the control at each query, so an answer is current
 * whenever an event makes a reader ask again. The announcing functions work the other way, pushing
 * text, name, focus and show events through QAccessible.
 */
#include "controls/Accessible.h"

#include "controls/BevelPanel.h"
#include "controls/GifAnimator.h"
#include "controls/ShadowLabel.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace {

// A read-only text: static text whose name is its text, with the text interface.
class TStaticTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  // The text comes through a callback because the widgets served here share no base class with a
  // text() method. It is called anew for each query.
  TStaticTextAccessible(QWidget* widget, std::function<QString()> text)
      : QAccessibleWidget(widget, QAccessible::StaticText), text_(std::move(text)) {}

  // The result is a void pointer, so the cast to the exact interface must happen here: with two
  // base classes, the text interface lies at a different address from the object itself.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // An accessible name set on the widget wins over its text; the other kinds of text come from
  // Qt's base class.
  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Name && widget()->accessibleName().isEmpty())
      return text_();
    return QAccessibleWidget::text(which);
  }

  // A label is the label of its buddy.
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto relations = QAccessibleWidget::relations(match);
    const auto* label = qobject_cast<const QLabel*>(widget());
    // `match` is a bit mask of the relations asked for, so the buddy is looked up only when this
    // one is among them. The cast gives null for a TShadowLabel that is not a QLabel, which then
    // adds nothing.
    if ((match & QAccessible::Labelled) && label && label->buddy()) {
      if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(label->buddy()))
        relations.append({buddy, QAccessible::Labelled});
    }
    return relations;
  }

  // The text interface: the whole text, nothing selected, no caret.
  QString text(int startOffset, int endOffset) const override {
    // Offsets are a start and an exclusive end, while mid() takes a length: 1 to 3 of "Ленина" is
    // mid(1, 2), "ен".
    return text_().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(text_().size()); }
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // The offset asked about doesn't matter: for "Ленина" each call reports the run 0 to 6 with an
  // empty attribute string.
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

 private:
  std::function<QString()> text_;
};

// A label's text as it reads, without the "&" before its shortcut key ("&&"
// is one "&").
QString withoutMnemonic(const QString& text) {
  QString read;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The increment steps onto the character after the "&", which is then added as it stands, even
    // if it is another "&". So "&Найти" reads "Найти", "A && B" reads "A & B", and a lone "&" at
    // the end is dropped.
    if (text[i] == u'&' && ++i == text.size())
      break;
    read += text[i];
  }
  return read;
}

// A line edit as Qt's own interface shows it, over the edit's public API,
// with one attribute run over its whole text.
class TLineEditAccessible final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface {
 public:
  explicit TLineEditAccessible(QLineEdit* edit)
      : QAccessibleWidget(edit, QAccessible::EditableText) {}

  // Both text interfaces need their own cast, as each base has its own address within the object.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface)
      return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !edit()->isReadOnly();
    state.readOnly = edit()->isReadOnly();
    state.selectableText = true;
    // Any echo mode but Normal counts as a password, including those that show nothing or show
    // text only while it is edited.
    state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
    return state;
  }

  // The value is the displayed text, so a reader gets the mask characters of a password and not
  // what was typed.
  QString text(QAccessible::Text which) const override {
    return which == QAccessible::Value ? shown() : QAccessibleWidget::text(which);
  }
  void setText(QAccessible::Text which, const QString& text) override {
    if (which == QAccessible::Value)
      edit()->setText(text);
    else
      QAccessibleWidget::setText(which, text);
  }

  // The text interface, over the text as the edit shows it (dots for a password).
  QString text(int startOffset, int endOffset) const override {
    return shown().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(shown().size()); }
  int cursorPosition() const override { return edit()->cursorPosition(); }
  void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
  int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
  // A line edit has at most one selection, so only index 0 can have a range. Without one the
  // edit's selectionStart() is -1, hence the explicit 0 for both ends.
  void selection(int index, int* startOffset, int* endOffset) const override {
    const bool selected = index == 0 && edit()->hasSelectedText();
    *startOffset = selected ? edit()->selectionStart() : 0;
    *endOffset = selected ? edit()->selectionEnd() : 0;
  }
  // Replaces the current selection, since the edit can't hold a second one.
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int index) override {
    if (index == 0)
      edit()->deselect();
  }
  // The edit takes a start and a length: offsets 2 to 5 become setSelection(2, 3).
  void setSelection(int index, int startOffset, int endOffset) override {
    if (index == 0)
      edit()->setSelection(startOffset, endOffset - startOffset);
  }
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }
  // Gives the character's box in screen coordinates, or an empty one for an offset with no
  // character, the end of the text included.
  QRect characterRect(int offset) const override {
    const QString text = shown();
    if (offset < 0 || offset >= text.size())
      return {};
    // The caret shows where the text stands in the box; a character lies
    // its advance away from it.
    const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics = edit()->fontMetrics();
    // Measuring from the caret takes the edit's horizontal scrolling into account. With the caret
    // centred at x = 50 after three characters, each 8 wide, character 1 starts at 50 + 8 - 24 =
    // 34.
    const int x = caret.center().x() + metrics.horizontalAdvance(text.left(offset)) -
                  metrics.horizontalAdvance(text.left(edit()->cursorPosition()));
    const QRect character(x, caret.top(), metrics.horizontalAdvance(text.at(offset)),
                          caret.height());
    return character.translated(edit()->mapToGlobal(QPoint(0, 0)));
  }
  // The point is in screen coordinates, so it is mapped into the edit first.
  int offsetAtPoint(const QPoint& point) const override {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    // The edit scrolls to keep its caret visible. Visiting the end first and the start last brings
    // in as much of the range as fits, and the start wins when it is too long. The caret stays at
    // the start.
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
  }

  // The editable text interface.
  void deleteText(int startOffset, int endOffset) override {
    edit()->setSelection(startOffset, endOffset - startOffset);
    edit()->del();
  }
  void insertText(int offset, const QString& text) override {
    // Moving the caret also drops any selection, which insert() would otherwise replace.
    edit()->setCursorPosition(offset);
    edit()->insert(text);
  }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    // insert() puts the new text in place of the selection, so no separate deletion is needed.
    edit()->setSelection(startOffset, endOffset - startOffset);
    edit()->insert(text);
  }

 private:
  // The cast holds because the constructor accepts only a QLineEdit.
  QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
  QString shown() const { return edit()->displayText(); }
};

// An announcer's face: a notification whose name is the last message, in the
// window it speaks for.
class TAnnouncerAccessible final : public QAccessibleObject {
 public:
  explicit TAnnouncerAccessible(TAnnouncer* announcer) : QAccessibleObject(announcer) {}

  // The announcer's QObject parent is its window, which places the notification under that window
  // in the accessible tree.
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(object()->parent());
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }
  QString text(QAccessible::Text which) const override {
    return which == QAccessible::Name ? static_cast<TAnnouncer*>(object())->message() : QString();
  }
  QRect rect() const override { return {}; }
};

// Qt asks with the object's own class name first, then with those of its base classes, so a
// subclass can be served by a branch for its base. Null means no answer from here, and Qt goes on
// looking. Qt takes ownership of a returned interface.
QAccessibleInterface* controlsAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("TAnnouncer"))
    return new TAnnouncerAccessible(static_cast<TAnnouncer*>(object));
  if (className == QLatin1String("QWidget")) {
    // A plain widget that is a window of its own is a window.
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window)
                                        : nullptr;
  }
  if (className == QLatin1String("TBevelPanel")) {
    return new QAccessibleWidget(static_cast<TBevelPanel*>(object), QAccessible::Pane);
  }
  if (className == QLatin1String("TGifAnimator")) {
    return new QAccessibleWidget(static_cast<TGifAnimator*>(object), QAccessible::Animation);
  }
  if (className == QLatin1String("TShadowLabel")) {
    auto* label = static_cast<TShadowLabel*>(object);
    return new TStaticTextAccessible(label, [label] { return label->text(); });
  }
  if (className == QLatin1String("QLabel")) {
    // Rich text and pictures keep Qt's own interface.
    auto* label = qobject_cast<QLabel*>(object);
    if (!label || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
      return nullptr;
    // QLabel treats "&" as a shortcut mark only when it has a buddy; otherwise the character is
    // shown and must be read too.
    return new TStaticTextAccessible(
        label, [label] { return label->buddy() ? withoutMnemonic(label->text()) : label->text(); });
  }
  if (className == QLatin1String("QLineEdit")) {
    auto* edit = qobject_cast<QLineEdit*>(object);
    return edit ? new TLineEditAccessible(edit) : nullptr;
  }
  return nullptr;
}

// Reports the change as the whole old text replaced by the whole new one, starting at offset 0,
// without working out the part that differs.
void reportTextUpdate(QWidget* widget, const QString& before, const QString& after) {
  QAccessibleTextUpdateEvent update(widget, 0, before, after);
  QAccessible::updateAccessibility(&update);
}

// Announces a view's current item each time the focus has come in.
class TCurrentItemOnFocus final : public QObject {
 public:
  // The view is the parent, so the filter lives exactly as long as the view it watches.
  explicit TCurrentItemOnFocus(QAbstractItemView* view) : QObject(view), view_(view) {
    view->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Queued: Qt tells of the view's own focus after its focus-in handler.
    if (watched == view_ && event->type() == QEvent::FocusIn)
      QMetaObject::invokeMethod(
          view_, [view = view_] { announceCurrentItem(view); }, Qt::QueuedConnection);
    // The event is only observed; returning true would keep the focus from reaching the view's own
    // handler.
    return false;
  }

 private:
  QAbstractItemView* view_;
};

}  // namespace

void announceCurrentItem(QAbstractItemView* view) {
  const QModelIndex current = view->currentIndex();
  // The focus is tested here and not just by callers, because a queued announcement may run after
  // the focus has moved on.
  if (!QAccessible::isActive() || !view->hasFocus() || !current.isValid())
    return;
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
  QAccessibleTableInterface* table = accessible ? accessible->tableInterface() : nullptr;
  if (!table)
    return;
  QAccessibleEvent focused(view, QAccessible::Focus);
  // The event names a child by its index in the accessible tree, which need not equal the row, as
  // headers can be children too. The cell is therefore looked up by row and column and asked for
  // its index.
  focused.setChild(accessible->indexOfChild(table->cellAt(current.row(), current.column())));
  QAccessible::updateAccessibility(&focused);
}

// The view owns the new object. Call this once per view: each call adds another filter, and so
// another announcement.
void announceCurrentItemOnFocus(QAbstractItemView* view) {
  new TCurrentItemOnFocus(view);
}

void installControlsAccessibility() {
  // A function-local static is initialized once, which is what makes later calls do nothing.
  static const bool installed = [] {
    QAccessible::installFactory(controlsAccessible);
    return true;
  }();
  (void)installed;
}

void announceTextChange(QWidget* widget, const QString& before, const QString& after) {
  if (before == after)
    return;
  reportTextUpdate(widget, before, after);
  // With an accessible name set, the shown text isn't the name, so only the text update is sent.
  if (widget->accessibleName().isEmpty()) {
    QAccessibleEvent named(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }
}

void setLabelText(QLabel* label, const QString& text) {
  // Taken before setText() overwrites it, as the text update needs both versions.
  const QString before = label->text();
  if (before == text)
    return;
  label->setText(text);  // which reports the name change itself
  reportTextUpdate(label, before, text);
}

TAnnouncer::TAnnouncer(QWidget* window) : QObject(window) {
  setObjectName(QStringLiteral("announcer"));
}

void TAnnouncer::announce(const QString& message) {
  // Stored before the event goes out, because the reader responds by asking for the name, which is
  // this message. Repeating the same message announces it again.
  message_ = message;
  // Orca speaks a notification when it appears.
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}
