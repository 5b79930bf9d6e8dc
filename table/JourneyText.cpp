/*
 * Turns a planner's result into Russian UTF-8 paragraphs. planParagraphs chooses by outcome: found
 * journeys go one by one to journeyParagraph, which joins the heading, walks and rides from the
 * small phrase builders, while the other outcomes give a single sentence. Stop names, route
 * numbers, remarks and walk amounts arrive in Windows-1251, so they pass through utf8 before they
 * are joined to the literals here. Nothing is kept between calls.
 */
#include "table/JourneyText.h"

#include "table/Cp1251.h"

#include <array>
#include <cassert>

namespace journey_text {
namespace {

// A noun's three forms after a number: 1, 21 …; 2–4, 22–24 …; 0, 5–20, 25–30 ….
struct NounForms {
  const char* one;
  const char* few;
  const char* many;
};
constexpr NounForms kStops{"остановка", "остановки", "остановок"};
constexpr NounForms kChanges{"пересадка", "пересадки", "пересадок"};

std::string counted(int count, const NounForms& noun) {
  assert(count >= 0);
  const int lastTwo = count % 100;
  const int last = count % 10;
  // The last digit picks the form, except that 11 to 14 as the last two digits keep this one: 21
  // gives "остановка", 22 "остановки", 112 "остановок".
  const char* form = noun.many;
  if (last == 1 && lastTwo != 11)
    form = noun.one;
  else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
    form = noun.few;
  return std::to_string(count) + " " + form;
}

// How the directions name a route of each mode: the words before and after its number.
struct ModeWords {
  const char* before;
  const char* after;
};
// Indexed by the numeric value of a route's mode without a bounds check, so the rows must follow
// the order of that enum.
constexpr std::array<ModeWords, 4> kModeWords = {{
    {"трамв. маршр. ", ""},
    {"трол. маршр. ", ""},
    {"авт. маршр. ", ""},
    {"электропоездом ", " направления"},
}};

std::string utf8(std::string_view cp1251Text) {
  return cp1251::toUtf8(cp1251Text);
}

// The street's own stop as the journey names it, and the corner it stands
// at when the directions say so.
std::string endStopName(const RouteNetwork& network, const ServingStop& stop) {
  std::string name = stopName(network, stop.stop);
  if (stop.walk.kind == DirectionsWalk::Kind::Corner)
    name += " (на углу с " + utf8(stop.walk.amount) + ")";
  return name;
}

// "до остановки ", "от платформы ": where a walk the directions give begins or ends.
std::string whereWalked(const RouteNetwork& network, const ServingStop& stop,
                        const char* preposition) {
  return preposition + std::string(network.stop(stop.stop).platform ? "платформы " : "остановки ");
}

// The row counts in name order, as JourneyPlace::row does, so it goes through recordInNameOrder to
// reach its record.
std::string streetName(const StreetTable& table, int row) {
  return "«" + StreetTable::fieldText(table.recordInNameOrder(row), StreetField::Descript) + "»";
}

std::string nearestText(const JourneyPlanner& planner, const JourneyEnd& end) {
  const std::string street = streetName(planner.table(), end.place.row);
  // A street without directions has no stops, hence no nearest one to name.
  if (!end.nearest)
    return "к " + street + " — не указана";
  std::string text = "к " + street + " — " + endStopName(planner.network(), *end.nearest);
  if (end.nearest->walk.isWalk())
    text += " (" + utf8(end.nearest->walk.amount) + " пешком)";
  return text;
}

}  // namespace

std::string stopCount(int count) {
  return counted(count, kStops);
}

std::string changesHeading(int changes) {
  return changes == 0 ? "Без пересадок" : counted(changes, kChanges);
}

std::string routeName(const RouteNetwork& network, RouteIndex route, std::string_view mark) {
  const TransitRoute& r = network.route(route);
  const ModeWords& words = kModeWords[static_cast<std::size_t>(r.mode)];
  std::string name = words.before + utf8(r.number) + words.after;
  std::string notes = utf8(r.remark);
  // Remark and mark share one pair of parentheses, as in "(сезонный, в часы пик)". The comma
  // appears only when both are present, and with neither the parentheses are dropped.
  if (!mark.empty())
    notes += (notes.empty() ? "" : ", ") + utf8(mark);
  if (!notes.empty())
    name += " (" + notes + ")";
  return name;
}

std::string stopName(const RouteNetwork& network, StopIndex stop) {
  const TransitStop& s = network.stop(stop);
  return s.platform ? "ж.-д. пл. " + utf8(s.name) : "ост. \"" + utf8(s.name) + "\"";
}

std::string journeyParagraph(const RouteNetwork& network, const Journey& journey) {
  assert(!journey.legs.empty());
  std::string text = changesHeading(journey.changes()) + ": ";
  if (journey.start.walk.isWalk()) {
    text +=
        whereWalked(network, journey.start, "до ") + utf8(journey.start.walk.amount) + " пешком; ";
  }
  const JourneyLeg& first = journey.legs.front();
  // The ride may begin at a stop beside the street's own. The walk between the two is then told
  // first, and the corner goes with the street's own stop.
  if (first.from != journey.start.stop) {
    text += "пешком от " + endStopName(network, journey.start) + " до " +
            stopName(network, first.from) + "; ";
  }
  for (std::size_t k = 0; k < journey.legs.size(); ++k) {
    const JourneyLeg& leg = journey.legs[k];
    if (k > 0)
      text += ", далее ";
    text += routeName(network, leg.route, leg.mark);
    if (k == 0) {
      // The corner describes the street's own stop, so it is added only when the ride begins
      // there.
      text += " от " + (leg.from == journey.start.stop ? endStopName(network, journey.start)
                                                       : stopName(network, leg.from));
    } else if (leg.from != journey.legs[k - 1].to) {
      // A change at one stop needs no second naming, since the previous ride ended with it. The
      // boarding stop is given only when the traveller walks to another one.
      text += " от " + stopName(network, leg.from);
    }
    text += " до " + stopName(network, leg.to) + " (" + stopCount(leg.stopsRidden()) + ")";
  }
  if (journey.legs.back().to != journey.finish.stop)
    text += "; пешком до " + stopName(network, journey.finish.stop);
  // The last ride names its stop without a corner, so a corner at the finish gets a clause of its
  // own.
  const DirectionsWalk& walk = journey.finish.walk;
  if (walk.isWalk())
    text += "; " + whereWalked(network, journey.finish, "от ") + utf8(walk.amount) + " пешком";
  else if (walk.kind == DirectionsWalk::Kind::Corner)
    text += "; остановка на углу с " + utf8(walk.amount);
  return text;
}

std::vector<std::string> planParagraphs(const JourneyPlanner& planner, const JourneyPlan& plan) {
  switch (plan.outcome) {
    case JourneyPlan::Outcome::Found: {
      std::vector<std::string> paragraphs;
      for (const Journey& journey : plan.options)
        paragraphs.push_back(journeyParagraph(planner.network(), journey));
      return paragraphs;
    }
    case JourneyPlan::Outcome::SameStop:
      assert(plan.sharedStop);
      return {"Ехать не нужно: оба адреса у " + stopName(planner.network(), *plan.sharedStop) +
              "."};
    case JourneyPlan::Outcome::NotFound:
      break;
  }
  // Both ends are named, so an end without directions shows up as "не указана" beside the other's
  // stop.
  return {"Не удалось найти путь. Ближайшая остановка " + nearestText(planner, plan.from) + "; " +
          nearestText(planner, plan.to) + "."};
}

}  // namespace journey_text
