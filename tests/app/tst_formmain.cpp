// The main window as laid out: every control where the layout puts it, the
// first display and the keyboard.

#include "ShownForm.h"
#include "controls/BevelPanel.h"
#include "controls/CaptionBar.h"
#include "controls/NavigatorBar.h"
#include "controls/RecordGrid.h"
#include "tests/support/Contrast.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QtMath>

#include <map>

#include <algorithm>

namespace {

// A control's rectangle in its parent's client coordinates, as the layout gives them.
QRect clientGeometry(const QWidget* control) {
  return control->geometry().translated(-control->parentWidget()->contentsRect().topLeft());
}

// The layout is drawn for 96 pixels per inch and a 13-pixel text height; at
// another density fonts follow the density and the layout the text height.
int density() {
  return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}
int atDensity(int pixels) {
  return (pixels * density() * 2 + 96) / (2 * 96);
}
int textHeight(const QWidget* form) {
  return QFontMetrics(form->font()).height();
}
int scaled(int value, int height) {
  return (value * height * 2 + 13) / (2 * 13);
}

// The density the desktop asks for: Qt's scale factor times the density it
// leaves for the program.
int platformDensity(const QWidget* form) {
  return qRound(form->screen()->logicalDotsPerInchY() * form->devicePixelRatioF());
}

// The run of pixels of one colour that passes through `inside` across a line
// (`along` is the line's own direction): its length in pixels.
int lineWidth(const QImage& image, QPoint inside, Qt::Orientation along) {
  const QPoint step = along == Qt::Horizontal ? QPoint(0, 1) : QPoint(1, 0);
  const QRgb color = image.pixel(inside);
  int width = 1;
  for (const QPoint direction : {step, -step}) {
    for (QPoint p = inside + direction; image.valid(p) && image.pixel(p) == color; p += direction)
      ++width;
  }
  return width;
}

int rowOfStreet(const StreetTable& table, int street) {
  for (int row = 0; row < table.count(); ++row) {
    if (table.recordAt(row).street == street)
      return row;
  }
  return -1;
}

}  // namespace

class TestFormMain : public QObject {
  Q_OBJECT

 public:
  // QTest calls this before it creates the application object, as main() does.
  static void initMain() { setUpScreenScaling(); }

 private slots:
  void initTestCase() { setUpApplication(); }
  void init() { QVERIFY(form_.show()); }
  void cleanup() { form_.close(); }

  void controls_data();
  void controls();
  void window();
  void titleBarStaysOnTheScreen();
  void deviceSize();
  void linesAreWholeDevicePixels();
  void firstDisplay();
  void panesOfParticularStreets();
  void listKeys_data();
  void listKeys();
  void tabStaysInList();
  void focusOrder();
  void onlyTheAnimationHasATooltip();
  void textsReadableUnderADarkPalette_data();
  void textsReadableUnderADarkPalette();
  void standardMenusAreRussian_data();
  void standardMenusAreRussian();
  void navigatorRepeats();

 private:
  QWidget* widget(const char* name) const { return form_.find(name); }
  const StreetTable& table() const { return form_->streets(); }

  ShownForm form_;
};

