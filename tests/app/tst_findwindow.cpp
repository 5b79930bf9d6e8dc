// The find window over the real main window: opening and raising it, what it
// shows for a query (the names a reading of the source data gives, in the
// order of the tiers and the table's order within each; the heading before
// near matches; what each row says of where it matched, houses too),
// choosing a street (the search box kept when its list holds the street),
// the main window's empty list and its way to the find window, the search
// run once per turn of the event loop, type-ahead, copying a street, Escape,
// the Tab order and accessible names. The window runs on a 1920 x 1080
// desktop, with room beside the main window.

#include "ShownForm.h"
#include "WindowActions.h"
#include "app/FindWindow.h"
#include "app/FoundStreetDelegate.h"
#include "app/FoundStreetsModel.h"
#include "controls/Accessible.h"
#include "controls/MemoPane.h"
#include "controls/RecordGrid.h"
#include "table/StreetSearch.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

// The keys that lead on from a search box or query: a column "key".
void addKeysOnward() {
  QTest::addColumn<int>("key");
  QTest::newRow("Down") << int(Qt::Key_Down);
  QTest::newRow("Return") << int(Qt::Key_Return);
  QTest::newRow("Enter") << int(Qt::Key_Enter);
}

// The name of a model's row, from the table.
QString nameOfStreet(const StreetTable& table, const TFoundStreetsModel& model, int row) {
  const int street = model.index(row).data(TFoundStreetsModel::StreetRowRole).toInt();
  return QString::fromStdString(
      StreetTable::fieldText(table.recordInNameOrder(street), StreetField::Descript));
}

// What a view asks a model for, row by row and role by role.
class AskedRoles final : public QIdentityProxyModel {
 public:
  QVariant data(const QModelIndex& index, int role) const override {
    ++asked[{index.row(), role}];
    return QIdentityProxyModel::data(index, role);
  }
  mutable QMap<std::pair<int, int>, int> asked;
};

// A list of the streets a query finds, its model's roles counted.
struct CountedList {
  CountedList(const StreetTable& table, const QString& query) : search(table), model(search) {
    model.find(query, kAllFindFields);
    roles.setSourceModel(&model);
    view.setModel(&roles);
  }
  const StreetSearch search;
  TFoundStreetsModel model;
  AskedRoles roles;
  QListView view;
};

// A street as the clipboard should hold it, from the table's own texts:
// the name, then each text after the main window's caption.
QString expectedCopy(const StreetRecord& record) {
  QStringList lines;
  for (const auto& [field, caption] : {std::pair{StreetField::Descript, QString()},
                                       {StreetField::Geocont, u"Месторасположение: "_s},
                                       {StreetField::Geoplace, u"Проезд: "_s},
                                       {StreetField::Namedesc, u"Описание: "_s}}) {
    const QString text = QString::fromStdString(StreetTable::fieldText(record, field));
    if (!text.isEmpty())
      lines.append(caption + QString(text).replace(u'\n', u' '));
  }
  return lines.join(u'\n');
}

}  // namespace

class TestFindWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup() { form_.close(); }

  void opensBesideTheMainWindow();
  void staysOnACrowdedScreen();
  void menuEntryRaisesTheOpenWindow();
  void showsTheAnswerInTiers_data();
  void showsTheAnswerInTiers();
  void rowsSayWhereTheyMatched_data();
  void rowsSayWhereTheyMatched();
  void saysWhatItIgnored();
  void checkBoxesChooseWhereToLook();
  void choosingMakesTheStreetCurrent();
  void choosingKeepsTheBoxThatHoldsTheStreet_data();
  void choosingKeepsTheBoxThatHoldsTheStreet();
  void choosingAHouseSelectsItsDirections_data();
  void choosingAHouseSelectsItsDirections();
  void emptyMainListLeadsHere_data();
  void emptyMainListLeadsHere();
  void findsOncePerTurnForTheNewestText();
  void keysPassTheHeadingBy();
  void typeAheadComparesOnlyNames();
  void tabbingInShowsTheStreetChosen();
  void keysFromTheQueryToTheResults_data();
  void keysFromTheQueryToTheResults();
  void resultsFitTheListsWidth();
  void escapeCloses();
  void copiesAStreet();
  void copyWantsAStreet();
  void ctrlCCopiesTheCurrentStreet();
  void tabOrderAndNames();
  void everyLineEditBoundsItsHistory();
  void modelUnderTheTester();
  void paintsEachRowFromOneAnswer();
  void cutsLinesAtAWord_data();
  void cutsLinesAtAWord();

 private:
  TFindWindow* openByShortcut();
  QLineEdit* query() const { return window()->findChild<QLineEdit*>(u"query"_s); }
  QListView* results() const { return window()->findChild<QListView*>(u"results"_s); }
  QString count() const { return window()->findChild<QLabel*>(u"count"_s)->text(); }
  TFindWindow* window() const { return form_->findChild<TFindWindow*>(); }
  // Types into the query and lets the window answer.
  void ask(const QString& text);
  // The rows as their names, the heading as its text.
  QStringList shownRows() const;
  // The names of the rows before the heading (all rows without one).
  QStringList shownNames() const;
  QString nameOfRow(int row) const;
  int rowNamed(const QString& name) const;

  ShownForm form_;
};

void TestFindWindow::initTestCase() {
  setUpApplication();
}

void TestFindWindow::init() {
  QVERIFY(form_.show());
}

