#include "controls/SchematicLayout.h"

#include <QLineF>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace {

int sign(int v) {
  return (v > 0) - (v < 0);
}

// How many rings of places round its marker a label tries (see
// TSchematicScene): an interchange, where lines leave in many directions,
// looks farther out.
constexpr int kLabelRings = 3;
constexpr int kInterchangeLabelRings = 6;
// How far an interchange's label may stand out on a leader line, in label
// heights beyond the marker, and in how many directions it is tried.
constexpr int kLeaderSteps = 12;
constexpr int kLeaderDirections = 16;

// Returns true iff a leg from a to b runs horizontally, vertically or at 45°.
bool isStraight(QPoint a, QPoint b) {
  const int dx = b.x() - a.x();
  const int dy = b.y() - a.y();
  return (dx == 0) != (dy == 0) || (dx != 0 && std::abs(dx) == std::abs(dy));
}

std::uint64_t pointKey(QPoint p) {
  return (std::uint64_t(std::uint32_t(p.x())) << 32) | std::uint32_t(p.y());
}

// A step between neighbouring grid points, the same whichever way it is taken.
std::uint64_t stepKey(QPoint a, QPoint b) {
  if (b.x() < a.x() || (b.x() == a.x() && b.y() < a.y()))
    std::swap(a, b);
  // Steps go to neighbours: the first point and the direction say it all.
  const std::uint64_t direction = std::uint64_t((b.x() - a.x() + 1) * 3 + (b.y() - a.y() + 1));
  return pointKey(a) * 9 + direction;
}

QPointF unit(QPointF v) {
  const double length = std::hypot(v.x(), v.y());
  return length > 0 ? v / length : v;
}

// The left side of a direction, with y downwards: east's left is north.
QPointF leftOf(QPointF direction) {
  return {direction.y(), -direction.x()};
}

// How far a way turns left going from `in` to `out`, in radians (negative: right).
double leftTurn(QPoint in, QPoint out) {
  const double cross = double(in.x()) * out.y() - double(in.y()) * out.x();
  const double dot = double(in.x()) * out.x() + double(in.y()) * out.y();
  return -std::atan2(cross, dot);
}

}  // namespace

TSceneMetrics sceneMetricsAt(double scale) {
  constexpr double kFullScale = 24;
  const double share = std::clamp(scale / kFullScale, 0.4, 1.0);
  const TSceneMetrics full;
  return {full.lane * share,    full.band * share,     full.bold * share,
          full.station * share, full.labelGap * share, full.clearance};
}

std::optional<std::pair<QString, QString>> splitLabel(const QString& name) {
  // A break stands before character `i`: at a space, which goes, or after a hyphen, which stays.
  const auto breakAt = [&name](int i) {
    return i > 0 && i < name.size() && (name[i] == u' ' || name[i - 1] == u'-');
  };
  const int middle = int(name.size()) / 2;
  int best = -1;
  for (int i = 1; i < name.size(); ++i) {
    if (breakAt(i) && (best < 0 || std::abs(i - middle) < std::abs(best - middle)))
      best = i;
  }
  if (best < 0)
    return std::nullopt;
  const bool space = name[best] == u' ';
  const QString second = name.mid(space ? best + 1 : best);
  if (second.isEmpty())
    return std::nullopt;
  return std::pair{name.left(best), second};
}

// ------------------------------------------------------------------ geometry

TSchematicGeometry::TSchematicGeometry(TSchematicPlan plan) : plan_(std::move(plan)) {
  traceWays();
  layLanes();
  describeStations();
}

