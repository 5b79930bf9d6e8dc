// What the window does in answer to the user: searching as the text of the
// box changes, clearing it, the header following the current street, and
// the authorship notice.

#include "ShownForm.h"
#include "controls/NavigatorBar.h"
#include "controls/RecordGrid.h"
#include "tests/support/ScrollBarParts.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TestLookup : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setUpApplication(); }
  void init() { QVERIFY(form_.show()); }
  void cleanup() { form_.close(); }

  void search_data();
  void search();
  void deletingBackToEmptyRestoresTheList();
  void anotherLetterMakesTheFirstMatchCurrent();
  void clearButton();
  void findKeyFocusesTheSearchBox_data();
  void findKeyFocusesTheSearchBox();
  void escapeClearsTheSearchBox();
  void escapeInAnEmptyBoxChangesNothing();
  void keysIntoTheList_data();
  void keysIntoTheList();
  void stepsUpdateTheHeaderOnly();
  void lastOfANarrowedView();
  void scrollBarMovesTheStreet_data();
  void scrollBarMovesTheStreet();
  void dataChangeEventsInOrder();
  void aKeystrokeUpdatesEachControlOnce();
  void longPaste();
  void notice();
  void flameWhileNoticeIsOpenRaisesIt();

 private:
  QLineEdit* edit() const { return form_.find<QLineEdit>("Edit"); }
  QString labText() const { return form_.find<QWidget>("lab")->property("text").toString(); }
  QString counter() const { return form_.find<QLabel>("lCount")->text(); }
  const StreetTable& table() const { return form_->streets(); }

  QList<QMessageBox*> openNotices() const {
    QList<QMessageBox*> notices;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
        notices << box;
    }
    return notices;
  }
  void clickFlame() const {
    QTest::mouseClick(form_.find("RxGIFAnimator1"), Qt::LeftButton, {}, QPoint(15, 30));
  }
  // Calls `open`, which opens the notice and returns once it is closed, and
  // hands the notice to `whileOpen` from inside the loop `open` waits in.
  // False, within seconds, if no notice shows.
  [[nodiscard]] bool whileNoticeOpen(const std::function<void()>& open,
                                     const std::function<void(QMessageBox*)>& whileOpen);

  // The names that begin with `prefix`, letter case ignored, by Qt's own
  // comparison over the whole table in its order.
  QStringList namesBeginningWith(const QString& prefix) const;
  // Types into the box as the keyboard does: a key press with its text per
  // character (QTest's own key clicks know only ASCII).
  void type(const QString& text) {
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit(), &press);
      QApplication::sendEvent(edit(), &release);
    }
  }

  ShownForm form_;
};

QStringList TestLookup::namesBeginningWith(const QString& prefix) const {
  std::vector<std::uint8_t> block(carriedBlock().begin(), carriedBlock().end());
  StreetTable all;
  all.open(block);
  QStringList names;
  for (int row = 0; row < all.count(); ++row) {
    const QString name =
        QString::fromStdString(StreetTable::fieldText(all.recordAt(row), StreetField::Descript));
    if (name.startsWith(prefix, Qt::CaseInsensitive))
      names << name;
  }
  return names;
}

void TestLookup::search_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("matchesSome");
  QTest::newRow("capital Cyrillic") << QStringLiteral("Ле") << true;
  QTest::newRow("small Cyrillic") << QStringLiteral("ле") << true;
  QTest::newRow("all capitals") << QStringLiteral("ЛЕН") << true;
  QTest::newRow("digit") << QStringLiteral("1") << true;
  QTest::newRow("digit and hyphen") << QStringLiteral("4-") << true;
  QTest::newRow("yo") << QStringLiteral("Ё") << false;
  QTest::newRow("ye") << QStringLiteral("е") << true;
  QTest::newRow("Latin") << QStringLiteral("L") << false;
  QTest::newRow("quote") << QStringLiteral("\"") << false;
  QTest::newRow("per-cent") << QStringLiteral("%") << false;
  QTest::newRow("underscore") << QStringLiteral("_") << false;
  QTest::newRow("quote inside") << QStringLiteral("Л'") << false;
  QTest::newRow("one space") << QStringLiteral(" ") << false;
  QTest::newRow("not in the code page") << QStringLiteral("Л✓") << false;
  QTest::newRow("no such street") << QStringLiteral("Щщщ") << false;
}

