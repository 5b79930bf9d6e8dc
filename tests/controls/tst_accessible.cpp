// How screen readers see the controls: the roles and texts of their
// accessible interfaces, and the events they send, caught here as Qt hands
// them to the platform.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include "controls/Accessible.h"
#include "controls/BevelPanel.h"
#include "controls/GifAnimator.h"
#include "controls/RecordGrid.h"
#include "controls/ShadowLabel.h"

namespace {

// A real X server under load may take seconds to map a window: the limit is
// generous, and costs nothing when the window shows at once.
constexpr int kExposeLimitMs = 60000;

// One event as the platform receives it.
struct SentEvent {
  QAccessible::Event type;
  QObject* object;
  int child;
  QString before;  // a text update's old and new text
  QString after;
};

QList<SentEvent>& sentEvents() {
  static QList<SentEvent> events;
  return events;
}

void recordEvent(QAccessibleEvent* event) {
  SentEvent sent{event->type(), event->object(), event->child(), {}, {}};
  if (event->type() == QAccessible::TextUpdated) {
    const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
    sent.before = update->textRemoved();
    sent.after = update->textInserted();
  }
  sentEvents().append(sent);
}

// The events of `type` sent for `object`.
QList<SentEvent> eventsOf(QAccessible::Event type, const QObject* object) {
  QList<SentEvent> found;
  for (const SentEvent& event : sentEvents()) {
    if (event.type == type && event.object == object)
      found.append(event);
  }
  return found;
}

}  // namespace

class TestAccessible : public QObject {
  Q_OBJECT

 private slots:
  // Qt passes events on once the platform's screen-reader bridge is active:
  // on xcb, when it has reached the accessibility bus (QT_LINUX_ACCESSIBILITY_ALWAYS_ON).
  void initTestCase() {
    installControlsAccessibility();
    QAccessible::queryAccessibleInterface(qApp);  // makes the platform start its bridge
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 60'000);
    QAccessible::installUpdateHandler(recordEvent);
  }
  void init() { sentEvents().clear(); }

  // Panels are panels, not windows; a plain top-level widget is the window;
  // the animator is an animation.
  void roles() {
    QWidget window;
    auto* panel = new TBevelPanel(&window);
    auto* flame = new TGifAnimator(panel);
    QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
    QCOMPARE(QAccessible::queryAccessibleInterface(panel)->role(), QAccessible::Pane);
    QCOMPARE(QAccessible::queryAccessibleInterface(flame)->role(), QAccessible::Animation);
  }

