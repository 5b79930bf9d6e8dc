#pragma once

#include "controls/SchematicPlan.h"
#include "table/RouteNetwork.h"
#include "table/RouteSchematic.h"

// The plan the schematic control draws, made from the route network (which
// stops each route passes, in order) and the route schematic (where each
// stop stands, each route's colour, the bends, rivers and areas):
//  - station s is the network's stop s, line r its route r, so that a
//    journey's legs (route and stop positions) are the plan's as they stand;
//  - a line is named as the directions name it ("трамв. 4"; a suburban line
//    "электропоезд северного направления") and drawn in its vehicle's style:
//    trams solid, trolleybuses cased, buses dashed, trains as a railway;
//  - each platform is linked to the town stop beside it.
// Throws PlanError naming the stop without a point or the route without a
// colour, or a bend that names a stop the network does not have.
// REQUIRES: both are open.
TSchematicPlan schematicPlanOf(const RouteNetwork& network, const RouteSchematic& schematic);

// A route's name as the plan gives it ("трамв. 4").
QString routeName(const TransitRoute& route);