TFindWindow* TestFindWindow::openByShortcut() {
  QTest::keyClick(form_.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  TFindWindow* opened = window();
  if (opened && !becomesActive(opened))
    return nullptr;
  return opened;
}

void TestFindWindow::ask(const QString& text) {
  type(query(), text);
  QCoreApplication::processEvents();  // the search runs from the event loop
}

QString TestFindWindow::nameOfRow(int row) const {
  const QModelIndex index = results()->model()->index(row, 0);
  if (index.data(TFoundStreetsModel::HeadingRole).toBool())
    return index.data().toString();
  const int street = index.data(TFoundStreetsModel::StreetRowRole).toInt();
  return QString::fromStdString(
      StreetTable::fieldText(form_->streets().recordInNameOrder(street), StreetField::Descript));
}

int TestFindWindow::rowNamed(const QString& name) const {
  for (int row = 0; row < results()->model()->rowCount(); ++row) {
    if (nameOfRow(row) == name)
      return row;
  }
  return -1;
}

QStringList TestFindWindow::shownRows() const {
  QStringList rows;
  for (int row = 0; row < results()->model()->rowCount(); ++row)
    rows.append(nameOfRow(row));
  return rows;
}

QStringList TestFindWindow::shownNames() const {
  QStringList names = shownRows();
  const qsizetype heading = names.indexOf(TFoundStreetsModel::headingText());
  return heading < 0 ? names : names.first(heading);
}

void TestFindWindow::opensBesideTheMainWindow() {
  TFindWindow* opened = openByShortcut();
  QVERIFY(opened);
  QCOMPARE(opened->windowTitle(), u"Поиск по справочнику"_s);
  QVERIFY(opened->isWindow());
  QCOMPARE(opened->windowModality(), Qt::NonModal);
  // Kept above the main window: the window system knows it as its owner's.
  QCOMPARE(opened->windowHandle()->transientParent(), form_->windowHandle());
  QCOMPARE(opened->screen(), form_->screen());
  QVERIFY(form_->screen()->availableGeometry().contains(opened->frameGeometry()));
  QVERIFY(!opened->frameGeometry().intersects(form_->frameGeometry()));
  QCOMPARE(QApplication::focusWidget(), query());
  QVERIFY(form_->isEnabled());   // not modal
  QCOMPARE(count(), QString());  // nothing asked yet
}

void TestFindWindow::staysOnACrowdedScreen() {
  // A large font (as a high density brings) makes the window's controls need
  // more width than either side of the main window has.
  const QFont usual = QApplication::font();
  QFont large = usual;
  large.setPixelSize(40);
  QApplication::setFont(large);
  const auto restore = qScopeGuard([&usual] { QApplication::setFont(usual); });
  TFindWindow* opened = openByShortcut();
  QVERIFY(opened);
  const QRect screen = form_->screen()->availableGeometry();
  const QRect main = form_->frameGeometry();
  const int roomBeside = std::max(screen.right() - main.right(), main.left() - screen.left());
  QVERIFY(opened->minimumSizeHint().width() > roomBeside);
  QVERIFY(screen.contains(opened->frameGeometry()));
  QVERIFY(opened->width() >= opened->minimumSizeHint().width());
}

void TestFindWindow::menuEntryRaisesTheOpenWindow() {
  auto* grid = form_.find<TRecordGrid>("DBGrid1");
  QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
  QAction* findAll = actionNamed(grid, u"Найти в справочнике…"_s);
  QVERIFY(findAll);
  findAll->trigger();
  TFindWindow* first = window();
  QVERIFY(first && becomesActive(first));
  const QPoint placed = first->pos();

  // Back in the main window, the entry raises the same window where it stands.
  form_->activateWindow();
  QVERIFY(becomesActive(form_.get()));
  findAll->trigger();
  QVERIFY(becomesActive(first));
  QCOMPARE(form_->findChildren<TFindWindow*>().size(), 1);
  QCOMPARE(first->pos(), placed);

  // So does the shortcut, also after the window was closed.
  first->close();
  form_->activateWindow();
  QVERIFY(becomesActive(form_.get()));
  QVERIFY(openByShortcut() == first);
  QVERIFY(first->isVisible());
}

void TestFindWindow::showsTheAnswerInTiers_data() {
  // The names each query must show before any near matches, as a reading
  // of the source data gives them: names that are the query, names with
  // every word at a word start, then the streets whose other texts hold
  // it, each in the table's order. Then, for a query that no name holds,
  // the heading and the street the user meant first among the near matches.
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QString>("meant");  // the first near match; empty when none is shown
  QTest::newRow("half-remembered name")
      << u"…Победы"_s << QStringList{u"Победы, площадь"_s, u"30-летия Победы"_s,
                                     u"40-летия Победы"_s, u"9 Мая"_s,
                                     u"Глухой переулок"_s, u"Коммунистическая"_s,
                                     u"Ленинградская"_s,   u"Маршала Рокоссовского"_s,
                                     u"Плотников"_s,       u"Спортивный проезд"_s}
      << QString();
  QTest::newRow("the name first")
      << u"побед"_s
      << QStringList{u"30-летия Победы"_s,    u"40-летия Победы"_s, u"Победы, площадь"_s,
                     u"Совхоза \"Победа\""_s, u"9 Мая"_s,           u"Глухой переулок"_s,
                     u"Коммунистическая"_s,   u"Ленинградская"_s,   u"Маршала Рокоссовского"_s,
                     u"Нахимова"_s,           u"Плотников"_s,       u"Полевая 4-я"_s,
                     u"Спортивный проезд"_s}
      << QString();
  QTest::newRow("е for ё") << u"Молодежная"_s
                           << QStringList{u"Молодёжная"_s, u"Молодёжная"_s, u"Молодёжная"_s}
                           << QString();
  QTest::newRow("settlement") << u"пос. Ягодный"_s
                              << QStringList{u"Лесхозная"_s, u"Станционная"_s, u"Ягодная"_s}
                              << QString();
  QTest::newRow("bus 116") << u"автобус 116"_s
                           << QStringList{u"Кипренского"_s, u"Маковая"_s,    u"Прямая"_s,
                                          u"Сенная"_s,      u"Стрелочная"_s, u"Ясная"_s}
                           << QString();
  QTest::newRow("tram 4 and a word") << u"трамвай 4 юбилейн"_s
                                     << QStringList{u"Восточная"_s, u"Зелёный бульвар"_s,
                                                    u"Молодой Гвардии"_s, u"Октябрьский проспект"_s}
                                     << QString();
  QTest::newRow("stop") << u"\"Гостиный двор\""_s
                        << QStringList{u"Амундсена"_s,
                                       u"Аптечная"_s,
                                       u"Артистов"_s,
                                       u"Архивная"_s,
                                       u"Блока"_s,
                                       u"Карла Маркса"_s,
                                       u"Купеческий переулок"_s,
                                       u"Покровская"_s,
                                       u"Прибрежная"_s,
                                       u"Сольвенская"_s,
                                       u"Спасская"_s}
                        << QString();
  QTest::newRow("a house") << u"Пушкина 25"_s << QStringList{u"Пушкина"_s} << QString();
  QTest::newRow("a wrong letter") << u"пушкнна"_s << QStringList() << u"Пушкина"_s;
  QTest::newRow("the other layout") << u"vjkjlt;yfz"_s << QStringList() << u"Молодёжная"_s;
  QTest::newRow("Latin letters") << u"gorkogo"_s << QStringList() << u"Горького"_s;
  // "Между ул. Амурской и …" in their locations; then the name meant.
  QTest::newRow("the other texts, then near names")
      << u"амурской"_s
      << QStringList{u"Индустриальный проезд"_s, u"Серпуховская"_s, u"Химическая"_s}
      << u"Амурская"_s;
  QTest::newRow("nothing there") << u"щщщ"_s << QStringList() << QString();
}

void TestFindWindow::showsTheAnswerInTiers() {
  QFETCH(QString, text);
  QFETCH(QStringList, names);
  QFETCH(QString, meant);
  QVERIFY(openByShortcut());
  ask(text);
  QCOMPARE(shownNames(), names);
  const QStringList rows = shownRows();
  const qsizetype near = meant.isEmpty() ? 0 : rows.size() - names.size() - 1;
  if (meant.isEmpty()) {
    QCOMPARE(rows, names);
  } else {
    QVERIFY(near >= 1);
    QCOMPARE(rows[names.size()], TFoundStreetsModel::headingText());
    QCOMPARE(rows[names.size() + 1], meant);
  }
  QString expected = names.isEmpty() ? u"Ничего не найдено"_s : u"Найдено: %1"_s.arg(names.size());
  if (near > 0)
    expected += u", похожих: %1"_s.arg(near);
  QVERIFY2(count().startsWith(expected), qPrintable(count()));
  // Screen readers read the count as the label's name.
  QLabel* label = window()->findChild<QLabel*>(u"count"_s);
  QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), count());
  // Bold runs lie inside their lines.
  for (int row = 0; row < results()->model()->rowCount(); ++row) {
    const auto lines =
        results()->model()->index(row, 0).data(TFoundStreetsModel::LinesRole).value<TFoundLines>();
    for (const TFoundLine& line : {lines.name, lines.excerpt}) {
      for (const TFoundLine::Run& run : line.bold)
        QVERIFY(run.at >= 0 && run.length > 0 && run.at + run.length <= line.text.size());
    }
  }
  // Clearing the query asks for nothing.
  query()->clear();
  QCoreApplication::processEvents();
  QCOMPARE(results()->model()->rowCount(), 0);
  QCOMPARE(count(), QString());
}

