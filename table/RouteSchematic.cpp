/*
 * Turns a schematic packet into lookup tables and drawing lists, refusing the whole packet at the
 * first inconsistency. open() has the block decoded into records, and a Reader sorts them by KIND
 * into a local schematic, which replaces the empty one once the last check has passed. Order and
 * duplicates are checked as records arrive; completeness, such as a missing label or half a
 * bridge, has to wait for the end.
 */
#include "table/RouteSchematic.h"

#include "table/Cp1251.h"
#include "table/SchematicRecord.h"
#include "table/TablePacket.h"

#include <algorithm>
#include <cassert>
#include <set>
#include <string>

// Reads the records into the schematic's tables, checking as it goes.
class RouteSchematic::Reader {
 public:
  explicit Reader(RouteSchematic& schematic) : s_(schematic) {}

  void read(const std::vector<SchematicRecord>& records) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      record_ = i + 1;
      add(records[i]);
    }
    // The checks below concern the packet as a whole, so fail() names its last record, not the one
    // where the shape began.
    record_ = records.size();
    for (const SchematicArea& area : s_.areas_) {
      // The set has to be asked: an unlabelled area's label is the default 0, 0, which is also a
      // valid point.
      if (!labelled_.count(area.name))
        fail("the area " + cp1251::quoted(area.name) + " has no label");
    }
    for (const SchematicRiver& river : s_.rivers_) {
      if (river.course.size() < 2)
        fail("the river " + cp1251::quoted(river.name) + " has fewer than two points");
      // Other records may stand between a bridge's two ends, so a lone end shows only after the
      // last record.
      if (openBridge_.count(river.name))
        fail("a bridge over " + cp1251::quoted(river.name) + " has one end");
    }
    for (const SchematicArea& area : s_.areas_) {
      for (const auto& part : area.parts) {
        if (part.size() < 3)
          fail("an outline of " + cp1251::quoted(area.name) + " has fewer than three points");
      }
    }
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw PacketError("schematic table: record " + std::to_string(record_) + ": " + what);
  }

  template <class T>
  T required(const std::optional<T>& field, SchematicField which) const {
    if (!field)
      fail(std::string(kSchematicColumnNames[static_cast<std::size_t>(which)]) + " is null");
    return *field;
  }

  // X and Y, in half grid units; on a grid point when `onGrid`.
  SchematicPoint pointOf(const SchematicRecord& r, bool onGrid) const {
    const std::int32_t x = required(r.x, SchematicField::X);
    const std::int32_t y = required(r.y, SchematicField::Y);
    // In C++ the remainder of a negative odd number is -1, hence the test against 0: the pair -3,
    // 4 fails when onGrid is true and otherwise gives -1.5, 2.
    if (onGrid && (x % 2 != 0 || y % 2 != 0))
      fail("the point " + std::to_string(x) + ", " + std::to_string(y) + " lies off the grid");
    return {x / 2.0, y / 2.0};
  }

  // A number that must come next in its sequence: 0, then one more each time.
  void expectNext(std::int32_t given, std::size_t next, const std::string& what) const {
    if (given < 0 || std::size_t(given) != next)
      fail(what + " is " + std::to_string(given) + "; the next is " + std::to_string(next));
  }

  void add(const SchematicRecord& r) {
    const std::string_view kind = required(r.kind, SchematicField::Kind);
    if (kind == "stop" || kind == "platform") {
      const std::string_view name = required(r.name, SchematicField::Name);
      // emplace leaves an existing entry alone and returns false, so a second position is refused
      // rather than replacing the first. The flag in the key lets a stop and a platform share a
      // name.
      if (!s_.points_.emplace(std::pair(kind == "platform", name), pointOf(r, true)).second)
        fail("the " + std::string(kind) + " " + cp1251::quoted(name) + " stands twice");
    } else if (kind == "line") {
      addLine(r);
    } else if (kind == "bend" || kind == "rail bend") {
      s_.bends_.push_back({required(r.name, SchematicField::Name),
                           required(r.other, SchematicField::Other), kind == "rail bend",
                           pointOf(r, true)});
    } else if (kind == "river") {
      addRiverPoint(r);
    } else if (kind == "bridge") {
      addBridgeEnd(r);
    } else if (kind == "area") {
      addAreaPoint(r);
    } else if (kind == "label") {
      // A label may come before its area's outlines; areaNamed() then creates the area.
      SchematicArea& area = areaNamed(required(r.name, SchematicField::Name));
      if (!labelled_.insert(area.name).second)
        fail("the area " + cp1251::quoted(area.name) + " has two labels");
      area.label = pointOf(r, false);
    } else {
      fail("the kind " + cp1251::quoted(kind) + " is none the schematic knows");
    }
  }

  void addLine(const SchematicRecord& r) {
    const std::string_view vehicle = required(r.vehicle, SchematicField::Vehicle);
    const std::string_view number = required(r.name, SchematicField::Name);
    const std::string_view colour = required(r.colour, SchematicField::Colour);
    // The length is tested first, so an empty text never reaches colour[0]. Capital digits fail:
    // "#1a2b3c" passes, "#1A2B3C" does not.
    const bool written = colour.size() == 7 && colour[0] == '#' &&
                         std::all_of(colour.begin() + 1, colour.end(), [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                         });
    if (!written)
      fail("the colour " + cp1251::quoted(colour) + " is not written #rrggbb");
    if (!s_.colours_.emplace(std::pair(vehicle, number), colour).second)
      fail("the line " + cp1251::quoted(vehicle) + " " + cp1251::quoted(number) + " comes twice");
  }

  // Finds the river or appends it, so a bridge may precede the course, and rivers_ keeps the order
  // of first mention. The reference holds until the next append to rivers_.
  SchematicRiver& riverNamed(std::string_view name) {
    const auto found = std::find_if(s_.rivers_.begin(), s_.rivers_.end(),
                                    [name](const SchematicRiver& r) { return r.name == name; });
    if (found != s_.rivers_.end())
      return *found;
    s_.rivers_.push_back({name, 0, {}, {}});
    return s_.rivers_.back();
  }

  SchematicArea& areaNamed(std::string_view name) {
    const auto found = std::find_if(s_.areas_.begin(), s_.areas_.end(),
                                    [name](const SchematicArea& a) { return a.name == name; });
    if (found != s_.areas_.end())
      return *found;
    s_.areas_.push_back({name, {}, {}});
    return s_.areas_.back();
  }

  void addRiverPoint(const SchematicRecord& r) {
    SchematicRiver& river = riverNamed(required(r.name, SchematicField::Name));
    const std::int32_t width = required(r.width, SchematicField::Width);
    if (width <= 0)
      fail("WIDTH is " + std::to_string(width));
    // An empty course, not a zero width, marks the first point. Equal integers divide to equal
    // doubles, so comparing exactly works: 150 gives 1.5 both times.
    if (!river.course.empty() && river.width != width / 100.0)
      fail("the river " + cp1251::quoted(river.name) + " has two widths");
    expectNext(required(r.point, SchematicField::Point), river.course.size(), "POINT");
    river.width = width / 100.0;
    river.course.push_back(pointOf(r, true));
  }

  void addBridgeEnd(const SchematicRecord& r) {
    SchematicRiver& river = riverNamed(required(r.name, SchematicField::Name));
    const std::int32_t part = required(r.part, SchematicField::Part);
    const std::int32_t end = required(r.point, SchematicField::Point);
    const SchematicPoint at = pointOf(r, true);
    if (openBridge_.count(river.name)) {
      // The open bridge is already in the list, so its number is size() - 1: with one bridge
      // stored, the second end must carry PART 0 and POINT 1.
      expectNext(part, river.bridges.size() - 1, "PART");
      expectNext(end, 1, "POINT");
      river.bridges.back().second = at;
      openBridge_.erase(river.name);
    } else {
      expectNext(part, river.bridges.size(), "PART");
      expectNext(end, 0, "POINT");
      // The first end fills both places until the second arrives.
      river.bridges.push_back({at, at});
      openBridge_.insert(river.name);
    }
  }

  void addAreaPoint(const SchematicRecord& r) {
    SchematicArea& area = areaNamed(required(r.name, SchematicField::Name));
    const std::int32_t part = required(r.part, SchematicField::Part);
    const std::int32_t point = required(r.point, SchematicField::Point);
    if (point == 0) {
      expectNext(part, area.parts.size(), "PART");
      area.parts.emplace_back();
    } else {
      // With no outline yet, size() - 1 wraps to the largest size_t, which no 32-bit PART equals,
      // so expectNext() throws before back() is called on an empty vector.
      expectNext(part, area.parts.size() - 1, "PART");
      expectNext(point, area.parts.back().size(), "POINT");
    }
    area.parts.back().push_back(pointOf(r, false));
  }

  RouteSchematic& s_;
  std::size_t record_ = 0;
  std::set<std::string_view> openBridge_;  // rivers whose last bridge has one end
  std::set<std::string_view> labelled_;    // areas with a label
};

void RouteSchematic::open(std::span<const std::uint8_t> block) {
  assert(!open_);
  const SchematicPacket packet = readSchematicPacket(block);
  RouteSchematic read;
  // A throw here leaves this object untouched, since the Reader fills the local one. The stored
  // texts view the block, so they outlive the packet's records.
  Reader(read).read(packet.records);
  // Set before the move, so that the flag arrives together with the tables.
  read.open_ = true;
  *this = std::move(read);
}

std::optional<SchematicPoint> RouteSchematic::pointOf(std::string_view name, bool platform) const {
  const auto found = points_.find({platform, name});
  if (found == points_.end())
    return std::nullopt;
  return found->second;
}

std::optional<std::string_view> RouteSchematic::colourOf(std::string_view vehicle,
                                                         std::string_view route) const {
  const auto found = colours_.find({vehicle, route});
  if (found == colours_.end())
    return std::nullopt;
  return found->second;
}
