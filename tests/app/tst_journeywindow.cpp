// The journey window over the real main window: opening and raising it from
// its three places, what its fields name (exact, folded, forgiving, with a
// house, namesakes chosen in the completer, swapped), the options appearing
// with no button pressed, the street without directions, copying, printing
// to PDF (read back with pdftotext), showing an end in the main window,
// showing an option on the route schematic, and the names screen readers
// read. The expected journeys were worked out from
// resources/source/routes.tsv and streets.tsv by an independent reckoning
// of every sequence of routes between the ends' stops. The window runs on a
// 1920 x 1080 desktop, with room beside the main window.

#include "ShownForm.h"
#include "WindowActions.h"
#include "app/FindWindow.h"
#include "app/JourneyWindow.h"
#include "app/SchematicWindow.h"
#include "controls/Accessible.h"
#include "controls/RecordGrid.h"
#include "controls/SchematicView.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

// This is the full line the window shows below a field that names Каширская: the street, a dash,
// then its district. It is also the completer's row for it and the opening of the copied and
// printed text, so a change in that wording has to be made here as well.
const QString kKashirskaya = u"Каширская — р-н Заводской, м/р Соцгород"_s;

// Каширская (авт. 15, 23 to "Соцгород") to Свечной переулок (трол. 1 to "Филармония").
const QStringList kKashirskayaToSvechnoy = {
    u"1 пересадка: трамв. маршр. 5 от ост. \"Соцгород\" до ост. \"Университет\" (1 остановка), "
    u"далее трол. маршр. 1 до ост. \"Филармония\" (1 остановка)"_s,
    u"1 пересадка: трамв. маршр. 1 от ост. \"Соцгород\" до ост. \"Университет\" (2 остановки), "
    u"далее трол. маршр. 1 до ост. \"Филармония\" (1 остановка)"_s,
    u"1 пересадка: авт. маршр. 23 от ост. \"Соцгород\" до ост. \"Площадь Революции\" "
    u"(3 остановки), далее трол. маршр. 1 до ост. \"Филармония\" (1 остановка)"_s,
    u"1 пересадка: трамв. маршр. 1 от ост. \"Соцгород\" до ост. \"Универмаг\" (6 остановок), "
    u"далее авт. маршр. 17 до ост. \"Филармония\" (1 остановка)"_s,
    u"1 пересадка: трамв. маршр. 5 от ост. \"Соцгород\" до ост. \"Ж.-д. вокзал\" (5 остановок), "
    u"далее авт. маршр. 17 до ост. \"Филармония\" (2 остановки)"_s,
};

}  // namespace

// Each test drives the journey window from outside, as a user would: openByShortcut() opens it
// from the main window, enter() types into a field, and the results are read back from the labels
// through said() and from the list through options(). The single form_ is shared by all the tests,
// shown before and closed after each one. The journey window is looked up as a child of that form,
// so a test has to open it before it uses control(), from() or to().
class TestJourneyWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup() { form_.close(); }

  void opensFromItsThreePlaces();
  void fieldsName_data();
  void fieldsName();
  void namesakesAskInTheCompleter();
  void swapExchangesTheEnds();
  void optionsAppearWithNoButton_data();
  void optionsAppearWithNoButton();
  void noJourneyNamesTheNearestStops();
  void copiesAnOptionOrAll();
  void printsToPdf();
  void printsThroughTheDialog();
  void showsAnEndInTheMainWindow();
  void showsAnOptionOnTheSchematic();
  void escapeClosesTheListFirst();
  void tabOrderAndNames();
  void completionsUnderTheTester();

 private:
  // Returns null both when no window appeared and when it appeared but did not become active, so
  // one QVERIFY in the caller covers both.
  TJourneyWindow* openByShortcut();
  // The lookup runs anew at each call and gives null until the form has such a child. Being a
  // window of its own does not matter, because findChild follows QObject parents and not the
  // nesting on the screen.
  TJourneyWindow* window() const { return form_->findChild<TJourneyWindow*>(); }
  // Finds a control by its object name. The default type is for callers that need only a QWidget,
  // such as the tab order list. The result is null when the name or the type does not match.
  template <typename T = QWidget>
  T* control(const char* name) const {
    return window()->findChild<T*>(QString::fromLatin1(name));
  }
  QLineEdit* from() const { return control<QLineEdit>("from"); }
  QLineEdit* to() const { return control<QLineEdit>("to"); }
  QString said(const char* label) const { return control<QLabel>(label)->text(); }
  QStringList options() const;
  // Empties a field and types `text` into it.
  void enter(QLineEdit* field, const QString& text);
  // Reads the current record of the main window's street data, not anything in the journey window,
  // so it shows what an action did to the main window.
  QString currentStreet() const {
    return QString::fromStdString(form_->streets().fieldText(StreetField::Descript));
  }

  ShownForm form_;
};

void TestJourneyWindow::initTestCase() {
  setUpApplication();
}