void TestFindWindow::rowsSayWhereTheyMatched_data() {
  // What a row's second line says, from the source data's texts: the house
  // range that holds the house; a house outside every range and the
  // nearest; directions without ranges whole; the former name that holds
  // the match. The heading's row, and the first near match's text for
  // screen readers, which begins with the heading.
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("street");  // the row's name
  QTest::addColumn<QString>("line");    // its second line
  QTest::addColumn<QString>("read");    // the beginning of its text for screen readers
  QTest::newRow("a house in a range")
      << u"Пушкина 25"_s << u"Пушкина"_s
      << u"дома 20–49: авт. маршр. 3, 11 или трол. маршр. 3, 6 до ост. \"Речной вокзал\""_s
      << u"Пушкина — Центральный р-н, м/р Соборный. дома 20–49: "_s;
  QTest::newRow("a house in the first range")
      << u"Горького, д. 10"_s << u"Горького"_s
      << u"дома 1–34: трол. маршр. 1, 3, 4, 6 до ост. \"Площадь Революции\" или авт. маршр. 5 "
         u"до ост. \"Центральный рынок\", от остановки 5 мин. пешком"_s
      << u"Горького — "_s;
  QTest::newRow("a house outside the ranges")
      << u"Пушкина 60"_s << u"Пушкина"_s
      << u"Дом 60 не входит ни в один диапазон; ближайшие: дома 20–49: авт. маршр. 3, 11 или "
         u"трол. маршр. 3, 6 до ост. \"Речной вокзал\""_s
      << u"Пушкина — "_s;
  QTest::newRow("a street without ranges")
      << u"Омская 15"_s << u"Омская"_s
      << u"трамв. маршр. 5 до ост. \"Техникум\", затем около 400 м пешком"_s << u"Омская — "_s;
  QTest::newRow("a former name") << u"Маленкова"_s << u"Николая Кузнецова"_s
                                 << u"бывш. ул. Маленкова"_s << u"Николая Кузнецова — "_s;
  QTest::newRow("the heading") << u"пушкнна"_s << u"Возможно, вы искали:"_s << QString()
                               << u"Возможно, вы искали:"_s;
  QTest::newRow("the first near match")
      << u"пушкнна"_s << u"Пушкина"_s
      << u"Между ул. Сызранской и ул. Бульварной"_s
      << u"Возможно, вы искали: Пушкина — Центральный р-н, м/р Соборный. Между ул. Сызранской и "
         u"ул. Бульварной"_s;
}

