#pragma once

// The real main window over the carried block, for the window's tests.

#include "app/Startup.h"
#include "app/UnitMain.h"

#include <QAction>
#include <QTest>

#include <memory>

// Returns true once the window is active (qWaitForWindowActive() counts a
// window as active while its owner is).
inline bool becomesActive(QWidget* window) {
  return QTest::qWaitFor([window] { return window->isActiveWindow(); });
}

// The widget's action of that text (a context menu's entry), or nullptr.
inline QAction* actionNamed(QWidget* widget, const QString& text) {
  for (QAction* action : widget->actions()) {
    if (action->text() == text)
      return action;
  }
  return nullptr;
}

class ShownForm {
 public:
  // Builds the window as start-up does and shows it; true once it is active.
  bool show() {
    form_ = std::make_unique<TFormMain>(carriedBlock());
    form_->show();
    return QTest::qWaitForWindowActive(form_.get());
  }
  void close() { form_.reset(); }

  TFormMain* operator->() const { return form_.get(); }
  TFormMain* get() const { return form_.get(); }

  // The control the layout names so, or nullptr.
  template <typename T = QWidget>
  T* find(const char* name) const {
    return form_->findChild<T*>(QString::fromLatin1(name));
  }

 private:
  std::unique_ptr<TFormMain> form_;
};