void TestLookup::search() {
  QFETCH(QString, typed);
  QFETCH(bool, matchesSome);
  const QStringList expected = namesBeginningWith(typed);
  QCOMPARE(!expected.isEmpty(), matchesSome);

  type(typed);
  QCOMPARE(edit()->text(), typed);
  auto* grid = form_.find<TRecordGrid>("DBGrid1");
  QCOMPARE(grid->model()->rowCount(), int(expected.size()));
  for (int row = 0; row < expected.size(); ++row) {
    QCOMPARE(grid->model()->index(row, 0).data().toString(), expected[row]);
  }
  const auto* location = form_.find<QPlainTextEdit>("DBMemo1");
  const auto* directions = form_.find<QPlainTextEdit>("DBMemo2");
  const auto* note = form_.find<QPlainTextEdit>("s");
  if (expected.isEmpty()) {
    QCOMPARE(labText(), QString());
    QCOMPARE(counter(), QStringLiteral("Запись 0 из 0"));
    QCOMPARE(location->toPlainText(), QString());
    QCOMPARE(directions->toPlainText(), QString());
    QCOMPARE(note->toPlainText(), QString());
    QVERIFY(!grid->selectionModel()->hasSelection());
    for (auto which : {TNavigateButton::First, TNavigateButton::Prior, TNavigateButton::Next,
                       TNavigateButton::Last}) {
      QVERIFY(!form_.find<TNavigatorBar>("DBNavigator1")->button(which)->isEnabled());
    }
    return;
  }
  QCOMPARE(labText(), expected.first());
  QCOMPARE(counter(), QStringLiteral("Запись 1 из %1").arg(expected.size()));
  QCOMPARE(grid->currentIndex().row(), 0);
  const StreetRecord& first = table().recordAt(0);
  QCOMPARE(location->toPlainText(),
           QString::fromStdString(StreetTable::fieldText(first, StreetField::Geocont)));
  QCOMPARE(directions->toPlainText(),
           QString::fromStdString(StreetTable::fieldText(first, StreetField::Geoplace)));
  QCOMPARE(note->toPlainText(),
           QString::fromStdString(StreetTable::fieldText(first, StreetField::Namedesc)));
}

void TestLookup::deletingBackToEmptyRestoresTheList() {
  type(QStringLiteral("Лен"));
  QVERIFY(table().count() < 1331);
  QTest::keyClick(edit(), Qt::Key_Backspace);
  QCOMPARE(table().count(), int(namesBeginningWith(QStringLiteral("Ле")).size()));
  QTest::keyClick(edit(), Qt::Key_Backspace);
  QTest::keyClick(edit(), Qt::Key_Backspace);
  QCOMPARE(edit()->text(), QString());
  QCOMPARE(table().count(), 1331);
  QVERIFY(!table().isFiltered());
  QCOMPARE(counter(), QStringLiteral("Запись 1 из 1331"));
  QCOMPARE(labText(), QStringLiteral("1905 года"));
  QCOMPARE(form_.find<TRecordGrid>("DBGrid1")->currentIndex().row(), 0);
}

void TestLookup::anotherLetterMakesTheFirstMatchCurrent() {
  type(QStringLiteral("П"));
  QVERIFY(table().count() >= 3);
  emit form_.find<TRecordGrid>("DBGrid1")->rowClicked(2);
  QCOMPARE(table().position(), 3);
  type(QStringLiteral("о"));
  const QStringList expected = namesBeginningWith(QStringLiteral("По"));
  QCOMPARE(table().position(), 1);
  QCOMPARE(labText(), expected.first());
  QCOMPARE(counter(), QStringLiteral("Запись 1 из %1").arg(expected.size()));
}