void TestFindWindow::rowsSayWhereTheyMatched() {
  QFETCH(QString, text);
  QFETCH(QString, street);
  QFETCH(QString, line);
  QFETCH(QString, read);
  QVERIFY(openByShortcut());
  ask(text);
  const int row = rowNamed(street);
  QVERIFY2(row >= 0, qPrintable(shownRows().join(u", "_s)));
  const QModelIndex index = results()->model()->index(row, 0);
  const auto lines = index.data(TFoundStreetsModel::LinesRole).value<TFoundLines>();
  QCOMPARE(lines.excerpt.text, line);
  const QString spoken = index.data(Qt::AccessibleTextRole).toString();
  QVERIFY2(spoken.startsWith(read), qPrintable(spoken));
  // The heading can be neither chosen nor selected; every street can.
  const bool heading = street == TFoundStreetsModel::headingText();
  QCOMPARE(index.data(TFoundStreetsModel::HeadingRole).toBool(), heading);
  QCOMPARE(bool(index.flags() & Qt::ItemIsSelectable), !heading);
  QCOMPARE(bool(index.flags() & Qt::ItemIsEnabled), !heading);
}

void TestFindWindow::saysWhatItIgnored() {
  QVERIFY(openByShortcut());
  // Read through the other layout or a transliteration: the window says so.
  ask(u"gorkogo"_s);
  QVERIFY2(count().endsWith(u". Показано для «горкого»"_s), qPrintable(count()));
  query()->clear();
  ask(u"Ktybyf"_s);
  QVERIFY2(count().endsWith(u". Показано для «ленина»"_s), qPrintable(count()));
  query()->clear();
  // Words past the bound are not looked for, and the window says how many.
  QStringList words;
  for (int k = 0; k < 20; ++k)
    words.append(u"пушкина"_s);
  ask(words.join(u' '));
  QVERIFY2(count().endsWith(u"Учтены первые 16 слов запроса, ещё 4 — нет"_s), qPrintable(count()));
  QCOMPARE(nameOfRow(0), u"Пушкина"_s);
}

void TestFindWindow::checkBoxesChooseWhereToLook() {
  QVERIFY(openByShortcut());
  ask(u"мичурин"_s);
  const auto boxes = window()->findChildren<QCheckBox*>();
  QCOMPARE(boxes.size(), 4);
  for (QCheckBox* box : boxes)
    QVERIFY(box->isChecked());
  // The names that begin so, then the other texts.
  QCOMPARE(shownNames(),
           (QStringList{u"Вишнёвая [СНТ Мичуринец]"_s, u"Мичурина"_s, u"Мичуринцев"_s,
                        u"Центральная [СНТ Мичуринец]"_s, u"Яблоневая [СНТ Мичуринец]"_s,
                        u"30-летия Победы"_s, u"Маршала Малиновского"_s, u"Мостовой переулок"_s,
                        u"Нахимова"_s, u"Прокофьева"_s}));
  const auto choose = [](QCheckBox* box, bool on) {
    box->setChecked(on);
    QCoreApplication::processEvents();
  };
  choose(boxes[0], false);  // "в названиях": Мичуринцев is named so, and only named
  const QStringList inOtherTexts = {
      u"30-летия Победы"_s, u"Вишнёвая [СНТ Мичуринец]"_s,    u"Маршала Малиновского"_s,
      u"Мичурина"_s,        u"Мостовой переулок"_s,           u"Нахимова"_s,
      u"Прокофьева"_s,      u"Центральная [СНТ Мичуринец]"_s, u"Яблоневая [СНТ Мичуринец]"_s};
  QCOMPARE(shownNames(), inOtherTexts);
  for (QCheckBox* box : boxes)
    choose(box, false);
  QCOMPARE(shownRows(), QStringList());
  QCOMPARE(count(), u"Ничего не найдено"_s);
  choose(boxes[2], true);  // "в проезде": the stop "Сады Мичуринец"
  QCOMPARE(shownNames(),
           (QStringList{u"Вишнёвая [СНТ Мичуринец]"_s, u"Центральная [СНТ Мичуринец]"_s,
                        u"Яблоневая [СНТ Мичуринец]"_s}));
}

