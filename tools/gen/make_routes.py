#!/usr/bin/env python3
"""Writes resources/source/routes.tsv, the public-transport network of Сольвитинск.

    python3 tools/gen/make_routes.py [--out FILE] [--check]

One line per route and stop, route after route and each route's stops in
order from one end to the other: the tram, trolleybus and bus routes of
data/routes.tsv, then the suburban rail lines of data/platforms.tsv, each
from the main station out of town, whose stops are their platforms. A
platform names the town stop at or beside it, where a change needs only a
short walk (none where it stands apart). The journey planner reads this network; the streets'
directions texts, written from the same plan, name its routes and stops.

Deterministic: the same data files give the same file, byte for byte.
"""

import sourcefile
from city import City

HEADER = ("VEHICLE", "ROUTE", "REMARK", "POSITION", "STOP", "BESIDE")
# How the table names a suburban train; its lines are named by their
# direction, as the texts do ("электропоездом северного направления").
TRAIN = "электропоезд"
NULL = "\\N"


def rows(city):
    for route in city.routes:
        for position, stop in enumerate(route.stops, start=1):
            yield (route.mode, str(route.number), route.remark or NULL, str(position), stop.name,
                   NULL)
    for line in city.rail_lines:
        for position, platform in enumerate(line.platforms, start=1):
            beside = platform.stop.name if platform.stop else NULL
            yield TRAIN, line.direction, NULL, str(position), platform.name, beside


def check(table):
    """Raises ValueError where the network breaks a rule the planner relies on."""
    seen = {}
    for vehicle, route, _, position, stop, _ in table:
        stops = seen.setdefault((vehicle, route), [])
        if stop in stops:
            raise ValueError(f"{vehicle} {route} passes {stop} twice")
        stops.append(stop)
        if int(position) != len(stops):
            raise ValueError(f"{vehicle} {route}: {stop} stands at {position}, not {len(stops)}")
    for (vehicle, route), stops in seen.items():
        if len(stops) < 2:
            raise ValueError(f"{vehicle} {route} has fewer than two stops")
    town = {stop for (vehicle, _), stops in seen.items() if vehicle != TRAIN for stop in stops}
    for vehicle, route, _, _, stop, near in table:
        if vehicle == TRAIN and near != NULL and near not in town:
            raise ValueError(f"the platform {stop} is beside {near}, which no route serves")


def source_text(city):
    table = list(rows(city))
    check(table)
    return sourcefile.table_text(HEADER, table)


if __name__ == "__main__":
    sourcefile.main(__doc__.splitlines()[0], sourcefile.ROOT / "resources/source/routes.tsv",
                    lambda: source_text(City()), "route stops")
