/*
 * Drives a TMemoPane as a user would see it: text is set, the pane is shown where layout,
 * scrolling or keys matter, and then its document, cursor and scroll bars are inspected. Line
 * breaks and wrapping are read from the laid-out text, so those tests wait until the window is
 * exposed. Other cases check that the text can be copied but not edited, that new text resets
 * cursor and scroll position, and that Tab leaves the pane.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include "controls/MemoPane.h"

namespace {

// Counts lines as laid out, so a wrapped paragraph adds more than one. A block without a layout
// yet adds none, and the pane must therefore be shown before this is called.
int lineCount(const TMemoPane& pane) {
  int lines = 0;
  for (QTextBlock block = pane.document()->firstBlock(); block.isValid(); block = block.next()) {
    lines += block.layout()->lineCount();
  }
  return lines;
}

}  // namespace

class TestMemoPane : public QObject {
  Q_OBJECT

 private slots:
  void lineFeedStartsANewLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");

    QTest::newRow("one line") << QStringLiteral("Трамвай 5") << 1;
    QTest::newRow("line feed") << QStringLiteral("Трамвай 5\nАвтобус 12") << 2;
    // The pair has to count as one break: treating each character as its own would give three
    // lines.
    QTest::newRow("carriage return and line feed")
        << QStringLiteral("Трамвай 5\r\nАвтобус 12") << 2;
  }

  void lineFeedStartsANewLine() {
    QFETCH(QString, text);
    QFETCH(int, lines);

    TMemoPane pane;
    // Wide enough that the short lines should not wrap, since wrapping would raise the count as
    // well.
    pane.resize(300, 100);
    pane.setText(text);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QCOMPARE(lineCount(pane), lines);
  }

  // Lines wrap to fit the pane, at spaces where a line has one.
  void wrapsAtThePanesWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("breaksAtSpaces");

    QTest::newRow("words") << QStringLiteral("ул. Ленина, ул. Пушкина, ул. Гоголя, ул. Чехова")
                           << true;
    // There is no space to break at, so the word itself has to be split; the check for spaces is
    // switched off for this row.
    QTest::newRow("a word longer than the line")
        << QStringLiteral("Аааааааааааааааааааааааааааааааааааааааааааааааааааааааа") << false;
  }

  void wrapsAtThePanesWidth() {
    QFETCH(QString, text);
    QFETCH(bool, breaksAtSpaces);

    TMemoPane pane;
    pane.resize(120, 100);
    pane.setText(text);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));

    QVERIFY(!pane.horizontalScrollBar()->isVisible());
    // The vertical bar takes some of the pane's 120 pixels, so the lines below are measured
    // against the viewport and not the pane.
    QVERIFY(pane.verticalScrollBar()->isVisible());
    // Neither text has a line feed, so the first block holds all of it and positions in the block
    // are also positions in the text.
    const QTextLayout* layout = pane.document()->firstBlock().layout();
    QVERIFY(layout->lineCount() > 1);
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      QVERIFY(line.naturalTextWidth() <= pane.viewport()->width());
      const bool last = i + 1 == layout->lineCount();
      if (breaksAtSpaces && !last) {
        // The space at a break stays at the end of the line it closes. The last line ends with the
        // text itself and is left out.
        QCOMPARE(text.at(line.textStart() + line.textLength() - 1), QLatin1Char(' '));
      }
    }
  }

  // The text cannot be changed but can be selected and copied.
  void readOnlyButCopyable() {
    TMemoPane pane;
    pane.setText(QStringLiteral("Сквер Победы"));
    pane.show();
    pane.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pane));

    QTest::keyClicks(&pane, QStringLiteral("xyz"));
    QTest::keyClick(&pane, Qt::Key_Backspace);
    QCOMPARE(pane.toPlainText(), QStringLiteral("Сквер Победы"));

    // setText leaves the cursor at the start, so Shift+End selects the whole single line.
    QTest::keyClick(&pane, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(pane.textCursor().selectedText(), QStringLiteral("Сквер Победы"));
    // Emptied first, so that text left from earlier cannot pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Сквер Победы"));
  }

  // A new text replaces the old whole, whatever the two hold and wherever
  // the user left the cursor, which then stands at the start, selecting nothing.
  void newTextReplacesTheOld_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("cursorMoved");

    const QString one = QStringLiteral("Трамвай 5");
    const QString two = QStringLiteral("Трамвай 5\nАвтобус 12");
    QTest::newRow("line by line") << one << QStringLiteral("Автобус 12") << false;
    // The rows go from one line to two and back, so a block left over from the old text, or one
    // lost from the new, shows in the block count.
    QTest::newRow("line by two lines") << one << two << false;
    QTest::newRow("two lines by a line") << two << one << false;
    QTest::newRow("two lines by two others") << two << QStringLiteral("А\nБ") << false;
    QTest::newRow("text by nothing") << two << QString() << false;
    QTest::newRow("nothing by text") << QString() << two << false;
    QTest::newRow("the same again") << two << two << false;
    QTest::newRow("after the cursor moved") << two << one << true;
  }

  void newTextReplacesTheOld() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, cursorMoved);
    TMemoPane pane;
    pane.setText(before);
    if (cursorMoved)
      pane.moveCursor(QTextCursor::End, QTextCursor::KeepAnchor);

    pane.setText(after);
    QCOMPARE(pane.toPlainText(), after);
    // Line feeds separate blocks, so there is one more block than line feeds; an empty text still
    // has one.
    QCOMPARE(pane.document()->blockCount(), int(after.count(QLatin1Char('\n'))) + 1);
    QCOMPARE(pane.textCursor().position(), 0);
    QVERIFY(!pane.textCursor().hasSelection());
  }

  void newTextShowsFromTheTop() {
    TMemoPane pane;
    pane.resize(200, 60);
    QStringList manyLines;
    for (int i = 0; i < 40; ++i) {
      manyLines << QString::number(i);
    }
    pane.setText(manyLines.join(QLatin1Char('\n')));
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum());
    // Without a scrolled position to start from, the check for 0 below would prove nothing.
    QVERIFY(pane.verticalScrollBar()->value() > 0);

    // The new text opens with one long wrapping paragraph and repeats the 40 lines after it. It is
    // still taller than the pane, so a value of 0 means the pane went to the top, not that there
    // was nothing to scroll.
    pane.setText(manyLines.join(QLatin1Char(' ')) + QLatin1Char('\n') +
                 manyLines.join(QLatin1Char('\n')));
    QCOMPARE(pane.verticalScrollBar()->value(), 0);
    QCOMPARE(pane.textCursor().position(), 0);
  }

  void tabMovesTheFocusOn() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // By default Tab follows the order in which the widgets are created, so the three are made in
    // the order the test walks them. The window owns them as their parent.
    auto* before = new QLineEdit(&window);
    auto* pane = new TMemoPane(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(pane);
    layout->addWidget(after);
    pane->setText(QStringLiteral("Трамвай 5"));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The pane is a stop in both directions, and Tab does not stay in it.
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(pane->hasFocus());
    QTest::keyClick(pane, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    // Qt reports Shift+Tab as the Backtab key with Shift held, so the test sends that combination.
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(pane->hasFocus());
    QTest::keyClick(pane, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(before->hasFocus());
    // The Tab presses must not have been typed into the text.
    QCOMPARE(pane->toPlainText(), QStringLiteral("Трамвай 5"));
  }
};

QTEST_MAIN(TestMemoPane)
#include "tst_memopane.moc"
