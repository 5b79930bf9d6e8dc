#include "app/UnitMain.h"

#include "ui_UnitMain.h"

#include "app/FindWindow.h"
#include "app/JourneyWindow.h"
#include "app/RecordText.h"
#include "app/SchematicWindow.h"
#include "app/Startup.h"
#include "controls/Accessible.h"
#include "controls/Align.h"
#include "controls/FixedFrame.h"
#include "controls/FormScale.h"
#include "controls/LineEdit.h"
#include "table/NamePrefix.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// The layout is drawn for a window font whose text is 13 pixels high (at 96 pixels per inch).
constexpr int kDesignTextHeight = 13;

const char kNotice[] =
    "Street Directory of Solvitinsk, written by its authors.\n"
    "Copyright (c) 2026. All rights reserved.";

// What Enter does in the search box while its text leaves the list empty.
const QString kSearchEverywhere = QStringLiteral("Enter — искать во всём справочнике");
// The most of the box's text the empty list's hint quotes.
constexpr int kHintQuote = 40;

// Gives every control whose layout sets `fontPixelSize` that size, scaled
// from the design density to `density`.
void applyPixelFonts(QWidget* form, qreal density) {
  QList<QWidget*> controls = form->findChildren<QWidget*>();
  controls.prepend(form);  // the window's own font first: the others inherit from it
  for (QWidget* control : controls) {
    const QVariant pixels = control->property("fontPixelSize");
    if (!pixels.isValid())
      continue;
    QFont font = control->font();
    font.setPixelSize(pixelSizeAtDensity(pixels.toInt(), density));
    control->setFont(font);
  }
}

}  // namespace

TFormMain::TFormMain(std::span<const std::uint8_t> block, std::span<const std::uint8_t> routes,
                     QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FormMain>()) {
  ui->setupUi(this);
  // A caption bar with only a close box, a fixed border, a normal taskbar entry.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  new TFixedFrame(this);  // the same asked of an X11 window manager in its own terms
  applyLayoutScale();

  dsStreets.setObjectName(QStringLiteral("dsStreets"));
  dsStreets.bindControls(this);
  connect(&dsStreets, &TStreetsDataLink::dataChange, this, &TFormMain::dsStreetsDataChange);
  // "Копировать запись" is offered while there is a street to copy.
  connect(&dsStreets, &TStreetsDataLink::dataChange, this,
          [this] { ui->actCopyRecord->setEnabled(cdsStreets.current() != nullptr); });
  connect(&dsStreets, &TStreetsDataLink::dataChange, this, &TFormMain::showEmptyListHint);
  connect(ui->Edit, &QLineEdit::textChanged, this, &TFormMain::EditChange);
  // After EditChange, so that it describes the table as that left it.
  connect(ui->Edit, &QLineEdit::textChanged, this, &TFormMain::describeMatches);
  setUpLineEdit(ui->Edit);
  connect(ui->SpeedButton1, &QAbstractButton::clicked, this, &TFormMain::SpeedButton1Click);
  connect(ui->RxGIFAnimator1, &TGifAnimator::clicked, this, &TFormMain::RxGIFAnimator1Click);
  connect(ui->actFind, &QAction::triggered, this, &TFormMain::actFindExecute);
  connect(ui->actFindAll, &QAction::triggered, this, &TFormMain::actFindAllExecute);
  connect(ui->actCopyRecord, &QAction::triggered, this, &TFormMain::actCopyRecordExecute);
  connect(ui->actJourney, &QAction::triggered, this, &TFormMain::actJourneyExecute);
  connect(ui->actSchematic, &QAction::triggered, this, &TFormMain::actSchematicExecute);
  // The schematic, once open, marks the stops of whichever street is current.
  connect(&dsStreets, &TStreetsDataLink::dataChange, this, [this] {
    if (schematicWindow_)
      schematicWindow_->showStreet(cdsStreets.current());
  });
  ui->Edit->installEventFilter(this);

  cdsStreets.open(block);
  routeNetwork_.open(routes);
  FormCreate();

  ui->DBGrid1->setFocus();
  placeOnScreen();
}