void TestFormMain::controls_data() {
  QTest::addColumn<QString>("className");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("placement");
  QTest::addColumn<QString>("align");
  QTest::addColumn<QVariantMap>("settings");

  using Settings = std::initializer_list<std::pair<const char*, QVariant>>;
  auto row = [](const char* name, const char* cls, const char* parent, QRect rect,
                const char* align, Settings settings = {}) {
    QVariantMap map;
    for (const auto& [property, value] : settings)
      map.insert(QString::fromLatin1(property), value);
    QTest::newRow(name) << QString::fromLatin1(cls) << QString::fromLatin1(parent) << rect
                        << QString::fromLatin1(align) << map;
  };
  const QString lowered = QStringLiteral("pbLowered");
  const QString none = QStringLiteral("pbNone");
  row("Panel1", "TBevelPanel", "FormMain", {0, 0, 635, 65}, "top",
      {{"BevelOuter", none}, {"SunkenBorder", true}});
  row("GradientBox1", "TGradientBox", "Panel1", {0, 0, 631, 61}, "fill", {{"ColorCount", 128}});
  row("RxGIFAnimator1", "TGifAnimator", "Panel1", {0, 0, 30, 60}, "",
      {{"fileName", QStringLiteral(":/flame.gif")}});
  row("lab", "TShadowLabel", "Panel1", {40, 8, 449, 45}, "");
  row("lCount", "QLabel", "Panel1", {492, 44, 129, 13}, "");
  row("DBNavigator1", "TNavigatorBar", "Panel1", {492, 8, 128, 32}, "",
      {{"dataSource", QStringLiteral("dsStreets")}});
  row("Panel2", "TBevelPanel", "FormMain", {0, 65, 185, 304}, "left",
      {{"BevelOuter", lowered}, {"BorderWidth", 1}});
  row("StaticText1", "TCaptionBar", "Panel2", {2, 2, 181, 17}, "top",
      {{"text", QStringLiteral(" Название улицы:")}});
  row("DBGrid1", "TRecordGrid", "Panel2", {2, 45, 181, 257}, "fill",
      {{"dataSource", QStringLiteral("dsStreets")}, {"dataField", QStringLiteral("DESCRIPT")}});
  row("Panel7", "TBevelPanel", "Panel2", {2, 19, 181, 26}, "top", {{"BevelOuter", lowered}});
  row("SpeedButton1", "TFlatButton", "Panel7", {159, 3, 19, 19}, "");
  row("Edit", "QLineEdit", "Panel7", {3, 3, 154, 19}, "", {{"frame", false}, {"text", QString()}});
  row("Panel3", "TBevelPanel", "FormMain", {185, 65, 450, 304}, "fill", {{"BevelOuter", none}});
  row("Panel4", "TBevelPanel", "Panel3", {0, 220, 450, 84}, "fill", {{"BevelOuter", lowered}});
  row("s", "TMemoPane", "Panel4", {1, 1, 448, 82}, "fill",
      {{"dataSource", QStringLiteral("dsStreets")}, {"dataField", QStringLiteral("NAMEDESC")}});
  row("Panel5", "TBevelPanel", "Panel3", {0, 17, 450, 56}, "top", {{"BevelOuter", lowered}});
  row("DBMemo1", "TMemoPane", "Panel5", {1, 1, 448, 54}, "fill",
      {{"dataSource", QStringLiteral("dsStreets")}, {"dataField", QStringLiteral("GEOCONT")}});
  row("Panel6", "TBevelPanel", "Panel3", {0, 90, 450, 113}, "top", {{"BevelOuter", lowered}});
  row("DBMemo2", "TMemoPane", "Panel6", {1, 1, 448, 111}, "fill",
      {{"dataSource", QStringLiteral("dsStreets")}, {"dataField", QStringLiteral("GEOPLACE")}});
  row("StaticText2", "TCaptionBar", "Panel3", {0, 73, 450, 17}, "top",
      {{"text", QStringLiteral(" Проезд:")}});
  row("StaticText3", "TCaptionBar", "Panel3", {0, 0, 450, 17}, "top",
      {{"text", QStringLiteral(" Месторасположение:")}});
  row("StaticText4", "TCaptionBar", "Panel3", {0, 203, 450, 17}, "top",
      {{"text", QStringLiteral(" Описание:")}});
}

void TestFormMain::controls() {
  QFETCH(QString, className);
  QFETCH(QString, parent);
  QFETCH(QRect, placement);
  QFETCH(QString, align);
  QFETCH(QVariantMap, settings);

  const QWidget* control = widget(QTest::currentDataTag());
  QVERIFY(control);
  QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
  QCOMPARE(control->parentWidget()->objectName(), parent);
  const int height = textHeight(form_.get());
  const QRect expected(scaled(placement.x(), height), scaled(placement.y(), height),
                       scaled(placement.width(), height), scaled(placement.height(), height));
  if (height == 13) {
    QCOMPARE(clientGeometry(control), expected);
  } else {
    // Aligned controls are glued again after scaling; an edge may move by the
    // rounding, and by what the panels' 2-pixel insets (borders and bevels,
    // which stay whole pixels) would have grown.
    const int tolerance = 1 + scaled(2, height) - 2;
    const QRect actual = clientGeometry(control);
    for (const auto& [a, e] : {std::pair{actual.left(), expected.left()},
                               {actual.top(), expected.top()},
                               {actual.right(), expected.right()},
                               {actual.bottom(), expected.bottom()}}) {
      QVERIFY2(qAbs(a - e) <= tolerance, qPrintable(QStringLiteral("%1 %2").arg(a).arg(e)));
    }
  }
  QCOMPARE(control->property("align").toString(), align);
  for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
    QCOMPARE(control->property(it.key().toLatin1()).toString(), it.value().toString());
  }
}

