// libFuzzer target: the table packet reader, with every input read both as
// the street table and as the route network. The street table is opened on
// every input the reader accepts as streets; the network, on every input it
// accepts as routes, is checked against its own promises, its stops are
// named in a few streets' directions, and journeys are planned between
// those streets; the input's last bytes are read as a directions text too.
// A PacketError is the expected way to refuse an input; anything else
// escaping, a sanitizer report or a broken promise (checked below) is a
// finding.
//
// The mutator keeps most inputs' byte count in step with their length, so
// that inserting or erasing bytes reaches the packet behind the count instead
// of being refused by it; the carried block is among the seeds, so whole,
// large packets are mutated too.

#include "table/Cp1251.h"
#include "table/JourneyPlanner.h"
#include "table/JourneyText.h"
#include "table/NameOrder.h"
#include "table/NamePrefix.h"
#include "table/RouteNetwork.h"
#include "table/StreetDirections.h"
#include "table/StreetTable.h"
#include "table/TablePacket.h"
#include "tools/PacketWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

// The REQUIRES checks of the core are part of what the fuzzer tests.
#ifdef NDEBUG
#error "build the fuzz target without NDEBUG: it keeps its assertions"
#endif

namespace {

void require(bool promise) {
  if (!promise)
    std::abort();
}

std::string_view nameAt(const StreetTable& table, int row) {
  return table.recordAt(row).descript.value_or("");
}

// The view's invariants: in name order, every record passing the filter,
// a cursor inside it and the flags of an empty view.
void checkView(const StreetTable& table) {
  const int count = table.count();
  require(table.position() >= 0 && table.position() <= count);
  require((count == 0) == (table.current() == nullptr));
  if (count == 0)
    require(table.atBeginning() && table.atEnd());
  for (int row = 0; row < count; ++row) {
    if (table.isFiltered())
      require(table.filterCondition().matches(nameAt(table, row)));
    if (row > 0)
      require(compareNames(nameAt(table, row - 1), nameAt(table, row)) <= 0);
  }
}

void readFields(const StreetTable& table) {
  for (const std::string_view column : kStreetColumnNames)
    table.fieldText(column);
}

void exercise(StreetTable& table, std::size_t records, std::string_view tail) {
  checkView(table);
  require(static_cast<std::size_t>(table.count()) == records);
  table.next();
  table.last();
  table.prior();
  table.moveBy(-table.count());
  if (table.count() > 0)
    table.goTo(table.count() / 2);
  readFields(table);
  checkView(table);

  // A prefix taken from the first name, then one from the input's last bytes
  // (often not UTF-8, or outside the code page).
  const std::string firstName(table.count() > 0 ? nameAt(table, 0).substr(0, 2) : "");
  for (const auto& prefix :
       {NamePrefix::fromUtf8(cp1251::toUtf8(firstName)), NamePrefix::fromUtf8(tail)}) {
    table.setFilterCondition(prefix);
    table.filterOn();
    checkView(table);
    table.next();
    readFields(table);
  }
  table.filterOff();
  require(static_cast<std::size_t>(table.count()) == records);
}

// The network's promises: positions, the routes at each stop and the stops
// beside each other agree, and every name and number finds its own.
void checkNetwork(const RouteNetwork& network) {
  for (std::size_t r = 0; r < network.routeCount(); ++r) {
    const auto route = static_cast<RouteIndex>(r);
    const auto stops = network.stopsOf(route);
    require(stops.size() >= 2);
    for (std::size_t p = 0; p < stops.size(); ++p)
      require(network.positionOn(route, stops[p]) == p);
    require(network.findRoute(network.route(route).mode, network.route(route).number) == route);
  }
  for (std::size_t s = 0; s < network.stopCount(); ++s) {
    const auto stop = static_cast<StopIndex>(s);
    require(!network.routesAt(stop).empty());
    for (const RouteAtStop& at : network.routesAt(stop))
      require(network.stopsOf(at.route)[at.position] == stop);
    for (const StopIndex beside : network.besideOf(stop)) {
      const auto back = network.besideOf(beside);
      require(std::find(back.begin(), back.end(), stop) != back.end());
      require(network.stop(beside).platform != network.stop(stop).platform);
    }
    require(network.findStop(network.stop(stop).name, network.stop(stop).platform) == stop);
  }
}

std::string cp(const char* utf8) {
  return cp1251::fromUtf8(utf8).value();
}

// How a directions text sends people to `stop` by the first route that
// passes it: "трамв. маршр. 4 до ост. "Цирк"", "электропоездом северного
// направления до ж.-д. пл. Дубки".
std::string wayTo(const RouteNetwork& network, StopIndex stop) {
  const TransitStop& s = network.stop(stop);
  const TransitRoute& route = network.route(network.routesAt(stop).front().route);
  const std::string number(route.number);
  if (s.platform) {
    return cp("электропоездом ") + number + cp(" направления до ж.-д. пл. ") + std::string(s.name);
  }
  return std::string(route.vehicle) + cp(" маршр. ") + number + cp(" до ост. \"") +
         std::string(s.name) + "\"";
}

// Four streets sent to the network's last stops, in the forms the texts
// use (house ranges, a change, alternatives, walks), and journeys between
// each two: every leg's route passes its stops where the leg says.
void planBetweenStops(const RouteNetwork& network) {
  const auto stop = [&](std::size_t k) {
    return static_cast<StopIndex>(network.stopCount() - 1 - k % network.stopCount());
  };
  const std::string directions[] = {
      wayTo(network, stop(0)),
      cp("дома 1–20: ") + wayTo(network, stop(1)) + cp("; дом 21: ") + wayTo(network, stop(2)) +
          cp(", затем пешком 5 мин."),
      wayTo(network, stop(3)) + cp(", далее ") + wayTo(network, stop(2)) + cp(" или ") +
          wayTo(network, stop(1)) + cp(" (остановка в 300 м)"),
      wayTo(network, stop(4)) + cp(" (конечная), от остановки 7 мин. пешком"),
  };
  std::vector<StreetRow> rows;
  for (std::size_t k = 0; k < std::size(directions); ++k) {
    rows.push_back({static_cast<std::int32_t>(10 * (k + 1)), 100, std::string(1, char('A' + k)), "",
                    directions[k], std::nullopt});
  }
  const auto block = writeDataBlock(streetPacket(rows));
  StreetTable table;
  table.open(block);
  const JourneyPlanner planner(table, network);
  for (int from = 0; from < table.recordCount(); ++from) {
    for (int to = 0; to < table.recordCount(); ++to) {
      const JourneyPlan plan = planner.plan({from, 21}, {to, {}});
      require((plan.outcome == JourneyPlan::Outcome::Found) == !plan.options.empty());
      require(plan.options.size() <= JourneyPlanner::kMostOptions);
      for (const Journey& journey : plan.options) {
        require(journey.changes() <= JourneyPlanner::kMostChanges);
        for (const JourneyLeg& leg : journey.legs) {
          const auto stops = network.stopsOf(leg.route);
          require(stops[leg.fromPosition] == leg.from && stops[leg.toPosition] == leg.to);
          require(leg.fromPosition != leg.toPosition);
        }
      }
      require(!journey_text::planParagraphs(planner, plan).empty());
    }
  }
}

void exerciseNetwork(std::span<const std::uint8_t> block, std::string_view tail) {
  RouteNetwork network;
  try {
    network.open(block);
  } catch (const PacketError&) {
    require(!network.isOpen() && network.routeCount() == 0);
    return;
  }
  checkNetwork(network);
  const StreetDirections directions = readStreetDirections(network, tail);
  for (const DirectionsPart& part : directions.parts) {
    for (const DirectionsWay& way : part.ways)
      require(!way.stops.empty());
    servingStops(part);
  }
  planBetweenStops(network);
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  // One input in eight keeps whatever count the mutation left, for the count's own check.
  if (size >= 4 && seed % 8 != 0) {
    const auto count = static_cast<std::uint32_t>(size - 4);
    for (int i = 0; i < 4; ++i)
      data[i] = static_cast<std::uint8_t>(count >> (8 * i));
  }
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> block(data, size);
  const auto tail = [&](std::size_t most) {
    const std::size_t length = std::min(size, most);
    return std::string_view(reinterpret_cast<const char*>(data) + size - length, length);
  };
  exerciseNetwork(block, tail(256));
  std::size_t records = 0;
  try {
    records = readTablePacket(block).records.size();
  } catch (const PacketError&) {
    return 0;
  }
  StreetTable table;
  table.open(block);
  exercise(table, records, tail(4));
  return 0;
}
