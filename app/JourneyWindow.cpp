/*
 * Joins two street fields to the journey planner and shows its answer as a list of paragraphs.
 * Each change of a field leads to planAnew(), which describes both ends, replaces plan_, refills
 * the list and enables or disables the actions. The list's rows and plan_ describe the same
 * answer, and chosenOption() ties the current row to an option of the plan. Copying and printing
 * take their text from the list and the descriptions, while the schematic gets the legs from plan_
 * itself.
 */
#include "app/JourneyWindow.h"

#include "ui_JourneyWindow.h"

#include "app/PlaceField.h"
#include "controls/Accessible.h"
#include "controls/LineEdit.h"
#include "controls/PlaceBeside.h"
#include "table/Cp1251.h"
#include "table/HouseRanges.h"
#include "table/JourneyText.h"
#include "table/LocationText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringListModel>
#include <QTextDocument>

namespace {

constexpr int kGap = 8;  // between the main window and this one

// For text that is UTF-8 already; raw record text goes through fromCp1251() instead. Mixing the
// two up garbles Cyrillic letters.
QString utf8(const std::string& text) {
  return QString::fromStdString(text);
}

QString fromCp1251(std::string_view text) {
  return QString::fromStdString(cp1251::toUtf8(text));
}

// "дома 45–83", "дом 63".
QString rangeText(const HouseRange& range) {
  return range.first == range.last ? QStringLiteral("дом %1").arg(range.first)
                                   : QStringLiteral("дома %1–%2").arg(range.first).arg(range.last);
}

}  // namespace

TJourneyWindow::TJourneyWindow(const StreetTable& table, const RouteNetwork& network,
                               QWidget* mainWindow)
    : QWidget(mainWindow),
      ui(std::make_unique<Ui::JourneyWindow>()),
      table_(table),
      search_(table),
      planner_(table, network) {
  // Creates the controls that the rest of the constructor uses, so it comes first.
  ui->setupUi(this);
  // A window of its own that the window system keeps above its owner.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_QuitOnClose, false);
  for (QLineEdit* field : {ui->from, ui->to}) {
    setUpLineEdit(field);
    // Room for a long name and a house, even when the window stands narrowed.
    field->setMinimumWidth(28 * field->fontMetrics().averageCharWidth());
  }
  // The fields, the options model and the selection model that setModel() brings must exist before
  // connectControls() and planAnew() use them.
  from_ = new TPlaceField(ui->from, search_, this);
  to_ = new TPlaceField(ui->to, search_, this);
  options_ = new QStringListModel(this);
  ui->options->setModel(options_);
  // On a crowded screen the window may be as short as two lines of options.
  ui->options->setMinimumHeight(2 * ui->options->fontMetrics().lineSpacing() +
                                2 * (ui->options->frameWidth() + ui->options->spacing()));
  opener_ = new TOpenBeside(this, kGap);
  announceCurrentItemOnFocus(ui->options);
  connectControls();
  planAnew();
  // Called outright, since planAnew() leaves an unchanged list alone: when the list is empty
  // before and after, no reset comes to switch the schematic's controls off.
  offerChosenOption();
}

TJourneyWindow::~TJourneyWindow() = default;

void TJourneyWindow::connectControls() {
  connect(from_, &TPlaceField::changed, this, &TJourneyWindow::planAnew);
  connect(to_, &TPlaceField::changed, this, &TJourneyWindow::planAnew);
  connect(ui->swap, &QAbstractButton::clicked, this, &TJourneyWindow::swapEnds);
  connect(ui->actShowFrom, &QAction::triggered, this, [this] { showEnd(*from_); });
  connect(ui->actShowTo, &QAction::triggered, this, [this] { showEnd(*to_); });
  connect(ui->actCopy, &QAction::triggered, this, &TJourneyWindow::copyChosen);
  // The buttons only trigger their actions, so menu, shortcut and button share one path, and a
  // disabled action does nothing.
  connect(ui->copy, &QAbstractButton::clicked, ui->actCopy, &QAction::trigger);
  connect(ui->actCopyAll, &QAction::triggered, this,
          [this] { QGuiApplication::clipboard()->setText(journeyText(std::nullopt)); });
  connect(ui->actPrint, &QAction::triggered, this, &TJourneyWindow::printWithDialog);
  connect(ui->print, &QAbstractButton::clicked, ui->actPrint, &QAction::trigger);
  connect(ui->actShowOnSchematic, &QAction::triggered, this, [this] {
    if (const auto option = chosenOption())
      emit journeyChosen(plan_->options[std::size_t(*option)].legs);
  });
  connect(ui->showOnSchematic, &QAbstractButton::clicked, ui->actShowOnSchematic,
          &QAction::trigger);
  // A new list of options has no current one: the model's reset says so too.
  connect(ui->options->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TJourneyWindow::offerChosenOption);
  connect(options_, &QAbstractItemModel::modelReset, this, &TJourneyWindow::offerChosenOption);
  connect(ui->actClose, &QAction::triggered, this, &QWidget::close);
}