void TestLookup::clearButton() {
  type(QStringLiteral("Са"));
  emit form_.find<TRecordGrid>("DBGrid1")->rowClicked(1);
  QTest::mouseClick(form_.find<QAbstractButton>("SpeedButton1"), Qt::LeftButton);
  QCOMPARE(edit()->text(), QString());
  QCOMPARE(table().count(), 1331);
  QCOMPARE(table().position(), 1);
  QCOMPARE(labText(), QStringLiteral("1905 года"));
  QCOMPARE(counter(), QStringLiteral("Запись 1 из 1331"));
}

// Ctrl+F reaches the search box from every focus stop and selects its text,
// so the next letters replace it.
void TestLookup::findKeyFocusesTheSearchBox_data() {
  QTest::addColumn<QString>("from");
  QTest::newRow("list") << QStringLiteral("DBGrid1");
  QTest::newRow("search box") << QStringLiteral("Edit");
  QTest::newRow("name note") << QStringLiteral("s");
  QTest::newRow("location") << QStringLiteral("DBMemo1");
  QTest::newRow("directions") << QStringLiteral("DBMemo2");
}

void TestLookup::findKeyFocusesTheSearchBox() {
  QFETCH(QString, from);
  type(QStringLiteral("Ле"));
  auto* start = form_->findChild<QWidget*>(from);
  start->setFocus();
  QCOMPARE(QApplication::focusWidget(), start);
  QTest::keyClick(start, Qt::Key_F, Qt::ControlModifier);
  QCOMPARE(QApplication::focusWidget(), edit());
  QCOMPARE(edit()->selectedText(), QStringLiteral("Ле"));
  type(QStringLiteral("Са"));
  QCOMPARE(edit()->text(), QStringLiteral("Са"));
}

void TestLookup::escapeClearsTheSearchBox() {
  type(QStringLiteral("Ле"));
  emit form_.find<TRecordGrid>("DBGrid1")->rowClicked(2);
  edit()->setFocus();
  QTest::keyClick(edit(), Qt::Key_Escape);
  QCOMPARE(edit()->text(), QString());
  QCOMPARE(QApplication::focusWidget(), edit());
  QCOMPARE(table().count(), 1331);
  QCOMPARE(counter(), QStringLiteral("Запись 1 из 1331"));
  QCOMPARE(labText(), QStringLiteral("1905 года"));
}

// With nothing to clear, Escape leaves the street that is current.
void TestLookup::escapeInAnEmptyBoxChangesNothing() {
  emit form_.find<TRecordGrid>("DBGrid1")->rowClicked(5);
  edit()->setFocus();
  QTest::keyClick(edit(), Qt::Key_Escape);
  QCOMPARE(counter(), QStringLiteral("Запись 6 из 1331"));
  QCOMPARE(QApplication::focusWidget(), edit());
}

// Down and Enter take the focus from the search box into the list, on the
// row that is current there; they do not step.
void TestLookup::keysIntoTheList_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::NoModifier);
  QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier);
  QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TestLookup::keysIntoTheList() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  auto* grid = form_.find<TRecordGrid>("DBGrid1");
  type(QStringLiteral("Ле"));
  emit grid->rowClicked(2);
  edit()->setFocus();
  QTest::keyClick(edit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(QApplication::focusWidget(), grid);
  QCOMPARE(grid->currentIndex().row(), 2);
  QCOMPARE(table().position(), 3);
  QCOMPARE(edit()->text(), QStringLiteral("Ле"));
}