// Qt Test calls this before every test function and again before each row of a data-driven one.
// When the QVERIFY fails, that function or row is not run.
void TestJourneyWindow::init() {
  QVERIFY(form_.show());
}

TJourneyWindow* TestJourneyWindow::openByShortcut() {
  QTest::keyClick(form_.get(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  TJourneyWindow* opened = window();
  // Key presses and focus checks need an active window, so a window that exists but stays inactive
  // is reported as a failure to open.
  if (opened && !becomesActive(opened))
    return nullptr;
  return opened;
}

// Collects the display text of the rows from top to bottom, so comparing the result checks the
// order of the options as well as their wording. A message shown in place of journeys is a row too
// and comes back the same way.
QStringList TestJourneyWindow::options() const {
  QStringList shown;
  const QAbstractItemModel* model = control<QListView>("options")->model();
  for (int row = 0; row < model->rowCount(); ++row)
    shown.append(model->index(row, 0).data().toString());
  return shown;
}

// Clearing first means the text replaces whatever the field held, such as the street that opening
// put into "to". An empty text just leaves the field empty. Afterwards the completer's list stands
// open if it has offers, as fieldsName() checks.
void TestJourneyWindow::enter(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->clear();
  type(field, text);
}

void TestJourneyWindow::opensFromItsThreePlaces() {
  // The shortcut: "Куда" names the main window's current street.
  form_.find<TRecordGrid>("DBGrid1")->setFocus();
  // Moving down one row makes the expected street differ from the one the main window started on.
  QTest::keyClick(form_.find<TRecordGrid>("DBGrid1"), Qt::Key_Down);
  const QString second = currentStreet();
  TJourneyWindow* opened = openByShortcut();
  QVERIFY(opened);
  QCOMPARE(opened->windowTitle(), u"Как доехать"_s);
  // The window must leave the main one usable: it is not modal and the form stays enabled. The
  // transient parent ties the two together for the window system, and the frames must not overlap,
  // for which the desktop needs enough free room.
  QCOMPARE(opened->windowModality(), Qt::NonModal);
  QVERIFY(form_->isEnabled());
  QCOMPARE(opened->windowHandle()->transientParent(), form_->windowHandle());
  QCOMPARE(opened->screen(), form_->screen());
  QVERIFY(form_->screen()->availableGeometry().contains(opened->frameGeometry()));
  QVERIFY(!opened->frameGeometry().intersects(form_->frameGeometry()));
  QCOMPARE(to()->text(), second);
  QCOMPARE(QApplication::focusWidget(), from());
  const QPoint placed = opened->pos();

  // The main list's entry raises the same window, where it stands, its fields as they are.
  enter(from(), u"Каширская"_s);
  // Typing has opened the completer's list, and as a popup it would hold on to the input, so it is
  // closed before the main window is activated.
  QTest::keyClick(from()->completer()->popup(), Qt::Key_Escape);
  form_->activateWindow();
  QVERIFY(becomesActive(form_.get()));
  QAction* entry = actionNamed(form_.find<TRecordGrid>("DBGrid1"), u"Как доехать…"_s);
  QVERIFY(entry);
  QCOMPARE(form_.find<TRecordGrid>("DBGrid1")->contextMenuPolicy(), Qt::ActionsContextMenu);
  // The main window moves on to a third street before the entry is triggered. That "to" still
  // holds the second one afterwards shows that raising an open window does not refill its fields.
  QTest::keyClick(form_.find<TRecordGrid>("DBGrid1"), Qt::Key_Down);
  entry->trigger();
  QVERIFY(becomesActive(opened));
  QCOMPARE(form_->findChildren<TJourneyWindow*>().size(), 1);
  QCOMPARE(opened->pos(), placed);
  QCOMPARE(to()->text(), second);
  QCOMPARE(from()->text(), u"Каширская"_s);

  // The find window's entry, once the window was closed: "Куда" anew, the
  // street chosen there.
  opened->close();
  // The pointer from the first opening is used again below, so the test relies on close() hiding
  // the window and not deleting it.
  form_->activateWindow();
  QVERIFY(becomesActive(form_.get()));
  QTest::keyClick(form_.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  auto* find = form_->findChild<TFindWindow*>();
  QVERIFY(find && becomesActive(find));
  auto* query = find->findChild<QLineEdit*>(u"query"_s);
  type(query, u"Свечной"_s);
  QCoreApplication::processEvents();  // the search runs from the event loop
  auto* results = find->findChild<QListView*>(u"results"_s);
  // Making a result current also moves the main window to that street, so the loop steps down the
  // rows until the wanted one is reached. If no row matches, the comparison after it fails.
  for (int row = 0; row < results->model()->rowCount() && currentStreet() != u"Свечной переулок"_s;
       ++row)
    results->setCurrentIndex(results->model()->index(row, 0));
  QCOMPARE(currentStreet(), u"Свечной переулок"_s);
  QAction* fromFind = actionNamed(results, u"Как доехать…"_s);
  QVERIFY(fromFind);
  QCOMPARE(results->contextMenuPolicy(), Qt::ActionsContextMenu);
  fromFind->trigger();
  QVERIFY(becomesActive(opened));
  QCOMPARE(to()->text(), u"Свечной переулок"_s);
  // Nothing was typed into "from" since the window was closed, so these options also prove that
  // Каширская stayed there while "to" was filled anew.
  QCOMPARE(options(), kKashirskayaToSvechnoy);
  // And its shortcut works there too.
  find->activateWindow();
  QVERIFY(becomesActive(find));
  QTest::keyClick(results, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(becomesActive(opened));
}

void TestJourneyWindow::fieldsName_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("said");        // the line below the field
  QTest::addColumn<QString>("firstOffer");  // the completer's first row
  QTest::newRow("exact") << u"Каширская"_s << kKashirskaya << kKashirskaya;
  QTest::newRow("folded") << u"КАШИРСКАЯ"_s << kKashirskaya << kKashirskaya;
  QTest::newRow("type word first")
      << u"проспект ленинского комсомола"_s
      << u"Ленинского Комсомола, проспект — Кировский р-н, м/р Молодёжный"_s
      << u"Ленинского Комсомола, проспект — Кировский р-н, м/р Молодёжный"_s;
  // The completer forgives more than the field does: one wrong letter still brings up Пушкина as
  // an offer, but the field names no street until the user chooses it.
  QTest::newRow("a typo") << u"пушкнна"_s << u"Выберите улицу из списка подсказок (стрелка вниз)"_s
                          << u"Пушкина — Центральный р-н, м/р Соборный"_s;
  // House 60 falls within 51–81, so the line below the field adds that range to the house. The
  // completer's row gives the house alone.
  QTest::newRow("house in a range")
      << u"Адмирала Корнилова 60"_s
      << u"Адмирала Корнилова, дом 60 (дома 51–81) — Ленинский р-н, м/р Привокзальный"_s
      << u"Адмирала Корнилова, дом 60 — Ленинский р-н, м/р Привокзальный"_s;
  // House 200 lies above both ranges of the street, 1–50 and 51–81, so the upper one is taken and
  // the line says so. The completer offers the house as typed, without that remark.
  QTest::newRow("house beyond the ranges")
      << u"Адмирала Корнилова 200"_s
      << u"Адмирала Корнилова, дом 200 (такого в проезде нет, взяты дома 51–81) — Ленинский р-н, "
         u"м/р Привокзальный"_s
      << u"Адмирала Корнилова, дом 200 — Ленинский р-н, м/р Привокзальный"_s;
  QTest::newRow("namesakes") << u"Садовая"_s
                             << u"Улиц с таким названием: 4 — выберите одну из списка подсказок"_s
                             << u"Садовая — пос. Сосновка, Октябрьский р-н"_s;
  // An empty last column stands for no offers at all, and fieldsName() then expects the
  // completer's list to stay closed.
  QTest::newRow("no such street") << u"щщщщщ"_s << u"Нет улицы с таким названием"_s << QString();
}

void TestJourneyWindow::fieldsName() {
  QFETCH(QString, text);
  QFETCH(QString, said);
  QFETCH(QString, firstOffer);
  QVERIFY(openByShortcut());
  enter(from(), text);
  // The fetched column "said" hides the method of the same name, hence the explicit this.
  QCOMPARE(this->said("fromSaid"), said);
  QCOMPARE(from()->accessibleDescription(), said);  // read with the field
  QCompleter* completer = from()->completer();
  QVERIFY(completer);
  const QAbstractItemModel* offers = completer->completionModel();
  // With no rows there is no index to read, so an empty string stands in for the first offer and
  // matches the empty column of the "no such street" row.
  QCOMPARE(offers->rowCount() > 0 ? offers->index(0, 0).data().toString() : QString(), firstOffer);
  QCOMPARE(completer->popup()->isVisible(), !firstOffer.isEmpty());
  // Emptied, the field names nothing.
  from()->clear();
  QCOMPARE(this->said("fromSaid"), u"Введите название улицы"_s);
}

void TestJourneyWindow::namesakesAskInTheCompleter() {
  QVERIFY(openByShortcut());
  // "to" is settled first, so the missing choice in "from" is the only thing that holds the
  // options back, and the list open afterwards is that of "from".
  enter(to(), u"Каширская"_s);
  enter(from(), u"Садовая"_s);
  QVERIFY(options().isEmpty());  // which Садовая is not known yet
  QAbstractItemView* offered = from()->completer()->popup();
  QVERIFY(offered->isVisible());
  const QStringList namesakes = {
      u"Садовая — пос. Сосновка, Октябрьский р-н"_s, u"Садовая — пос. Торфяной, Заводской р-н"_s,
      u"Садовая — пос. Рыбацкий, Заречный р-н"_s, u"Садовая — Кировский р-н, м/р Витинский"_s};
  for (int row = 0; row < namesakes.size(); ++row)
    QCOMPARE(offered->model()->index(row, 0).data().toString(), namesakes[row]);
  // The fourth, with the keyboard.
  for (int i = 0; i < 4; ++i)
    QTest::keyClick(offered, Qt::Key_Down);
  // The list opens with no row current: the first Down goes to row 0 and the fourth to row 3, the
  // Садовая of Кировский р-н. Return then takes it and closes the list.
  QTest::keyClick(offered, Qt::Key_Return);
  QVERIFY(!offered->isVisible());
  // The field keeps just the shared name and only the line below tells which street is meant, so
  // the choice is held apart from the text.
  QCOMPARE(from()->text(), u"Садовая"_s);
  QCOMPARE(said("fromSaid"), namesakes[3]);
  // All four need one change, and their stops add up to 2+3, 3+3, 2+4 and 3+4, that is 5, 6, 6 and
  // 7, so the shorter rides come first.
  QCOMPARE(
      options(),
      (QStringList{
          u"1 пересадка: авт. маршр. 14 от ост. \"Кировский универмаг\" до ост. \"Площадь "
          u"Революции\" (2 остановки), далее авт. маршр. 23 до ост. \"Соцгород\" (3 остановки)"_s,
          u"1 пересадка: трол. маршр. 3 от ост. \"Кировский универмаг\" до ост. \"Площадь "
          u"Революции\" (3 остановки), далее авт. маршр. 23 до ост. \"Соцгород\" (3 остановки)"_s,
          u"1 пересадка: авт. маршр. 14 от ост. \"Кировский универмаг\" до ост. \"Площадь "
          u"Революции\" (2 остановки), далее трамв. маршр. 1 до ост. \"Соцгород\" (4 остановки)"_s,
          u"1 пересадка: трол. маршр. 3 от ост. \"Кировский универмаг\" до ост. \"Площадь "
          u"Революции\" (3 остановки), далее трамв. маршр. 1 до ост. \"Соцгород\" (4 остановки)"_s,
      }));

  // Down reopens the list; the third Садовая, by a click, is another journey.
  QTest::keyClick(from(), Qt::Key_Down);
  QVERIFY(offered->isVisible());
  // visualRect() answers in the viewport's coordinates, which is why the click goes to the
  // viewport and not to the view. Row 2 is the Садовая of Рыбацкий, and its journey duly starts at
  // the stop of that name.
  const QRect third = offered->visualRect(offered->model()->index(2, 0));
  QTest::mouseClick(offered->viewport(), Qt::LeftButton, {}, third.center());
  QCOMPARE(said("fromSaid"), namesakes[2]);
  QCOMPARE(options().size(), 5);
  QVERIFY(options().front().startsWith(
      u"2 пересадки: авт. маршр. 104 от ост. \"Рыбацкий\" до ост. \"Затон\" (2 остановки), "_s));

  // A letter typed forgets the choice: the name is shared again.
  type(from(), u"я"_s);
  // The extra letter makes "Садоваяя" and the backspace restores "Садовая". The text is the same
  // as before, yet the street chosen earlier must not come back with it.
  from()->backspace();
  QCOMPARE(said("fromSaid"), u"Улиц с таким названием: 4 — выберите одну из списка подсказок"_s);
  QVERIFY(options().isEmpty());
}

void TestJourneyWindow::swapExchangesTheEnds() {
  QVERIFY(openByShortcut());
  enter(from(), u"Садовая"_s);
  QAbstractItemView* offered = from()->completer()->popup();
  for (int i = 0; i < 4; ++i)
    QTest::keyClick(offered, Qt::Key_Down);
  QTest::keyClick(offered, Qt::Key_Return);  // the Садовая of Кировский р-н
  enter(to(), u"Каширская"_s);
  const QString sadovaya = said("fromSaid");
  // After this the texts trade places, and so do the choices behind them. If only the text moved,
  // "to" would hold a name shared by four streets and there would be no options.
  control<QToolButton>("swap")->click();
  QCOMPARE(from()->text(), u"Каширская"_s);
  QCOMPARE(to()->text(), u"Садовая"_s);
  QCOMPARE(said("fromSaid"), kKashirskaya);
  QCOMPARE(said("toSaid"), sadovaya);  // the namesake chosen goes along
  QCOMPARE(options().size(), 4);
  // The best journey the other way ended with bus 23 to "Соцгород", so the reversed one begins
  // with bus 23 from there.
  QVERIFY(options().front().startsWith(u"1 пересадка: авт. маршр. 23 от ост. \"Соцгород\""_s));
}

void TestJourneyWindow::optionsAppearWithNoButton_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<QString>("summary");
  QTest::newRow("two streets") << u"Каширская"_s << u"Свечной переулок"_s << kKashirskayaToSvechnoy
                               << u"Вариантов: 5, лучший первым"_s;
  // Адмирала Корнилова: дома 1–50 by "Универмаг", 51–81 by "Локомотивное
  // депо"; Амбарная: дома 1–53 by "Химмаш", 54–78 by "Проходная Химмаша".
  QTest::newRow("houses, far ends")
      << u"Адмирала Корнилова 60"_s << u"Амбарная 70"_s
      << QStringList{u"Без пересадок: трамв. маршр. 2 от ост. \"Локомотивное депо\" до ост. "
                     u"\"Проходная Химмаша\" (9 остановок)"_s}
      << u"Один вариант"_s;
  // The same two streets as in the row above, but both houses 10 fall in the lower ranges, so the
  // ends become "Универмаг" and "Химмаш" and the direct tram gives way to journeys with one
  // change. Their stops total 1+4, 2+4, 6+1, 1+7 and 6+3, that is 5, 6, 7, 8 and 9.
  QTest::newRow("houses, near ends")
      << u"Адмирала Корнилова 10"_s << u"Амбарная 10"_s
      << QStringList{
             u"1 пересадка: трол. маршр. 1 от ост. \"Универмаг\" до ост. \"Площадь Революции\" "
             u"(1 остановка), далее трамв. маршр. 2 до ост. \"Химмаш\" (4 остановки)"_s,
             u"1 пересадка: трамв. маршр. 1 от ост. \"Универмаг\" до ост. \"Площадь Революции\" "
             u"(2 остановки), далее трамв. маршр. 2 до ост. \"Химмаш\" (4 остановки)"_s,
             u"1 пересадка: трамв. маршр. 1 от ост. \"Универмаг\" до ост. \"Соцгород\" "
             u"(6 остановок), далее трамв. маршр. 7 до ост. \"Химмаш\" (1 остановка)"_s,
             u"1 пересадка: авт. маршр. 17 от ост. \"Универмаг\" до ост. \"Ж.-д. вокзал\" "
             u"(1 остановка), далее трамв. маршр. 2 до ост. \"Химмаш\" (7 остановок)"_s,
             u"1 пересадка: трамв. маршр. 1 от ост. \"Универмаг\" до ост. \"Соцгород\" "
             u"(6 остановок), далее трол. маршр. 5 до ост. \"Химмаш\" (3 остановки)"_s}
      << u"Вариантов: 5, лучший первым"_s;
}

void TestJourneyWindow::optionsAppearWithNoButton() {
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(QStringList, options);
  QFETCH(QString, summary);
  QVERIFY(openByShortcut());
  // The fetched columns from, to and options hide the methods with those names, so the methods are
  // called through this.
  enter(this->from(), from);
  // Opening by the shortcut has filled "to" with the main window's street. Emptying it gives the
  // state with just one end named, in which there must be no options yet.
  this->to()->clear();
  QVERIFY(this->options().isEmpty());
  QCOMPARE(said("summary"), u"Варианты появятся здесь, как только оба поля назовут улицу"_s);
  enter(this->to(), to);  // no more than typing
  QCOMPARE(this->options(), options);
  QCOMPARE(said("summary"), summary);
  // Screen readers hear the count and the best option.
  QCOMPARE(window()->findChild<TAnnouncer*>()->message(), summary + u". "_s + options.front());
  // Each option reads whole.
  auto* list = control<QListView>("options");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_End);
  // The accessible children of the list are counted by row, so the last option is child size - 1:
  // child 4 for five options and child 0 for a single one.
  QAccessibleInterface* item =
      QAccessible::queryAccessibleInterface(list)->child(static_cast<int>(options.size()) - 1);
  QVERIFY(item);
  QCOMPARE(item->text(QAccessible::Name), options.back());
}

void TestJourneyWindow::noJourneyNamesTheNearestStops() {
  QVERIFY(openByShortcut());
  enter(from(), u"Серова"_s);  // the street without directions
  enter(to(), u"Каширская"_s);
  // The explanation takes the place of the journeys as the list's one row, so a list that is not
  // empty does not by itself mean a journey was found. An end without a stop is reported as "не
  // указана" while the other end's stop is still named.
  QCOMPARE(options(), QStringList{u"Не удалось найти путь. Ближайшая остановка к «Серова» — не "
                                  u"указана; к «Каширская» — ост. \"Соцгород\"."_s});
  QCOMPARE(said("summary"), u"Путь не найден"_s);
}

void TestJourneyWindow::copiesAnOptionOrAll() {
  QVERIFY(openByShortcut());
  auto* copy = control<QPushButton>("copy");
  // "to" is filled already by the opening, so one named end is not enough to enable the button.
  QVERIFY(!copy->isEnabled());  // nothing to copy yet
  enter(from(), u"Каширская"_s);
  enter(to(), u"Свечной переулок"_s);
  QVERIFY(copy->isEnabled());
  const QString ends =
      u"Откуда: "_s + kKashirskaya + u"\nКуда: Свечной переулок — Центральный р-н, м/р Соборный"_s;
  // No option chosen: all of them, numbered.
  copy->click();
  QString all = ends;
  // The options are numbered from 1, each after a blank line: k = 0 gives "Вариант 1. " and then
  // the first journey.
  for (int k = 0; k < kKashirskayaToSvechnoy.size(); ++k)
    all += u"\n\nВариант %1. %2"_s.arg(k + 1).arg(kKashirskayaToSvechnoy[k]);
  QCOMPARE(QGuiApplication::clipboard()->text(), all);
  // The third chosen: it alone, by the button and by Ctrl+C in the list.
  auto* list = control<QListView>("options");
  // A current row switches the button from copying everything to copying that journey. It then
  // follows the ends without a "Вариант" number.
  list->setCurrentIndex(list->model()->index(2, 0));
  copy->click();
  QCOMPARE(QGuiApplication::clipboard()->text(), ends + u"\n\n"_s + kKashirskayaToSvechnoy[2]);
  // The clipboard already holds the very text expected next, so without clearing it the check
  // would pass even if Ctrl+C did nothing.
  QGuiApplication::clipboard()->clear();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), ends + u"\n\n"_s + kKashirskayaToSvechnoy[2]);
  // The menu's "all" still copies every one.
  QAction* copyAll = actionNamed(list, u"Копировать все варианты"_s);
  QVERIFY(copyAll);
  copyAll->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), all);
}

