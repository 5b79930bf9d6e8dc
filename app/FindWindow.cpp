#include "app/FindWindow.h"

#include "app/FoundStreetDelegate.h"
#include "app/FoundStreetsModel.h"
#include "app/RecordText.h"
#include "controls/Accessible.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Where to look, in the order of the check boxes and of FindField.
constexpr const char* kWhere[kFindFieldCount] = {"в названиях", "в местоположении", "в проезде",
                                                 "в описаниях"};
constexpr int kGap = 8;  // between the main window and this one
constexpr int kMinimumWidth = 300;

}  // namespace

TFindWindow::TFindWindow(const StreetTable& table, QWidget* mainWindow)
    : QWidget(mainWindow), table_(table), finder_(table) {
  // A window of its own that the window system keeps above its owner.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Поиск по справочнику"));
  setAttribute(Qt::WA_QuitOnClose, false);

  auto* layout = new QVBoxLayout(this);
  auto* queryLabel = new QLabel(QStringLiteral("&Найти:"), this);
  query_ = new QLineEdit(this);
  query_->setObjectName(QStringLiteral("query"));
  query_->setAccessibleName(QStringLiteral("Запрос"));
  query_->setClearButtonEnabled(true);
  queryLabel->setBuddy(query_);
  auto* queryRow = new QHBoxLayout;
  queryRow->addWidget(queryLabel);
  queryRow->addWidget(query_, 1);
  layout->addLayout(queryRow);

  // Two by two, so that the window can stand narrow beside the main window.
  auto* whereGrid = new QGridLayout;
  for (std::size_t f = 0; f < kFindFieldCount; ++f) {
    where_[f] = new QCheckBox(QString::fromUtf8(kWhere[f]), this);
    where_[f]->setChecked(true);
    whereGrid->addWidget(where_[f], static_cast<int>(f / 2), static_cast<int>(f % 2));
    connect(where_[f], &QCheckBox::toggled, this, &TFindWindow::findAnew);
  }
  whereGrid->setColumnStretch(2, 1);
  layout->addLayout(whereGrid);

  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("count"));
  layout->addWidget(count_);

  model_ = new TFoundStreetsModel(table_, finder_, this);
  results_ = new QListView(this);
  results_->setObjectName(QStringLiteral("results"));
  results_->setAccessibleName(QStringLiteral("Найденные улицы"));
  results_->setModel(model_);
  results_->setItemDelegate(new TFoundStreetDelegate(results_));
  results_->setUniformItemSizes(true);
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  results_->setSelectionMode(QAbstractItemView::SingleSelection);
  results_->setContextMenuPolicy(Qt::ActionsContextMenu);
  copy_ = new QAction(QStringLiteral("Копировать запись"), results_);
  copy_->setObjectName(QStringLiteral("copyRecord"));
  copy_->setEnabled(false);  // until a street found is current
  connect(copy_, &QAction::triggered, this, &TFindWindow::copyCurrent);
  results_->addAction(copy_);
  layout->addWidget(results_, 1);

  setTabOrder(query_, where_[0]);
  for (std::size_t f = 1; f < kFindFieldCount; ++f)
    setTabOrder(where_[f - 1], where_[f]);
  setTabOrder(where_[kFindFieldCount - 1], results_);

  connect(query_, &QLineEdit::textChanged, this, &TFindWindow::findAnew);
  query_->installEventFilter(this);
  connect(results_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            copy_->setEnabled(current.isValid());
            if (!current.isValid())
              return;
            // The row chosen is the one marked, also when the focus coming
            // in made the first row current without selecting it.
            results_->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
            chooseRow(current.row());
          });
  // A click or Enter on the current street chooses it again: the main
  // window's cursor may have moved since.
  connect(results_, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { chooseRow(index.row()); });
  connect(results_, &QAbstractItemView::activated, this,
          [this](const QModelIndex& index) { chooseRow(index.row()); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  resize(560, 440);
  showCount();
}

TFindWindow::~TFindWindow() = default;

void TFindWindow::open() {
  if (!placed_) {
    placeBesideMainWindow();
    placed_ = true;
  }
  show();
  raise();
  activateWindow();
  query_->setFocus(Qt::ActiveWindowFocusReason);
}

void TFindWindow::placeBesideMainWindow() {
  const QWidget* owner = parentWidget();
  const QRect main = owner->frameGeometry();
  const QRect screen = owner->screen()->availableGeometry();
  // This window's frame is not known before its first show: the owner's
  // frame round its client area stands in for it.
  const QSize frame = main.size() - owner->size();
  // Never narrower than its controls need (more with a larger font): the
  // layout would widen it again when it shows, past the room it was given.
  ensurePolished();
  const int leastWidth = std::max(kMinimumWidth, minimumSizeHint().width());
  const int fullWidth = std::max(width(), leastWidth);
  // The side with room for the whole window, else the roomier side with the
  // window narrowed to fit, down to its least width; else over the owner at
  // the screen's edge on that side.
  const int roomRight = screen.right() - main.right() - kGap - frame.width();
  const int roomLeft = main.left() - screen.left() - kGap - frame.width();
  const bool right = roomRight >= fullWidth || roomRight >= roomLeft;
  const int room = right ? roomRight : roomLeft;
  resize(std::clamp(room, leastWidth, fullWidth), height());
  const int outerWidth = width() + frame.width();
  int x = right ? main.right() + 1 + kGap : main.left() - kGap - outerWidth;
  x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - outerWidth));
  const int y = std::clamp(main.top(), screen.top(),
                           std::max(screen.top(), screen.bottom() + 1 - height() - frame.height()));
  move(x, y);
}

bool TFindWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == query_ && event->type() == QEvent::KeyPress && model_->rowCount() > 0) {
    switch (static_cast<const QKeyEvent*>(event)->key()) {
      case Qt::Key_Down:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // The short way to the results, past the check boxes; coming in, the
        // focus makes the first street current when none is.
        results_->setFocus(Qt::TabFocusReason);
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
  model_->find(query_->text(), chosenFields());
  copy_->setEnabled(results_->currentIndex().isValid());
  showCount();
}

void TFindWindow::showCount() {
  QString text;
  if (model_->found() > 0)
    text = QStringLiteral("Найдено: %1").arg(model_->found());
  else if (model_->asked())
    text = QStringLiteral("Ничего не найдено");
  setLabelText(count_, text);
}

void TFindWindow::chooseRow(int row) {
  emit streetChosen(model_->index(row).data(TFoundStreetsModel::StreetRowRole).toInt());
}

void TFindWindow::copyCurrent() {
  const QModelIndex current = results_->currentIndex();
  if (!current.isValid())
    return;
  const int street = current.data(TFoundStreetsModel::StreetRowRole).toInt();
  copyRecord(table_.recordInNameOrder(street));
}
