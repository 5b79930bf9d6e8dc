#pragma once

#include "controls/SchematicPlan.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <utility>
#include <vector>

// The geometry of a schematic, worked out from its plan without painting:
// where each line's band runs, so that lines sharing a stretch lie side by
// side, and, at a given scale, where each label stands. Plain values and
// arithmetic, with no widget: what the drawing shows is what these say.

// A point of a band: a grid point, moved across the bands by `lanes` lane
// widths. At scale s (pixels per grid unit) and lane width w it stands at
// grid * s + lanes * w, so a band keeps its lanes apart at every scale.
struct TLanePoint {
  QPointF grid;
  QPointF lanes;
  double step = 0;  // where along the line's way it stands, in grid steps from its first station
};

// The bands of a plan's lines, which do not depend on the scale.
//
// Each line's way runs from station to station through the bends the plan
// gives, one grid step at a time (a step goes to one of the eight
// neighbouring grid points). Where several lines take the same step they
// share it side by side, centred on the step, in an order that keeps them
// from crossing where they part: of two lines, the one that turns further
// left where they part (looking ahead, else back) runs on the left. A line
// changes lanes where the lines beside it change, at a grid point.
//
// Built once; read-only after that. Not copyable (the scenes refer to it).
class TSchematicGeometry {
 public:
  // Throws PlanError when a line has fewer than two stations, names a
  // station or a bend names a station out of range, or when two stations
  // that follow each other are not joined by one straight leg, or two
  // through their bend, each horizontal, vertical or at 45°.
  explicit TSchematicGeometry(TSchematicPlan plan);
  TSchematicGeometry(const TSchematicGeometry&) = delete;
  TSchematicGeometry& operator=(const TSchematicGeometry&) = delete;

  const TSchematicPlan& plan() const { return plan_; }

  // The band of a line from its first station to its last.
  // REQUIRES: 0 <= line < plan().lines.size() (so for every line index below).
  const std::vector<TLanePoint>& band(int line) const { return bands_[std::size_t(line)]; }
  // Where along its way the line passes the station at `position` of its
  // stations, in grid steps (see TLanePoint::step).
  double stepOf(int line, int position) const {
    return stationSteps_[std::size_t(line)][std::size_t(position)];
  }
  // The lines that pass a station, ascending.
  const std::vector<int>& linesAt(int station) const { return linesAt_[std::size_t(station)]; }
  // How far the bands through a station reach from its point, in lanes.
  double reach(int station) const { return reach_[std::size_t(station)]; }
  // Returns true iff the station is where lines meet: two or more pass it,
  // or a link joins it to another.
  bool isInterchange(int station) const { return interchange_[std::size_t(station)]; }
  // Returns true iff some line begins or ends at the station.
  bool isTerminus(int station) const { return terminus_[std::size_t(station)]; }
  // The order in which the labels claim their room: interchanges first,
  // then termini, then the rest; within each, the stations of more lines
  // first. Of two stations a link joins that bear the same name, only the
  // first has a label: one name stands for both.
  const std::vector<int>& labelOrder() const { return labelOrder_; }
  // The grid rectangle that holds every station, bend, river and area.
  QRectF extent() const { return extent_; }

 private:
  void traceWays();
  void layLanes();
  void describeStations();

  TSchematicPlan plan_;
  std::vector<std::vector<QPoint>> ways_;          // per line, its grid points step by step
  std::vector<std::vector<double>> stationSteps_;  // per line, per position, the step index
  std::vector<std::vector<TLanePoint>> bands_;     // per line
  std::vector<std::vector<int>> linesAt_;          // per station
  std::vector<double> reach_;                      // per station
  std::vector<bool> interchange_;                  // per station
  std::vector<bool> terminus_;                     // per station
  std::vector<int> labelOrder_;
  QRectF extent_;
};

// The measures a scene is drawn with, in pixels. Intentionally copyable.
struct TSceneMetrics {
  double lane = 4.5;       // from the middle of one band to the next
  double band = 3.0;       // a band's width
  double bold = 5.4;       // the width of a band drawn bold, the widest a band is drawn
  double station = 3.5;    // a station's marker radius on one line
  double labelGap = 4.0;   // between a marker and its label
  double clearance = 1.5;  // kept free round a label

  // The same measures `factor` times as long (for a screen of another density).
  TSceneMetrics scaledBy(double factor) const {
    return {lane * factor,    band * factor,     bold * factor,
            station * factor, labelGap * factor, clearance * factor};
  }
};