namespace {

// The text of a PDF file as pdftotext reads it, its lines joined by spaces.
QString pdfText(const QString& path) {
  // The program pdftotext has to be installed and on the search path. The final "-" makes it write
  // to standard output, from which the text is read.
  QProcess reader;
  reader.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
  // A program that does not start, runs longer than 60 seconds or exits with an error gives an
  // empty string, which then fails the caller's comparison.
  if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
    return QString();
  // Every run of white space, line and page breaks included, becomes a single space, so the
  // expected text does not depend on where the page wraps its lines.
  return QString::fromUtf8(reader.readAllStandardOutput())
      .replace(QRegularExpression(u"\\s+"_s), u" "_s)
      .trimmed();
}

}  // namespace

void TestJourneyWindow::printsToPdf() {
  QVERIFY(openByShortcut());
  enter(from(), u"Адмирала Корнилова 60"_s);
  enter(to(), u"Амбарная 70"_s);
  // The folder is deleted together with its contents when this object goes out of scope, so the
  // PDF has to be read before the test returns.
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.filePath(u"journey.pdf"_s));
  // The printer is handed over ready-made, so this covers the printed page alone. The way through
  // the dialog is tested separately.
  window()->print(&printer);
  QCOMPARE(pdfText(printer.outputFileName()),
           u"Как доехать Откуда: Адмирала Корнилова, дом 60 (дома 51–81) — Ленинский р-н, м/р "
           u"Привокзальный Куда: Амбарная, дом 70 (дома 54–78) — Заводской р-н, м/р Химмаш "
           u"Вариант 1. Без пересадок: трамв. маршр. 2 от ост. \"Локомотивное депо\" до ост. "
           u"\"Проходная Химмаша\" (9 остановок) 1"_s);  // and the page's number
}

