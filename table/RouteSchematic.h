#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

// The route schematic the program draws its "Схема маршрутов" from, read
// once from the schematic table's packet (SchematicRecord.h): where each
// stop and platform stands, each route's colour, where the ways between two
// stops turn, the rivers with their bridges and the districts' areas. The
// routes themselves, which stops each passes in which order, are the route
// network's (RouteNetwork); this says only where things are drawn.
//
// Points are in grid units, x eastwards and y southwards of Площадь
// Революции; a stop's and a bend's lie on grid points, an area's corner may
// lie half way between them.
//
// Names are Windows-1251 and view the block's bytes: the block must outlive
// the schematic. Read-only once open. Not copyable.

struct SchematicPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const SchematicPoint&, const SchematicPoint&) = default;
};

// Where the way between two stops (or two platforms) turns.
struct SchematicBend {
  std::string_view from;
  std::string_view to;
  bool platforms = false;
  SchematicPoint at;
};

struct SchematicRiver {
  std::string_view name;
  double width = 0;  // the band's, in grid units
  std::vector<SchematicPoint> course;
  std::vector<std::pair<SchematicPoint, SchematicPoint>> bridges;  // stretches of the course
};

struct SchematicArea {
  std::string_view name;
  SchematicPoint label;  // the centre of its label
  std::vector<std::vector<SchematicPoint>> parts;
};

class RouteSchematic {
 public:
  RouteSchematic() = default;
  RouteSchematic(const RouteSchematic&) = delete;
  RouteSchematic& operator=(const RouteSchematic&) = delete;

  // Reads the block. Beyond what the packet reader refuses, refuses a record
  // of a kind it does not know or without the fields its kind needs, a stop,
  // platform or bend off the grid's points, a stop, platform or line given
  // twice, a colour not written "#rrggbb", a river's or an outline's points,
  // or a river's bridges, not numbered 0, 1, 2 … in order, a bridge without
  // both ends, a river of two widths or under two points, an outline of
  // fewer than three points, and an area without a label or with two.
  // Throws PacketError (what() begins "schematic table: "); the schematic
  // then stays empty.
  // REQUIRES: the schematic is not open yet.
  void open(std::span<const std::uint8_t> block);

  // Returns true iff the schematic has been opened.
  bool isOpen() const { return open_; }

  // Where the stop (or the platform) of that name stands; nullopt where the
  // schematic does not place it.
  std::optional<SchematicPoint> pointOf(std::string_view name, bool platform) const;
  // The colour of a route ("#rrggbb"), by its vehicle word and number (a
  // suburban line's direction); nullopt where the schematic gives none.
  std::optional<std::string_view> colourOf(std::string_view vehicle, std::string_view route) const;

  const std::vector<SchematicBend>& bends() const { return bends_; }
  const std::vector<SchematicRiver>& rivers() const { return rivers_; }
  const std::vector<SchematicArea>& areas() const { return areas_; }

 private:
  class Reader;
  RouteSchematic(RouteSchematic&&) = default;  // open() reads aside, then moves in
  RouteSchematic& operator=(RouteSchematic&&) = default;

  bool open_ = false;
  std::map<std::pair<bool, std::string_view>, SchematicPoint> points_;  // by (platform, name)
  std::map<std::pair<std::string_view, std::string_view>, std::string_view> colours_;
  std::vector<SchematicBend> bends_;
  std::vector<SchematicRiver> rivers_;
  std::vector<SchematicArea> areas_;
};