void TSchematicGeometry::traceWays() {
  const int stationCount = int(plan_.stations.size());
  std::unordered_map<std::uint64_t, QPoint> bends;  // by the pair of stations
  const auto pairKey = [](int a, int b) {
    return (std::uint64_t(std::uint32_t(std::min(a, b))) << 32) | std::uint32_t(std::max(a, b));
  };
  for (const TPlanBend& bend : plan_.bends) {
    if (bend.from < 0 || bend.from >= stationCount || bend.to < 0 || bend.to >= stationCount)
      throw PlanError("a bend names a station the plan does not have");
    bends[pairKey(bend.from, bend.to)] = bend.at;
  }
  for (const TPlanLink& link : plan_.links) {
    if (link.from < 0 || link.from >= stationCount || link.to < 0 || link.to >= stationCount)
      throw PlanError("a link names a station the plan does not have");
  }
  for (const TPlanLine& line : plan_.lines) {
    const std::string name = line.name.toStdString();
    if (line.stations.size() < 2)
      throw PlanError("the line " + name + " has fewer than two stations");
    std::vector<QPoint> way;
    std::vector<double> steps;
    for (std::size_t k = 0; k < line.stations.size(); ++k) {
      const int station = line.stations[k];
      if (station < 0 || station >= stationCount)
        throw PlanError("the line " + name + " names a station the plan does not have");
      const QPoint at = plan_.stations[std::size_t(station)].at;
      if (k == 0) {
        way.push_back(at);
        steps.push_back(0);
        continue;
      }
      const int previous = line.stations[k - 1];
      std::vector<QPoint> corners;
      if (const auto bend = bends.find(pairKey(previous, station)); bend != bends.end())
        corners.push_back(bend->second);
      corners.push_back(at);
      for (const QPoint corner : corners) {
        if (corner == way.back() || !isStraight(way.back(), corner)) {
          throw PlanError("the line " + name + " cannot run straight or at 45° from " +
                          plan_.stations[std::size_t(previous)].name.toStdString() + " to " +
                          plan_.stations[std::size_t(station)].name.toStdString());
        }
        const QPoint step(sign(corner.x() - way.back().x()), sign(corner.y() - way.back().y()));
        while (way.back() != corner)
          way.push_back(way.back() + step);
      }
      steps.push_back(double(way.size() - 1));
    }
    ways_.push_back(std::move(way));
    stationSteps_.push_back(std::move(steps));
  }
}

namespace {

// One line's passage over a step of the grid: the line, the index of the
// step along its way (from way[index] to way[index + 1]) and whether it goes
// the step's own way (from its lesser point to its greater).
struct Passage {
  std::size_t line;
  std::size_t index;
  bool forward;
};

// The point `t` steps from a passage's step along the step's own way: 0 and
// 1 are the step's ends, 2 is beyond its greater end, -1 before its lesser.
std::optional<QPoint> pointAlong(const std::vector<QPoint>& way, const Passage& p, int t) {
  const long i = p.forward ? long(p.index) + t : long(p.index) + 1 - t;
  if (i < 0 || i >= long(way.size()))
    return std::nullopt;
  return way[std::size_t(i)];
}

// Which of two passages over one step runs on the left of the step's own
// way: where they part, ahead first, then behind; 0 when they never part.
// Negative: a is left of b.
int sideOf(const std::vector<std::vector<QPoint>>& ways, const Passage& a, const Passage& b) {
  const std::vector<QPoint>& wa = ways[a.line];
  const std::vector<QPoint>& wb = ways[b.line];
  for (const int direction : {1, -1}) {
    // Ahead: t = 2, 3, …; behind: t = -1, -2, … (travelling against the step's way).
    for (int t = direction > 0 ? 2 : -1;; t += direction) {
      const auto pa = pointAlong(wa, a, t);
      const auto pb = pointAlong(wb, b, t);
      if (pa && pb && *pa == *pb)
        continue;
      if (!pa || !pb)
        break;  // one ends where they still run together: no side to tell
      const QPoint here = *pointAlong(wa, a, t - direction);
      const QPoint before = *pointAlong(wa, a, t - 2 * direction);
      const double turnA = leftTurn(here - before, *pa - here);
      const double turnB = leftTurn(here - before, *pb - here);
      if (turnA == turnB)
        break;
      // Behind, the way is travelled backwards: its left is the step's right.
      const bool aLeft = (turnA > turnB) == (direction > 0);
      return aLeft ? -1 : 1;
    }
  }
  return 0;
}

}  // namespace