void TestJourneyWindow::printsThroughTheDialog() {
  // "Печать…" opens Qt's print dialog; its "print to file" makes the PDF.
  QVERIFY(openByShortcut());
  auto* print = control<QPushButton>("print");
  QVERIFY(!print->isEnabled());
  enter(from(), u"Каширская"_s);
  enter(to(), u"Свечной переулок"_s);
  QVERIFY(print->isEnabled());
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const QString path = folder.filePath(u"dialog.pdf"_s);
  bool seen = false;
  // The click below does not return while the dialog is open, so the code that fills it in is
  // queued beforehand. The zero timer fires from the dialog's own event loop, when the dialog is
  // the active modal widget.
  QTimer::singleShot(0, this, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog)
      return;
    seen = true;
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(path);
    // The dialog takes the file from its own field when accepted.
    if (auto* file = dialog->findChild<QLineEdit*>(u"filename"_s))
      file->setText(path);
    dialog->accept();
  });
  print->click();
  // Set only when the timer found a print dialog, so this fails if the button opened something
  // else or nothing.
  QVERIFY(seen);
  const QString text = pdfText(path);
  QVERIFY2(text.startsWith(u"Как доехать Откуда: "_s + kKashirskaya), qPrintable(text));
  QVERIFY(text.contains(u"Вариант 5. "_s + kKashirskayaToSvechnoy[4]));
}

