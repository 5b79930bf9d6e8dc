#include "app/FindWindow.h"

#include "ui_FindWindow.h"

#include "app/FoundStreetDelegate.h"
#include "app/FoundStreetsModel.h"
#include "controls/Accessible.h"
#include "controls/LineEdit.h"
#include "controls/PlaceBeside.h"

#include <QKeyEvent>

namespace {

constexpr int kGap = 8;  // between the main window and this one

}  // namespace

TFindWindow::TFindWindow(const StreetTable& table, TRecordCaptions captions, QWidget* mainWindow)
    : QWidget(mainWindow),
      ui(std::make_unique<Ui::FindWindow>()),
      table_(table),
      captions_(std::move(captions)),
      finder_(table) {
  ui->setupUi(this);
  // A window of its own that the window system keeps above its owner.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_QuitOnClose, false);
  where_ = {ui->whereName, ui->whereLocation, ui->whereDirections, ui->whereNote};
  setUpLineEdit(ui->query);
  model_ = new TFoundStreetsModel(table_, finder_, this);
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
  connect(ui->query, &QLineEdit::textChanged, this, &TFindWindow::findAnew);
  for (QCheckBox* box : where_)
    connect(box, &QCheckBox::toggled, this, &TFindWindow::findAnew);
  ui->query->installEventFilter(this);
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

bool TFindWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->query && event->type() == QEvent::KeyPress && model_->rowCount() > 0) {
    switch (static_cast<const QKeyEvent*>(event)->key()) {
      case Qt::Key_Down:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // The short way to the results, past the check boxes; coming in, the
        // focus makes the first street current when none is.
        ui->results->setFocus(Qt::TabFocusReason);
        return true;
      default:
        break;
    }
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

void TFindWindow::findAnew() {
  model_->find(ui->query->text(), chosenFields());
  ui->actCopyRecord->setEnabled(ui->results->currentIndex().isValid());
  showCount();
}

void TFindWindow::showCount() {
  QString text;
  if (model_->found() > 0)
    text = QStringLiteral("Найдено: %1").arg(model_->found());
  else if (model_->asked())
    text = QStringLiteral("Ничего не найдено");
  // Read out each new count, as the main window's search is (a label's
  // change is not); the same count again is not.
  if (!text.isEmpty() && text != ui->count->text())
    found_.announce(text);
  setLabelText(ui->count, text);
}

void TFindWindow::currentChanged(const QModelIndex& current) {
  ui->actCopyRecord->setEnabled(current.isValid());
  if (!current.isValid())
    return;
  // The row chosen is the one marked, also when the focus coming in made
  // the first row current without selecting it.
  ui->results->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
  chooseRow(current.row());
}

void TFindWindow::chooseRow(int row) {
  emit streetChosen(model_->index(row).data(TFoundStreetsModel::StreetRowRole).toInt());
}

void TFindWindow::copyCurrent() {
  const QModelIndex current = ui->results->currentIndex();
  if (!current.isValid())
    return;
  const int street = current.data(TFoundStreetsModel::StreetRowRole).toInt();
  copyRecord(table_.recordInNameOrder(street), captions_);
}
