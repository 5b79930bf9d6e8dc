#include "controls/LineEdit.h"

#include "controls/EditHistoryLimit.h"

#include <QAction>
#include <QLineEdit>

namespace {

// The undo history holds about this many characters' worth of edits (some
// 20 bytes each).
constexpr int kHistoryLimit = 10000;

}  // namespace

void setUpLineEdit(QLineEdit* edit) {
  new TEditHistoryLimit(edit, kHistoryLimit);
  // The button shows this action of the edit's (Qt names it so), and takes
  // its name from the action's text.
  if (auto* clear = edit->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
    clear->setText(QStringLiteral("Очистить"));
}
