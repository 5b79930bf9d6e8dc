#pragma once

#include "table/HouseRanges.h"
#include "table/RouteNetwork.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The stops a street's directions text sends people to, read against the
// route network: which stops (or suburban platforms) serve the street or
// each of its house ranges, the routes the text names to each, the marks it
// gives them, and the walk it adds at the end. A directions text reads
//
//   дома 1–21: трамв. маршр. 4, 7 или авт. маршр. 17 до ост. "Цирк" или
//   "Драмтеатр"; дома 22–40: трол. маршр. 5 до ост. "Химмаш", далее авт.
//   маршр. 35 до ост. "Склады" или электропоездом восточного направления
//   до ж.-д. пл. Кирзавод, затем пешком 5 мин.
//
// A way ends at a stop, and the walk from it may follow; a way that goes on
// with ", далее" changes there. Alternative stops by the same routes ("до
// ост. "Цирк" или "Драмтеатр"") are ways of their own. A starting point
// ("от ж.-д. вокзала") is read past.
//
// Texts are Windows-1251; every string_view in the result views the text
// given, which must outlive it.

// How the directions say to walk between a stop and the street.
struct DirectionsWalk {
  enum class Kind : std::uint8_t {
    None,
    Minutes,  // ", затем пешком 5 мин.", ", от остановки 15 мин. пешком"
    Metres,  // ", затем около 300 м пешком", " (остановка в 400 м)"
    Corner,  // " (остановка на углу с ул. Морской)": the stop stands at the street's corner
  };
  Kind kind = Kind::None;
  // "5 мин.", "около 300 м", "400 м"; for a corner the street it stands at, "ул. Морской".
  std::string_view amount;

  // Returns true iff the street lies a walk away from the stop (a corner does not).
  bool isWalk() const { return kind == Kind::Minutes || kind == Kind::Metres; }
};

// A route the directions name to a stop, and their mark on it there.
struct NamedRoute {
  RouteIndex route;
  // "сезонный" of "110 (сезонный)"; "в часы пик" of "(в часы пик также 7)"; empty for none.
  std::string_view mark;
};

// One stop of a way, with the routes the text names to it.
struct NamedStop {
  StopIndex stop;
  std::vector<NamedRoute> routes;
  bool terminus = false;  // "(конечная)"
};

// One way to the street: every stop but the last is a change.
struct DirectionsWay {
  std::vector<NamedStop> stops;
  DirectionsWalk walk;  // the walk the text gives after the way's last stop
};

// The directions of one house range, or of the whole street.
struct DirectionsPart {
  std::optional<HouseRange> houses;  // nullopt for a text without ranges
  std::vector<DirectionsWay> ways;
};

// A stop that serves a street, with the walk from it.
struct ServingStop {
  StopIndex stop;
  DirectionsWalk walk;
  friend bool operator==(const ServingStop& a, const ServingStop& b) {
    return a.stop == b.stop && a.walk.kind == b.walk.kind && a.walk.amount == b.walk.amount;
  }
};

struct StreetDirections {
  std::vector<DirectionsPart> parts;  // empty for an empty text
  // Names the network lacks, as the text gives them: a stop, a platform, a
  // route number, a line's direction.
  std::vector<std::string_view> unknown;
  // What follows a way's last stop and is no walk the reader knows; a part
  // that names no stop, or a change that leads nowhere.
  std::vector<std::string_view> unread;
};

// Reads a directions text (original Windows-1251 text). Total: text it
// cannot read lands in `unknown` or `unread`.
StreetDirections readStreetDirections(const RouteNetwork& network, std::string_view directions);

// The stops that serve a part: the last stop of each way, each stop once,
// in text order. A stop that two ways name keeps the first walk-free
// mention's walk, else the first one's.
std::vector<ServingStop> servingStops(const DirectionsPart& part);