void TestFindWindow::choosingMakesTheStreetCurrent() {
  type(form_.find<QLineEdit>("Edit"), u"Ле"_s);  // the main list narrowed
  QVERIFY(form_->streets().isFiltered());
  const QString searchAnnounced = form_->findChild<TAnnouncer*>(u"announcer"_s)->message();
  QVERIFY(searchAnnounced.startsWith(u"Найдено"_s));
  QVERIFY(openByShortcut());
  ask(u"Молодежная"_s);
  QVERIFY(results()->model()->rowCount() >= 2);
  auto nameOf = [this](int row) {
    const int street =
        results()->model()->index(row, 0).data(TFoundStreetsModel::StreetRowRole).toInt();
    return std::pair(street,
                     QString::fromStdString(StreetTable::fieldText(
                         form_->streets().recordInNameOrder(street), StreetField::Descript)));
  };
  auto currentName = [this] {
    return QString::fromStdString(form_->streets().fieldText(StreetField::Descript));
  };

  // A click: the search box emptied, the whole list, the street current.
  const QRect second = results()->visualRect(results()->model()->index(1, 0));
  QTest::mouseClick(results()->viewport(), Qt::LeftButton, {}, second.center());
  QCOMPARE(form_.find<QLineEdit>("Edit")->text(), QString());
  QVERIFY(!form_->streets().isFiltered());
  QCOMPARE(form_->streets().count(), form_->streets().recordCount());
  QCOMPARE(form_->streets().position() - 1, nameOf(1).first);
  QCOMPARE(currentName(), nameOf(1).second);
  QCOMPARE(form_.find<QWidget>("lab")->property("text").toString(), nameOf(1).second);
  // The focus stays in the find window.
  QVERIFY(window()->isActiveWindow());
  QCOMPARE(QApplication::focusWidget(), results());
  // The emptied box is no search of the user's: screen readers are not told
  // "all streets, the first …" over the street chosen.
  QCOMPARE(form_->findChild<TAnnouncer*>(u"announcer"_s)->message(), searchAnnounced);

  // Up moves through the results, and so does the main window.
  QTest::keyClick(results(), Qt::Key_Up);
  QCOMPARE(form_->streets().position() - 1, nameOf(0).first);
  QVERIFY(window()->isActiveWindow());

  // Enter chooses the current result again after the main window moved on.
  type(form_.find<QLineEdit>("Edit"), u"А"_s);
  QVERIFY(currentName() != nameOf(0).second);
  QTest::keyClick(results(), Qt::Key_Return);
  QCOMPARE(form_.find<QLineEdit>("Edit")->text(), QString());
  QCOMPARE(currentName(), nameOf(0).second);
}

void TestFindWindow::choosingKeepsTheBoxThatHoldsTheStreet_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<bool>("kept");
  QTest::newRow("the box's list holds it") << u"Мол"_s << true;
  QTest::newRow("the box's list lacks it") << u"Ле"_s << false;
  QTest::newRow("the whole list") << QString() << true;
}

void TestFindWindow::choosingKeepsTheBoxThatHoldsTheStreet() {
  QFETCH(QString, box);
  QFETCH(bool, kept);
  auto* edit = form_.find<QLineEdit>("Edit");
  type(edit, box);
  QVERIFY(openByShortcut());
  ask(u"Молодежная"_s);
  QCOMPARE(shownNames().size(), 3);
  const int street =
      results()->model()->index(2, 0).data(TFoundStreetsModel::StreetRowRole).toInt();
  results()->setCurrentIndex(results()->model()->index(2, 0));
  QCOMPARE(edit->text(), kept ? box : QString());
  QCOMPARE(form_->streets().isFiltered(), kept && !box.isEmpty());
  QCOMPARE(form_->streets().current(), &form_->streets().recordInNameOrder(street));
  // The main list marks it too.
  auto* grid = form_.find<TRecordGrid>("DBGrid1");
  QCOMPARE(grid->currentIndex().row(), form_->streets().position() - 1);
  QCOMPARE(grid->currentIndex().data().toString(), u"Молодёжная"_s);
}

void TestFindWindow::choosingAHouseSelectsItsDirections_data() {
  // The part of the street's directions for the house, from the source data.
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("selected");
  QTest::newRow("in the second range")
      << u"Пушкина 25"_s
      << u"дома 20–49: авт. маршр. 3, 11 или трол. маршр. 3, 6 до ост. \"Речной вокзал\""_s;
  QTest::newRow("in the last range")
      << u"Горького 40"_s
      << u"дома 35–53: от ж.-д. вокзала трамв. маршр. 2 до ост. \"Центральный рынок\", затем "
         u"около 250 м пешком"_s;
  QTest::newRow("outside: the nearest range")
      << u"Пушкина 60"_s
      << u"дома 20–49: авт. маршр. 3, 11 или трол. маршр. 3, 6 до ост. \"Речной вокзал\""_s;
  QTest::newRow("no ranges: nothing") << u"Омская 15"_s << QString();
}

void TestFindWindow::choosingAHouseSelectsItsDirections() {
  QFETCH(QString, text);
  QFETCH(QString, selected);
  QVERIFY(openByShortcut());
  ask(text);
  results()->setCurrentIndex(results()->model()->index(0, 0));
  QCOMPARE(form_->findChild<QWidget*>(u"lab"_s)->property("text").toString(),
           text.section(u' ', 0, 0).remove(u','));
  auto* directions = form_.find<TMemoPane>("DBMemo2");
  QCOMPARE(directions->textCursor().selectedText(), selected);
  // Scrolled into view, and marked though the focus is in this window.
  QVERIFY(directions->viewport()->rect().intersects(directions->cursorRect()));
  QVERIFY(window()->isActiveWindow());
  QCOMPARE(directions->palette().color(QPalette::Inactive, QPalette::Highlight),
           directions->palette().color(QPalette::Active, QPalette::Highlight));
}

void TestFindWindow::emptyMainListLeadsHere_data() {
  addKeysOnward();
}