void TSchematicGeometry::layLanes() {
  // Every passage over each step of the grid.
  std::unordered_map<std::uint64_t, std::vector<Passage>> steps;
  for (std::size_t line = 0; line < ways_.size(); ++line) {
    const std::vector<QPoint>& way = ways_[line];
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
      const bool forward = way[i + 1].x() > way[i].x() ||
                           (way[i + 1].x() == way[i].x() && way[i + 1].y() > way[i].y());
      steps[stepKey(way[i], way[i + 1])].push_back({line, i, forward});
    }
  }
  // Each passage's lane: its offset to the left of the step's own way, in lanes.
  std::vector<std::vector<QPointF>> offsets(ways_.size());
  for (std::size_t line = 0; line < ways_.size(); ++line)
    offsets[line].resize(ways_[line].size() - 1);
  for (auto& [key, passages] : steps) {
    // An insertion sort: it needs no strict weak order from sideOf, which
    // two lines that part on both sides may not give.
    for (std::size_t i = 1; i < passages.size(); ++i) {
      for (std::size_t j = i; j > 0 && sideOf(ways_, passages[j], passages[j - 1]) < 0; --j)
        std::swap(passages[j], passages[j - 1]);
    }
    const Passage& first = passages.front();
    const std::vector<QPoint>& way = ways_[first.line];
    const QPoint lesser = first.forward ? way[first.index] : way[first.index + 1];
    const QPoint greater = first.forward ? way[first.index + 1] : way[first.index];
    const QPointF left = leftOf(unit(QPointF(greater - lesser)));
    const double middle = (double(passages.size()) - 1) / 2;
    for (std::size_t rank = 0; rank < passages.size(); ++rank) {
      const Passage& p = passages[rank];
      offsets[p.line][p.index] = left * (middle - double(rank));
    }
  }
  // Each line's band: runs of steps in one direction and lane, joined where
  // the offset lines meet, or by a short slant where the lane changes.
  for (std::size_t line = 0; line < ways_.size(); ++line) {
    const std::vector<QPoint>& way = ways_[line];
    const std::vector<QPointF>& lane = offsets[line];
    std::vector<TLanePoint> band{{QPointF(way[0]), lane[0], 0}};
    for (std::size_t i = 1; i + 1 < way.size(); ++i) {
      const QPointF in = unit(QPointF(way[i] - way[i - 1]));
      const QPointF out = unit(QPointF(way[i + 1] - way[i]));
      const QPointF v1 = lane[i - 1];
      const QPointF v2 = lane[i];
      const QPointF at(way[i]);
      if (in == out && v1 == v2)
        continue;
      const double step = double(i);
      if (in == out) {
        const double half = std::hypot(v2.x() - v1.x(), v2.y() - v1.y()) / 2;
        band.push_back({at, v1 - in * half, step});
        band.push_back({at, v2 + in * half, step});
        continue;
      }
      // Where the two offset lines meet: v1 + t * in = v2 + s * out.
      const double det = -in.x() * out.y() + out.x() * in.y();
      const QPointF d = v2 - v1;
      const double t = (-d.x() * out.y() + out.x() * d.y()) / det;
      const QPointF corner = v1 + in * t;
      const double limit =
          2 * std::max({std::hypot(v1.x(), v1.y()), std::hypot(v2.x(), v2.y()), 0.5});
      if (std::hypot(corner.x(), corner.y()) <= limit) {
        band.push_back({at, corner, step});
      } else {  // a sharp turn: the lanes meet far out, so go straight across
        band.push_back({at, v1, step});
        band.push_back({at, v2, step});
      }
    }
    band.push_back({QPointF(way.back()), lane.back(), double(way.size() - 1)});
    bands_.push_back(std::move(band));
  }
}