void TestFormMain::window() {
  QCOMPARE(form_->objectName(), QStringLiteral("FormMain"));
  QCOMPARE(form_->windowTitle(), QStringLiteral("Справочник улиц г. Сольвитинска"));
  const int height = textHeight(form_.get());
  QCOMPARE(form_->size(), QSize(scaled(635, height), scaled(369, height)));
  QCOMPARE(form_->minimumSize(), form_->maximumSize());  // not resizable
  const QRect screen = form_->screen()->availableGeometry();
  QVERIFY(qAbs(form_->geometry().center().x() - screen.center().x()) <= 1);
  QVERIFY(qAbs(form_->geometry().center().y() - screen.center().y()) <= 1);
  const Qt::WindowFlags flags = form_->windowFlags();
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  QCOMPARE(form_->windowType(), Qt::Window);  // not a tool window, which can lose its taskbar entry
  QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Справочник улиц"));
  QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("ru.solvitinsk.Streets"));
  // The caption's icon: the icon's 32-pixel design (the same pixels as the
  // ICO, which the resources' tests check), clear corners, an opaque middle.
  const QImage icon = form_->windowIcon().pixmap(QSize(32, 32), 1.0).toImage();
  QCOMPARE(icon.size(), QSize(32, 32));
  QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
  QCOMPARE(qAlpha(icon.pixel(16, 16)), 255);

  if (density() == 96)
    QCOMPARE(height, 13);
  QCOMPARE(form_->font().pixelSize(), atDensity(11));
  const QFont labFont = widget("lab")->font();
  QCOMPARE(labFont.family(), QStringLiteral("Arial"));
  QCOMPARE(labFont.pixelSize(), atDensity(27));
  QVERIFY(labFont.bold());
  QCOMPARE(form_.find<QLabel>("lCount")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// Centred on the screen's free area where the window fits; on a screen too
// small for it, centred along a side that fits, and its frame's top left (the
// title bar, by which the user moves it) on the screen.
void TestFormMain::titleBarStaysOnTheScreen() {
  const QRect room = form_->screen()->availableGeometry();
  const QRect client = form_->geometry();
  const QRect frame = form_->frameGeometry();
  QVERIFY2(room.contains(frame.topLeft()),
           qPrintable(QStringLiteral("frame at %1, %2").arg(frame.left()).arg(frame.top())));
  const auto placed = [](int start, int length, int roomStart, int roomLength, int frameStart) {
    return length <= roomLength ? qAbs(2 * start + length - (2 * roomStart + roomLength)) <= 2
                                : frameStart == roomStart;
  };
  QVERIFY(placed(client.left(), client.width(), room.left(), room.width(), frame.left()));
  QVERIFY(placed(client.top(), client.height(), room.top(), room.height(), frame.top()));
}

// What the desktop shows, in its own pixels: Qt scales by whole factors only
// and the layout's density rule does the rest.
void TestFormMain::deviceSize() {
  const std::map<int, QSize> clientArea = {
      {96, {635, 369}}, {120, {782, 454}}, {144, {977, 568}}, {192, {1270, 738}}};
  const int desktopDensity = platformDensity(form_.get());
  const auto expected = clientArea.find(desktopDensity);
  QVERIFY2(expected != clientArea.end(), qPrintable(QString::number(desktopDensity)));
  QCOMPARE(form_->size() * form_->devicePixelRatioF(), expected->second);
  QCOMPARE(form_->grab().toImage().size(), expected->second);
}

// Every one-pixel line of the layout is one pixel wide on the desktop (two at
// 192 pixels per inch, where Qt doubles everything): bevels, borders and the
// list's grid lines, wherever they fall.
void TestFormMain::linesAreWholeDevicePixels() {
  const int linePixels = platformDensity(form_.get()) / 96;
  const qreal ratio = form_->devicePixelRatioF();
  const QImage image = form_->grab().toImage();
  // A line one layout pixel wide, and one of its pixels.
  struct Line {
    QString name;
    QPoint inside;  // in the window's layout pixels
    Qt::Orientation along;
  };
  std::vector<Line> lines;
  // The top and left lines `inset` pixels inside `area` of `control`, taken at their middle.
  const auto addEdges = [&](const QWidget* control, const QRect& area, int inset) {
    const QPoint origin = control->mapTo(form_.get(), area.topLeft());
    const QString name = control->objectName();
    lines.push_back(
        {name + QStringLiteral(" top"), origin + QPoint(area.width() / 2, inset), Qt::Horizontal});
    lines.push_back(
        {name + QStringLiteral(" left"), origin + QPoint(inset, area.height() / 2), Qt::Vertical});
  };
  for (const auto* panel : form_->findChildren<TBevelPanel*>()) {
    if (panel->bevelOuter() == TBevelPanel::pbLowered)
      addEdges(panel, panel->contentsRect(), 0);
  }
  const auto* header = form_.find("Panel1");
  addEdges(header, header->rect(), 0);
  addEdges(header, header->rect(), 1);
  for (const auto* caption : form_->findChildren<TCaptionBar*>()) {
    addEdges(caption, caption->rect(), 0);
    lines.push_back(
        {caption->objectName() + QStringLiteral(" bottom"),
         caption->mapTo(form_.get(), QPoint(caption->width() / 2, caption->height() - 1)),
         Qt::Horizontal});
  }
  const auto* grid = form_.find<TRecordGrid>("DBGrid1");
  for (int row = 0; row < 3; ++row) {
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    lines.push_back({QStringLiteral("grid line below row %1").arg(row),
                     grid->viewport()->mapTo(
                         form_.get(), QPoint(grid->viewport()->width() / 2, cell.bottom() + 1)),
                     Qt::Horizontal});
  }
  for (const Line& line : lines) {
    // The device pixel under the middle of the layout pixel.
    const QPoint device(qFloor((line.inside.x() + 0.5) * ratio),
                        qFloor((line.inside.y() + 0.5) * ratio));
    const int width = lineWidth(image, device, line.along);
    QVERIFY2(width == linePixels,
             qPrintable(QStringLiteral("%1: %2 pixels").arg(line.name).arg(width)));
  }
}

void TestFormMain::firstDisplay() {
  auto* grid = form_.find<TRecordGrid>("DBGrid1");
  QCOMPARE(QApplication::focusWidget(), grid);
  QCOMPARE(grid->model()->rowCount(), 1331);
  QCOMPARE(grid->currentIndex().row(), 0);
  QVERIFY(grid->selectionModel()->isRowSelected(0, {}));
  QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("1905 года"));
  QVERIFY(grid->horizontalHeader()->isHidden());
  QVERIFY(grid->verticalHeader()->isHidden());
  QVERIFY(grid->showGrid());
  QCOMPARE(grid->frameShape(), QFrame::NoFrame);
  QCOMPARE(grid->columnWidth(0), 64 * grid->fontMetrics().horizontalAdvance(QLatin1Char('0')) + 4);

  QCOMPARE(form_.find<QWidget>("lab")->property("text").toString(), QStringLiteral("1905 года"));
  QCOMPARE(form_.find<QLabel>("lCount")->text(), QStringLiteral("Запись 1 из 1331"));

  auto* navigator = form_.find<TNavigatorBar>("DBNavigator1");
  QVERIFY(!navigator->button(TNavigateButton::First)->isEnabled());
  QVERIFY(!navigator->button(TNavigateButton::Prior)->isEnabled());
  QVERIFY(navigator->button(TNavigateButton::Next)->isEnabled());
  QVERIFY(navigator->button(TNavigateButton::Last)->isEnabled());
  QCOMPARE(navigator->findChildren<QAbstractButton*>().size(), 4);

  const StreetRecord& first = table().recordAt(0);
  QCOMPARE(form_.find<QPlainTextEdit>("DBMemo1")->toPlainText(),
           QString::fromStdString(StreetTable::fieldText(first, StreetField::Geocont)));
  QVERIFY(!form_.find<QPlainTextEdit>("DBMemo1")->toPlainText().isEmpty());
  QCOMPARE(form_.find<QPlainTextEdit>("DBMemo2")->toPlainText(),
           QString::fromStdString(StreetTable::fieldText(first, StreetField::Geoplace)));
  QVERIFY(!first.namedesc);
  QCOMPARE(form_.find<QPlainTextEdit>("s")->toPlainText(), QString());
}

