#include "controls/LineEdit.h"

#include <QAction>
#include <QLineEdit>

void setUpLineEdit(QLineEdit* edit) {
  // The button shows this action of the edit's (Qt names it so), and takes
  // its name from the action's text.
  if (auto* clear = edit->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
    clear->setText(QStringLiteral("Очистить"));
}