  // A label's text is its name and its text; a label with a buddy labels it.
  void labelText() {
    QWidget window;
    auto* label = new QLabel(QStringLiteral(" Название улицы:"), &window);
    auto* list = new QLineEdit(&window);
    label->setBuddy(list);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral(" Название улицы:"));
    QVERIFY(accessible->textInterface());
    QCOMPARE(accessible->textInterface()->characterCount(), 16);
    QCOMPARE(accessible->textInterface()->text(1, 9), QStringLiteral("Название"));
    const auto labelled = accessible->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first->object(), list);
    // One attribute run, the whole text (a screen reader joins the runs).
    int start = -1, end = -1;
    accessible->textInterface()->attributes(5, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, 16));
  }

  // The "&" that marks a buddy's shortcut key is not read; without a buddy
  // the label shows it, and it is read.
  void mnemonicIsNotRead_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("buddy");
    QTest::addColumn<QString>("read");
    QTest::newRow("shortcut key") << QStringLiteral("&Найти:") << true << QStringLiteral("Найти:");
    QTest::newRow("an ampersand itself")
        << QStringLiteral("Ч&&П &Да") << true << QStringLiteral("Ч&П Да");
    QTest::newRow("no buddy") << QStringLiteral("Ч&П") << false << QStringLiteral("Ч&П");
  }
  void mnemonicIsNotRead() {
    QFETCH(QString, text);
    QFETCH(bool, buddy);
    QFETCH(QString, read);
    QWidget window;
    auto* label = new QLabel(text, &window);
    if (buddy)
      label->setBuddy(new QLineEdit(&window));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
    QCOMPARE(accessible->text(QAccessible::Name), read);
    QCOMPARE(accessible->textInterface()->text(0, accessible->textInterface()->characterCount()),
             read);
  }

  // A line edit is an editable text whose attributes run over the whole
  // text, and which reads and sets its text, caret and selection.
  void lineEditText() {
    QWidget window;
    auto* label = new QLabel(QStringLiteral("&Найти:"), &window);
    auto* edit = new QLineEdit(QStringLiteral("Ленина"), &window);
    label->setBuddy(edit);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().editable && accessible->state().focusable);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Найти:"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("Ленина"));
    QAccessibleTextInterface* text = accessible->textInterface();
    QCOMPARE(text->characterCount(), 6);
    edit->selectAll();
    int start = -1, end = -1;
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, 6));
    QCOMPARE(text->cursorPosition(), 6);
    for (int offset = 0; offset < 6; ++offset) {
      text->attributes(offset, &start, &end);
      QCOMPARE(std::pair(start, end), std::pair(0, 6));
    }
    text->setSelection(0, 1, 3);
    QCOMPARE(edit->selectedText(), QStringLiteral("ен"));
    text->removeSelection(0);
    QVERIFY(!edit->hasSelectedText());
    text->setCursorPosition(2);
    QCOMPARE(edit->cursorPosition(), 2);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    QVERIFY(editable);
    editable->replaceText(0, 6, QStringLiteral("Мира"));
    editable->insertText(4, QStringLiteral(" пр."));
    editable->deleteText(0, 1);
    QCOMPARE(edit->text(), QStringLiteral("ира пр."));
    // A password reads as the dots the edit shows.
    edit->setEchoMode(QLineEdit::Password);
    QVERIFY(accessible->state().passwordEdit);
    QVERIFY(!accessible->text(QAccessible::Value).contains(u'и'));
  }

  // A list set to announce its current item does so once the focus has come
  // in, after the list's own focus.
  void listAnnouncesItsItemOnFocus() {
    QWidget window;
    QStringListModel model({QStringLiteral("Ленина"), QStringLiteral("Мира")});
    auto* list = new QListView;
    auto* edit = new QLineEdit;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(list);
    list->setModel(&model);
    announceCurrentItemOnFocus(list);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kExposeLimitMs));
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    list->setCurrentIndex(model.index(1));
    sentEvents().clear();
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!eventsOf(QAccessible::Focus, list).isEmpty() &&
                eventsOf(QAccessible::Focus, list).last().child >= 0);
    const QList<SentEvent> focused = eventsOf(QAccessible::Focus, list);
    QCOMPARE(focused.first().child, -1);  // the list's own, first
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(accessible->child(focused.last().child)->text(QAccessible::Name),
             QStringLiteral("Мира"));
  }

  // Each change of the name label's or the counter's text reaches screen
  // readers as a text update and a name change; setting the same text sends
  // nothing.
  void textChangesAreReported() {
    TShadowLabel name;
    QLabel counter;
    name.setText(QStringLiteral("1905 года"));
    setLabelText(&counter, QStringLiteral("Запись 1 из 1331"));
    sentEvents().clear();

    name.setText(QStringLiteral("23 Февраля"));
    setLabelText(&counter, QStringLiteral("Запись 2 из 1331"));
    for (const auto& [object, before, after] :
         {std::tuple<QObject*, QString, QString>{&name, QStringLiteral("1905 года"),
                                                 QStringLiteral("23 Февраля")},
          {&counter, QStringLiteral("Запись 1 из 1331"), QStringLiteral("Запись 2 из 1331")}}) {
      const QList<SentEvent> updates = eventsOf(QAccessible::TextUpdated, object);
      QCOMPARE(updates.size(), 1);
      QCOMPARE(updates.first().before, before);
      QCOMPARE(updates.first().after, after);
      QCOMPARE(eventsOf(QAccessible::NameChanged, object).size(), 1);
    }

    sentEvents().clear();
    name.setText(QStringLiteral("23 Февраля"));
    QVERIFY(eventsOf(QAccessible::TextUpdated, &name).isEmpty());
  }

  // An announcement is a notification that appears with its message.
  void announcerShowsItsMessage() {
    QWidget window;
    TAnnouncer announcer(&window);
    announcer.announce(QStringLiteral("Найдено 24, первая — Лебедева"));
    QCOMPARE(eventsOf(QAccessible::ObjectShow, &announcer).size(), 1);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&announcer);
    QCOMPARE(accessible->role(), QAccessible::Notification);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Найдено 24, первая — Лебедева"));
    QCOMPARE(accessible->parent()->object(), &window);
  }

  // The record grid tells screen readers of its current row (the focus on
  // the row's cell, its selection) while it has the focus: when the row
  // moves, and when the focus comes in. Moved while the focus is elsewhere,
  // it sends neither.
  void gridReportsItsRowWhileFocused() {
    QWidget window;
    QStandardItemModel model;
    for (int row = 0; row < 20; ++row)
      model.appendRow(new QStandardItem(QStringLiteral("улица %1").arg(row)));
    auto* grid = new TRecordGrid;
    auto* edit = new QLineEdit;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    layout->addWidget(edit);
    grid->setModel(&model);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kExposeLimitMs));
    QApplication::setActiveWindow(&window);  // no window manager does it here
    auto moveTo = [&](int row) {
      grid->selectionModel()->setCurrentIndex(
          model.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    // The focus events on a cell of the grid (not on the grid itself).
    auto cellFocus = [&] {
      QList<SentEvent> onCells;
      for (const SentEvent& event : eventsOf(QAccessible::Focus, grid)) {
        if (event.child >= 0)
          onCells.append(event);
      }
      return onCells;
    };
    auto cellNamed = [&](const SentEvent& event) {
      return table->child(event.child)->text(QAccessible::Name);
    };

    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    sentEvents().clear();
    moveTo(3);
    QVERIFY(cellFocus().isEmpty());
    QVERIFY(eventsOf(QAccessible::SelectionAdd, grid).isEmpty());

    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QTRY_VERIFY(!cellFocus().isEmpty());  // queued after the grid's own
    QCOMPARE(cellNamed(cellFocus().last()), QStringLiteral("улица 3"));

    sentEvents().clear();
    moveTo(4);
    const QList<SentEvent> focused = cellFocus();
    QCOMPARE(focused.size(), 1);
    QCOMPARE(cellNamed(focused.first()), QStringLiteral("улица 4"));
    QVERIFY(!eventsOf(QAccessible::SelectionAdd, grid).isEmpty());

    // Before a reset deletes the cells, the focus goes to the grid itself,
    // so that no later event has to speak of the cell that had it.
    sentEvents().clear();
    model.clear();  // a reset
    QVERIFY(!eventsOf(QAccessible::TableModelChanged, grid).isEmpty());
    int handedOver = -1, reset = -1;
    for (int i = 0; i < sentEvents().size(); ++i) {
      const SentEvent& event = sentEvents()[i];
      if (event.object == grid && event.type == QAccessible::Focus && event.child < 0 &&
          handedOver < 0)
        handedOver = i;
      if (event.object == grid && event.type == QAccessible::TableModelChanged && reset < 0)
        reset = i;
    }
    QVERIFY(handedOver >= 0);
    QVERIFY(handedOver < reset);
  }
};

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
