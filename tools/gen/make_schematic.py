#!/usr/bin/env python3
"""Writes resources/source/schematic.tsv, the route schematic the program draws.

    python3 tools/gen/make_schematic.py [--out FILE] [--check]

One line per point of the plan (see README.md, "The route schematic"), by
KIND:

  stop, platform   NAME at X, Y: where a town stop or a platform stands
  line             the route VEHICLE NAME ("трамв." "4"; a suburban line:
                   "электропоезд" and its direction) is drawn in COLOUR
  bend, rail bend  the way between the stops (or platforms) NAME and OTHER
                   turns at X, Y
  river            point POINT of the river NAME's course, its band WIDTH wide
  bridge           end POINT (0 or 1) of bridge PART over the river NAME
  area             point POINT of outline PART of the district NAME's area
  label            the centre of the district NAME's label

X and Y count half grid units (columns eastwards, rows southwards of
Площадь Революции), so that an area's outline may run half way between grid
points; WIDTH counts hundredths of a grid unit. The routes themselves, which
stops each passes in which order, are the route table's (make_routes.py).

Deterministic: the same data files give the same file, byte for byte.
"""

from fractions import Fraction

import sourcefile
from city import City

HEADER = ("KIND", "NAME", "VEHICLE", "OTHER", "PART", "POINT", "X", "Y", "COLOUR", "WIDTH")
TRAIN = "электропоезд"  # as make_routes.py names a suburban line's vehicle
NULL = "\\N"


def half_units(point):
    """A point in half grid units; REQUIRES: it lies on the grid or half way."""
    halves = [Fraction(v) * 2 for v in point]
    if any(h.denominator != 1 for h in halves):
        raise ValueError(f"{point} lies off the half grid")
    return [str(int(h)) for h in halves]


def row(kind, name, vehicle=NULL, other=NULL, part=NULL, point=NULL, at=None, colour=NULL,
        width=NULL):
    x, y = half_units(at) if at is not None else (NULL, NULL)
    return (kind, name, vehicle, other, part, point, x, y, colour, width)


def rows(city):
    for stop in city.stops.values():
        yield row("stop", stop.name, at=stop.grid)
    seen = set()
    for line in city.rail_lines:
        for platform in line.platforms:
            if platform.name not in seen:
                seen.add(platform.name)
                yield row("platform", platform.name, at=platform.grid)
    colours = city.schematic.colours
    for route in city.routes:
        yield row("line", str(route.number), vehicle=route.mode,
                  colour=colours[route.mode, str(route.number)])
    for line in city.rail_lines:
        yield row("line", line.direction, vehicle=TRAIN, colour=colours[TRAIN, line.direction])
    for (a, b), at in city.schematic.bends.items():
        yield row("bend", a, other=b, at=at)
    for line in city.rail_lines:
        for before, platform in zip(line.platforms, line.platforms[1:]):
            if platform in line.bends:
                yield row("rail bend", before.name, other=platform.name, at=line.bends[platform])
    for river in city.schematic.rivers:
        width = str(int(Fraction(river.width) * 100))
        for k, at in enumerate(river.course):
            yield row("river", river.name, point=str(k), at=at, width=width)
        for k, bridge in enumerate(river.bridges):
            for end, at in enumerate(bridge):
                yield row("bridge", river.name, part=str(k), point=str(end), at=at)
    for area in city.schematic.areas:
        for part, outline in enumerate(area.parts):
            for k, at in enumerate(outline):
                yield row("area", area.name, part=str(part), point=str(k), at=at)
        yield row("label", area.name, at=area.label)


if __name__ == "__main__":
    sourcefile.main(__doc__.splitlines()[0], sourcefile.ROOT / "resources/source/schematic.tsv",
                    lambda: sourcefile.table_text(HEADER, rows(City())), "points")
