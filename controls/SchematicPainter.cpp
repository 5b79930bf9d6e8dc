#include "controls/SchematicPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// `a` moved towards `b` by `t` (0: a, 1: b).
QColor mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                          float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// How far a faded line goes towards the background.
constexpr double kFade = 0.75;

// A stretch of a polyline, and how far along the polyline it begins.
struct Piece {
  QPolygonF points;
  double start = 0;
};

// The stretches of `polyline` whose legs come within `margin` of `visible`:
// what a stroke needs to paint there (Qt would stroke the whole of it and
// throw the rest away, which costs most of a paint when zoomed in).
std::vector<Piece> piecesIn(const QPolygonF& polyline, const QRectF& visible, double margin) {
  const QRectF area = visible.adjusted(-margin, -margin, margin, margin);
  std::vector<Piece> pieces;
  double along = 0;
  bool open = false;
  for (qsizetype i = 0; i + 1 < polyline.size(); ++i) {
    const QPointF a = polyline[i];
    const QPointF b = polyline[i + 1];
    const bool shown = QRectF(a, b).normalized().adjusted(-0.5, -0.5, 0.5, 0.5).intersects(area);
    if (shown) {
      if (!open)
        pieces.push_back({{a}, along});
      pieces.back().points.append(b);
    }
    open = shown;
    along += QLineF(a, b).length();
  }
  return pieces;
}

// Strokes a band in its line's style, `width` wide, where it crosses
// `visible`. A dash pattern runs on from the band's first point, so that
// the dashes keep their places as the picture moves.
void strokeBand(QPainter& painter, const QPolygonF& band, TLineStyle style, const QColor& colour,
                const TSchematicLook& look, double width, double fade, const QRectF& visible) {
  const QColor background = look.background;
  const QColor body = mix(look.lineColour(colour), background, fade);
  for (const Piece& piece : piecesIn(band, visible, width)) {
    const auto stroke = [&](const QColor& c, double w, const QList<qreal>& dashes) {
      QPen pen(c, w, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
      if (!dashes.isEmpty()) {
        pen.setDashPattern(dashes);
        pen.setDashOffset(piece.start / w);
      }
      painter.setPen(pen);
      painter.drawPolyline(piece.points);
    };
    switch (style) {
      case TLineStyle::Solid:
        stroke(body, width, {});
        break;
      case TLineStyle::Cased:
        stroke(body, width, {});
        stroke(mix(background, body, 0.15), width * 0.38, {});
        break;
      case TLineStyle::Dashed:
        stroke(body, width, {2.4, 1.2});
        break;
      case TLineStyle::Railway:
        stroke(body, width, {});
        stroke(mix(background, body, 0.1), width * 0.5, {2.4, 2.4});
        break;
    }
  }
}

// Draws a label's text in its rectangle, one line or two, each line
// aligned towards the station.
void drawLabel(QPainter& painter, const QFont& font, const QString& name, const QRectF& rect,
               bool twoLines, bool alignRight) {
  const QFontMetricsF metrics(font);
  painter.setFont(font);
  QStringList lines{name};
  if (twoLines) {
    const auto split = splitLabel(name);
    lines = {split->first, split->second};
  }
  double top = rect.top();
  for (const QString& line : lines) {
    const double width = metrics.horizontalAdvance(line);
    const double x = alignRight ? rect.right() - width : rect.left();
    painter.drawText(QPointF(x, top + metrics.ascent()), line);
    top += metrics.height();
  }
}

}  // namespace

