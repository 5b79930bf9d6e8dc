#include "controls/Accessible.h"

#include "controls/BevelPanel.h"
#include "controls/GifAnimator.h"
#include "controls/ShadowLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include <functional>

namespace {

// A read-only text: static text whose name is its text, with the text interface.
class TStaticTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  TStaticTextAccessible(QWidget* widget, std::function<QString()> text)
      : QAccessibleWidget(widget, QAccessible::StaticText), text_(std::move(text)) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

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
    if ((match & QAccessible::Labelled) && label && label->buddy()) {
      if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(label->buddy()))
        relations.append({buddy, QAccessible::Labelled});
    }
    return relations;
  }

  // The text interface: the whole text, nothing selected, no caret.
  QString text(int startOffset, int endOffset) const override {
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
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = offset;
    *endOffset = offset;
    return {};
  }

 private:
  std::function<QString()> text_;
};

// An announcer's face: a notification whose name is the last message, in the
// window it speaks for.
class TAnnouncerAccessible final : public QAccessibleObject {
 public:
  explicit TAnnouncerAccessible(TAnnouncer* announcer) : QAccessibleObject(announcer) {}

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
    return new TStaticTextAccessible(label, [label] { return label->text(); });
  }
  return nullptr;
}

void reportTextUpdate(QWidget* widget, const QString& before, const QString& after) {
  QAccessibleTextUpdateEvent update(widget, 0, before, after);
  QAccessible::updateAccessibility(&update);
}

}  // namespace

void installControlsAccessibility() {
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
  if (widget->accessibleName().isEmpty()) {
    QAccessibleEvent named(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }
}

void setLabelText(QLabel* label, const QString& text) {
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
  message_ = message;
  // Orca speaks a notification when it appears.
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}