void TFormMain::placeOnScreen() {
  const QRect room = screen()->availableGeometry();
  const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), room);
  if (room.contains(centred)) {
    // The client area is centred: the frame a window manager adds is not
    // known before the first show.
    setGeometry(centred);
    return;
  }
  // On a screen smaller than the window, centred would put the title bar out
  // of reach: the frame's top left (a position with the frame) stays on the screen.
  move(std::max(centred.left(), room.left()), std::max(centred.top(), room.top()));
}

TFormMain::~TFormMain() = default;

void TFormMain::applyLayoutScale() {
  applyPixelFonts(this, screen()->logicalDotsPerInchY());
  const int textHeight = QFontMetrics(font()).height();
  if (textHeight != kDesignTextHeight)
    scaleWidgetTree(this, textHeight, kDesignTextHeight);
  setFixedSize(size());
  alignChildren(this, rect());
}

void TFormMain::dsStreetsDataChange() {
  ui->lab->setText(QString::fromStdString(cdsStreets.fieldText(StreetField::Descript)));
  setLabelText(ui->lCount,
               QString::asprintf("Запись %d из %d", cdsStreets.position(), cdsStreets.count()));
}

void TFormMain::EditChange(const QString& text) {
  // The header follows each step; the list and the panes only the last.
  const TStreetsDataLink::DeferControls controlsOnce(dsStreets);
  if (text.isEmpty()) {
    cdsStreets.filterOff();
    return;
  }
  // The condition is made first, so that nothing has changed should that fail.
  NamePrefix condition = NamePrefix::fromUtf8(text.toStdString());
  // The second step runs even when a handler of the first one fails: the
  // view always ends on the box's text. The failure is then passed on.
  std::exception_ptr failure;
  try {
    cdsStreets.filterOn();
  } catch (...) {
    failure = std::current_exception();
  }
  cdsStreets.setFilterCondition(std::move(condition));
  if (failure)
    std::rethrow_exception(failure);
}

void TFormMain::describeMatches(const QString& text) {
  // Only a search in the window the user works in: a street chosen in the
  // find window empties the box too, and "all streets, the first …" would be
  // said over the street chosen there.
  if (!isActiveWindow())
    return;
  const int count = cdsStreets.count();
  const QString first = QString::fromStdString(cdsStreets.fieldText(StreetField::Descript));
  if (text.isEmpty())
    matches_.announce(QStringLiteral("Все улицы, %1, первая — %2").arg(count).arg(first));
  else if (count == 0)
    matches_.announce(QStringLiteral("Не найдено ни одной улицы. ") + kSearchEverywhere);
  else
    matches_.announce(QStringLiteral("Найдено %1, первая — %2").arg(count).arg(first));
}

void TFormMain::showEmptyListHint() {
  const QString text = ui->Edit->text();
  if (cdsStreets.count() > 0 || text.isEmpty()) {
    ui->DBGrid1->setEmptyText(QString());
    return;
  }
  const QString quoted = text.size() > kHintQuote ? text.left(kHintQuote) + u'…' : text;
  ui->DBGrid1->setEmptyText(QStringLiteral("Нет улиц на «%1». ").arg(quoted) + kSearchEverywhere);
}

void TFormMain::SpeedButton1Click() {
  ui->Edit->clear();
}

void TFormMain::RxGIFAnimator1Click() {
  // One notice at a time: a click while it is open brings it to the front.
  // Opening another would nest one more loop per click until the stack ran out.
  if (notice_) {
    notice_->raise();
    notice_->activateWindow();
    return;
  }
  // The notice has no owner, so the main window stays usable while it is open;
  // the handler returns when it is closed.
  QMessageBox notice(QMessageBox::Information, QCoreApplication::applicationName(),
                     QString::fromUtf8(kNotice), QMessageBox::Ok);
  notice.setWindowModality(Qt::NonModal);
  notice.setAttribute(Qt::WA_QuitOnClose, false);
  notice_ = &notice;
  QEventLoop untilClosed;
  connect(&notice, &QMessageBox::finished, &untilClosed, &QEventLoop::quit);
  notice.show();
  untilClosed.exec();
}

void TFormMain::FormCreate() {}

void TFormMain::actFindExecute() {
  ui->Edit->setFocus(Qt::ShortcutFocusReason);
  ui->Edit->selectAll();
}

void TFormMain::actFindAllExecute() {
  findWindow()->open();
}