void TJourneyWindow::addOptionsAction(QAction* action) {
  ui->options->addAction(action);
}

// Gives a row that is sure to index plan_->options. The list may also hold a paragraph that stands
// for no option: with no options in the plan, row 0 is not below 0 and the result is empty.
std::optional<int> TJourneyWindow::chosenOption() const {
  const QModelIndex current = ui->options->currentIndex();
  if (!plan_ || !current.isValid() || std::size_t(current.row()) >= plan_->options.size())
    return std::nullopt;
  return current.row();
}

void TJourneyWindow::offerChosenOption() {
  const bool chosen = chosenOption().has_value();
  ui->actShowOnSchematic->setEnabled(chosen);
  ui->showOnSchematic->setEnabled(chosen);
}

void TJourneyWindow::open(std::optional<int> street) {
  // Visibility is tested before open() shows the window. A window already on screen keeps the
  // destination the user has entered; only a hidden one takes the street offered.
  if (!isVisible() && street)
    to_->setStreet(*street);
  opener_->open();
  ui->from->setFocus(Qt::ActiveWindowFocusReason);
}

void TJourneyWindow::swapEnds() {
  // A copy, taken before the next line overwrites the field it came from.
  const TPlaceField::Content from = from_->content();
  from_->setContent(to_->content(), true);
  to_->setContent(from, true);
  planAnew();  // once, for both
}

void TJourneyWindow::planAnew() {
  showDescription(*from_, ui->fromSaid);
  showDescription(*to_, ui->toSaid);
  // A field that names nothing, or more than one street, has no single place to plan from, so
  // place() is read only when both name a street.
  const bool both = from_->naming() == TPlaceField::Naming::Street &&
                    to_->naming() == TPlaceField::Naming::Street;
  QStringList paragraphs;
  QString summary = QStringLiteral("Варианты появятся здесь, как только оба поля назовут улицу");
  // Dropped first, so that a field no longer naming a street leaves no old plan behind for
  // chosenOption() or printing.
  plan_.reset();
  if (both) {
    plan_ = planner_.plan(from_->place(), to_->place());
    // The announcement at the end reads the first paragraph, so at least one is needed for every
    // outcome, also when there is no journey to show.
    for (const std::string& paragraph : journey_text::planParagraphs(planner_, *plan_))
      paragraphs.append(utf8(paragraph));
    switch (plan_->outcome) {
      case JourneyPlan::Outcome::Found:
        summary = plan_->options.size() == 1
                      ? QStringLiteral("Один вариант")
                      : QStringLiteral("Вариантов: %1, лучший первым").arg(plan_->options.size());
        break;
      case JourneyPlan::Outcome::SameStop:
        summary = QStringLiteral("Ехать не нужно");
        break;
      case JourneyPlan::Outcome::NotFound:
        summary = QStringLiteral("Путь не найден");
        break;
    }
  }
  // Setting the list resets the model and loses the current option, so an equal answer leaves it
  // alone. By now plan_ must be the new one: the reset calls offerChosenOption() at once, which
  // compares the current row with plan_->options.
  const bool answerChanged = paragraphs != options_->stringList();
  if (answerChanged)
    options_->setStringList(paragraphs);
  setLabelText(ui->summary, summary);
  // These depend on both streets being named, not on a journey being found: the paragraph for any
  // other outcome can be copied and printed too.
  ui->actCopy->setEnabled(both);
  ui->actCopyAll->setEnabled(both);
  ui->copy->setEnabled(both);
  ui->actPrint->setEnabled(both);
  ui->print->setEnabled(both);
  for (auto [field, action] : {std::pair{from_, ui->actShowFrom}, {to_, ui->actShowTo}}) {
    // The action is hidden while its field names no street, and the street's name is looked up
    // only when there is one, as place() means nothing otherwise.
    const bool named = field->naming() == TPlaceField::Naming::Street;
    action->setEnabled(named);
    action->setVisible(named);
    if (named) {
      action->setText(
          QStringLiteral("Показать «%1» в справочнике")
              .arg(QString::fromStdString(StreetTable::fieldText(
                  table_.recordInNameOrder(field->place().row), StreetField::Descript))));
    }
  }
  // The answer is said once, when it changes, while the user works here.
  if (answerChanged && plan_ && isActiveWindow())
    said_.announce(summary + QStringLiteral(". ") + paragraphs.front());
}

