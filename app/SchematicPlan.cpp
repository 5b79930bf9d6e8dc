/*
 * Translates the route network and the schematic into one plan to draw, turning CP1251 texts into
 * QString and grid coordinates into Qt points. Stations and lines are appended in index order with
 * none skipped, because links, bends and the lines themselves refer to stations by position.
 * Missing data throws, so the caller gets a complete plan or none.
 */
#include "app/SchematicPlan.h"

#include "table/Cp1251.h"

#include <QString>

#include <cassert>
#include <cmath>

namespace {

QString fromCp1251(std::string_view text) {
  return QString::fromStdString(cp1251::toUtf8(text));
}

TLineStyle styleOf(TransitMode mode) {
  switch (mode) {
    case TransitMode::Tram:
      return TLineStyle::Solid;
    case TransitMode::Trolleybus:
      return TLineStyle::Cased;
    case TransitMode::Bus:
      return TLineStyle::Dashed;
    case TransitMode::Train:
      return TLineStyle::Railway;
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn
  // about a mode left out above.
  return TLineStyle::Solid;
}

// Rounds to the nearest grid point, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3,
// where a plain cast would truncate to 2 and -2.
QPoint gridPoint(const SchematicPoint& p) {
  return {int(std::lround(p.x)), int(std::lround(p.y))};
}

QPointF planPoint(const SchematicPoint& p) {
  return {p.x, p.y};
}

}  // namespace

QString routeName(const TransitRoute& route) {
  const QString name = fromCp1251(route.vehicle) + u' ' + fromCp1251(route.number);
  return route.mode == TransitMode::Train ? name + QStringLiteral(" направления") : name;
}

TSchematicPlan schematicPlanOf(const RouteNetwork& network, const RouteSchematic& schematic) {
  assert(network.isOpen() && schematic.isOpen());
  TSchematicPlan plan;
  for (std::size_t s = 0; s < network.stopCount(); ++s) {
    const TransitStop& stop = network.stop(StopIndex(s));
    const auto at = schematic.pointOf(stop.name, stop.platform);
    if (!at) {
      throw PlanError("the schematic does not place the " +
                      std::string(stop.platform ? "platform " : "stop ") +
                      cp1251::quoted(stop.name));
    }
    plan.stations.push_back({fromCp1251(stop.name), gridPoint(*at)});
    // Links are added from the platform's side only. The stop beside it may come later in the
    // loop; its index becomes valid once all stations are in.
    if (stop.platform) {
      for (const StopIndex beside : network.besideOf(StopIndex(s)))
        plan.links.push_back({int(s), int(beside)});
    }
  }
  for (std::size_t r = 0; r < network.routeCount(); ++r) {
    const TransitRoute& route = network.route(RouteIndex(r));
    const auto colour = schematic.colourOf(route.vehicle, route.number);
    if (!colour)
      throw PlanError("the schematic gives no colour to " + routeName(route).toStdString());
    TPlanLine line{routeName(route),
                   QColor(QString::fromLatin1(colour->data(), qsizetype(colour->size()))),
                   styleOf(route.mode),
                   {}};
    for (const StopIndex stop : network.stopsOf(RouteIndex(r)))
      line.stations.push_back(int(stop));
    plan.lines.push_back(std::move(line));
  }
  for (const SchematicBend& bend : schematic.bends()) {
    // One flag serves both lookups, so both ends are sought as platforms or both as town stops. If
    // neither is found, the error names `from`.
    const auto from = network.findStop(bend.from, bend.platforms);
    const auto to = network.findStop(bend.to, bend.platforms);
    if (!from || !to) {
      throw PlanError("a bend names " + cp1251::quoted(from ? bend.to : bend.from) +
                      ", which the network does not have");
    }
    plan.bends.push_back({int(*from), int(*to), gridPoint(bend.at)});
  }
  for (const SchematicRiver& river : schematic.rivers()) {
    TPlanRiver drawn{fromCp1251(river.name), {}, river.width, {}};
    for (const SchematicPoint& p : river.course)
      drawn.course.append(gridPoint(p));
    for (const auto& [from, to] : river.bridges)
      drawn.bridges.push_back({gridPoint(from), gridPoint(to)});
    plan.rivers.push_back(std::move(drawn));
  }
  for (const SchematicArea& area : schematic.areas()) {
    TPlanArea drawn{fromCp1251(area.name), {}, gridPoint(area.label)};
    for (const auto& part : area.parts) {
      // Outlines keep their fractional coordinates, unlike the stations, bends and rivers, which
      // are rounded to the grid.
      QPolygonF outline;
      for (const SchematicPoint& p : part)
        outline.append(planPoint(p));
      drawn.parts.push_back(outline);
    }
    plan.areas.push_back(std::move(drawn));
  }
  return plan;
}
