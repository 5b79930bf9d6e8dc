#include "app/SchematicWindow.h"

#include "ui_SchematicWindow.h"

#include "app/SchematicPlan.h"
#include "controls/Accessible.h"
#include "controls/ElidedToolTip.h"
#include "controls/PlaceBeside.h"
#include "controls/SchematicListModel.h"
#include "controls/SchematicView.h"
#include "table/Cp1251.h"
#include "table/StreetDirections.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QSvgGenerator>
#include <QTreeView>

#include <algorithm>
#include <set>

namespace {

constexpr int kGap = 8;  // between the main window and this one
// The share of the screen's free room the window opens at, where there is room.
constexpr double kScreenShare = 0.8;
// The most of the window's width the lists beside the schematic take at first.
constexpr double kListsShare = 0.3;
// The scale the schematic first opens at, in pixels per grid unit: most names show.
constexpr double kReadingScale = 40;

QString fromCp1251(std::string_view text) {
  return QString::fromStdString(cp1251::toUtf8(text));
}

// The stops a street's directions send people to, each once, in text order.
std::vector<StopIndex> stopsOf(const RouteNetwork& network, const StreetRecord& street) {
  std::vector<StopIndex> stops;
  const StreetDirections directions =
      readStreetDirections(network, streetText(street, StreetField::Geoplace));
  for (const DirectionsPart& part : directions.parts) {
    for (const ServingStop& serving : servingStops(part)) {
      if (std::find(stops.begin(), stops.end(), serving.stop) == stops.end())
        stops.push_back(serving.stop);
    }
  }
  return stops;
}

}  // namespace

TSchematicWindow::TSchematicWindow(const StreetTable& table, const RouteNetwork& network,
                                   std::span<const std::uint8_t> schematicBlock,
                                   QWidget* mainWindow)
    : QWidget(mainWindow),
      ui(std::make_unique<Ui::SchematicWindow>()),
      table_(table),
      network_(network) {
  schematic_.open(schematicBlock);
  ui->setupUi(this);
  // A window of its own that the window system keeps above its owner.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_QuitOnClose, false);
  ui->schematic->setPlan(schematicPlanOf(network_, schematic_));
  stations_ = new TSchematicListModel(*ui->schematic, this);
  ui->stations->setModel(stations_);
  // A name cut short in a list shows whole in its tooltip.
  ui->stations->setItemDelegate(new TElidedToolTipDelegate(ui->stations));
  ui->streets->setItemDelegate(new TElidedToolTipDelegate(ui->streets));
  // The schematic takes what the window gains or loses; the lists keep their width.
  ui->splitter->setStretchFactor(0, 1);
  ui->splitter->setStretchFactor(1, 0);
  // Most of the screen, where it has room (placed beside the main window,
  // the window is narrowed to the room there); never less than the layout's size.
  resize(size().expandedTo(mainWindow->screen()->availableGeometry().size() * kScreenShare));
  opener_ = new TOpenBeside(this, kGap);
  announceCurrentItemOnFocus(ui->stations);
  indexStreets();
  connectControls();
  showStop(StopIndex(network_.stopCount()));  // none yet: the caption asks for a click
}

TSchematicWindow::~TSchematicWindow() = default;

void TSchematicWindow::indexStreets() {
  streetsAt_.assign(network_.stopCount(), {});
  for (int row = 0; row < table_.recordCount(); ++row) {
    for (const StopIndex stop : stopsOf(network_, table_.recordInNameOrder(row)))
      streetsAt_[stop].push_back(row);
  }
}

void TSchematicWindow::connectControls() {
  TSchematicView* view = ui->schematic;
  connect(ui->zoomIn, &QAbstractButton::clicked, view, &TSchematicView::zoomIn);
  connect(ui->zoomOut, &QAbstractButton::clicked, view, &TSchematicView::zoomOut);
  connect(ui->fitAll, &QAbstractButton::clicked, view, &TSchematicView::fit);
  connect(ui->print, &QAbstractButton::clicked, this, &TSchematicWindow::askToPrint);
  connect(ui->save, &QAbstractButton::clicked, this, &TSchematicWindow::askToSave);
  connect(view, &TSchematicView::stationClicked, this,
          [this](int station) { showStop(StopIndex(station)); });
  connect(view, &TSchematicView::highlightChanged, this, &TSchematicWindow::describeHighlight);
  // A stop chosen in the list is shown as a click shows it, and brought into view.
  connect(ui->stations, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
    const QVariant station = index.data(TSchematicListModel::StationRole);
    if (!station.isValid())
      return;
    showStop(StopIndex(station.toInt()));
    ui->schematic->centreOn(station.toInt());
  });
  connect(ui->streets, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { chooseStreet(ui->streets->row(item)); });
  connect(ui->streets, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { chooseStreet(ui->streets->row(item)); });
  connect(ui->actClose, &QAction::triggered, this, &QWidget::close);
}

void TSchematicWindow::open() {
  const bool first = !shownBefore_;
  opener_->open();
  ui->schematic->setFocus(Qt::ActiveWindowFocusReason);
  shownBefore_ = true;
  if (first) {
    shareTheWidth();
    // The first look: near enough to read the names, round the current street's stops.
    TSchematicView* view = ui->schematic;
    view->zoomBy(kReadingScale / view->scale(), QPointF(view->width() / 2.0, view->height() / 2.0));
    bringMarkedIntoView(true);
    bringJourneyIntoView();
  }
}