// Puts into words what a field names now: a hint on what to do while it is not one street, else
// the street, its house and where it lies. journeyText() uses the same words for the copied and
// printed text.
QString TJourneyWindow::describe(const TPlaceField& field) const {
  switch (field.naming()) {
    case TPlaceField::Naming::Nothing:
      return QStringLiteral("Введите название улицы");
    case TPlaceField::Naming::NoSuchStreet:
      return QStringLiteral("Нет улицы с таким названием");
    case TPlaceField::Naming::Unsure:
      return QStringLiteral("Выберите улицу из списка подсказок (стрелка вниз)");
    case TPlaceField::Naming::Several:
      return QStringLiteral("Улиц с таким названием: %1 — выберите одну из списка подсказок")
          .arg(field.namesakes());
    case TPlaceField::Naming::Street:
      break;
  }
  // From here on the field names exactly one street, so its place gives a row of the table.
  const JourneyPlace place = field.place();
  const StreetRecord& record = table_.recordInNameOrder(place.row);
  QString text = utf8(StreetTable::fieldText(record, StreetField::Descript));
  if (place.house) {
    // The house is shown as the field's own text for it as long as that text's number is the one
    // in the place; otherwise the bare number is shown.
    const QString house = field.house() && field.house()->number == *place.house
                              ? utf8(field.house()->text)
                              : QString::number(*place.house);
    text += QStringLiteral(", дом ") + house;
    const JourneyEnd end = planner_.end(place);
    if (end.range) {
      // end.range is a position in the list of ranges, so the list must be read from the same
      // directions text the planner uses, or the position would pick another range. For house 63
      // in the range 45–83 the text gains ", дом 63 (дома 45–83)"; a house outside the ranges gets
      // the note that the range was taken in its place.
      const HouseRange range =
          readHouseRanges(streetText(record, StreetField::Geoplace))[*end.range];
      text += end.houseOutsideRanges
                  ? QStringLiteral(" (такого в проезде нет, взяты %1)").arg(rangeText(range))
                  : QStringLiteral(" (%1)").arg(rangeText(range));
    }
  }
  // Left out when the record gives no places, so that no dash is left hanging at the end.
  const std::string places = locationPlaces(streetText(record, StreetField::Geocont));
  if (!places.empty())
    text += QStringLiteral(" — ") + fromCp1251(places);
  return text;
}

// Tells the two fields apart by address: anything but from_ counts as the destination.
void TJourneyWindow::showDescription(const TPlaceField& field, QLabel* said) {
  const QString text = describe(field);
  setLabelText(said, text);
  // Read with the field's name when it takes the focus.
  (&field == from_ ? ui->from : ui->to)->setAccessibleDescription(text);
}

void TJourneyWindow::showEnd(const TPlaceField& field) {
  // Only a field naming one street has a row to send.
  if (field.naming() == TPlaceField::Naming::Street)
    emit streetChosen(field.place().row);
}

// Builds the text for the clipboard and the printer: both ends, then the paragraph of the option
// asked for, or all of them without one. With three options, no argument gives paragraphs headed
// "Вариант 1." to "Вариант 3."; the argument 1 gives the second paragraph alone, without a number.
QString TJourneyWindow::journeyText(std::optional<int> option) const {
  QStringList lines = {QStringLiteral("Откуда: ") + describe(*from_),
                       QStringLiteral("Куда: ") + describe(*to_)};
  const QStringList paragraphs = options_->stringList();
  // Only for a found journey are the paragraphs options worth numbering.
  const bool numbered = plan_ && plan_->outcome == JourneyPlan::Outcome::Found;
  for (int k = 0; k < paragraphs.size(); ++k) {
    if (option && k != *option)
      continue;
    lines.append(QString());
    lines.append(numbered && !option
                     ? QStringLiteral("Вариант %1. %2").arg(k + 1).arg(paragraphs[k])
                     : paragraphs[k]);
  }
  return lines.join(u'\n');
}

void TJourneyWindow::copyChosen() {
  const QModelIndex current = ui->options->currentIndex();
  // Takes the list's row rather than chosenOption(), so that a paragraph standing for no option
  // can be copied as well. With no current row the whole answer is copied.
  QGuiApplication::clipboard()->setText(
      journeyText(current.isValid() ? std::optional(current.row()) : std::nullopt));
}

void TJourneyWindow::print(QPrinter* printer) const {
  QString html = QStringLiteral("<h2>%1</h2>").arg(windowTitle().toHtmlEscaped());
  for (const QString& line : journeyText(std::nullopt).split(u'\n')) {
    // The empty lines between paragraphs are dropped, as each line becomes an HTML paragraph with
    // its own spacing. Escaping keeps signs such as "&" and "<" in the text from being read as
    // markup.
    if (!line.isEmpty())
      html += QStringLiteral("<p>%1</p>").arg(line.toHtmlEscaped());
  }
  QTextDocument document;
  QFont font = this->font();
  // A fixed size on paper, whatever size the window's font has on screen.
  font.setPointSize(11);
  document.setDefaultFont(font);
  document.setHtml(html);
  document.print(printer);
}

void TJourneyWindow::printWithDialog() {
  if (!plan_)
    return;
  // Made at the first printing and kept with the window, so the settings chosen in the dialog are
  // still there the next time.
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setDocName(windowTitle());
  }
  QPrintDialog dialog(printer_.get(), this);
  if (dialog.exec() == QDialog::Accepted)
    print(printer_.get());
}