void TSchematicGeometry::describeStations() {
  const std::size_t count = plan_.stations.size();
  linesAt_.assign(count, {});
  reach_.assign(count, 0.0);
  interchange_.assign(count, false);
  terminus_.assign(count, false);
  for (std::size_t line = 0; line < plan_.lines.size(); ++line) {
    const std::vector<int>& stations = plan_.lines[line].stations;
    terminus_[std::size_t(stations.front())] = true;
    terminus_[std::size_t(stations.back())] = true;
    for (std::size_t k = 0; k < stations.size(); ++k) {
      const auto station = std::size_t(stations[k]);
      std::vector<int>& lines = linesAt_[station];
      if (lines.empty() || lines.back() != int(line))
        lines.push_back(int(line));
      // The band's reach at the station: its lane points there.
      const double step = stationSteps_[line][k];
      for (const TLanePoint& p : bands_[line]) {
        if (std::abs(p.step - step) < 1.5)
          reach_[station] = std::max(reach_[station], std::hypot(p.lanes.x(), p.lanes.y()));
      }
    }
  }
  for (std::size_t s = 0; s < count; ++s)
    interchange_[s] = linesAt_[s].size() > 1;
  for (const TPlanLink& link : plan_.links) {
    interchange_[std::size_t(link.from)] = true;
    interchange_[std::size_t(link.to)] = true;
  }
  labelOrder_.resize(count);
  for (std::size_t s = 0; s < count; ++s)
    labelOrder_[s] = int(s);
  const auto rank = [this](int s) {
    return interchange_[std::size_t(s)] ? 0 : terminus_[std::size_t(s)] ? 1 : 2;
  };
  std::stable_sort(labelOrder_.begin(), labelOrder_.end(), [&](int a, int b) {
    if (rank(a) != rank(b))
      return rank(a) < rank(b);
    return linesAt_[std::size_t(a)].size() > linesAt_[std::size_t(b)].size();
  });
  // One label for two linked stations of one name: the one placed first keeps it.
  std::vector<bool> named(count, false);
  std::vector<int> order;
  for (const int s : labelOrder_) {
    const bool twin = std::any_of(plan_.links.begin(), plan_.links.end(), [&](const TPlanLink& l) {
      const int other = l.from == s ? l.to : l.to == s ? l.from : -1;
      return other >= 0 && named[std::size_t(other)] &&
             plan_.stations[std::size_t(other)].name == plan_.stations[std::size_t(s)].name;
    });
    named[std::size_t(s)] = true;
    if (!twin)
      order.push_back(s);
  }
  labelOrder_ = std::move(order);

  double left = 0, top = 0, right = 0, bottom = 0;
  bool first = true;
  const auto take = [&](QPointF p) {
    left = first ? p.x() : std::min(left, p.x());
    right = first ? p.x() : std::max(right, p.x());
    top = first ? p.y() : std::min(top, p.y());
    bottom = first ? p.y() : std::max(bottom, p.y());
    first = false;
  };
  for (const TPlanStation& station : plan_.stations)
    take(QPointF(station.at));
  for (const TPlanBend& bend : plan_.bends)
    take(QPointF(bend.at));
  for (const TPlanRiver& river : plan_.rivers) {
    for (const QPoint p : river.course)
      take(QPointF(p));
  }
  for (const TPlanArea& area : plan_.areas) {
    for (const QPolygonF& part : area.parts) {
      for (const QPointF p : part)
        take(p);
    }
  }
  extent_ = QRectF(QPointF(left, top), QPointF(right, bottom));
}

// ------------------------------------------------------------------ scene

namespace {

// The things a label must keep clear of, filed by the cells of a grid over
// the scene so that a label is tried only against those near it.
class ObstacleIndex {
 public:
  ObstacleIndex(const QRectF& area, double cell) : origin_(area.topLeft()), cell_(cell) {
    columns_ = std::max(1, int(std::ceil(area.width() / cell)));
    rows_ = std::max(1, int(std::ceil(area.height() / cell)));
    cells_.resize(std::size_t(columns_) * std::size_t(rows_));
  }

  // What a leader line may cross: a line's band, but no marker or other leader.
  enum class Crossing { Allowed, Refused };

  // A segment `halfWidth` wide either side.
  void addSegment(QPointF a, QPointF b, double halfWidth, Crossing leaders) {
    const int index = int(segments_.size());
    segments_.push_back({a, b, halfWidth, leaders});
    QRectF box = QRectF(a, b).normalized().adjusted(-halfWidth, -halfWidth, halfWidth, halfWidth);
    file(box, index);
  }
  void addRect(const QRectF& rect) {
    const int index = int(rects_.size());
    rects_.push_back(rect);
    file(rect, ~index);
  }