void TestFindWindow::emptyMainListLeadsHere() {
  QFETCH(int, key);
  auto* edit = form_.find<QLineEdit>("Edit");
  auto* grid = form_.find<TRecordGrid>("DBGrid1");
  // No name begins with е where the name has ё: the list is empty and says why.
  type(edit, u"Молодежная"_s);
  QCOMPARE(form_->streets().count(), 0);
  QCOMPARE(grid->emptyText(), u"Нет улиц на «Молодежная». Enter — искать во всём справочнике"_s);
  // The hint is painted in the list, where the rows would be.
  QImage shown(grid->viewport()->size(), QImage::Format_RGB32);
  grid->viewport()->render(&shown);
  const QColor background = shown.pixelColor(shown.width() - 1, shown.height() - 1);
  bool painted = false;
  for (int y = 0; y < grid->fontMetrics().height() + 8 && !painted; ++y) {
    for (int x = 0; x < shown.width() / 2 && !painted; ++x)
      painted = shown.pixelColor(x, y) != background;
  }
  QVERIFY(painted);
  QTest::keyClick(edit, Qt::Key(key));
  TFindWindow* opened = window();
  QVERIFY(opened && becomesActive(opened));
  QCOMPARE(query()->text(), u"Молодежная"_s);
  QCoreApplication::processEvents();
  QCOMPARE(shownNames(), (QStringList{u"Молодёжная"_s, u"Молодёжная"_s, u"Молодёжная"_s}));
  // A long text is quoted in part; a list with streets says nothing.
  form_->activateWindow();
  QVERIFY(becomesActive(form_.get()));
  edit->setText(QString(50, u'щ'));
  QCOMPARE(grid->emptyText(),
           u"Нет улиц на «%1…». Enter — искать во всём справочнике"_s.arg(QString(40, u'щ')));
  edit->setText(u"Мол"_s);
  QCOMPARE(grid->emptyText(), QString());
}

void TestFindWindow::findsOncePerTurnForTheNewestText() {
  QVERIFY(openByShortcut());
  QSignalSpy answers(results()->model(), &QAbstractItemModel::modelReset);
  // Keys that arrive together: no answer until the event loop turns, then
  // one, to the text as it stands.
  type(query(), u"пушкин"_s);
  QCOMPARE(answers.count(), 0);
  QCOMPARE(results()->model()->rowCount(), 0);
  QCoreApplication::processEvents();
  QCOMPARE(answers.count(), 1);
  QCOMPARE(shownNames(), (QStringList{u"Пушкина"_s, u"Бульварная"_s, u"Кипренского"_s,
                                      u"Мицкевича"_s, u"Свечной переулок"_s, u"Сольвенская"_s}));
  // A key that needs the answer gets the newest one at once.
  type(query(), u"а ул"_s);
  QTest::keyClick(query(), Qt::Key_Return);
  QCOMPARE(answers.count(), 2);
  QCOMPARE(QApplication::focusWidget(), results());
  QCOMPARE(nameOfRow(results()->currentIndex().row()), u"Пушкина"_s);
  QCoreApplication::processEvents();
  QCOMPARE(answers.count(), 2);  // and the one asked for is not made again
}

void TestFindWindow::keysPassTheHeadingBy() {
  QVERIFY(openByShortcut());
  ask(u"амурской"_s);
  const int heading = static_cast<int>(shownNames().size());
  QCOMPARE(nameOfRow(heading), TFoundStreetsModel::headingText());
  results()->setFocus();
  results()->setCurrentIndex(results()->model()->index(heading - 1, 0));
  QTest::keyClick(results(), Qt::Key_Down);
  QCOMPARE(results()->currentIndex().row(), heading + 1);
  QCOMPARE(nameOfRow(heading + 1), u"Амурская"_s);
  QCOMPARE(QString::fromStdString(form_->streets().fieldText(StreetField::Descript)),
           u"Амурская"_s);
  QTest::keyClick(results(), Qt::Key_Up);
  QCOMPARE(results()->currentIndex().row(), heading - 1);
  // A click on the heading chooses nothing.
  const QRect rect = results()->visualRect(results()->model()->index(heading, 0));
  QTest::mouseClick(results()->viewport(), Qt::LeftButton, {}, rect.center());
  QCOMPARE(results()->currentIndex().row(), heading - 1);
  // With near matches only, coming in makes the first of them current.
  query()->clear();
  ask(u"пушкнна"_s);
  query()->setFocus();
  QTest::keyClick(query(), Qt::Key_Down);
  QCOMPARE(results()->currentIndex().row(), 1);
  QCOMPARE(nameOfRow(1), u"Пушкина"_s);
}

void TestFindWindow::typeAheadComparesOnlyNames() {
  // In the window: a letter makes the next street whose name begins with
  // it current.
  QVERIFY(openByShortcut());
  ask(u"побед"_s);
  results()->setFocus();
  results()->setCurrentIndex(results()->model()->index(0, 0));
  type(results(), u"п"_s);
  QCOMPARE(nameOfRow(results()->currentIndex().row()), u"Победы, площадь"_s);
  // What type-ahead asks the model for: no row's text, which costs a match
  // and the lines; the names alone are compared, one per row.
  CountedList list(form_->streets(), u"побед"_s);
  list.view.setCurrentIndex(list.roles.index(0, 0));
  list.roles.asked.clear();
  list.view.keyboardSearch(u"сп"_s);
  QCOMPARE(list.roles.asked.size(), 0);
  QCOMPARE(nameOfStreet(form_->streets(), list.model, list.view.currentIndex().row()),
           u"Спортивный проезд"_s);
}

void TestFindWindow::tabbingInShowsTheStreetChosen() {
  QVERIFY(openByShortcut());
  ask(u"Молодежная"_s);
  QCheckBox* lastBox = window()->findChildren<QCheckBox*>().last();
  lastBox->setFocus();
  QTest::keyClick(lastBox, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), results());
  // The row the main window went to is the one the list marks.
  const QModelIndex current = results()->currentIndex();
  QVERIFY(current.isValid());
  QCOMPARE(form_->streets().position() - 1,
           current.data(TFoundStreetsModel::StreetRowRole).toInt());
  QCOMPARE(results()->selectionModel()->selectedIndexes(), QModelIndexList{current});
}

void TestFindWindow::keysFromTheQueryToTheResults_data() {
  addKeysOnward();
}