// The measures a scene at `scale` (pixels per grid unit) is drawn with:
// TSceneMetrics' own from 24 pixels a unit up, and below that smaller in
// step with the scale, down to 40 % of them, so that the bands of a busy
// stretch stay narrower than the room between its stations.
TSceneMetrics sceneMetricsAt(double scale);

// A label's measured size, on one line and, when its text can be broken
// (see splitLabel), on two.
struct TLabelSize {
  QSizeF oneLine;
  std::optional<QSizeF> twoLines;
};

// Breaks a name into two lines where it breaks nearest its middle: at a
// space, or after a hyphen ("Сольвитинск-" and "Пассажирский"); nullopt for
// a name of one word.
std::optional<std::pair<QString, QString>> splitLabel(const QString& name);

// One scale of a schematic: every band as a polyline, every marker, and the
// labels that have room, in scene coordinates (the grid point (0, 0) at the
// origin, grid * scale elsewhere). Panning moves a scene without changing it.
//
// Labels are placed in the geometry's label order. A label goes to the first
// place round its marker that keeps it `clearance` clear of every band,
// link, marker and label placed before it: twenty places next to the marker
// (right, left, the four corners, above, below, above and below running
// right or left from the marker's middle, and the eight directions half way
// between right, the corners, above …), on one line, then on two; then
// the same one and two label heights farther out (for an interchange up to
// five), as long as that stays within half a grid unit of the marker. An
// interchange's label with none of those free stands farther out, up to
// twelve label heights, in one of sixteen directions, joined to its marker by
// a leader line that may cross lines but keeps clear of every marker, label
// and other leader. With none free a label is
// not shown, so that at smaller scales the lesser names go first. An area's
// label is shown centred on its point where it is clear of all those too.
//
// The geometry must outlive the scene. Intentionally copyable.
class TSchematicScene {
 public:
  struct StationLabel {
    int station;
    QRectF rect;
    bool twoLines;
    std::optional<QLineF> leader;  // from the marker to a label that stands farther out
  };
  struct AreaLabel {
    int area;
    QRectF rect;
  };

  // The stations in `first` (a journey's ends and changes) claim their
  // room before all others, in the geometry's order among themselves, as an
  // interchange does, leader lines included.
  // REQUIRES: scale > 0; one label size per station and per area; the
  // stations in `first` in range.
  TSchematicScene(const TSchematicGeometry& geometry, const TSceneMetrics& metrics, double scale,
                  const std::vector<TLabelSize>& stationLabels,
                  const std::vector<QSizeF>& areaLabels, const std::vector<int>& first = {});

  const TSchematicGeometry& geometry() const { return *geometry_; }
  const TSceneMetrics& metrics() const { return metrics_; }
  double scale() const { return scale_; }

  QPointF point(QPointF grid) const { return grid * scale_; }
  QPointF point(const TLanePoint& p) const { return p.grid * scale_ + p.lanes * metrics_.lane; }
  QPointF stationPoint(int station) const;
  double markerRadius(int station) const;
  // A line's band as a polyline; REQUIRES: line in range.
  const QPolygonF& band(int line) const { return bands_[std::size_t(line)]; }
  // The stretch of a line's band between the stations at two positions of
  // it, in the order given. REQUIRES: both positions in range.
  QPolygonF stretch(int line, int fromPosition, int toPosition) const;
  // A link's ends, at its stations' points.
  QLineF link(int index) const;

  const std::vector<StationLabel>& stationLabels() const { return stationLabels_; }
  const std::vector<AreaLabel>& areaLabels() const { return areaLabels_; }
  // The label of a station; nullopt when it has no room at this scale.
  std::optional<StationLabel> labelOf(int station) const;

  // The station whose marker or label holds the point; nullopt for none.
  std::optional<int> stationAt(QPointF point) const;
  // The lines whose bands pass within `tolerance` pixels of the point, nearest first.
  std::vector<int> linesNear(QPointF point, double tolerance) const;
  // What the scene covers: every band, marker and shown label.
  QRectF bounds() const { return bounds_; }

 private:
  void placeLabels(const std::vector<TLabelSize>& stationSizes,
                   const std::vector<QSizeF>& areaSizes, const std::vector<int>& first);

  const TSchematicGeometry* geometry_;
  TSceneMetrics metrics_;
  double scale_;
  std::vector<QPolygonF> bands_;
  std::vector<StationLabel> stationLabels_;
  std::vector<int> labelIndex_;  // per station, into stationLabels_, or -1
  std::vector<AreaLabel> areaLabels_;
  QRectF bounds_;
};
