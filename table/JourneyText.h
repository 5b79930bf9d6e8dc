#pragma once

#include "table/JourneyPlanner.h"

#include <string>
#include <vector>

// The journey planner's answers in the directory's own words, as UTF-8
// text for the window to show, copy and print:
//
//   1 пересадка: трамв. маршр. 4 от ост. "Драмтеатр" до ост. "Санаторий"
//   (4 остановки), далее авт. маршр. 17 до ост. "Больничный городок"
//   (1 остановка); от остановки 5 мин. пешком
namespace journey_text {

// A count of stops with its noun: "1 остановка", "3 остановки", "11 остановок", "21 остановка".
// REQUIRES: count >= 0.
std::string stopCount(int count);

// "Без пересадок", "1 пересадка", "2 пересадки", "5 пересадок". REQUIRES: changes >= 0.
std::string changesHeading(int changes);

// How the directions name a route: "трамв. маршр. 4", "авт. маршр. 110
// (сезонный)", "электропоездом северного направления"; a mark beside its
// remark goes in the parentheses too ("(в часы пик)").
std::string routeName(const RouteNetwork& network, RouteIndex route, std::string_view mark = {});

// How the directions name a stop: "ост. "Драмтеатр"", "ж.-д. пл. Дубки".
std::string stopName(const RouteNetwork& network, StopIndex stop);

// One option as one paragraph: the heading, the legs, the walks at both ends.
std::string journeyParagraph(const RouteNetwork& network, const Journey& journey);

// The answer to a plan, one paragraph per option, best first; for a plan
// with nothing to ride or no journey, the one paragraph that says so (the
// latter with each street's nearest stop).
std::vector<std::string> planParagraphs(const JourneyPlanner& planner, const JourneyPlan& plan);

}  // namespace journey_text