void TestFormMain::panesOfParticularStreets() {
  auto* grid = form_.find<TRecordGrid>("DBGrid1");
  auto* directions = form_.find<QPlainTextEdit>("DBMemo2");

  const int withLineFeed = rowOfStreet(table(), 5620);
  QVERIFY(withLineFeed >= 0);
  emit grid->rowClicked(withLineFeed);
  QCOMPARE(directions->document()->blockCount(), 2);
  QCOMPARE(directions->document()->firstBlock().text().size(), 155);

  int withoutDirections = -1;
  for (int row = 0; row < table().count(); ++row) {
    if (!table().recordAt(row).geoplace)
      withoutDirections = row;
  }
  QVERIFY(withoutDirections >= 0);
  emit grid->rowClicked(withoutDirections);
  QCOMPARE(directions->toPlainText(), QString());
  QCOMPARE(grid->currentIndex().row(), withoutDirections);
}

void TestFormMain::listKeys_data() {
  QTest::addColumn<int>("startRow");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("expectedRow");  // -1: start + one page, -2: start − one page
  const int none = Qt::NoModifier;
  QTest::newRow("down") << 5 << int(Qt::Key_Down) << none << 6;
  QTest::newRow("up") << 5 << int(Qt::Key_Up) << none << 4;
  QTest::newRow("up at the first") << 0 << int(Qt::Key_Up) << none << 0;
  QTest::newRow("page down") << 5 << int(Qt::Key_PageDown) << none << -1;
  QTest::newRow("page up") << 100 << int(Qt::Key_PageUp) << none << -2;
  QTest::newRow("page up near the first") << 2 << int(Qt::Key_PageUp) << none << 0;
  QTest::newRow("home") << 50 << int(Qt::Key_Home) << none << 0;
  QTest::newRow("ctrl+home") << 50 << int(Qt::Key_Home) << int(Qt::ControlModifier) << 0;
  QTest::newRow("end") << 50 << int(Qt::Key_End) << none << 1330;
  QTest::newRow("ctrl+end") << 50 << int(Qt::Key_End) << int(Qt::ControlModifier) << 1330;
  QTest::newRow("down at the last") << 1330 << int(Qt::Key_Down) << none << 1330;
}