  // Returns true iff a leader line from a to b, `clearance` wide either
  // side, touches no rectangle and no segment that refuses leaders.
  bool isFreeForLeader(QPointF a, QPointF b, double clearance) const {
    const QRectF box =
        QRectF(a, b).normalized().adjusted(-clearance, -clearance, clearance, clearance);
    const auto [c0, r0, c1, r1] = cellsOf(box);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        for (const int item : cells_[std::size_t(r) * std::size_t(columns_) + std::size_t(c)]) {
          if (item < 0) {
            const QRectF& rect = rects_[std::size_t(~item)];
            if (crosses(rect.adjusted(-clearance, -clearance, clearance, clearance), a, b))
              return false;
          } else if (segments_[std::size_t(item)].leaders == Crossing::Refused &&
                     segmentsMeet(segments_[std::size_t(item)], a, b, clearance)) {
            return false;
          }
        }
      }
    }
    return true;
  }

  // Returns true iff the rectangle, grown by `clearance`, touches nothing filed.
  bool isFree(const QRectF& rect, double clearance) const {
    const QRectF grown = rect.adjusted(-clearance, -clearance, clearance, clearance);
    const auto [c0, r0, c1, r1] = cellsOf(grown);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        for (const int item : cells_[std::size_t(r) * std::size_t(columns_) + std::size_t(c)]) {
          if (item < 0 ? grown.intersects(rects_[std::size_t(~item)]) : touches(grown, item))
            return false;
        }
      }
    }
    return true;
  }

 private:
  struct Segment {
    QPointF a;
    QPointF b;
    double halfWidth;
    Crossing leaders;
  };

  std::array<int, 4> cellsOf(const QRectF& box) const {
    const auto column = [this](double x) {
      return std::clamp(int(std::floor((x - origin_.x()) / cell_)), 0, columns_ - 1);
    };
    const auto row = [this](double y) {
      return std::clamp(int(std::floor((y - origin_.y()) / cell_)), 0, rows_ - 1);
    };
    return {column(box.left()), row(box.top()), column(box.right()), row(box.bottom())};
  }

  void file(const QRectF& box, int item) {
    const auto [c0, r0, c1, r1] = cellsOf(box);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c)
        cells_[std::size_t(r) * std::size_t(columns_) + std::size_t(c)].push_back(item);
    }
  }

  // Returns true iff the segment, as wide as it is, touches the rectangle:
  // its distance from the rectangle is less than its half width.
  bool touches(const QRectF& rect, int index) const {
    const Segment& s = segments_[std::size_t(index)];
    if (crosses(rect, s.a, s.b))
      return true;
    double distance = std::min(distanceTo(rect, s.a), distanceTo(rect, s.b));
    for (const QPointF corner :
         {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()})
      distance = std::min(distance, distanceTo(s.a, s.b, corner));
    return distance < s.halfWidth;
  }

  // Returns true iff the segment from a to b comes within `clearance` of
  // the filed segment, as wide as that is.
  static bool segmentsMeet(const Segment& s, QPointF a, QPointF b, double clearance) {
    QPointF at;
    if (QLineF(s.a, s.b).intersects(QLineF(a, b), &at) == QLineF::BoundedIntersection)
      return true;
    const double distance = std::min({distanceTo(s.a, s.b, a), distanceTo(s.a, s.b, b),
                                      distanceTo(a, b, s.a), distanceTo(a, b, s.b)});
    return distance < s.halfWidth + clearance;
  }

  // Returns true iff the segment from a to b has a point inside the
  // rectangle (Liang–Barsky clipping).
  static bool crosses(const QRectF& rect, QPointF a, QPointF b) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(),
                         rect.bottom() - a.y()};
    for (int k = 0; k < 4; ++k) {
      if (p[k] == 0) {
        if (q[k] < 0)
          return false;
        continue;
      }
      const double t = q[k] / p[k];
      if (p[k] < 0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
      if (t0 > t1)
        return false;
    }
    return true;
  }

  static double distanceTo(const QRectF& rect, QPointF p) {
    const double dx = std::max({rect.left() - p.x(), 0.0, p.x() - rect.right()});
    const double dy = std::max({rect.top() - p.y(), 0.0, p.y() - rect.bottom()});
    return std::hypot(dx, dy);
  }

  static double distanceTo(QPointF a, QPointF b, QPointF p) {
    const QPointF d = b - a;
    const double length2 = QPointF::dotProduct(d, d);
    const double t =
        length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
    const QPointF off = p - (a + d * t);
    return std::hypot(off.x(), off.y());
  }

  QPointF origin_;
  double cell_;
  int columns_ = 1;
  int rows_ = 1;
  std::vector<std::vector<int>> cells_;  // segments by index, rectangles by ~index
  std::vector<Segment> segments_;
  std::vector<QRectF> rects_;
};

// The places a label of `size` may take round a marker at `centre`, its
// nearest point `around` from the centre (the marker's radius and the gap),
// also once grown by `clearance`; in the order tried: right, left, the four
// corners, above and below, then above and below running from the marker's
// middle to the right and to the left, then the eight directions half way
// between those of the first eight (into the room between two lines that
// leave a station 45° apart).
std::array<QRectF, 20> labelPlaces(QPointF centre, double around, double clearance, QSizeF size) {
  const double x = centre.x();
  const double y = centre.y();
  const double w = size.width();
  const double h = size.height();
  const double d = around * M_SQRT1_2 + clearance;
  // Half way between two of the eight directions: 22.5° off an axis.
  const double a = (around + clearance) * std::cos(M_PI / 8);
  const double b = (around + clearance) * std::sin(M_PI / 8);
  return {{
      {x + around, y - h / 2, w, h},      // right
      {x - around - w, y - h / 2, w, h},  // left
      {x + d, y - d - h, w, h},           // above right
      {x + d, y + d, w, h},               // below right
      {x - d - w, y - d - h, w, h},       // above left
      {x - d - w, y + d, w, h},           // below left
      {x - w / 2, y - around - h, w, h},  // above
      {x - w / 2, y + around, w, h},      // below
      {x, y - around - h, w, h},          // above, to the right
      {x - w, y - around - h, w, h},      // above, to the left
      {x, y + around, w, h},              // below, to the right
      {x - w, y + around, w, h},          // below, to the left
      {x + a, y + b, w, h},               // right, a little below
      {x + a, y - b - h, w, h},           // right, a little above
      {x - a - w, y + b, w, h},           // left, a little below
      {x - a - w, y - b - h, w, h},       // left, a little above
      {x + b, y + a, w, h},               // below, a little right
      {x + b, y - a - h, w, h},           // above, a little right
      {x - b - w, y + a, w, h},           // below, a little left
      {x - b - w, y - a - h, w, h},       // above, a little left
  }};
}