TSchematicLook TSchematicLook::fromPalette(const QPalette& palette, const QFont& font) {
  TSchematicLook look;
  look.background = palette.color(QPalette::Base);
  look.text = palette.color(QPalette::Text);
  const bool dark = look.background.lightnessF() < 0.5;
  look.mark = palette.color(QPalette::Highlight);
  look.river = dark ? QColor(0x24, 0x4e, 0x6e) : QColor(0xb7, 0xdc, 0xf4);
  look.bridge = mix(look.background, look.text, dark ? 0.35 : 0.3);
  look.area = mix(look.background, look.text, 0.45);
  // Six soft hues, taken a long way towards the background.
  for (const QColor hue :
       {QColor(0xf2, 0xb8, 0x6e), QColor(0x8f, 0xc9, 0x8f), QColor(0xa9, 0xa3, 0xe0),
        QColor(0xe8, 0xa0, 0xb8), QColor(0x8c, 0xd3, 0xd0), QColor(0xd6, 0xcf, 0x7a)})
    look.areaTints.push_back(mix(look.background, hue, dark ? 0.16 : 0.22));
  look.stationFont = font;
  look.interchangeFont = font;
  look.interchangeFont.setBold(true);
  look.areaFont = font;
  look.areaFont.setBold(true);
  look.areaFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  if (font.pixelSize() > 0)
    look.areaFont.setPixelSize(font.pixelSize() * 3 / 2);
  else
    look.areaFont.setPointSizeF(font.pointSizeF() * 1.5);
  return look;
}

QColor TSchematicLook::lineColour(const QColor& own) const {
  if (background.lightnessF() >= 0.5)
    return own;
  const double lift = std::clamp((0.55 - own.lightnessF()) * 1.5, 0.0, 0.6);
  return mix(own, text, lift);
}

std::vector<TLabelSize> measureStationLabels(const TSchematicGeometry& geometry,
                                             const TSchematicLook& look) {
  std::vector<TLabelSize> sizes;
  const std::vector<TPlanStation>& stations = geometry.plan().stations;
  sizes.reserve(stations.size());
  for (std::size_t s = 0; s < stations.size(); ++s) {
    const QFontMetricsF metrics(look.labelFont(geometry, int(s)));
    const QString& name = stations[s].name;
    TLabelSize size{{metrics.horizontalAdvance(name), metrics.height()}, std::nullopt};
    if (const auto split = splitLabel(name)) {
      const double width = std::max(metrics.horizontalAdvance(split->first),
                                    metrics.horizontalAdvance(split->second));
      size.twoLines = QSizeF(width, 2 * metrics.height());
    }
    sizes.push_back(size);
  }
  return sizes;
}

std::vector<QSizeF> measureAreaLabels(const TSchematicGeometry& geometry,
                                      const TSchematicLook& look) {
  const QFontMetricsF metrics(look.areaFont);
  std::vector<QSizeF> sizes;
  for (const TPlanArea& area : geometry.plan().areas)
    sizes.emplace_back(metrics.horizontalAdvance(area.name.toUpper()), metrics.height());
  return sizes;
}