void TestFormMain::listKeys() {
  QFETCH(int, startRow);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(int, expectedRow);
  auto* grid = form_.find<TRecordGrid>("DBGrid1");
  emit grid->rowClicked(startRow);
  if (expectedRow == -1)
    expectedRow = startRow + grid->pageRows();
  if (expectedRow == -2)
    expectedRow = startRow - grid->pageRows();
  QVERIFY(grid->pageRows() > 1);

  QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(table().position(), expectedRow + 1);
  QCOMPARE(grid->currentIndex().row(), expectedRow);
  QVERIFY(grid->visualRect(grid->currentIndex()).intersects(grid->viewport()->rect()));
}

void TestFormMain::tabStaysInList() {
  auto* grid = form_.find<TRecordGrid>("DBGrid1");
  QTest::keyClick(grid, Qt::Key_Tab);
  QCOMPARE(table().position(), 2);
  QCOMPARE(QApplication::focusWidget(), grid);
  QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(table().position(), 1);
  QCOMPARE(QApplication::focusWidget(), grid);

  // Tab at the last street stays there rather than wrapping round.
  QTest::keyClick(grid, Qt::Key_End);
  QTest::keyClick(grid, Qt::Key_Tab);
  QCOMPARE(table().position(), table().count());
  QVERIFY(table().atEnd());
}

void TestFormMain::focusOrder() {
  widget("Edit")->setFocus();
  const char* order[] = {"s", "DBMemo1", "DBMemo2", "DBGrid1"};
  for (const char* name : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
  }
  widget("DBMemo2")->setFocus();
  const char* back[] = {"DBMemo1", "s", "Edit"};
  for (const char* name : back) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
  }
  for (const char* name : {"DBNavigator1", "SpeedButton1", "RxGIFAnimator1", "Panel1",
                           "StaticText1", "lab", "lCount"}) {
    QCOMPARE(widget(name)->focusPolicy(), Qt::NoFocus);
  }
}

void TestFormMain::onlyTheAnimationHasATooltip() {
  QCOMPARE(widget("RxGIFAnimator1")->toolTip(),
           QStringLiteral("Да гори оно... таким-то пламенем!!!"));
  for (const QWidget* control : form_->findChildren<QWidget*>()) {
    if (control->objectName() != QLatin1String("RxGIFAnimator1")) {
      QVERIFY2(control->toolTip().isEmpty(), qPrintable(control->objectName()));
    }
  }
}

