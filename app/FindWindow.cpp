#include "app/FindWindow.h"

#include "ui_FindWindow.h"

#include "app/FoundStreetDelegate.h"
#include "app/FoundStreetsModel.h"
#include "controls/Accessible.h"
#include "controls/LineEdit.h"
#include "controls/PlaceBeside.h"

#include <QKeyEvent>
#include <QPoint>

namespace {

constexpr int kGap = 8;  // between the main window and this one

}  // namespace

TFindWindow::TFindWindow(const StreetTable& table, TRecordCaptions captions, QWidget* mainWindow)
    : QWidget(mainWindow),
      ui(std::make_unique<Ui::FindWindow>()),
      table_(table),
      captions_(std::move(captions)),
      search_(table) {
  ui->setupUi(this);
  // A window of its own that the window system keeps above its owner.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_QuitOnClose, false);
  where_ = {ui->whereName, ui->whereLocation, ui->whereDirections, ui->whereNote};
  setUpLineEdit(ui->query);
  model_ = new TFoundStreetsModel(search_, this);
  ui->results->setModel(model_);
  ui->results->setItemDelegate(new TFoundStreetDelegate(ui->results));
  // On a crowded screen the window may be as short as one row of results.
  ui->results->setMinimumHeight(TFoundStreetDelegate::rowHeight(ui->results->fontMetrics()) +
                                2 * ui->results->frameWidth());
  opener_ = new TOpenBeside(this, kGap);
  announceCurrentItemOnFocus(ui->results);
  connectControls();
  showCount();
}

void TFindWindow::connectControls() {
  connect(ui->query, &QLineEdit::textChanged, this, &TFindWindow::findSoon);
  for (QCheckBox* box : where_)
    connect(box, &QCheckBox::toggled, this, &TFindWindow::findSoon);
  ui->query->installEventFilter(this);
  ui->results->installEventFilter(this);
  connect(ui->results->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TFindWindow::currentChanged);
  // A click or Enter on the current street chooses it again: the main
  // window's cursor may have moved since.
  connect(ui->results, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { chooseRow(index.row()); });
  connect(ui->results, &QAbstractItemView::activated, this,
          [this](const QModelIndex& index) { chooseRow(index.row()); });
  connect(ui->actCopyRecord, &QAction::triggered, this, &TFindWindow::copyCurrent);
  connect(ui->actClose, &QAction::triggered, this, &QWidget::close);
}

TFindWindow::~TFindWindow() = default;

void TFindWindow::open() {
  opener_->open();
  ui->query->setFocus(Qt::ActiveWindowFocusReason);
}

void TFindWindow::addResultsAction(QAction* action) {
  ui->results->addAction(action);
}

void TFindWindow::openFor(const QString& query) {
  ui->query->setText(query);
  open();
}

bool TFindWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<const QKeyEvent*>(event);
  if (watched == ui->results && key->matches(QKeySequence::Copy)) {
    // The list's own copy would ask for a row's text, also with no row current.
    copyCurrent();
    return true;
  }
  if (watched != ui->query)
    return QWidget::eventFilter(watched, event);
  switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The short way to the results, past the check boxes, to the answer to
      // the text as it stands; coming in, the focus makes the first street
      // current when none is.
      if (findPending_)
        findAnew();
      if (model_->found() + model_->nearFound() == 0)
        break;
      ui->results->setFocus(Qt::TabFocusReason);
      return true;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

FindFields TFindWindow::chosenFields() const {
  FindFields fields = 0;
  for (std::size_t f = 0; f < kFindFieldCount; ++f) {
    if (where_[f]->isChecked())
      fields |= findFieldBit(static_cast<FindField>(f));
  }
  return fields;
}

void TFindWindow::findSoon() {
  if (findPending_)
    return;
  findPending_ = true;
  QMetaObject::invokeMethod(this, &TFindWindow::findAnew, Qt::QueuedConnection);
}

void TFindWindow::findAnew() {
  if (!findPending_)
    return;  // found already, for a key that needed the answer at once
  findPending_ = false;
  model_->find(ui->query->text(), chosenFields());
  ui->actCopyRecord->setEnabled(ui->results->currentIndex().isValid());
  showCount();
}

void TFindWindow::showCount() {
  const int found = model_->found();
  const int near = model_->nearFound();
  QStringList parts;
  if (found > 0 && near > 0)
    parts.append(QStringLiteral("Найдено: %1, похожих: %2").arg(found).arg(near));
  else if (found > 0)
    parts.append(QStringLiteral("Найдено: %1").arg(found));
  else if (near > 0)
    parts.append(QStringLiteral("Ничего не найдено, похожих: %1").arg(near));
  else if (model_->asked())
    parts.append(QStringLiteral("Ничего не найдено"));
  if (!model_->readAs().isEmpty())
    parts.append(QStringLiteral("Показано для «%1»").arg(model_->readAs()));
  if (model_->wordsIgnored() > 0) {
    parts.append(QStringLiteral("Учтены первые %1 слов запроса, ещё %2 — нет")
                     .arg(StreetSearch::kMostWords)
                     .arg(model_->wordsIgnored()));
  }
  const QString text = parts.join(QStringLiteral(". "));
  // Read out each new count, as the main window's search is (a label's
  // change is not); the same count again is not.
  if (!text.isEmpty() && text != ui->count->text())
    found_.announce(text);
  setLabelText(ui->count, text);
}

void TFindWindow::currentChanged(const QModelIndex& current) {
  const bool street = current.isValid() && !current.data(TFoundStreetsModel::HeadingRole).toBool();
  ui->actCopyRecord->setEnabled(street);
  if (!street)
    return;
  // The row chosen is the one marked, also when the focus coming in made
  // the first row current without selecting it.
  ui->results->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
  chooseRow(current.row());
}

void TFindWindow::chooseRow(int row) {
  const QModelIndex chosen = model_->index(row);
  const QVariant street = chosen.data(TFoundStreetsModel::StreetRowRole);
  if (!street.isValid())
    return;  // the heading
  emit streetChosen(street.toInt());
  const QVariant part = chosen.data(TFoundStreetsModel::DirectionsPartRole);
  if (part.isValid())
    emit directionsPartChosen(part.toPoint().x(), part.toPoint().y());
}

void TFindWindow::copyCurrent() {
  const QVariant street = ui->results->currentIndex().data(TFoundStreetsModel::StreetRowRole);
  if (street.isValid())
    copyRecord(table_.recordInNameOrder(street.toInt()), captions_);
}