// The place of a label of `size` whose nearest point is `at`, in the
// direction `direction` from its marker: beside `at` on the far side.
QRectF labelAt(QPointF at, QPointF direction, QSizeF size) {
  const double w = size.width();
  const double h = size.height();
  constexpr double kAxis = 0.2;  // a direction this near an axis counts as along it
  const double x = direction.x() > kAxis    ? at.x()
                   : direction.x() < -kAxis ? at.x() - w
                                            : at.x() - w / 2;
  const double y = direction.y() > kAxis    ? at.y()
                   : direction.y() < -kAxis ? at.y() - h
                                            : at.y() - h / 2;
  return {x, y, w, h};
}

// An interchange's label with no room beside its marker: farther out, one
// label height at a time, in each of sixteen directions, with a leader line
// from the marker to it that may cross lines, but no marker, label or other
// leader.
std::optional<TSchematicScene::StationLabel> placeOnLeader(const TSchematicScene& scene,
                                                           int station, const TLabelSize& size,
                                                           const ObstacleIndex& obstacles) {
  const TSceneMetrics& metrics = scene.metrics();
  const QPointF centre = scene.stationPoint(station);
  // From just outside the room kept for the marker's ring.
  const double from = scene.markerRadius(station) + 2 + 2 * metrics.clearance;
  for (int step = 1; step <= kLeaderSteps; ++step) {
    const double reach = from + metrics.labelGap + step * size.oneLine.height();
    for (int k = 0; k < kLeaderDirections; ++k) {
      const double angle = 2 * M_PI * k / kLeaderDirections;
      const QPointF direction(std::cos(angle), -std::sin(angle));
      // At a whole pixel, where text is drawn sharpest.
      const QPointF end = (centre + direction * reach).toPoint();
      for (const bool twoLines : {false, true}) {
        if (twoLines && !size.twoLines)
          break;
        const QRectF rect = labelAt(end, direction, twoLines ? *size.twoLines : size.oneLine);
        const QLineF leader(centre + direction * from, end);
        if (obstacles.isFree(rect, metrics.clearance) &&
            obstacles.isFreeForLeader(leader.p1(), leader.p2(), metrics.clearance))
          return TSchematicScene::StationLabel{station, rect, twoLines, leader};
      }
    }
  }
  return std::nullopt;
}

// What a label must keep clear of: every band (a leader may cross it),
// link and marker (it may not), inside `area`.
ObstacleIndex obstaclesOf(const TSchematicScene& scene, const QRectF& area) {
  const TSchematicPlan& plan = scene.geometry().plan();
  const TSceneMetrics& metrics = scene.metrics();
  ObstacleIndex obstacles(area.adjusted(-200, -100, 200, 100), 48);
  const double halfBand = metrics.bold / 2;
  for (std::size_t line = 0; line < plan.lines.size(); ++line) {
    const QPolygonF& band = scene.band(int(line));
    for (qsizetype i = 0; i + 1 < band.size(); ++i)
      obstacles.addSegment(band[i], band[i + 1], halfBand, ObstacleIndex::Crossing::Allowed);
  }
  for (std::size_t l = 0; l < plan.links.size(); ++l) {
    const QLineF line = scene.link(int(l));
    obstacles.addSegment(line.p1(), line.p2(), metrics.band, ObstacleIndex::Crossing::Allowed);
  }
  for (std::size_t s = 0; s < plan.stations.size(); ++s) {
    const QPointF centre = scene.stationPoint(int(s));
    // Room for the ring round a marked station too (see paintSchematic).
    obstacles.addSegment(centre, centre, scene.markerRadius(int(s)) + 2,
                         ObstacleIndex::Crossing::Refused);
  }
  return obstacles;
}

