// The bound on a line edit's undo history: edits are undone as usual until
// they amount to more than the limit; then the history is forgotten and the
// text, the cursor and the selection stay as they were.

#include "controls/EditHistoryLimit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class TestEditHistoryLimit : public QObject {
  Q_OBJECT

 private slots:
  void undoWorksBelowTheLimit();
  void historyIsForgottenBeyondIt_data();
  void historyIsForgottenBeyondIt();
};

void TestEditHistoryLimit::undoWorksBelowTheLimit() {
  QLineEdit edit(QStringLiteral("abc"));
  TEditHistoryLimit limit(&edit, 100);
  QTest::keyClicks(&edit, QStringLiteral("de"));
  QCoreApplication::processEvents();
  QVERIFY(edit.isUndoAvailable());
  QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(edit.text(), QStringLiteral("abc"));
}

void TestEditHistoryLimit::historyIsForgottenBeyondIt_data() {
  QTest::addColumn<int>("selectionStart");
  QTest::addColumn<int>("selectionLength");  // negative: selected towards the start
  QTest::newRow("cursor only") << 7 << 0;
  QTest::newRow("selected forwards") << 2 << 5;
  QTest::newRow("selected backwards") << 9 << -4;
}

void TestEditHistoryLimit::historyIsForgottenBeyondIt() {
  QFETCH(int, selectionStart);
  QFETCH(int, selectionLength);
  QLineEdit edit;
  TEditHistoryLimit limit(&edit, 1000);
  // Each paste over the whole text is an edit of its removed and its pasted
  // characters: a QLineEdit would keep them all.
  const QString pasted(600, QLatin1Char('x'));
  edit.insert(pasted);
  QCoreApplication::processEvents();
  QVERIFY(edit.isUndoAvailable());
  edit.selectAll();
  edit.insert(pasted + QStringLiteral("y"));
  edit.setSelection(selectionStart, selectionLength);
  const QString text = edit.text();
  QSignalSpy changes(&edit, &QLineEdit::textChanged);
  QCoreApplication::processEvents();  // the history goes once the event is handled
  QVERIFY(!edit.isUndoAvailable());
  QCOMPARE(changes.size(), 0);
  QCOMPARE(edit.text(), text);
  QCOMPARE(edit.selectionStart(), selectionLength < 0 ? selectionStart + selectionLength
                                                      : (selectionLength ? selectionStart : -1));
  QCOMPARE(edit.selectedText().size(), std::abs(selectionLength));
  QCOMPARE(edit.cursorPosition(), selectionStart + selectionLength);

  // It starts again from there.
  edit.deselect();
  edit.end(false);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(edit.text(), text);
}

QTEST_MAIN(TestEditHistoryLimit)
#include "tst_edithistorylimit.moc"
