// The find window over the real main window: opening and raising it, what it
// shows for a query (the names a reading of the source data gives, in the
// table's order), choosing a street, Escape, copying a street, the Tab order
// and accessible names. The window runs on a 1920 x 1080 desktop, with room
// beside the main window.

#include "ShownForm.h"
#include "WindowActions.h"
#include "app/FindWindow.h"
#include "app/FoundStreetDelegate.h"
#include "app/FoundStreetsModel.h"
#include "controls/Accessible.h"
#include "controls/RecordGrid.h"
#include "table/StreetFinder.h"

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
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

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
  void showsTheFindersAnswer_data();
  void showsTheFindersAnswer();
  void checkBoxesChooseWhereToLook();
  void choosingMakesTheStreetCurrent();
  void tabbingInShowsTheStreetChosen();
  void keysFromTheQueryToTheResults_data();
  void keysFromTheQueryToTheResults();
  void resultsFitTheListsWidth();
  void escapeCloses();
  void copiesAStreet();
  void copyWantsAStreet();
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
  QStringList shownNames() const;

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

QStringList TestFindWindow::shownNames() const {
  QStringList names;
  for (int row = 0; row < results()->model()->rowCount(); ++row) {
    const int street =
        results()->model()->index(row, 0).data(TFoundStreetsModel::StreetRowRole).toInt();
    names.append(QString::fromStdString(
        StreetTable::fieldText(form_->streets().recordInNameOrder(street), StreetField::Descript)));
  }
  return names;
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

void TestFindWindow::showsTheFindersAnswer_data() {
  // The names each query must show, in the table's order, as a reading of
  // the source data gives them.
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("names");
  QTest::newRow("half-remembered name")
      << u"…Победы"_s
      << QStringList{u"30-летия Победы"_s,       u"40-летия Победы"_s,  u"9 Мая"_s,
                     u"Глухой переулок"_s,       u"Коммунистическая"_s, u"Ленинградская"_s,
                     u"Маршала Рокоссовского"_s, u"Плотников"_s,        u"Победы, площадь"_s,
                     u"Спортивный проезд"_s};
  QTest::newRow("е for ё") << u"Молодежная"_s
                           << QStringList{u"Молодёжная"_s, u"Молодёжная"_s, u"Молодёжная"_s};
  QTest::newRow("settlement") << u"пос. Ягодный"_s
                              << QStringList{u"Лесхозная"_s, u"Станционная"_s, u"Ягодная"_s};
  QTest::newRow("bus 116") << u"автобус 116"_s
                           << QStringList{u"Кипренского"_s, u"Маковая"_s,    u"Прямая"_s,
                                          u"Сенная"_s,      u"Стрелочная"_s, u"Ясная"_s};
  QTest::newRow("tram 4 and a word")
      << u"трамвай 4 юбилейн"_s
      << QStringList{u"Восточная"_s, u"Зелёный бульвар"_s, u"Молодой Гвардии"_s,
                     u"Октябрьский проспект"_s};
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
                                       u"Спасская"_s};
  QTest::newRow("nothing there") << u"щщщ"_s << QStringList();
}

void TestFindWindow::showsTheFindersAnswer() {
  QFETCH(QString, text);
  QFETCH(QStringList, names);
  QVERIFY(openByShortcut());
  type(query(), text);
  QCOMPARE(shownNames(), names);
  QCOMPARE(count(), names.isEmpty() ? u"Ничего не найдено"_s : u"Найдено: %1"_s.arg(names.size()));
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
  QCOMPARE(results()->model()->rowCount(), 0);
  QCOMPARE(count(), QString());
}