// A station's label in the first free place round its marker, ring by ring
// out to `rings` (within half a grid unit), on one line, then on two.
std::optional<TSchematicScene::StationLabel> placeAround(const TSchematicScene& scene, int station,
                                                         const TLabelSize& size, int rings,
                                                         const ObstacleIndex& obstacles) {
  const TSceneMetrics& metrics = scene.metrics();
  const QPointF centre = scene.stationPoint(station);
  for (int ring = 0; ring < rings; ++ring) {
    const double farther = ring * size.oneLine.height();
    if (ring > 0 && farther > scene.scale() / 2)
      break;
    const double around = scene.markerRadius(station) + metrics.labelGap + farther;
    for (const bool twoLines : {false, true}) {
      if (twoLines && !size.twoLines)
        break;
      for (const QRectF& rect : labelPlaces(centre, around, metrics.clearance,
                                            twoLines ? *size.twoLines : size.oneLine)) {
        if (obstacles.isFree(rect, metrics.clearance))
          return TSchematicScene::StationLabel{station, rect, twoLines, std::nullopt};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

TSchematicScene::TSchematicScene(const TSchematicGeometry& geometry, const TSceneMetrics& metrics,
                                 double scale, const std::vector<TLabelSize>& stationLabels,
                                 const std::vector<QSizeF>& areaLabels,
                                 const std::vector<int>& first)
    : geometry_(&geometry), metrics_(metrics), scale_(scale) {
  assert(scale > 0);
  assert(stationLabels.size() == geometry.plan().stations.size());
  assert(areaLabels.size() == geometry.plan().areas.size());
  const std::size_t lines = geometry.plan().lines.size();
  bands_.resize(lines);
  for (std::size_t line = 0; line < lines; ++line) {
    const std::vector<TLanePoint>& band = geometry.band(int(line));
    QPolygonF& polyline = bands_[line];
    polyline.reserve(qsizetype(band.size()));
    for (const TLanePoint& p : band)
      polyline.append(point(p));
  }
  placeLabels(stationLabels, areaLabels, first);
}

QPointF TSchematicScene::stationPoint(int station) const {
  return point(QPointF(geometry_->plan().stations[std::size_t(station)].at));
}

double TSchematicScene::markerRadius(int station) const {
  if (!geometry_->isInterchange(station))
    return metrics_.station;
  return geometry_->reach(station) * metrics_.lane + metrics_.band / 2 + metrics_.station * 0.6;
}

QPolygonF TSchematicScene::stretch(int line, int fromPosition, int toPosition) const {
  const double from = geometry_->stepOf(line, fromPosition);
  const double to = geometry_->stepOf(line, toPosition);
  const double low = std::min(from, to);
  const double high = std::max(from, to);
  const std::vector<TLanePoint>& band = geometry_->band(line);
  // The band's points strictly between the two stations, with the band's
  // point at each station (a station inside a run of one lane has none of
  // its own): where a band changes lanes at a station, the stretch leaves
  // from the lane it goes on in, and arrives in the lane it comes in on.
  const auto pointAtStep = [&](double step, bool leaving) {
    const auto after = std::lower_bound(band.begin(), band.end(), step,
                                        [](const TLanePoint& p, double s) { return p.step < s; });
    if (after == band.end())
      return point(band.back());
    if (after->step == step) {
      auto last = after;
      while (leaving && last + 1 != band.end() && (last + 1)->step == step)
        ++last;
      return point(*last);
    }
    if (after == band.begin())
      return point(*after);
    const TLanePoint& before = *(after - 1);
    const double t = (step - before.step) / (after->step - before.step);
    return point(before) + (point(*after) - point(before)) * t;
  };
  QPolygonF polyline;
  polyline.append(pointAtStep(low, true));
  for (const TLanePoint& p : band) {
    if (p.step > low && p.step < high)
      polyline.append(point(p));
  }
  polyline.append(pointAtStep(high, false));
  if (from > to)
    std::reverse(polyline.begin(), polyline.end());
  return polyline;
}

QLineF TSchematicScene::link(int index) const {
  const TPlanLink& l = geometry_->plan().links[std::size_t(index)];
  return {stationPoint(l.from), stationPoint(l.to)};
}

std::optional<TSchematicScene::StationLabel> TSchematicScene::labelOf(int station) const {
  const int index = labelIndex_[std::size_t(station)];
  if (index < 0)
    return std::nullopt;
  return stationLabels_[std::size_t(index)];
}

void TSchematicScene::placeLabels(const std::vector<TLabelSize>& stationSizes,
                                  const std::vector<QSizeF>& areaSizes,
                                  const std::vector<int>& first) {
  const TSchematicPlan& plan = geometry_->plan();
  bounds_ = QRectF();
  for (const QPolygonF& band : bands_)
    bounds_ = bounds_.united(band.boundingRect());
  for (std::size_t s = 0; s < plan.stations.size(); ++s) {
    const double r = markerRadius(int(s));
    bounds_ = bounds_.united(QRectF(stationPoint(int(s)) - QPointF(r, r), QSizeF(2 * r, 2 * r)));
  }
  ObstacleIndex obstacles = obstaclesOf(*this, bounds_);
  // The stations of `first` that bear a label (of two linked stations of
  // one name only one does), then the rest in the geometry's order.
  std::vector<bool> comesFirst(plan.stations.size(), false);
  for (const int station : first)
    comesFirst[std::size_t(station)] = true;
  std::vector<int> order;
  for (const bool firstOnes : {true, false}) {
    for (const int station : geometry_->labelOrder()) {
      if (comesFirst[std::size_t(station)] == firstOnes)
        order.push_back(station);
    }
  }
  labelIndex_.assign(plan.stations.size(), -1);
  for (const int station : order) {
    const TLabelSize& size = stationSizes[std::size_t(station)];
    const bool claimsMore = geometry_->isInterchange(station) || comesFirst[std::size_t(station)];
    std::optional<StationLabel> placed = placeAround(
        *this, station, size, claimsMore ? kInterchangeLabelRings : kLabelRings, obstacles);
    if (!placed && claimsMore)
      placed = placeOnLeader(*this, station, size, obstacles);
    if (!placed)
      continue;
    obstacles.addRect(placed->rect);
    if (placed->leader)
      obstacles.addSegment(placed->leader->p1(), placed->leader->p2(), metrics_.clearance,
                           ObstacleIndex::Crossing::Refused);
    labelIndex_[std::size_t(station)] = int(stationLabels_.size());
    stationLabels_.push_back(*placed);
    bounds_ = bounds_.united(placed->rect);
  }
  // An area's label, centred on its point, where nothing else stands.
  for (std::size_t a = 0; a < plan.areas.size(); ++a) {
    const QSizeF size = areaSizes[a];
    const QRectF rect(
        point(QPointF(plan.areas[a].labelAt)) - QPointF(size.width(), size.height()) / 2, size);
    if (!obstacles.isFree(rect, metrics_.clearance))
      continue;
    obstacles.addRect(rect);
    areaLabels_.push_back({int(a), rect});
  }
}

std::optional<int> TSchematicScene::stationAt(QPointF p) const {
  std::optional<int> nearest;
  double best = std::numeric_limits<double>::max();
  for (std::size_t s = 0; s < geometry_->plan().stations.size(); ++s) {
    const QPointF d = p - stationPoint(int(s));
    const double distance = std::hypot(d.x(), d.y());
    // A small marker is hard to hit: it answers a little beyond its edge.
    if (distance <= std::max(markerRadius(int(s)), 6.0) && distance < best) {
      best = distance;
      nearest = int(s);
    }
  }
  if (nearest)
    return nearest;
  for (const StationLabel& label : stationLabels_) {
    if (label.rect.contains(p))
      return label.station;
  }
  return std::nullopt;
}

std::vector<int> TSchematicScene::linesNear(QPointF p, double tolerance) const {
  std::vector<std::pair<double, int>> found;
  for (std::size_t line = 0; line < bands_.size(); ++line) {
    const QPolygonF& band = bands_[line];
    double best = std::numeric_limits<double>::max();
    for (qsizetype i = 0; i + 1 < band.size(); ++i) {
      const QPointF a = band[i];
      const QPointF d = band[i + 1] - a;
      const double length2 = QPointF::dotProduct(d, d);
      const double t =
          length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
      const QPointF off = p - (a + d * t);
      best = std::min(best, std::hypot(off.x(), off.y()));
    }
    if (best <= tolerance + metrics_.band / 2)
      found.push_back({best, int(line)});
  }
  std::sort(found.begin(), found.end());
  std::vector<int> lines;
  for (const auto& [distance, line] : found)
    lines.push_back(line);
  return lines;
}
