// The window "Схема маршрутов" over the real main window: opening it from
// each of its three places (one window, raised, never over the main
// window), marking the current street's stops as the main window moves, a
// click on a stop listing its streets and choosing one, a journey drawn
// bold, the picture in its colours where the plan puts things, printing to
// PDF and saving SVG and PNG with the stops' names in them, the room it
// opens with and the tooltips of names cut short in its lists, Escape. The
// expected stops and streets are read here from the directions texts with a
// pattern of their own. The window runs on a 1920 x 1080 desktop.

#include "ShownForm.h"
#include "WindowActions.h"
#include "app/FindWindow.h"
#include "app/SchematicWindow.h"
#include "controls/RecordGrid.h"
#include "controls/SchematicView.h"
#include "table/Cp1251.h"
#include "table/JourneyPlanner.h"
#include "tests/support/Contrast.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <QXmlStreamReader>

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

QString directionsOf(const StreetRecord& record) {
  return QString::fromStdString(StreetTable::fieldText(record, StreetField::Geoplace));
}

// The stops a directions text sends people to, each once (a platform and a
// town stop of one name are two): every name in quotes after "до ост."
// (with those "или" adds), and every platform after "ж.-д. пл.", that no
// ", далее" follows (a change, not the end of a way).
std::multiset<QString> stopsNamed(const QString& directions) {
  static const QRegularExpression stops(uR"re(до ост\. ((?:"[^"]+"(?: или )?)+))re"_s);
  static const QRegularExpression quoted(uR"re("([^"]+)")re"_s);
  static const QRegularExpression platform(
      uR"re(до ж\.-д\. пл\. ([^,;()]+?)(?=,|;|$| \(| или ))re"_s);
  std::set<QString> stopNames;
  std::set<QString> platformNames;
  for (auto way = stops.globalMatch(directions); way.hasNext();) {
    const QRegularExpressionMatch match = way.next();
    // "до ост. "A" или "B", далее …": the last name is the change, the others still end ways.
    const bool goesOn = directions.mid(match.capturedEnd(), 8).startsWith(u", далее"_s);
    QStringList found;
    for (auto name = quoted.globalMatch(match.captured(1)); name.hasNext();)
      found.append(name.next().captured(1));
    if (goesOn)
      found.removeLast();
    for (const QString& name : found)
      stopNames.insert(name);
  }
  for (auto way = platform.globalMatch(directions); way.hasNext();)
    platformNames.insert(way.next().captured(1).trimmed());
  // A platform and a town stop may share a name: each is a stop of its own.
  std::multiset<QString> names(stopNames.begin(), stopNames.end());
  names.insert(platformNames.begin(), platformNames.end());
  return names;
}

}  // namespace

class TestSchematicWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup() { form_.close(); }

  void opensFromEachPlace_data();
  void opensFromEachPlace();
  void marksTheCurrentStreetsStops();
  void clickingAStopListsItsStreets();
  void drawsWhatItMarksInItsColours();
  void printsToPdf();
  void savesSvgAndPng();
  void opensWithRoomForTheSchematic();
  void namesCutShortShowWholeInTooltips();
  void escapeCloses();

 private:
  TSchematicWindow* open();
  TSchematicWindow* window() const { return form_->findChild<TSchematicWindow*>(); }
  TSchematicView* view() const { return window()->findChild<TSchematicView*>(u"schematic"_s); }
  QStringList markedNames() const;
  // The lines of the names the schematic shows at its scale: a name, or the
  // two lines of a name broken in two.
  QStringList shownLines() const;
  // Finds a street by name and makes it current through the main window.
  int goToStreet(const QString& name);

  ShownForm form_;
};

void TestSchematicWindow::initTestCase() {
  setUpApplication();
}

void TestSchematicWindow::init() {
  QVERIFY(form_.show());
}

