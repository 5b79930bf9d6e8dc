// A line edit set up the program's way: its clear button has a name.

#include "controls/LineEdit.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

class TestLineEdit : public QObject {
  Q_OBJECT

 private slots:
  void clearButtonIsNamed();
};

void TestLineEdit::clearButtonIsNamed() {
  QLineEdit edit;
  edit.setClearButtonEnabled(true);
  setUpLineEdit(&edit);
  const auto buttons = edit.findChildren<QToolButton*>();
  QCOMPARE(buttons.size(), 1);
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(buttons.first());
  QCOMPARE(button->role(), QAccessible::Button);
  QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Очистить"));
  QCOMPARE(buttons.first()->toolTip(), QStringLiteral("Очистить"));
  // The button still clears.
  edit.setText(QStringLiteral("Ленина"));
  buttons.first()->click();
  QCOMPARE(edit.text(), QString());
}

QTEST_MAIN(TestLineEdit)
#include "tst_lineedit.moc"