namespace {

// What every layer paints on: the painter, the scene, its look, and the
// part of the scene in view (what lies wholly outside it is skipped).
struct Canvas {
  QPainter& painter;
  const TSchematicScene& scene;
  const TSchematicLook& look;
  const QRectF& visible;
  const TSchematicPlan& plan() const { return scene.geometry().plan(); }
};

// The areas, behind everything, and their names.
void paintAreas(const Canvas& c) {
  const TSchematicPlan& plan = c.plan();
  c.painter.setPen(Qt::NoPen);
  for (std::size_t a = 0; a < plan.areas.size(); ++a) {
    const QColor tint = c.look.areaTints.empty() ? c.look.background
                                                 : c.look.areaTints[a % c.look.areaTints.size()];
    c.painter.setBrush(tint);
    for (const QPolygonF& part : plan.areas[a].parts) {
      QPolygonF outline;
      for (const QPointF p : part)
        outline.append(c.scene.point(p));
      if (outline.boundingRect().intersects(c.visible))
        c.painter.drawPolygon(outline);
    }
  }
  c.painter.setBrush(Qt::NoBrush);
  c.painter.setPen(c.look.area);
  c.painter.setFont(c.look.areaFont);
  for (const TSchematicScene::AreaLabel& label : c.scene.areaLabels()) {
    if (label.rect.intersects(c.visible)) {
      c.painter.drawText(
          QPointF(label.rect.left(), label.rect.top() + QFontMetricsF(c.look.areaFont).ascent()),
          plan.areas[std::size_t(label.area)].name.toUpper());
    }
  }
}

// The direction a bridge's deck runs: from its one end to the other, or,
// for a bridge at one point, along the river's course there.
QPointF deckDirection(const QLineF& deck, const QPolygonF& course, double scale) {
  if (deck.length() > 0)
    return (deck.p2() - deck.p1()) / deck.length();
  for (qsizetype i = 0; i + 1 < course.size(); ++i) {
    const QLineF leg(course[i], course[i + 1]);
    const QPointF d = leg.p2() - leg.p1();
    const QPointF off = deck.p1() - leg.p1();
    if (std::abs(d.x() * off.y() - d.y() * off.x()) < 1e-6 * leg.length() * scale &&
        QPointF::dotProduct(off, d) >= 0 &&
        QPointF::dotProduct(off, d) <= QPointF::dotProduct(d, d))
      return d / leg.length();
  }
  return {};
}

// The rivers, and a deck over each bridge, a little wider than the river.
void paintRivers(const Canvas& c) {
  const TSceneMetrics& metrics = c.scene.metrics();
  const double scale = c.scene.scale();
  for (const TPlanRiver& river : c.plan().rivers) {
    QPolygonF course;
    for (const QPoint p : river.course)
      course.append(c.scene.point(QPointF(p)));
    const double width = river.width * scale;
    c.painter.setPen(QPen(c.look.river, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    c.painter.drawPolyline(course);
    for (const QLine& bridge : river.bridges) {
      QLineF deck(c.scene.point(QPointF(bridge.p1())), c.scene.point(QPointF(bridge.p2())));
      const QPointF along = deckDirection(deck, course, scale);
      const double overhang = 3 * metrics.lane;
      deck.setP1(deck.p1() - along * overhang);
      deck.setP2(deck.p2() + along * overhang);
      c.painter.setPen(QPen(c.look.bridge, width + 2 * metrics.band, Qt::SolidLine, Qt::FlatCap));
      c.painter.drawLine(deck);
      c.painter.setPen(QPen(c.look.background, width, Qt::SolidLine, Qt::FlatCap));
      c.painter.drawLine(deck);
    }
  }
}

// The links, as a hollow bar between their markers.
void paintLinks(const Canvas& c) {
  const double station = c.scene.metrics().station;
  for (std::size_t l = 0; l < c.plan().links.size(); ++l) {
    const QLineF line = c.scene.link(int(l));
    c.painter.setPen(QPen(c.look.text, 2 * station + 1, Qt::SolidLine, Qt::RoundCap));
    c.painter.drawLine(line);
    c.painter.setPen(QPen(c.look.background, 2 * station - 2, Qt::SolidLine, Qt::RoundCap));
    c.painter.drawLine(line);
  }
}

// The bands, faded when a path stands out; the path's legs bold over them.
void paintBands(const Canvas& c, const std::vector<TSchematicLeg>& path) {
  const TSchematicPlan& plan = c.plan();
  const TSceneMetrics& metrics = c.scene.metrics();
  for (std::size_t line = 0; line < plan.lines.size(); ++line) {
    const QPolygonF& band = c.scene.band(int(line));
    if (!band.boundingRect()
             .adjusted(-metrics.band, -metrics.band, metrics.band, metrics.band)
             .intersects(c.visible))
      continue;
    strokeBand(c.painter, band, plan.lines[line].style, plan.lines[line].colour, c.look,
               metrics.band, path.empty() ? 0.0 : kFade, c.visible);
  }
  for (const TSchematicLeg& leg : path) {
    const TPlanLine& line = plan.lines[std::size_t(leg.line)];
    strokeBand(c.painter, c.scene.stretch(leg.line, leg.fromPosition, leg.toPosition), line.style,
               line.colour, c.look, metrics.bold, 0.0, c.visible);
  }
}

// The stations a path passes, its ends and changes among them.
std::set<int> stationsOn(const TSchematicPlan& plan, const std::vector<TSchematicLeg>& path) {
  std::set<int> on;
  for (const TSchematicLeg& leg : path) {
    const std::vector<int>& stations = plan.lines[std::size_t(leg.line)].stations;
    const auto [low, high] = std::minmax(leg.fromPosition, leg.toPosition);
    for (int k = low; k <= high; ++k)
      on.insert(stations[std::size_t(k)]);
  }
  return on;
}

// The markers: a ring in its line's colour for a station of one line, a
// larger ring in the text's colour for an interchange; faded off a path
// that stands out (`faded`).
template <typename Faded>
void paintMarkers(const Canvas& c, Faded faded) {
  const TSchematicGeometry& geometry = c.scene.geometry();
  const TSchematicPlan& plan = geometry.plan();
  for (std::size_t s = 0; s < plan.stations.size(); ++s) {
    const QPointF centre = c.scene.stationPoint(int(s));
    const double r = c.scene.markerRadius(int(s));
    if (!QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r)).intersects(c.visible))
      continue;
    const std::vector<int>& lines = geometry.linesAt(int(s));
    const QColor ring = geometry.isInterchange(int(s)) || lines.empty()
                            ? c.look.text
                            : c.look.lineColour(plan.lines[std::size_t(lines.front())].colour);
    c.painter.setPen(QPen(mix(ring, c.look.background, faded(int(s)) ? kFade : 0.0), 1.6));
    c.painter.setBrush(c.look.background);
    c.painter.drawEllipse(centre, r, r);
  }
  c.painter.setBrush(Qt::NoBrush);
}

// The names, with their leader lines; faded as the markers are.
template <typename Faded>
void paintLabels(const Canvas& c, Faded faded) {
  const TSchematicGeometry& geometry = c.scene.geometry();
  for (const TSchematicScene::StationLabel& label : c.scene.stationLabels()) {
    if (!label.rect.intersects(c.visible))
      continue;
    c.painter.setPen(mix(c.look.text, c.look.background, faded(label.station) ? 0.55 : 0.0));
    if (label.leader)
      c.painter.drawLine(*label.leader);
    drawLabel(c.painter, c.look.labelFont(geometry, label.station),
              geometry.plan().stations[std::size_t(label.station)].name, label.rect, label.twoLines,
              label.rect.center().x() < c.scene.stationPoint(label.station).x());
  }
}

// What stands out over the rest: a path's changes, a ring round the marker
// twice as strong; the marked stations, a ring in the mark's colour.
void paintHighlights(const Canvas& c, const TSchematicHighlight& highlight) {
  for (std::size_t k = 0; k + 1 < highlight.path.size(); ++k) {
    const TSchematicLeg& leg = highlight.path[k];
    const int station = c.plan().lines[std::size_t(leg.line)].stations[std::size_t(leg.toPosition)];
    const QPointF centre = c.scene.stationPoint(station);
    const double r = c.scene.markerRadius(station);
    c.painter.setPen(QPen(c.look.text, 2.5));
    c.painter.setBrush(c.look.background);
    c.painter.drawEllipse(centre, r + 1.25, r + 1.25);
    c.painter.setBrush(c.look.text);
    c.painter.setPen(Qt::NoPen);
    c.painter.drawEllipse(centre, r * 0.45, r * 0.45);
  }
  c.painter.setBrush(Qt::NoBrush);
  c.painter.setPen(QPen(c.look.mark, 3));
  for (const int station : highlight.stations) {
    const QPointF centre = c.scene.stationPoint(station);
    const double r = c.scene.markerRadius(station) + 2;
    c.painter.drawEllipse(centre, r, r);
  }
}

}  // namespace

void paintSchematic(QPainter& painter, const TSchematicScene& scene, const TSchematicLook& look,
                    const TSchematicHighlight& highlight, const QRectF& visible) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const Canvas canvas{painter, scene, look, visible};
  paintAreas(canvas);
  paintRivers(canvas);
  paintLinks(canvas);
  paintBands(canvas, highlight.path);
  const std::set<int> onPath = stationsOn(scene.geometry().plan(), highlight.path);
  const auto faded = [&](int station) { return !highlight.path.empty() && !onPath.count(station); };
  paintMarkers(canvas, faded);
  paintLabels(canvas, faded);
  paintHighlights(canvas, highlight);
  painter.restore();
}