TSchematicWindow* TestSchematicWindow::open() {
  form_->activateWindow();
  if (!QTest::qWaitForWindowActive(form_.get()))
    return nullptr;
  QTest::keyClick(form_.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
  TSchematicWindow* opened = window();
  if (opened && !becomesActive(opened))
    return nullptr;
  return opened;
}

QStringList TestSchematicWindow::markedNames() const {
  QStringList names;
  for (const int station : view()->highlight().stations)
    names.append(view()->geometry().plan().stations[std::size_t(station)].name);
  names.sort();
  return names;
}

QStringList TestSchematicWindow::shownLines() const {
  QStringList lines;
  const TSchematicPlan& plan = view()->geometry().plan();
  for (const auto& label : view()->scene().stationLabels()) {
    const QString& name = plan.stations[std::size_t(label.station)].name;
    if (label.twoLines)
      lines << splitLabel(name)->first << splitLabel(name)->second;
    else
      lines << name;
  }
  return lines;
}

int TestSchematicWindow::goToStreet(const QString& name) {
  const StreetTable& table = form_->streets();
  for (int row = 0; row < table.recordCount(); ++row) {
    if (QString::fromStdString(
            StreetTable::fieldText(table.recordInNameOrder(row), StreetField::Descript)) == name) {
      form_->FindWindowStreetChosen(row);
      return row;
    }
  }
  return -1;
}

void TestSchematicWindow::opensFromEachPlace_data() {
  QTest::addColumn<QString>("place");
  QTest::newRow("Ctrl+Shift+M") << u"shortcut"_s;
  QTest::newRow("the list's menu") << u"list"_s;
  QTest::newRow("the find window's menu") << u"find"_s;
}

void TestSchematicWindow::opensFromEachPlace() {
  QFETCH(QString, place);
  for (int time = 0; time < 2; ++time) {  // the second time raises the same window
    if (place == u"shortcut"_s) {
      QTest::keyClick(form_.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (place == u"list"_s) {
      QAction* entry = actionNamed(form_.find("DBGrid1"), u"Схема маршрутов"_s);
      QVERIFY(entry);
      entry->trigger();
    } else {
      form_->actFindAllExecute();
      TFindWindow* find = form_->findChild<TFindWindow*>();
      QAction* entry = actionNamed(find->findChild<QListView*>(u"results"_s), u"Схема маршрутов"_s);
      QVERIFY(entry);
      entry->trigger();
    }
    QVERIFY(window());
    QVERIFY(becomesActive(window()));
  }
  QCOMPARE(form_->findChildren<TSchematicWindow*>().size(), 1);
  QCOMPARE(window()->windowTitle(), u"Схема маршрутов"_s);
  QVERIFY(!window()->isModal());
  QVERIFY(!window()->frameGeometry().intersects(form_->frameGeometry()));
  QVERIFY(window()->screen()->availableGeometry().contains(window()->frameGeometry()));
}

void TestSchematicWindow::marksTheCurrentStreetsStops() {
  goToStreet(u"23 Февраля"_s);
  QVERIFY(open());
  const auto expected = [this] {
    const QString text = directionsOf(*form_->streets().current());
    const std::multiset<QString> names = stopsNamed(text);
    QStringList list(names.begin(), names.end());
    list.sort();
    return list;
  };
  QCOMPARE(markedNames(), QStringList({u"Дворец молодёжи"_s, u"Поликлиника № 11"_s}));
  QCOMPARE(markedNames(), expected());
  QCOMPARE(window()->findChild<QLabel*>(u"highlightText"_s)->text(),
           u"Выделены остановки: Дворец молодёжи, Поликлиника № 11."_s);
  // It opens near enough to read names, round the street's stops.
  const auto markedInView = [this] {
    const QRectF seen = view()->visibleSceneRect();
    for (const int station : view()->highlight().stations) {
      if (seen.contains(view()->scene().stationPoint(station)))
        return true;
    }
    return false;
  };
  QVERIFY(markedInView());
  QVERIFY(view()->scene().stationLabels().size() > 60);
  // The schematic follows each move of the main window, also while not active.
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  for (const QString& street : {u"Ленина"_s, u"Банная"_s, u"Садовая"_s}) {
    goToStreet(street);
    QVERIFY2(!directionsOf(*form_->streets().current()).isEmpty(), qPrintable(street));
    QVERIFY2(markedNames() == expected(),
             qPrintable(street + u": "_s + markedNames().join(u", "_s) + u" / "_s +
                        expected().join(u", "_s)));
    QVERIFY(markedInView());
  }
}

void TestSchematicWindow::clickingAStopListsItsStreets() {
  QVERIFY(open());
  TSchematicView* schematic = view();
  const TSchematicPlan& plan = schematic->geometry().plan();
  const auto stationNamed = [&plan](const QString& name) {
    for (std::size_t s = 0; s < plan.stations.size(); ++s) {
      if (plan.stations[s].name == name)
        return int(s);
    }
    return -1;
  };
  const int stop = stationNamed(u"Дворец молодёжи"_s);
  QVERIFY(stop >= 0);
  schematic->zoomBy(3, QPointF(schematic->width() / 2.0, schematic->height() / 2.0));
  schematic->centreOn(stop);
  QTest::mouseClick(schematic, Qt::LeftButton, Qt::NoModifier,
                    (schematic->scene().stationPoint(stop) + schematic->offset()).toPoint());
  // The streets whose directions end a way there, in name order.
  QStringList expected;
  const StreetTable& table = form_->streets();
  for (int row = 0; row < table.recordCount(); ++row) {
    if (stopsNamed(directionsOf(table.recordInNameOrder(row))).count(u"Дворец молодёжи"_s))
      expected.append(QString::fromStdString(
          StreetTable::fieldText(table.recordInNameOrder(row), StreetField::Descript)));
  }
  QVERIFY(expected.size() > 3);
  auto* streets = window()->findChild<QListWidget*>(u"streets"_s);
  QStringList shown;
  for (int i = 0; i < streets->count(); ++i)
    shown.append(streets->item(i)->text());
  QCOMPARE(shown, expected);
  QCOMPARE(window()->findChild<QLabel*>(u"stopCaption"_s)->text(),
           u"&Улицы у остановки «Дворец молодёжи»: %1"_s.arg(expected.size()));
  // Choosing one makes it current in the main window.
  streets->setCurrentRow(2);
  QTest::keyClick(streets, Qt::Key_Return);
  QCOMPARE(QString::fromStdString(form_->streets().fieldText(StreetField::Descript)), expected[2]);
  QVERIFY(markedNames().contains(u"Дворец молодёжи"_s));
}

// A screenshot of the schematic: the current street's stops ringed in the
// highlight's colour where the plan puts them, and a planned journey's
// routes drawn in their colours along the stretches they ride.
void TestSchematicWindow::drawsWhatItMarksInItsColours() {
  goToStreet(u"23 Февраля"_s);
  QVERIFY(open());
  const JourneyPlanner planner(form_->streets(), window()->network());
  // From 23 Февраля to the first street, in name order, that takes a change to reach.
  const int from = goToStreet(u"23 Февраля"_s);
  std::vector<JourneyLeg> legs;
  for (int to = 0; to < form_->streets().recordCount() && legs.size() < 2; ++to) {
    const JourneyPlan plan = planner.plan({from, std::nullopt}, {to, std::nullopt});
    if (plan.outcome == JourneyPlan::Outcome::Found)
      legs = plan.options.front().legs;
  }
  QVERIFY(legs.size() >= 2);
  // As a window that plans journeys shows one: through the main window.
  QCOMPARE(form_->showSchematic(), window());
  window()->showJourney(legs);
  TSchematicView* schematic = view();
  QCOMPARE(schematic->highlight().path.size(), legs.size());
  QVERIFY(schematic->highlightDescription().contains(u"пересадка"_s));
  schematic->zoomBy(1.6, QPointF(schematic->width() / 2.0, schematic->height() / 2.0));
  schematic->centreOn(int(legs.front().to));
  const QImage shot = schematic->grab().toImage();
  const QColor mark = schematic->look().mark;
  for (const int station : schematic->highlight().stations) {
    const QPointF centre = schematic->scene().stationPoint(station) + schematic->offset();
    if (!shot.rect().contains(centre.toPoint()))
      continue;
    const double ring = schematic->scene().markerRadius(station) + 2;
    int ringed = 0;
    for (int k = 0; k < 8; ++k) {
      const QPointF p = centre + QPointF(std::cos(k * M_PI / 4), std::sin(k * M_PI / 4)) * ring;
      ringed += colourDistance(QColor(shot.pixel(p.toPoint())), mark) < 80;
    }
    QVERIFY2(ringed >= 6, qPrintable(QString::number(ringed)));
  }
  int legsSeen = 0;
  for (const JourneyLeg& leg : legs) {
    const QColor colour = schematic->geometry().plan().lines[leg.route].colour;
    const QPolygonF stretch =
        schematic->scene().stretch(leg.route, leg.fromPosition, leg.toPosition);
    int inView = 0, coloured = 0;
    for (qsizetype i = 0; i + 1 < stretch.size(); ++i) {
      for (int k = 1; k < 10; ++k) {
        const QPointF p =
            stretch[i] + (stretch[i + 1] - stretch[i]) * (k / 10.0) + schematic->offset();
        // Off the picture, or under a station's marker, the band does not show.
        const bool underMarker = [&] {
          for (std::size_t st = 0; st < schematic->geometry().plan().stations.size(); ++st) {
            const QPointF c = schematic->scene().stationPoint(int(st)) + schematic->offset();
            if (QLineF(c, p).length() < schematic->scene().markerRadius(int(st)) + 4)
              return true;
          }
          return false;
        }();
        if (!shot.rect().contains(p.toPoint()) || underMarker)
          continue;
        ++inView;
        // The band's colour within two pixels of its middle (a trolleybus's is cased).
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy) {
          for (int dx = -2; dx <= 2 && !found; ++dx) {
            const QPoint q = p.toPoint() + QPoint(dx, dy);
            found = shot.rect().contains(q) && colourDistance(QColor(shot.pixel(q)), colour) < 40;
          }
        }
        coloured += found;
      }
    }
    if (inView < 10)
      continue;
    ++legsSeen;
    QVERIFY2(coloured * 10 >= inView * 8, qPrintable(u"%1 of %2"_s.arg(coloured).arg(inView)));
  }
  QVERIFY(legsSeen >= 1);
  // No legs draw no journey; the marked stops stay.
  window()->showJourney({});
  QVERIFY(schematic->highlight().path.empty());
  QVERIFY(!schematic->highlight().stations.empty());
  QVERIFY(!schematic->highlightDescription().contains(u"Путь"_s));
}

void TestSchematicWindow::printsToPdf() {
  QVERIFY(open());
  view()->zoomBy(2, QPointF(view()->width() / 2.0, view()->height() / 2.0));
  window()->findChild<QRadioButton*>(u"outputWhole"_s)->setChecked(true);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"schematic.pdf"_s);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  window()->printOn(printer);
  QProcess reader;
  reader.start(u"pdftotext"_s, {pdf, u"-"_s});
  QVERIFY(reader.waitForFinished(60000));
  const QString text = QString::fromUtf8(reader.readAllStandardOutput());
  // Every name the schematic shows at this scale is in the printed text (a
  // name on two lines as its two lines, which the reader may join, taking
  // a hyphen at the end of a line for a break).
  const auto squashed = [](QString t) { return t.remove(QRegularExpression(u"[\\s-]"_s)); };
  const QString printed = squashed(text);
  for (const QString& line : shownLines())
    QVERIFY2(printed.contains(squashed(line)), qPrintable(line));
  QVERIFY(view()->scene().stationLabels().size() > 80);
}

void TestSchematicWindow::savesSvgAndPng() {
  QVERIFY(open());
  view()->zoomBy(2, QPointF(view()->width() / 2.0, view()->height() / 2.0));
  QTemporaryDir dir;
  const QString svg = dir.filePath(u"schematic.svg"_s);
  QVERIFY(window()->saveTo(svg));
  QFile file(svg);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QStringList texts;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text"_s)
      texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
  }
  QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
  // Each name shown is a text of the drawing (a name on two lines, two texts).
  for (const QString& line : shownLines())
    QVERIFY2(texts.contains(line), qPrintable(line));
  QVERIFY(view()->scene().stationLabels().size() > 80);
  const QString png = dir.filePath(u"schematic.png"_s);
  QVERIFY(window()->saveTo(png));
  const QImage picture(png);
  QCOMPARE(picture.size(), view()->sceneRectOf(TSchematicView::Extent::Whole).size().toSize());
  // The visible part, once chosen, is the size of the schematic in view.
  window()->findChild<QRadioButton*>(u"outputVisible"_s)->setChecked(true);
  QVERIFY(window()->saveTo(png));
  QCOMPARE(QImage(png).size(), view()->size());
}