void TestLookup::stepsUpdateTheHeaderOnly() {
  auto* navigator = form_.find<TNavigatorBar>("DBNavigator1");
  auto* grid = form_.find<TRecordGrid>("DBGrid1");
  QTest::mouseClick(navigator->button(TNavigateButton::Next), Qt::LeftButton);
  QCOMPARE(counter(), QStringLiteral("Запись 2 из 1331"));
  QCOMPARE(labText(), QString::fromStdString(
                          StreetTable::fieldText(table().recordAt(1), StreetField::Descript)));
  QTest::keyClick(grid, Qt::Key_Down);
  QCOMPARE(counter(), QStringLiteral("Запись 3 из 1331"));
  const QRect row10 = grid->visualRect(grid->model()->index(9, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row10.center());
  QCOMPARE(counter(), QStringLiteral("Запись 10 из 1331"));
  QCOMPARE(labText(), QString::fromStdString(
                          StreetTable::fieldText(table().recordAt(9), StreetField::Descript)));
  QCOMPARE(edit()->text(), QString());
}

void TestLookup::lastOfANarrowedView() {
  type(QStringLiteral("М"));
  const int narrowed = table().count();
  QVERIFY(narrowed > 1);
  QTest::mouseClick(form_.find<TNavigatorBar>("DBNavigator1")->button(TNavigateButton::Last),
                    Qt::LeftButton);
  QCOMPARE(counter(), QStringLiteral("Запись %1 из %1").arg(narrowed));
  QCOMPARE(labText(), namesBeginningWith(QStringLiteral("М")).last());
}

void TestLookup::scrollBarMovesTheStreet_data() {
  QTest::addColumn<int>("startRow");
  QTest::addColumn<QString>("input");
  QTest::addColumn<int>("expectedRow");  // -1: start + one page, -2: the row at the thumb
  QTest::newRow("down arrow") << 0 << QStringLiteral("down arrow") << 1;
  QTest::newRow("up arrow") << 40 << QStringLiteral("up arrow") << 39;
  QTest::newRow("up arrow at the first") << 0 << QStringLiteral("up arrow") << 0;
  QTest::newRow("trough below the thumb") << 0 << QStringLiteral("trough below") << -1;
  QTest::newRow("thumb dragged down") << 0 << QStringLiteral("drag") << -2;
}

// The list's scroll bar moves the table's cursor: the header and the panes
// follow, and the current row stays in sight.
void TestLookup::scrollBarMovesTheStreet() {
  QFETCH(int, startRow);
  QFETCH(QString, input);
  QFETCH(int, expectedRow);
  auto* grid = form_.find<TRecordGrid>("DBGrid1");
  QScrollBar* bar = grid->recordBar();
  emit grid->rowClicked(startRow);

  const auto placeOf = [bar](QStyle::SubControl control) {
    return subControlRect(bar, control).center();
  };
  if (input == QLatin1String("drag")) {
    const QPoint from = placeOf(QStyle::SC_ScrollBarSlider);
    const QPoint to = from + QPoint(0, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &drag);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
  } else {
    const QStyle::SubControl control =
        input == QLatin1String("down arrow") ? QStyle::SC_ScrollBarAddLine
        : input == QLatin1String("up arrow") ? QStyle::SC_ScrollBarSubLine
                                             : QStyle::SC_ScrollBarAddPage;
    QTest::mouseClick(bar, Qt::LeftButton, {}, placeOf(control));
  }
  if (expectedRow == -1)
    expectedRow = startRow + grid->pageRows();
  if (expectedRow == -2) {
    // Half the bar's length down from the first row: near the middle of the list.
    QVERIFY2(table().position() > 400 && table().position() < 900,
             qPrintable(QString::number(table().position())));
    expectedRow = table().position() - 1;
  }

  QCOMPARE(table().position(), expectedRow + 1);
  QCOMPARE(labText(), QString::fromStdString(StreetTable::fieldText(table().recordAt(expectedRow),
                                                                    StreetField::Descript)));
  QCOMPARE(counter(), QStringLiteral("Запись %1 из 1331").arg(expectedRow + 1));
  QCOMPARE(grid->currentIndex().row(), expectedRow);
  QCOMPARE(bar->value(), expectedRow);
  QCOMPARE(bar->maximum(), 1330);
  const QRect row = grid->visualRect(grid->currentIndex());
  QVERIFY(row.top() >= 0 && row.bottom() < grid->viewport()->height());
}

void TestLookup::dataChangeEventsInOrder() {
  // Each data-change event is recorded with the count the header shows then.
  QStringList seen;
  auto* link = form_->findChild<TStreetsDataLink*>(QStringLiteral("dsStreets"));
  QVERIFY(link);
  connect(link, &TStreetsDataLink::dataChange, this, [&] { seen << counter(); });
  const auto l = namesBeginningWith(QStringLiteral("Л")).size();
  const auto le = namesBeginningWith(QStringLiteral("Ле")).size();

  // The filter goes on with the condition it held (empty: every name), then
  // takes the new one; each step raises its own event.
  type(QStringLiteral("Л"));
  QCOMPARE(seen, QStringList({QStringLiteral("Запись 1 из 1331"),
                              QStringLiteral("Запись 1 из %1").arg(l)}));
  seen.clear();
  type(QStringLiteral("е"));
  QCOMPARE(seen, QStringList({QStringLiteral("Запись 1 из %1").arg(l),
                              QStringLiteral("Запись 1 из %1").arg(le)}));
  seen.clear();
  edit()->clear();
  QCOMPARE(seen, QStringList({QStringLiteral("Запись 1 из 1331")}));
  seen.clear();
  // Up on the first street: once more after stepping back to it is refused
  // with an event (it sets at-beginning); again after that raises nothing.
  auto* grid = form_.find<TRecordGrid>("DBGrid1");
  QTest::keyClick(grid, Qt::Key_Up);
  QCOMPARE(seen.size(), 0);
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Up);
  QTest::keyClick(grid, Qt::Key_Up);
  QCOMPARE(seen,
           QStringList({QStringLiteral("Запись 2 из 1331"), QStringLiteral("Запись 1 из 1331"),
                        QStringLiteral("Запись 1 из 1331")}));
  QTest::keyClick(grid, Qt::Key_Up);
  QCOMPARE(seen.size(), 3);
}