void TSchematicWindow::bringJourneyIntoView() {
  TSchematicView* view = ui->schematic;
  QRectF journey;
  for (const TSchematicLeg& leg : view->highlight().path)
    journey |= view->scene().stretch(leg.line, leg.fromPosition, leg.toPosition).boundingRect();
  if (journey.isNull())
    return;
  // Room round it for the change stops' rings and the names beside them.
  const double room = 3 * view->fontMetrics().height();
  view->bringIntoView(journey.adjusted(-room, -room, room, room));
}

void TSchematicWindow::shareTheWidth() {
  // The lists as wide as their lines' items (the stations under them may be
  // cut short), within their share of the width; the schematic the rest.
  QTreeView* stations = ui->stations;
  int widest = 0;
  for (int row = 0; row < stations_->rowCount(); ++row)
    widest = std::max(widest, stations->sizeHintForIndex(stations_->index(row, 0)).width());
  const int natural = widest + stations->indentation() + 2 * stations->frameWidth() +
                      stations->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  const int whole = ui->splitter->width() - ui->splitter->handleWidth();
  const int lists =
      std::max(ui->side->minimumSizeHint().width(), std::min(natural, int(whole * kListsShare)));
  ui->splitter->setSizes({whole - lists, lists});
}

void TSchematicWindow::bringMarkedIntoView(bool always) {
  TSchematicView* view = ui->schematic;
  const std::vector<int>& marked = view->highlight().stations;
  if (marked.empty())
    return;
  const QRectF seen = view->visibleSceneRect();
  const bool inView = std::any_of(marked.begin(), marked.end(), [&](int station) {
    return seen.contains(view->scene().stationPoint(station));
  });
  if (always || !inView)
    view->centreOn(marked.front());
}

void TSchematicWindow::showStreet(const StreetRecord* street) {
  TSchematicHighlight highlight = ui->schematic->highlight();
  highlight.stations.clear();
  if (street) {
    for (const StopIndex stop : stopsOf(network_, *street))
      highlight.stations.push_back(int(stop));
  }
  ui->schematic->setHighlight(std::move(highlight));
  if (shownBefore_)
    bringMarkedIntoView(false);
}

void TSchematicWindow::showJourney(const std::vector<JourneyLeg>& legs) {
  TSchematicHighlight highlight = ui->schematic->highlight();
  highlight.path.clear();
  for (const JourneyLeg& leg : legs)
    highlight.path.push_back({int(leg.route), int(leg.fromPosition), int(leg.toPosition)});
  ui->schematic->setHighlight(std::move(highlight));
  if (shownBefore_)
    bringJourneyIntoView();
}

void TSchematicWindow::showStop(StopIndex stop) {
  ui->streets->clear();
  shownStop_ = stop;
  if (stop >= network_.stopCount()) {
    ui->stopCaption->setText(QStringLiteral("&Улицы у остановки: щёлкните остановку на схеме"));
    return;
  }
  const TransitStop& at = network_.stop(stop);
  const std::vector<int>& rows = streetsAt_[stop];
  ui->stopCaption->setText(
      QStringLiteral("&Улицы у %1 «%2»: %3")
          .arg(at.platform ? QStringLiteral("платформы") : QStringLiteral("остановки"),
               fromCp1251(at.name))
          .arg(rows.size()));
  for (const int row : rows)
    ui->streets->addItem(fromCp1251(*table_.recordInNameOrder(row).descript));
  said_.announce(ui->stopCaption->text().remove(u'&'));
}

void TSchematicWindow::chooseStreet(int item) {
  emit streetChosen(streetsAt_[shownStop_][std::size_t(item)]);
}

void TSchematicWindow::describeHighlight() {
  const QString text = ui->schematic->highlightDescription();
  setLabelText(ui->highlightText, text);
  if (!text.isEmpty())
    said_.announce(text);
}

void TSchematicWindow::printOn(QPrinter& printer) const {
  QPainter painter(&printer);
  ui->schematic->renderTo(painter, QRectF(painter.viewport()),
                          ui->outputVisible->isChecked() ? TSchematicView::Extent::Visible
                                                         : TSchematicView::Extent::Whole);
}

bool TSchematicWindow::saveTo(const QString& path) const {
  const TSchematicView::Extent extent = ui->outputVisible->isChecked()
                                            ? TSchematicView::Extent::Visible
                                            : TSchematicView::Extent::Whole;
  const QSize size = ui->schematic->sceneRectOf(extent).size().toSize();
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(windowTitle());
    svg.setResolution(96);
    QPainter painter;
    if (!painter.begin(&svg))
      return false;
    ui->schematic->renderTo(painter, QRectF(QPointF(0, 0), QSizeF(size)), extent);
    return painter.end();
  }
  QImage picture(size, QImage::Format_RGB32);
  {
    QPainter painter(&picture);
    ui->schematic->renderTo(painter, picture.rect(), extent);
  }
  return picture.save(path, "PNG");
}

void TSchematicWindow::askToPrint() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(windowTitle());
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Печать схемы маршрутов"));
  if (dialog.exec() == QDialog::Accepted)
    printOn(printer);
}

void TSchematicWindow::askToSave() {
  QString chosen;
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Сохранить схему маршрутов"), QStringLiteral("Схема маршрутов.png"),
      QStringLiteral("Рисунок PNG (*.png);;Рисунок SVG (*.svg)"), &chosen);
  if (path.isEmpty())
    return;
  QString file = path;
  if (QFileInfo(file).suffix().isEmpty())
    file +=
        chosen.contains(QStringLiteral("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
  if (!saveTo(file)) {
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("Не удалось записать файл «%1».").arg(file));
  }
}