void TestJourneyWindow::showsAnEndInTheMainWindow() {
  QVERIFY(openByShortcut());
  // Neither Каширская nor Садовая contains "Ле", so both lie outside the narrowed list, and
  // showing them has to work all the same.
  type(form_.find<QLineEdit>("Edit"), u"Ле"_s);  // the main list narrowed
  auto* list = control<QListView>("options");
  // The first two actions are taken by position because their texts change with the streets named.
  // Action 0 belongs to "from" and action 1 to "to".
  QAction* showFrom = list->actions().value(0);
  QAction* showTo = list->actions().value(1);
  QVERIFY(!showFrom->isVisible());  // nothing named yet
  enter(from(), u"Садовая"_s);
  QAbstractItemView* offered = from()->completer()->popup();
  for (int i = 0; i < 4; ++i)
    QTest::keyClick(offered, Qt::Key_Down);
  QTest::keyClick(offered, Qt::Key_Return);
  enter(to(), u"Каширская"_s);
  QCOMPARE(showFrom->text(), u"Показать «Садовая» в справочнике"_s);
  QCOMPARE(showTo->text(), u"Показать «Каширская» в справочнике"_s);
  showTo->trigger();
  QCOMPARE(currentStreet(), u"Каширская"_s);
  QVERIFY(window()->isActiveWindow());
  // The namesake chosen, not the first Садовая.
  showFrom->trigger();
  QCOMPARE(currentStreet(), u"Садовая"_s);
  // The four namesakes share one name, so the directions have to tell them apart: this one has the
  // stop "Кировский универмаг".
  QVERIFY(QString::fromStdString(form_->streets().fieldText(StreetField::Geoplace))
              .contains(u"Кировский универмаг"_s));
}