// On the 1920 x 1080 desktop, beside the main window in its middle: as
// tall as most of the screen (80 % of 1080), as wide as the room there,
// the schematic at least twice as wide as the lists; the divider drags.
void TestSchematicWindow::opensWithRoomForTheSchematic() {
  QVERIFY(open());
  QCOMPARE(window()->height(), 864);
  const QRect room = window()->screen()->availableGeometry();
  const int besideMain = std::max(form_->frameGeometry().left() - room.left(),
                                  room.right() - form_->frameGeometry().right()) -
                         8;
  QVERIFY2(window()->frameGeometry().width() >= besideMain - 2,
           qPrintable(u"%1 of %2"_s.arg(window()->frameGeometry().width()).arg(besideMain)));
  auto* splitter = window()->findChild<QSplitter*>(u"splitter"_s);
  QWidget* side = window()->findChild<QWidget*>(u"side"_s);
  QVERIFY2(view()->width() >= 2 * side->width(),
           qPrintable(u"%1 and %2"_s.arg(view()->width()).arg(side->width())));
  // The user drags the divider to give the lists more.
  const int before = side->width();
  QWidget* handle = splitter->handle(1);
  const QPoint middle = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, middle);
  QTest::mouseMove(handle, middle - QPoint(60, 0));
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, middle - QPoint(60, 0));
  QTRY_COMPARE(side->width(), before + 60);
}