// A keystroke makes two filter steps, but the list is reset once and a pane
// is written at most once (not at all when the first match stays the same);
// once the events are handled, every control shows the current street.
void TestLookup::aKeystrokeUpdatesEachControlOnce() {
  auto* grid = form_.find<TRecordGrid>("DBGrid1");
  QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
  const std::pair<const char*, StreetField> panes[] = {
      {"DBMemo1", StreetField::Geocont},
      {"DBMemo2", StreetField::Geoplace},
      {"s", StreetField::Namedesc},
  };
  std::vector<std::unique_ptr<QSignalSpy>> writes;
  for (const auto& pane : panes)
    writes.push_back(std::make_unique<QSignalSpy>(form_.find<QPlainTextEdit>(pane.first),
                                                  &QPlainTextEdit::textChanged));

  // "Л" and "Ле" begin with other streets, "Леб" with the street "Ле" does.
  const QStringList keystrokes = {QStringLiteral("Л"),  QStringLiteral("е"),  QStringLiteral("б"),
                                  QStringLiteral("\b"), QStringLiteral("\b"), QStringLiteral("\b")};
  int unchanged = 0;
  const StreetRecord* shown = table().current();
  for (const QString& key : keystrokes) {
    resets.clear();
    for (const auto& spy : writes)
      spy->clear();
    if (key == QStringLiteral("\b"))
      QTest::keyClick(edit(), Qt::Key_Backspace);
    else
      type(key);
    QCoreApplication::processEvents();

    QCOMPARE(resets.size(), 1);
    const StreetRecord* current = table().current();
    QVERIFY(current);
    for (std::size_t i = 0; i < std::size(panes); ++i) {
      QCOMPARE(form_.find<QPlainTextEdit>(panes[i].first)->toPlainText(),
               QString::fromStdString(StreetTable::fieldText(*current, panes[i].second)));
      QCOMPARE(writes[i]->size(), current == shown ? 0 : 1);
    }
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(grid->model()->rowCount(), table().count());
    unchanged += current == shown;
    shown = current;
  }
  QCOMPARE(unchanged, 2);  // "Леб" typed and erased
}

void TestLookup::longPaste() {
  edit()->setMaxLength(1 << 20);
  const QString pasted = QStringLiteral("Ле") + QString(100000, QLatin1Char('x'));
  edit()->setText(pasted);
  QCOMPARE(table().count(), 0);
  QCOMPARE(counter(), QStringLiteral("Запись 0 из 0"));
  edit()->setText(QStringLiteral("Ле"));
  QCOMPARE(table().count(), int(namesBeginningWith(QStringLiteral("Ле")).size()));
}

