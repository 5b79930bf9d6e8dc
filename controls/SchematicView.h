#pragma once

#include "controls/SchematicLayout.h"
#include "controls/SchematicPainter.h"
#include "controls/SchematicPlan.h"

#include <QPointF>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

class QHelpEvent;
class QPainter;

// A painted control that draws a schematic plan of transit lines
// (TSchematicPlan) the way a metro diagram is drawn: each line a band in its
// colour and style, lines that share a stretch side by side, interchanges as
// large rings, the areas and rivers behind, names beside their stations
// wherever they have room (see TSchematicScene: no name covers another or a
// line, and at smaller scales the lesser names give way first).
//
// The user zooms with the wheel (round the pointer) and Ctrl+plus, Ctrl+minus
// (round the middle), fits the whole plan with Ctrl+0, and pans by dragging
// or with the arrow keys. Until the user zooms or pans, the plan stays
// fitted as the control is resized. A tooltip names the station or the
// lines under the pointer; a click on a station raises stationClicked().
//
// A highlight (TSchematicHighlight) marks stations and draws a path bold over
// the faded rest; highlightDescription() says it in words, and is the
// control's accessible description.
//
// Colours follow the palette (light or dark), names the control's font (in
// pixels, so that a printed picture keeps the screen's proportions); both
// may change at any time. Bands and markers grow with the screen's density
// as the names do. Not copyable.
class TSchematicView final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TSchematicView)

 public:
  // How much a step of the wheel or Ctrl+plus zooms.
  static constexpr double kZoomStep = 1.25;
  // The largest scale, in pixels per grid unit; the least is half the fitting one.
  static constexpr double kMostScale = 128.0;

  explicit TSchematicView(QWidget* parent = nullptr);
  ~TSchematicView() override;

  // Shows `plan`, fitted, with nothing highlighted. Throws PlanError (see
  // TSchematicGeometry), and then shows what it showed before.
  void setPlan(TSchematicPlan plan);
  // Returns true iff a plan is shown.
  bool hasPlan() const { return geometry_ != nullptr; }
  // REQUIRES: hasPlan() (for every call below that reads the plan).
  const TSchematicGeometry& geometry() const { return *geometry_; }

  void setHighlight(TSchematicHighlight highlight);
  const TSchematicHighlight& highlight() const { return highlight_; }
  // The highlight in words: "Выделены остановки: А, Б." and "Путь: трамв. 4
  // от «А» до «Б», пересадка; авт. 17 от «Б» до «В»."; empty when nothing is.
  QString highlightDescription() const;

  // Pixels per grid unit.
  double scale() const { return scale_; }
  // The scale at which the whole plan fits the control.
  double fitScale() const;
  // Zooms by `factor` keeping the plan's point under `anchor` (widget
  // coordinates) where it is, within the scale's limits.
  void zoomBy(double factor, QPointF anchor);
  void zoomIn();
  void zoomOut();
  // The whole plan in view, centred.
  void fit();
  // Moves the picture by `pixels` (right and down for positive values).
  void panBy(QPointF pixels);
  // Puts the station in the middle of the control.
  void centreOn(int station);
  // Brings a rectangle of the scene (at the current scale) into view when
  // part of it is out of view: centred, and zoomed out as far as it takes
  // to fit, down to the least scale; never zoomed in.
  void bringIntoView(const QRectF& sceneRect);

  // The scene at the current scale, and where it stands in the control:
  // widget point = scene point + offset().
  const TSchematicScene& scene() const;
  QPointF offset() const { return offset_; }
  // The part of the scene in view.
  QRectF visibleSceneRect() const;
  // A scene of the plan at another scale, in the control's look.
  TSchematicScene sceneAt(double scale) const;
  const TSchematicLook& look() const { return look_; }

  // What a printed or saved picture covers: the part in view, or the whole
  // plan at the current scale.
  enum class Extent { Visible, Whole };
  // The part of the scene a picture of `extent` shows.
  QRectF sceneRectOf(Extent extent) const;
  // Paints the picture of `extent` into `target` (device coordinates of the
  // painter), on the background, scaled to fit and centred; the painter's
  // state is left as it was.
  void renderTo(QPainter& painter, const QRectF& target, Extent extent) const;

  // What the tooltip says at a point of the control: the station there and
  // its lines, or the lines that pass it; empty for nothing.
  QString describeAt(QPointF point) const;

  QSize sizeHint() const override { return {720, 560}; }

 signals:
  void stationClicked(int station);
  void planChanged();
  void highlightChanged();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // How many of the control's pixels, inside its margins, one unit of
  // something `size` big may take so that it fits whole.
  double factorToFit(QSizeF size) const;
  QPointF middle() const;  // the control's middle, in its coordinates
  void setScale(double scale, QPointF anchor);
  void restyle();
  void showToolTip(const QHelpEvent& event);

  std::unique_ptr<TSchematicGeometry> geometry_;
  TSchematicHighlight highlight_;
  TSchematicLook look_;
  std::vector<TLabelSize> stationLabels_;  // measured in look_'s fonts
  std::vector<QSizeF> areaLabels_;
  double scale_ = 1.0;
  QPointF offset_;
  bool fitted_ = true;  // the plan follows the control's size until the user zooms or pans
  // Scenes at the scales lately shown, so that zooming back and forth builds none anew.
  mutable std::map<double, std::shared_ptr<const TSchematicScene>> scenes_;
  std::optional<QPointF> pressedAt_;  // where the left button went down, while it is down
  bool dragging_ = false;
};