void TestFindWindow::keysFromTheQueryToTheResults() {
  QFETCH(int, key);
  QVERIFY(openByShortcut());
  // With nothing found there is nowhere to go.
  ask(u"щщщ"_s);
  QTest::keyClick(query(), Qt::Key(key));
  QCOMPARE(QApplication::focusWidget(), query());

  query()->clear();
  ask(u"Молодежная"_s);
  QTest::keyClick(query(), Qt::Key(key));
  QCOMPARE(QApplication::focusWidget(), results());
  const QModelIndex current = results()->currentIndex();
  QCOMPARE(current.row(), 0);
  QCOMPARE(form_->streets().position() - 1,
           current.data(TFoundStreetsModel::StreetRowRole).toInt());
}

void TestFindWindow::resultsFitTheListsWidth() {
  QVERIFY(openByShortcut());
  ask(u"трамвай 4"_s);
  // Once the vertical scroll bar has taken its room, the rows are as wide as
  // what is left: nothing to scroll sideways to.
  QTRY_VERIFY(results()->verticalScrollBar()->isVisible());
  QTRY_COMPARE(results()->horizontalScrollBar()->maximum(), 0);
  QCOMPARE(results()->visualRect(results()->model()->index(0, 0)).width(),
           results()->viewport()->width());
}

void TestFindWindow::escapeCloses() {
  TFindWindow* opened = openByShortcut();
  QVERIFY(opened);
  ask(u"побед"_s);
  QTest::keyClick(query(), Qt::Key_Escape);
  QVERIFY(!opened->isVisible());
  QVERIFY(form_->isVisible());
  // From the result list too.
  form_->activateWindow();
  QVERIFY(becomesActive(form_.get()));
  QVERIFY(openByShortcut());
  results()->setFocus();
  QTest::keyClick(results(), Qt::Key_Escape);
  QVERIFY(!opened->isVisible());
}

void TestFindWindow::copiesAStreet() {
  QVERIFY(openByShortcut());
  ask(u"Молодежная"_s);
  results()->setCurrentIndex(results()->model()->index(1, 0));
  const int street = form_->streets().position() - 1;
  QAction* copyFound = actionNamed(results(), u"Копировать запись"_s);
  QVERIFY(copyFound);
  QCOMPARE(results()->contextMenuPolicy(), Qt::ActionsContextMenu);
  copyFound->trigger();
  const QString copied = QGuiApplication::clipboard()->text();
  QCOMPARE(copied, expectedCopy(form_->streets().recordInNameOrder(street)));
  QVERIFY(copied.startsWith(u"Молодёжная\nМесторасположение: Код "_s));
  QVERIFY(copied.contains(u"\nПроезд: "_s));

  // The main list's entry copies the main window's current street.
  form_.find<TRecordGrid>("DBGrid1")->setFocus();
  QTest::keyClick(form_.find<TRecordGrid>("DBGrid1"), Qt::Key_Down);
  QAction* copyCurrent = actionNamed(form_.find<TRecordGrid>("DBGrid1"), u"Копировать запись"_s);
  QVERIFY(copyCurrent);
  copyCurrent->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), expectedCopy(*form_->streets().current()));
  QVERIFY(QGuiApplication::clipboard()->text() != copied);
}

void TestFindWindow::copyWantsAStreet() {
  // Offered only where there is a street to copy.
  QAction* copyCurrent = actionNamed(form_.find<TRecordGrid>("DBGrid1"), u"Копировать запись"_s);
  QVERIFY(copyCurrent && copyCurrent->isEnabled());
  type(form_.find<QLineEdit>("Edit"), u"щщщ"_s);
  QVERIFY(!copyCurrent->isEnabled());
  form_.find<QLineEdit>("Edit")->clear();
  QVERIFY(copyCurrent->isEnabled());

  QVERIFY(openByShortcut());
  QAction* copyFound = actionNamed(results(), u"Копировать запись"_s);
  QVERIFY(!copyFound->isEnabled());
  ask(u"Молодежная"_s);
  QVERIFY(!copyFound->isEnabled());  // no result chosen yet
  results()->setCurrentIndex(results()->model()->index(0, 0));
  QVERIFY(copyFound->isEnabled());
  ask(u"щ"_s);
  QVERIFY(!copyFound->isEnabled());
}

void TestFindWindow::ctrlCCopiesTheCurrentStreet() {
  QVERIFY(openByShortcut());
  ask(u"Пушкина 25"_s);
  // Without a current street: nothing copied, nothing logged.
  QGuiApplication::clipboard()->setText(u"before"_s);
  QVERIFY(!results()->currentIndex().isValid());
  QTest::failOnWarning(QRegularExpression(u"[Ii]ndex"_s));  // "Index … is not valid"
  QTest::keyClick(results(), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
  // With one: the record, as "Копировать запись" copies it.
  results()->setFocus();
  results()->setCurrentIndex(results()->model()->index(0, 0));
  QTest::keyClick(results(), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), expectedCopy(*form_->streets().current()));
  QVERIFY(QGuiApplication::clipboard()->text().startsWith(u"Пушкина\n"_s));
}

void TestFindWindow::tabOrderAndNames() {
  QVERIFY(openByShortcut());
  const auto boxes = window()->findChildren<QCheckBox*>();
  const QList<QWidget*> order = {query(), boxes[0], boxes[1], boxes[2], boxes[3], results()};
  const QStringList texts = {u"в названиях"_s, u"в местоположении"_s, u"в проезде"_s,
                             u"в описаниях"_s};
  for (int i = 0; i < 4; ++i)
    QCOMPARE(boxes[i]->text(), texts[i]);
  QCOMPARE(QApplication::focusWidget(), order[0]);
  for (qsizetype i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), order[i]);
  }
  for (QWidget* control : order) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
  }
  QCOMPARE(QAccessible::queryAccessibleInterface(query())->text(QAccessible::Name), u"Запрос"_s);
  QCOMPARE(QAccessible::queryAccessibleInterface(results())->text(QAccessible::Name),
           u"Найденные улицы"_s);
}

