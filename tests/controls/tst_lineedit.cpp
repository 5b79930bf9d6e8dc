// A line edit set up the program's way: its undo history is bounded, its
// clear button has a name.

#include "controls/LineEdit.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

class TestLineEdit : public QObject {
  Q_OBJECT

 private slots:
  void historyIsBounded();
  void clearButtonIsNamed();
};

void TestLineEdit::historyIsBounded() {
  QLineEdit edit;
  setUpLineEdit(&edit);
  // A short edit can be undone; a paste of 20,000 characters goes beyond
  // the bound, and the history with it.
  edit.insert(QStringLiteral("Ленина"));
  QCoreApplication::processEvents();
  QVERIFY(edit.isUndoAvailable());
  edit.selectAll();
  edit.insert(QString(20000, u'я'));
  QCoreApplication::processEvents();
  QVERIFY(!edit.isUndoAvailable());
  QCOMPARE(edit.text(), QString(20000, u'я'));
}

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