// Under a dark desktop palette (the colours Qt derives from a dark button
// face) every text of the window stands out from what it is drawn on: the
// strongest contrast against the control's commonest colour reaches 4.5, or
// 3 for the big name (large text).
void TestFormMain::textsReadableUnderADarkPalette_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<double>("least");
  QTest::newRow("name") << QStringLiteral("lab") << 3.0;
  for (const char* name : {"lCount", "StaticText1", "StaticText2", "StaticText3", "StaticText4",
                           "Edit", "DBGrid1", "DBMemo1", "DBMemo2", "s"})
    QTest::newRow(name) << QString::fromLatin1(name) << 4.5;
}

void TestFormMain::textsReadableUnderADarkPalette() {
  QFETCH(QString, control);
  QFETCH(double, least);
  form_->setPalette(QPalette(QColor(53, 53, 53)));
  int noted = 0;  // a street with a name note, so that every pane shows text
  while (StreetTable::fieldText(table().recordAt(noted), StreetField::Namedesc).empty())
    ++noted;
  // Searching for its whole name makes it the first and current street.
  form_.find<QLineEdit>("Edit")->setText(QString::fromStdString(
      StreetTable::fieldText(table().recordAt(noted), StreetField::Descript)));
  QVERIFY(!StreetTable::fieldText(*table().current(), StreetField::Namedesc).empty());
  auto* target = form_->findChild<QWidget*>(control);
  QVERIFY(target);
  // The text of a pane or the list lies in its viewport, clear of the scroll bars.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(target))
    target = area->viewport();
  const QImage image = target->grab().toImage();

  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ++counts[image.pixel(x, y)];
  QRgb commonest = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > counts.value(commonest))
      commonest = it.key();
  double strongest = 1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    strongest = std::max(strongest, contrast(QColor(it.key()), QColor(commonest)));
  QVERIFY2(strongest >= least, QByteArray::number(strongest));
}

// The context menus Qt builds for the search box and the panes speak
// Russian, like everything else in the window.
void TestFormMain::standardMenusAreRussian_data() {
  QTest::addColumn<QString>("control");
  QTest::newRow("search box") << QStringLiteral("Edit");
  QTest::newRow("name note") << QStringLiteral("s");
  QTest::newRow("location") << QStringLiteral("DBMemo1");
  QTest::newRow("directions") << QStringLiteral("DBMemo2");
}

void TestFormMain::standardMenusAreRussian() {
  QFETCH(QString, control);
  auto* target = form_->findChild<QWidget*>(control);
  QVERIFY(target);
  // A pane's menu belongs to its viewport, where the user clicks.
  if (auto* pane = qobject_cast<QAbstractScrollArea*>(target))
    target = pane->viewport();

  // The menu pops up and the event returns, as after a right click.
  const QPoint inside(5, 5);
  QContextMenuEvent request(QContextMenuEvent::Mouse, inside, target->mapToGlobal(inside));
  QApplication::sendEvent(target, &request);
  QWidget* menu = QApplication::activePopupWidget();
  QVERIFY(menu);
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator())
      texts.append(action->text().section(u'\t', 0, 0));  // without the shortcut
  }
  menu->close();

  QVERIFY2(texts.contains(QStringLiteral("&Копировать")), qPrintable(texts.join(u'|')));
  QVERIFY(texts.contains(QStringLiteral("Выделить всё")));
  static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
  for (const QString& text : texts)
    QVERIFY2(text.contains(cyrillic), qPrintable(text));
}

void TestFormMain::navigatorRepeats() {
  auto* navigator = form_.find<TNavigatorBar>("DBNavigator1");
  for (TNavigateButton which : {TNavigateButton::Prior, TNavigateButton::Next}) {
    const QAbstractButton* button = navigator->button(which);
    QVERIFY(button->autoRepeat());
    QCOMPARE(button->autoRepeatDelay(), 400);
    QCOMPARE(button->autoRepeatInterval(), 100);
  }
  for (TNavigateButton which : {TNavigateButton::First, TNavigateButton::Last}) {
    QVERIFY(!navigator->button(which)->autoRepeat());
  }
  // The buttons move the table.
  QTest::mouseClick(navigator->button(TNavigateButton::Last), Qt::LeftButton);
  QCOMPARE(table().position(), 1331);
  QTest::mouseClick(navigator->button(TNavigateButton::Prior), Qt::LeftButton);
  QCOMPARE(table().position(), 1330);
}

QTEST_MAIN(TestFormMain)
#include "tst_formmain.moc"