bool TestLookup::whileNoticeOpen(const std::function<void()>& open,
                                 const std::function<void(QMessageBox*)>& whileOpen) {
  // A timer inside the loop `open` waits in looks for the notice; a notice
  // still hidden after thirty seconds is closed, so that `open` returns.
  bool shown = false;
  const QDeadlineTimer deadline(30000);
  QTimer lookForNotice;
  connect(&lookForNotice, &QTimer::timeout, this, [&] {
    QMessageBox* notice = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(window);
      if (box && (box->isVisible() || deadline.hasExpired()))
        notice = box;
    }
    if (!notice)
      return;
    lookForNotice.stop();
    if (!notice->isVisible()) {
      notice->done(QMessageBox::Ok);
      return;
    }
    shown = true;
    whileOpen(notice);
  });
  lookForNotice.start(10);
  open();
  return shown;
}

void TestLookup::notice() {
  // Looked at while the box is open, then asserted once it has closed.
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QString text;
  bool owned = true;
  bool windowUsable = false;
  const auto lookAtIt = [&](QMessageBox* box) {
    title = box->windowTitle();
    icon = box->icon();
    buttons = box->standardButtons();
    text = box->text();
    owned = box->parentWidget() != nullptr;
    type(QStringLiteral("Ле"));
    windowUsable =
        !QApplication::activeModalWidget() && form_->isEnabled() && table().count() < 1331;
    box->button(QMessageBox::Ok)->click();
  };
  QVERIFY2(whileNoticeOpen([this] { form_->RxGIFAnimator1Click(); }, lookAtIt),
           "no notice showed within thirty seconds");
  QCOMPARE(title, QStringLiteral("Справочник улиц"));
  QCOMPARE(icon, QMessageBox::Information);
  QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(text.count(QLatin1Char('\n')), 1);
  QVERIFY(!owned);
  QVERIFY(windowUsable);
  QCOMPARE(edit()->text(), QStringLiteral("Ле"));
}

void TestLookup::flameWhileNoticeIsOpenRaisesIt() {
  // A click that opened another notice would wait in a loop of its own,
  // nested in the one before, until the stack ran out. Clicks while the notice
  // is open bring that notice to the front and return at once.
  int mostNoticesOpen = 0;
  // Should a click open a second notice and wait, this closes every notice
  // from the loop it waits in, so that the test ends and fails.
  QTimer closer;
  closer.setInterval(0);
  connect(&closer, &QTimer::timeout, this, [&] {
    mostNoticesOpen = std::max(mostNoticesOpen, int(openNotices().size()));
    if (mostNoticesOpen > 1) {
      for (QMessageBox* box : openNotices())
        box->button(QMessageBox::Ok)->click();
    }
  });
  bool clicksReturned = false;
  bool noticeInFront = false;
  const auto clickWhileOpen = [&](QMessageBox*) {
    const auto closeAll = qScopeGuard([&] {
      for (QMessageBox* box : openNotices())
        box->button(QMessageBox::Ok)->click();
    });
    const QList<QMessageBox*> opened = openNotices();
    QCOMPARE(opened.size(), 1);
    form_->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), form_.get());
    closer.start();
    for (int click = 0; click < 3; ++click)
      clickFlame();
    clicksReturned = true;
    QTRY_VERIFY(QApplication::activeWindow() == opened.first() || openNotices().isEmpty());
    noticeInFront = QApplication::activeWindow() == opened.first();
  };
  const bool shown = whileNoticeOpen([this] { clickFlame(); }, clickWhileOpen);
  closer.stop();
  QVERIFY2(shown, "no notice showed within thirty seconds");
  QVERIFY(clicksReturned);
  QCOMPARE(mostNoticesOpen, 1);
  QVERIFY(noticeInFront);
  QVERIFY(openNotices().isEmpty());

  // Once it is closed, the next click opens a notice again.
  qsizetype noticesOpen = 0;
  const auto countAndClose = [&](QMessageBox*) {
    noticesOpen = openNotices().size();
    for (QMessageBox* box : openNotices())
      box->button(QMessageBox::Ok)->click();
  };
  QVERIFY(whileNoticeOpen([this] { clickFlame(); }, countAndClose));
  QCOMPARE(noticesOpen, 1);
}

QTEST_MAIN(TestLookup)
#include "tst_lookup.moc"
