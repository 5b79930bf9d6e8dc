#pragma once

// The real main window over the carried block, for the window's tests.

#include "app/Startup.h"
#include "app/UnitMain.h"

#include <QTest>

#include <memory>

class ShownForm {
 public:
  // Builds the window as start-up does and shows it; true once it is active.
  // On a real X server under load a window manager may take seconds to hand
  // the window the focus: the limit is generous, and costs nothing when it is quick.
  bool show() {
    form_ = std::make_unique<TFormMain>(carriedBlock(), carriedRoutesBlock());
    form_->show();
    return QTest::qWaitForWindowActive(form_.get(), kActivationLimitMs);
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
  static constexpr int kActivationLimitMs = 60000;
  std::unique_ptr<TFormMain> form_;
};