void TestFindWindow::checkBoxesChooseWhereToLook() {
  QVERIFY(openByShortcut());
  type(query(), u"мичурин"_s);
  const auto boxes = window()->findChildren<QCheckBox*>();
  QCOMPARE(boxes.size(), 4);
  for (QCheckBox* box : boxes)
    QVERIFY(box->isChecked());
  QCOMPARE(shownNames().size(), 10);
  boxes[0]->setChecked(false);  // "в названиях": Мичуринцев is named so, and only named
  const QStringList inOtherTexts = {
      u"30-летия Победы"_s, u"Вишнёвая [СНТ Мичуринец]"_s,    u"Маршала Малиновского"_s,
      u"Мичурина"_s,        u"Мостовой переулок"_s,           u"Нахимова"_s,
      u"Прокофьева"_s,      u"Центральная [СНТ Мичуринец]"_s, u"Яблоневая [СНТ Мичуринец]"_s};
  QCOMPARE(shownNames(), inOtherTexts);
  for (QCheckBox* box : boxes)
    box->setChecked(false);
  QCOMPARE(shownNames(), QStringList());
  QCOMPARE(count(), u"Ничего не найдено"_s);
  boxes[2]->setChecked(true);  // "в проезде": the stop "Сады Мичуринец"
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
  type(query(), u"Молодежная"_s);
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

void TestFindWindow::tabbingInShowsTheStreetChosen() {
  QVERIFY(openByShortcut());
  type(query(), u"Молодежная"_s);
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
  QTest::addColumn<int>("key");
  QTest::newRow("Down") << int(Qt::Key_Down);
  QTest::newRow("Return") << int(Qt::Key_Return);
  QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestFindWindow::keysFromTheQueryToTheResults() {
  QFETCH(int, key);
  QVERIFY(openByShortcut());
  // With nothing found there is nowhere to go.
  type(query(), u"щщщ"_s);
  QTest::keyClick(query(), Qt::Key(key));
  QCOMPARE(QApplication::focusWidget(), query());

  query()->clear();
  type(query(), u"Молодежная"_s);
  QTest::keyClick(query(), Qt::Key(key));
  QCOMPARE(QApplication::focusWidget(), results());
  const QModelIndex current = results()->currentIndex();
  QCOMPARE(current.row(), 0);
  QCOMPARE(form_->streets().position() - 1,
           current.data(TFoundStreetsModel::StreetRowRole).toInt());
}

void TestFindWindow::resultsFitTheListsWidth() {
  QVERIFY(openByShortcut());
  type(query(), u"трамвай 4"_s);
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
  type(query(), u"побед"_s);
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
  type(query(), u"Молодежная"_s);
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
  type(query(), u"Молодежная"_s);
  QVERIFY(!copyFound->isEnabled());  // no result chosen yet
  results()->setCurrentIndex(results()->model()->index(0, 0));
  QVERIFY(copyFound->isEnabled());
  type(query(), u"щ"_s);
  QVERIFY(!copyFound->isEnabled());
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
  const StreetFinder finder(form_->streets());
  TFoundStreetsModel model(form_->streets(), finder);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  for (const QString& text : {u"побед"_s, u""_s, u"трамвай 4"_s, u"щщщ"_s, u"заречн"_s}) {
    model.find(text, kAllFindFields);
    QCOMPARE(
        model.rowCount(),
        static_cast<int>(finder.find(FindQuery::parse(text.toStdString()), kAllFindFields).size()));
  }
  QVERIFY(model.rowCount() > 0);
  QVERIFY(!(model.flags(model.index(0)) & Qt::ItemIsEditable));
  const auto lines = model.index(0).data(TFoundStreetsModel::LinesRole).value<TFoundLines>();
  QCOMPARE(model.index(0).data().toString(), lines.name.text + u". "_s + lines.excerpt.text);
}

void TestFindWindow::paintsEachRowFromOneAnswer() {
  // What the model is asked for, row by row, as the list paints.
  class AskedRoles final : public QIdentityProxyModel {
   public:
    QVariant data(const QModelIndex& index, int role) const override {
      ++asked[{index.row(), role}];
      return QIdentityProxyModel::data(index, role);
    }
    mutable QMap<std::pair<int, int>, int> asked;
  };
  const StreetFinder finder(form_->streets());
  TFoundStreetsModel model(form_->streets(), finder);
  model.find(u"трамвай 4"_s, kAllFindFields);
  AskedRoles roles;
  roles.setSourceModel(&model);
  QListView view;
  view.setModel(&roles);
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
