#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The route lists of directions texts: "трамв. маршр. 2, 4 до ост. …" says
// that tram routes 2 and 4 go there. Works on folded text (find_text::fold).

enum class Vehicle : std::uint8_t { Tram, Trolleybus, Bus };
inline constexpr std::size_t kVehicleCount = 3;

// A set of vehicles, one bit per Vehicle.
using VehicleSet = std::uint8_t;
constexpr VehicleSet vehicleBit(Vehicle vehicle) {
  return static_cast<VehicleSet>(1U << static_cast<unsigned>(vehicle));
}

// One route number of a list, with the vehicle word that heads the list.
// Intentionally copyable.
struct RouteMention {
  Vehicle vehicle;
  std::size_t vehicleAt;  // the vehicle word ("трамв"), without its full stop
  std::size_t vehicleLength;
  std::size_t numberAt;  // the route number ("4", "12а")
  std::size_t numberLength;
};

// The vehicles a folded word of a directions text names: a head of a route
// list is a vehicle's name or its abbreviation ("трамв", "трол", "авт",
// "автобусом"); "автовокзала" names none. Empty when it names none.
VehicleSet vehiclesNamedInText(std::string_view word);

// The vehicles a folded word of a query names: also any beginning of two
// letters or more of a name, so "тр" is tram or trolleybus.
VehicleSet vehiclesNamedInQuery(std::string_view word);

// Returns true iff the folded word is a route number: a digit first, then
// letters or digits.
bool isRouteNumber(std::string_view word);

// Every route number of the route lists in a folded directions text, in text
// order. A list is a vehicle word, optionally "маршр." and "№", then numbers
// joined by commas, "и" or "или"; a note in parentheses after a number is
// skipped, except the numbers after "также" in it ("(в часы пик также 3)"),
// which are routes of the same vehicle. Total: a text without lists gives none.
std::vector<RouteMention> readRouteMentions(std::string_view folded);