void TestFindWindow::everyLineEditBoundsItsHistory() {
  QVERIFY(openByShortcut());
  // The main window's search box and the find window's query, at least.
  const QList<QLineEdit*> edits = form_->findChildren<QLineEdit*>();
  QVERIFY(edits.contains(form_.find<QLineEdit>("Edit")) && edits.contains(query()));
  for (QLineEdit* edit : edits) {
    // A paste of 20,000 characters is more than the history keeps.
    edit->insert(QString(20000, u'я'));
    QCoreApplication::processEvents();
    QVERIFY2(!edit->isUndoAvailable(), qPrintable(edit->objectName()));
  }
}

void TestFindWindow::modelUnderTheTester() {
  const StreetSearch search(form_->streets());
  TFoundStreetsModel model(search);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  // The streets each query finds, by a reading of the source data (the
  // heading adds a row before near matches).
  const std::pair<QString, int> answers[] = {
      {u"побед"_s, 13}, {u""_s, 0}, {u"трамвай 4 юбилейн"_s, 4}, {u"щщщ"_s, 0}, {u"пушкнна"_s, 0}};
  for (const auto& [text, found] : answers) {
    model.find(text, kAllFindFields);
    QCOMPARE(model.found(), found);
    QCOMPARE(model.rowCount(), found + model.nearFound() + (model.nearFound() > 0 ? 1 : 0));
    QCOMPARE(model.asked(), !text.isEmpty());
  }
  QVERIFY(model.nearFound() > 0);  // "пушкнна": the heading, then the near matches
  QVERIFY(model.index(0).data(TFoundStreetsModel::HeadingRole).toBool());
  QCOMPARE(model.index(0).data().toString(), TFoundStreetsModel::headingText());
  QVERIFY(!model.index(0).data(TFoundStreetsModel::StreetRowRole).isValid());
  QVERIFY(!(model.flags(model.index(1)) & Qt::ItemIsEditable));
  const auto lines = model.index(1).data(TFoundStreetsModel::LinesRole).value<TFoundLines>();
  QCOMPARE(model.index(1).data().toString(), lines.name.text + u". "_s + lines.excerpt.text);
}

void TestFindWindow::paintsEachRowFromOneAnswer() {
  // What the model is asked for, row by row, as the list paints.
  CountedList list(form_->streets(), u"трамвай 4"_s);
  QListView& view = list.view;
  AskedRoles& roles = list.roles;
  const TFoundStreetsModel& model = list.model;
  view.setItemDelegate(new TFoundStreetDelegate(&view));
  view.resize(400, 300);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QTRY_VERIFY(view.visualRect(roles.index(0, 0)).isValid());  // the rows laid out
  QCoreApplication::processEvents();                          // and any paint on the way done
  roles.asked.clear();
  view.viewport()->repaint();
  int painted = 0;
  for (int row = 0; row < model.rowCount(); ++row) {
    if (!view.viewport()->rect().intersects(view.visualRect(roles.index(row, 0))))
      continue;
    ++painted;
    // Each of these roles costs a match; the lines come from one.
    QCOMPARE(roles.asked.value({row, TFoundStreetsModel::LinesRole}), 1);
    QCOMPARE(roles.asked.value({row, Qt::DisplayRole}), 0);
    QCOMPARE(roles.asked.value({row, Qt::AccessibleTextRole}), 0);
  }
  QVERIFY(painted >= 3);
}

void TestFindWindow::cutsLinesAtAWord_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("boldLength");  // the first characters in bold
  QTest::addColumn<QString>("room");    // as wide as the room, with "…" after it
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("boldShown");
  const QString districts = u"30-летия Победы — Кировский р-н, м/р Витинский"_s;
  QTest::newRow("fits") << districts << 0 << districts << districts << 0;
  QTest::newRow("after a word, not after its comma")
      << districts << 0 << u"30-летия Победы — Кировский р-н, м/"_s
      << u"30-летия Победы — Кировский р-н…"_s << 0;
  QTest::newRow("not after a dash")
      << districts << 0 << u"30-летия Победы — Киров"_s << u"30-летия Победы…"_s << 0;
  QTest::newRow("a bold run cut") << u"Победоносцева проспект"_s << 13 << u"Победоносцева про"_s
                                  << u"Победоносцева…"_s << 13;
  QTest::newRow("a word wider than the room")
      << u"Пятьшестьсемьвосемь девять"_s << 0 << u"Пятьшесть"_s << u"Пятьшесть…"_s << 0;
}

void TestFindWindow::cutsLinesAtAWord() {
  QFETCH(QString, text);
  QFETCH(int, boldLength);
  QFETCH(QString, room);
  QFETCH(QString, shown);
  QFETCH(int, boldShown);
  const QFont font = QApplication::font();
  QFont bold = font;
  bold.setBold(true);
  // The room: `room` as the line shows it (its bold part in bold) and "…",
  // with half a pixel to spare, less than any letter.
  const QString boldPart = room.left(boldLength);
  const qreal width = QFontMetricsF(bold).horizontalAdvance(boldPart) +
                      QFontMetricsF(font).horizontalAdvance(room.mid(boldLength) + u'…') + 0.5;
  TFoundLine line{text, {}};
  if (boldLength > 0)
    line.bold.append({0, boldLength});
  const TFoundLine fit = TFoundStreetDelegate::fitted(line, font, width);
  QCOMPARE(fit.text, shown);
  QCOMPARE(fit.bold.isEmpty() ? 0 : fit.bold[0].length, boldShown);
}

QTEST_MAIN(TestFindWindow)
#include "tst_findwindow.moc"