TFindWindow* TFormMain::findWindow() {
  if (!findWindow_) {
    findWindow_ = new TFindWindow(cdsStreets, recordCaptions(), this);
    findWindow_->setObjectName(QStringLiteral("FindWindow"));
    connect(findWindow_, &TFindWindow::streetChosen, this, &TFormMain::FindWindowStreetChosen);
    findWindow_->addResultsAction(ui->actJourney);
    findWindow_->addResultsAction(ui->actSchematic);
    connect(findWindow_, &TFindWindow::directionsPartChosen, this,
            &TFormMain::FindWindowDirectionsPartChosen);
  }
  return findWindow_;
}

void TFormMain::actJourneyExecute() {
  if (!journeyWindow_) {
    journeyWindow_ = new TJourneyWindow(cdsStreets, routeNetwork_, this);
    journeyWindow_->setObjectName(QStringLiteral("JourneyWindow"));
    connect(journeyWindow_, &TJourneyWindow::streetChosen, this,
            &TFormMain::FindWindowStreetChosen);
    connect(journeyWindow_, &TJourneyWindow::journeyChosen, this,
            [this](const std::vector<JourneyLeg>& legs) { showSchematic()->showJourney(legs); });
    journeyWindow_->addOptionsAction(ui->actSchematic);
  }
  journeyWindow_->open(currentStreetRow());
}

std::optional<int> TFormMain::currentStreetRow() const {
  const StreetRecord* current = cdsStreets.current();
  // A scan of the name order, once per opening of a window.
  for (int row = 0; current && row < cdsStreets.recordCount(); ++row) {
    if (&cdsStreets.recordInNameOrder(row) == current)
      return row;
  }
  return std::nullopt;
}

void TFormMain::actSchematicExecute() {
  showSchematic();
}

TSchematicWindow* TFormMain::showSchematic() {
  if (!schematicWindow_) {
    // A block that cannot be read throws before anything is kept.
    schematicWindow_ =
        new TSchematicWindow(cdsStreets, routeNetwork_, carriedSchematicBlock(), this);
    schematicWindow_->setObjectName(QStringLiteral("SchematicWindow"));
    connect(schematicWindow_, &TSchematicWindow::streetChosen, this,
            &TFormMain::FindWindowStreetChosen);
    schematicWindow_->showStreet(cdsStreets.current());
  }
  schematicWindow_->open();
  return schematicWindow_;
}

void TFormMain::actCopyRecordExecute() {
  if (const StreetRecord* record = cdsStreets.current())
    copyRecord(*record, recordCaptions());
}

TRecordCaptions TFormMain::recordCaptions() const {
  // The captions over the panes, without the space they begin with.
  return {QString(), ui->StaticText3->text().trimmed(), ui->StaticText2->text().trimmed(),
          ui->StaticText4->text().trimmed()};
}

void TFormMain::FindWindowStreetChosen(int row) {
  // The list and the panes show the chosen street only, not the first one on the way.
  const TStreetsDataLink::DeferControls controlsOnce(dsStreets);
  const StreetRecord* chosen = &cdsStreets.recordInNameOrder(row);
  int inView = 0;
  while (inView < cdsStreets.count() && &cdsStreets.recordAt(inView) != chosen)
    ++inView;
  if (inView == cdsStreets.count()) {
    ui->Edit->clear();  // EditChange switches the filter off: the whole list, in name order
    inView = row;
  }
  cdsStreets.goTo(inView);
}

void TFormMain::FindWindowDirectionsPartChosen(int at, int length) {
  ui->DBMemo2->selectPart(at, length);
}

bool TFormMain::EditKeyDown(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Escape:
      if (ui->Edit->text().isEmpty())
        return false;
      ui->Edit->clear();  // EditChange brings the whole list back
      return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A text no name begins with may stand in other texts or be a typo.
      if (cdsStreets.count() == 0 && !ui->Edit->text().isEmpty()) {
        findWindow()->openFor(ui->Edit->text());
        return true;
      }
      // The list keeps Tab, so these are the keyboard's way into it; its
      // current row stays.
      ui->DBGrid1->setFocus(Qt::OtherFocusReason);
      return true;
    default:
      return false;
  }
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->Edit && event->type() == QEvent::KeyPress)
    return EditKeyDown(*static_cast<QKeyEvent*>(event));
  return QWidget::eventFilter(watched, event);
}