void TestSchematicWindow::namesCutShortShowWholeInTooltips() {
  QVERIFY(open());
  // Asks for the tooltip over an item, as the pointer resting there does.
  const auto askAt = [](QAbstractItemView* list, const QModelIndex& index) {
    const QPoint at = list->visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
  };

  // A line's item, too long for the list's width: the whole text.
  auto* stations = window()->findChild<QTreeView*>(u"stations"_s);
  const QModelIndex first = stations->model()->index(0, 0);
  QCOMPARE(first.data().toString(), u"трамв. 1: Ж.-д. вокзал — Проходная завода, остановок: 10"_s);
  QVERIFY(stations->visualRect(first).width() <
          stations->fontMetrics().horizontalAdvance(first.data().toString()));
  askAt(stations, first);
  QVERIFY(QToolTip::isVisible());
  QCOMPARE(QToolTip::text(), first.data().toString());
  // A street's name that shows whole: no tooltip.
  const int stop = [this] {
    const TSchematicPlan& plan = view()->geometry().plan();
    for (std::size_t s = 0; s < plan.stations.size(); ++s) {
      if (plan.stations[s].name == u"Дворец молодёжи"_s)
        return int(s);
    }
    return -1;
  }();
  window()->showStop(StopIndex(stop));
  auto* streets = window()->findChild<QListWidget*>(u"streets"_s);
  QVERIFY(streets->count() > 0);
  const QModelIndex street = streets->model()->index(0, 0);
  QVERIFY(streets->fontMetrics().horizontalAdvance(street.data().toString()) <
          streets->visualRect(street).width() - 20);
  askAt(streets, street);
  QVERIFY(QToolTip::text() != street.data().toString());
  QTRY_VERIFY(!QToolTip::isVisible());
}

void TestSchematicWindow::escapeCloses() {
  QVERIFY(open());
  QTest::keyClick(window(), Qt::Key_Escape);
  QVERIFY(!window()->isVisible());
  QVERIFY(open());
  QVERIFY(window()->isVisible());
}

QTEST_MAIN(TestSchematicWindow)
#include "tst_schematicwindow.moc"