void TestJourneyWindow::showsAnOptionOnTheSchematic() {
  QVERIFY(openByShortcut());
  enter(from(), u"Каширская"_s);
  enter(to(), u"Свечной переулок"_s);
  QCOMPARE(options(), kKashirskayaToSvechnoy);
  // The main window on Каширская, whose stop the schematic marks.
  actionNamed(control<QListView>("options"), u"Показать «Каширская» в справочнике"_s)->trigger();
  QCOMPARE(currentStreet(), u"Каширская"_s);
  auto* button = control<QPushButton>("showOnSchematic");
  auto* list = control<QListView>("options");
  QAction* entry = actionNamed(list, u"Показать на схеме"_s);
  QVERIFY(entry);
  // No option current: nothing to show.
  QVERIFY(!list->currentIndex().isValid());
  // Unlike copying, which takes every option when none is current, showing needs one particular
  // journey, so a filled list alone leaves the button and the entry disabled.
  QVERIFY(!button->isEnabled());
  QVERIFY(!entry->isEnabled());
  // Looks the window up at each call, since it does not exist until the first option is shown.
  const auto schematic = [this] { return form_->findChild<TSchematicWindow*>(); };
  QVERIFY(!schematic());
  // The button shows the option current in the list.
  list->setCurrentIndex(list->model()->index(0, 0));
  QVERIFY(button->isEnabled());
  QVERIFY(entry->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  QVERIFY(schematic());
  QVERIFY(becomesActive(schematic()));
  const auto shown = [&schematic] {
    return schematic()->findChild<QLabel*>(u"highlightText"_s)->text();
  };
  const auto heard = [&schematic] {
    return schematic()->findChild<TAnnouncer*>(u"announcer"_s)->message();
  };
  // Two things are highlighted together: the stop of the main window's current street, then the
  // option's path leg by leg. The same sentence must appear as the visible text, the announcement
  // and the view's description.
  QString expected =
      u"Выделена остановка: Соцгород. Путь: трамв. 5 от «Соцгород» до «Университет», "
      u"пересадка; трол. 1 от «Университет» до «Филармония»."_s;
  QCOMPARE(shown(), expected);
  QCOMPARE(heard(), expected);
  auto* view = schematic()->findChild<TSchematicView*>(u"schematic"_s);
  QCOMPARE(view->accessibleDescription(), expected);
  // The whole journey in view: every stop its legs ride through.
  const auto journeyInView = [view] {
    const TSchematicPlan& plan = view->geometry().plan();
    for (const TSchematicLeg& leg : view->highlight().path) {
      // A leg holds its line and two positions along that line's stations, not the stations
      // themselves.
      const std::vector<int>& stations = plan.lines[std::size_t(leg.line)].stations;
      // A leg can ride against the order of the stations, so its ends are sorted first: a ride
      // from position 7 to 4 checks 4, 5, 6 and 7, both ends included.
      for (int k = std::min(leg.fromPosition, leg.toPosition);
           k <= std::max(leg.fromPosition, leg.toPosition); ++k) {
        if (!view->visibleSceneRect().contains(
                view->scene().stationPoint(stations[std::size_t(k)])))
          return false;
      }
    }
    // With no path the loops check nothing, so an empty highlight has to count as a failure and
    // not as a journey in view.
    return !view->highlight().path.empty();
  };
  QVERIFY(journeyInView());
  // The context menu's entry shows another option, out of view at first.
  view->zoomBy(TSchematicView::kMostScale / view->scale(), QPointF(0, 0));
  // Confirms that zooming in has pushed part of the journey out of view. Otherwise the check after
  // the next option could pass without the view having moved.
  QVERIFY(!journeyInView());
  window()->activateWindow();
  QVERIFY(becomesActive(window()));
  list->setCurrentIndex(list->model()->index(2, 0));
  entry->trigger();
  QVERIFY(becomesActive(schematic()));
  expected =
      u"Выделена остановка: Соцгород. Путь: авт. 23 от «Соцгород» до «Площадь Революции», "
      u"пересадка; трол. 1 от «Площадь Революции» до «Филармония»."_s;
  QCOMPARE(shown(), expected);
  QCOMPARE(heard(), expected);
  QVERIFY(journeyInView());
  // The second option must reuse the schematic window that is already open.
  QCOMPARE(form_->findChildren<TSchematicWindow*>().size(), 1);
  // New options have none current: nothing to show again.
  control<QToolButton>("swap")->click();
  QVERIFY(!button->isEnabled());
  QVERIFY(!entry->isEnabled());
  // The menu opens the schematic as the main window's does.
  QVERIFY(actionNamed(list, u"Схема маршрутов"_s));
}

void TestJourneyWindow::escapeClosesTheListFirst() {
  TJourneyWindow* opened = openByShortcut();
  QVERIFY(opened);
  enter(from(), u"Садовая"_s);
  QAbstractItemView* offered = from()->completer()->popup();
  QVERIFY(offered->isVisible());
  // The first Escape goes to the open list and must close that alone. The second goes to the field
  // and closes the whole window.
  QTest::keyClick(offered, Qt::Key_Escape);
  QVERIFY(!offered->isVisible());
  QVERIFY(opened->isVisible());
  QTest::keyClick(from(), Qt::Key_Escape);
  QVERIFY(!opened->isVisible());
}

void TestJourneyWindow::tabOrderAndNames() {
  QVERIFY(openByShortcut());
  const QList<QWidget*> order = {from(),
                                 to(),
                                 control("swap"),
                                 control("options"),
                                 control("copy"),
                                 control("print"),
                                 control("showOnSchematic")};
  // Tab skips disabled widgets, so without a journey the buttons would drop out of the order.
  enter(from(), u"Каширская"_s);  // the buttons take the focus once there is a journey
  enter(to(), u"Свечной переулок"_s);
  from()->setFocus();
  for (qsizetype i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The last button is enabled only while an option is current, and nothing here chooses one.
    // Passing through the list has to do it: a Qt item view with no current row makes one current
    // when it takes the focus.
    QCOMPARE(QApplication::focusWidget(), order[i]);
  }
  const QStringList names = {u"Откуда"_s,     u"Куда"_s,    u"Поменять местами"_s, u"Варианты"_s,
                             u"Копировать"_s, u"Печать…"_s, u"Показать на схеме"_s};
  // The names match the widgets by index, so both lists must be kept in the same order and of the
  // same length.
  for (qsizetype i = 0; i < order.size(); ++i)
    QCOMPARE(QAccessible::queryAccessibleInterface(order[i])->text(QAccessible::Name), names[i]);
  // The captions label their fields, without the "&".
  QCOMPARE(control<QLabel>("fromLabel")->buddy(), from());
  QCOMPARE(control<QLabel>("toLabel")->buddy(), to());
  // Every line edit bounds its undo history, as every other of the program does.
  for (QLineEdit* field : {from(), to()}) {
    // The 20000 letters go in as a single edit, far more than the history may keep. The event loop
    // gets a turn before the check that nothing is left to undo.
    field->insert(QString(20000, u'я'));
    QCoreApplication::processEvents();
    QVERIFY2(!field->isUndoAvailable(), qPrintable(field->objectName()));
  }
}

void TestJourneyWindow::completionsUnderTheTester() {
  QVERIFY(openByShortcut());
  QAbstractItemModel* model = from()->completer()->model();
  // The tester has to exist before the typing starts, because it checks the model's signals and
  // indexes as the rows change. In this mode a broken rule is reported as a test failure. The
  // texts take the model through a house, no text, a single letter, no match and a misspelt name
  // with a number.
  QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  for (const QString& text : {u"Садовая 1"_s, u""_s, u"а"_s, u"щщщщщ"_s, u"омскя 15"_s})
    enter(from(), text);
  enter(from(), u"садовая 1"_s);
  // The four Садовая with the house, and Садовая 1-я by its own name.
  QCOMPARE(model->rowCount(), 8);
  // The edit role holds the short text meant for the field, while the display role adds the place
  // that tells the namesakes apart.
  QCOMPARE(model->index(0, 0).data(Qt::EditRole).toString(), u"Садовая 1"_s);
  QCOMPARE(model->index(0, 0).data().toString(),
           u"Садовая, дом 1 — пос. Сосновка, Октябрьский р-н"_s);
  // The "1" can be a house or part of a name. Rows 0 to 3 take it as house 1 on the four Садовая,
  // and the street whose own name carries the number follows at row 4.
  QCOMPARE(model->index(4, 0).data(Qt::EditRole).toString(), u"Садовая 1-я"_s);
  QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
}

// Supplies main() with a QApplication and runs the private slots. The moc output is included after
// it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestJourneyWindow)
#include "tst_journeywindow.moc"
