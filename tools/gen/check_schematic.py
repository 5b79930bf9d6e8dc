#!/usr/bin/env python3
"""Checks the route schematic in data/, the plan "Схема маршрутов" draws.

Every stop and platform has a grid point (its column and row: columns
eastwards, rows southwards of Площадь Революции, in grid units). Between two
stops that follow each other on a route, or two platforms on a rail line,
the way runs straight (horizontally, vertically or at 45°) or turns once, at
the bend the data gives for that pair (schematic_bends.tsv; platforms.tsv
for the rail), with both legs straight and the turn one of 45° or 90°.

  stops_apart       no two stops or platforms stand closer than 2 grid
                    units, but a platform and the town stop beside it
  platforms_beside  a platform stands at a grid point next to the town stop
                    beside it (one step across, along or diagonally)
  straight_legs     every way between two stops that follow each other runs
                    straight, or through its bend as above; every bend lies
                    between two stops that follow each other on a route
  ways_clear        no way passes within 1 grid unit of a stop or platform
                    it does not stop at (the town stop beside a platform of
                    the way aside)
  river_banks       a river's course runs in straight legs, steadily one way;
                    every stop within its reach stands on the bank its
                    district lies on (rivers.tsv: the left bank's districts),
                    and no stop stands in its band
  bridges           a way crosses a river once where its two stops stand on
                    different banks and not at all where they stand on the
                    same; every crossing lies on a bridge, and every bridge
                    carries a way
  districts         every stop and platform lies inside its district's area
                    (a stop of a place in no district inside none), the areas
                    do not overlap, and each area's label point lies inside it
  line_colours      every route and rail line has a colour of its own, none
                    twice

Usage: check_schematic.py [DATA_FOLDER] [--rule RULE] [--quiet]
Exits 0 when no rule has a fault, 1 otherwise, printing each fault.
The data is read here as it stands in the tables, apart from the generator.
"""

import math
import re
from dataclasses import dataclass, field
from fractions import Fraction
from pathlib import Path

import readback
from readback import Fault

LEAST_APART = 2
CLEAR_OF_WAYS = 1
NO_DISTRICT = 7
TRAIN = "электропоезд"
COLOUR = re.compile(r"#[0-9a-f]{6}")


def read(folder, name):
    text = (Path(folder) / name).read_text(encoding="utf-8")
    return [line.split("\t") for line in text.splitlines() if line and not line.startswith("#")]


def point(text):
    """A grid point written "column row"."""
    column, row = text.split(" ")
    return int(column), int(row)


def points(text):
    return [point(p) for p in text.split("; ")]


def outline(text):
    """An area's outline, "column row; …", its corners on the grid or half
    way between grid points."""
    return [tuple(Fraction(v) for v in p.split(" ")) for p in text.split("; ")]


@dataclass(eq=False)
class Stop:
    name: str  # a platform's as "пл. Дубки", so that it differs from the stop of the same name
    district: int
    at: tuple
    beside: "Stop" = None  # for a platform, the town stop beside it


@dataclass(eq=False)
class Way:
    """Two stops that follow each other on some route, and the way between them."""
    ends: tuple  # (Stop, Stop)
    corners: list  # the grid points from the first stop to the second, through the bend if any
    routes: list = field(default_factory=list)


@dataclass(eq=False)
class River:
    name: str
    left_bank: set  # the districts on its left bank, looking downstream
    width: Fraction
    course: list
    bridges: list  # (point, point): stretches of the course


class Plan:
    def __init__(self, folder):
        districts = {int(row[0]): row for row in read(folder, "districts.tsv")}
        place_district = {row[1]: int(row[2]) for row in read(folder, "places.tsv")}
        self.stops = {}
        for name, place, _, _, column, row, *_ in read(folder, "stops.tsv"):
            self.stops[name] = Stop(name, place_district[place], (int(column), int(row)))
        self.ways = {}  # frozenset of the two stops -> Way
        bends = {frozenset((a, b)): point(at) for a, b, at in read(folder, "schematic_bends.tsv")}
        self.bends = bends
        self.routes = []  # (name, [Stop])
        for mode, number, _, names in read(folder, "routes.tsv"):
            self.routes.append((f"{mode} {number}", [self.stops[n] for n in names.split("; ")]))
        self.platforms = {}
        lines = {}
        for direction, name, places, beside, column, row, bend in read(folder, "platforms.tsv"):
            key = "пл. " + name
            at = (int(column), int(row))
            district = place_district[places.split(",")[0]] if places else \
                self.stops[beside].district
            platform = self.platforms.setdefault(key, Stop(key, district, at, self.stops[beside]))
            if platform.at != at:
                raise ValueError(f"{name} stands at two points")
            line = lines.setdefault(direction, [])
            if line and bend:
                bends[frozenset((line[-1].name, key))] = point(bend)
            line.append(platform)
        self.routes += [(f"{TRAIN} {direction}", line) for direction, line in lines.items()]
        self.every_stop = list(self.stops.values()) + list(self.platforms.values())
        for name, stops in self.routes:
            for a, b in zip(stops, stops[1:]):
                key = frozenset((a.name, b.name))
                way = self.ways.get(key)
                if way is None:
                    bend = bends.get(key)
                    way = Way((a, b), [a.at] + ([bend] if bend else []) + [b.at])
                    self.ways[key] = way
                way.routes.append(name)
        self.rivers = []
        for row in read(folder, "rivers.tsv"):
            if len(row) > 5 and row[6]:
                bridges = [tuple(point(p) for p in b.split(" - ")) for b in row[8].split("; ")] \
                    if row[8] else []
                self.rivers.append(River(row[0], {int(d) for d in row[5].split(",")},
                                         Fraction(row[6]), points(row[7]), bridges))
        self.areas = {}  # district -> (name, label point, [polygon])
        for number, row in districts.items():
            self.areas[number] = (row[1], point(row[2]),
                                  [outline(part) for part in row[3].split(" | ")])
        self.colours = [(row[0] + " " + row[1], row[2]) for row in read(folder, "line_colours.tsv")]


# ------------------------------------------------------------------ geometry

def sign(v):
    return (v > 0) - (v < 0)


def is_straight(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    return (dx == 0) != (dy == 0) or (dx != 0 and abs(dx) == abs(dy))


def distance(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def distance_to_leg(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    t = 0 if length2 == 0 else max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def distance_to_way(p, corners):
    return min(distance_to_leg(p, a, b) for a, b in zip(corners, corners[1:]))


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def on_leg(p, a, b):
    """Returns True iff point p lies on the leg from a to b."""
    return cross(a, b, p) == 0 and min(a[0], b[0]) <= p[0] <= max(a[0], b[0]) and \
        min(a[1], b[1]) <= p[1] <= max(a[1], b[1])


def crossing(a, b, c, d):
    """The point where leg ab meets leg cd (ends included), exactly; None where
    they do not meet; "along" where they share a stretch."""
    r = (b[0] - a[0], b[1] - a[1])
    s = (d[0] - c[0], d[1] - c[1])
    denominator = r[0] * s[1] - r[1] * s[0]
    qp = (c[0] - a[0], c[1] - a[1])
    if denominator == 0:
        shared = [p for p in (a, b) if on_leg(p, c, d)] + [p for p in (c, d) if on_leg(p, a, b)]
        shared = list(dict.fromkeys(shared))
        return None if not shared else shared[0] if len(shared) == 1 else "along"
    t = Fraction(qp[0] * s[1] - qp[1] * s[0], denominator)
    u = Fraction(qp[0] * r[1] - qp[1] * r[0], denominator)
    if 0 <= t <= 1 and 0 <= u <= 1:
        return (a[0] + t * r[0], a[1] + t * r[1])
    return None


def turn(a, b, c):
    """The turn at b from ab to bc, in eighths of a full turn (0 straight on)."""
    first = math.atan2(b[1] - a[1], b[0] - a[0])
    second = math.atan2(c[1] - b[1], c[0] - b[0])
    return round(abs(math.remainder(second - first, 2 * math.pi)) / (math.pi / 4))


def inside(p, polygon):
    """Returns True iff p lies inside the polygon, not on its edge."""
    if any(on_leg(p, a, b) for a, b in zip(polygon, polygon[1:] + polygon[:1])):
        return False
    result = False
    for a, b in zip(polygon, polygon[1:] + polygon[:1]):
        if (a[1] > p[1]) != (b[1] > p[1]):
            x = a[0] + Fraction(p[1] - a[1], b[1] - a[1]) * (b[0] - a[0])
            if p[0] < x:
                result = not result
    return result


def main_axis(course):
    """0 when the course runs mostly across (by columns), 1 when along rows."""
    first, last = course[0], course[-1]
    return 0 if abs(last[0] - first[0]) >= abs(last[1] - first[1]) else 1


def side_of(river, p):
    """-1 for the left bank, 1 for the right, None beyond the course's reach."""
    axis = main_axis(river.course)
    for a, b in zip(river.course, river.course[1:]):
        low, high = sorted((a[axis], b[axis]))
        if low <= p[axis] <= high and a[axis] != b[axis]:
            return sign(cross(a, b, p))
    return None


# ------------------------------------------------------------------ the rules

def stops_apart(plan):
    faults = []
    stops = plan.every_stop
    for i, a in enumerate(stops):
        for b in stops[i + 1:]:
            if a.beside is b or b.beside is a:
                continue
            if distance(a.at, b.at) < LEAST_APART:
                faults.append(Fault(None, f"{a.name} and {b.name} stand "
                                          f"{distance(a.at, b.at):.2f} apart"))
    return faults


def platforms_beside(plan):
    return [Fault(None, f"{p.name} stands at {p.at}, not next to {p.beside.name} at {p.beside.at}")
            for p in plan.platforms.values()
            if max(abs(p.at[0] - p.beside.at[0]), abs(p.at[1] - p.beside.at[1])) != 1]


def straight_legs(plan):
    faults = []
    for way in plan.ways.values():
        a, b = way.ends
        corners = way.corners
        legs = list(zip(corners, corners[1:]))
        if any(p == q or not is_straight(p, q) for p, q in legs):
            faults.append(Fault(None, f"{a.name} – {b.name} ({', '.join(way.routes)}): "
                                      f"{' → '.join(map(str, corners))} is not straight"))
        elif len(corners) == 3 and turn(*corners) not in (1, 2):
            faults.append(Fault(None, f"{a.name} – {b.name}: the bend at {corners[1]} "
                                      f"turns by {45 * turn(*corners)}°"))
    for key in plan.bends:
        if key not in plan.ways:
            faults.append(Fault(None, f"a bend between {' and '.join(sorted(key))}, "
                                      "which follow each other on no route"))
    return faults


def ways_clear(plan):
    faults = []
    for way in plan.ways.values():
        served = set(way.ends) | {s.beside for s in way.ends if s.beside}
        # A route's own stops are not in its way; neither is the stop beside its platform.
        for stop in plan.every_stop:
            if stop in served:
                continue
            if distance_to_way(stop.at, way.corners) < CLEAR_OF_WAYS:
                a, b = way.ends
                faults.append(Fault(None, f"the way {a.name} – {b.name} ({', '.join(way.routes)}) "
                                          f"passes {stop.name} at {stop.at}"))
    return faults


def river_banks(plan):
    faults = []
    for river in plan.rivers:
        axis = main_axis(river.course)
        legs = list(zip(river.course, river.course[1:]))
        if any(p == q or not is_straight(p, q) for p, q in legs):
            faults.append(Fault(None, f"the {river.name}'s course is not straight legs"))
        steps = {sign(q[axis] - p[axis]) for p, q in legs} - {0}
        if len(steps) > 1:
            faults.append(Fault(None, f"the {river.name} turns back on its way"))
        for stop in plan.every_stop:
            if distance_to_way(stop.at, river.course) <= river.width / 2 + Fraction(1, 2):
                faults.append(Fault(None, f"{stop.name} stands in the {river.name}"))
            side = side_of(river, stop.at)
            if side is None:
                continue
            wanted = -1 if stop.district in river.left_bank else 1
            if side != wanted:
                bank = "left" if wanted < 0 else "right"
                faults.append(Fault(None, f"{stop.name} (district {stop.district}) stands off "
                                          f"the {river.name}'s {bank} bank"))
    return faults


def way_crossings(way, river):
    """The points where a way crosses a river's course, each once."""
    found = []
    for p, q in zip(way.corners, way.corners[1:]):
        for a, b in zip(river.course, river.course[1:]):
            at = crossing(p, q, a, b)
            if at == "along":
                return ["along"]
            if at is not None and at not in found:
                found.append(at)
    return found


def bridges(plan):
    faults = []
    for river in plan.rivers:
        carried = [0] * len(river.bridges)
        for way in plan.ways.values():
            a, b = way.ends
            crossings = way_crossings(way, river)
            if crossings == ["along"]:
                faults.append(Fault(None, f"{a.name} – {b.name} runs along the {river.name}"))
                continue
            sides = (side_of(river, a.at), side_of(river, b.at))
            expected = 1 if None not in sides and sides[0] != sides[1] else 0
            if None in sides and crossings:
                expected = len(crossings)  # beyond the course's reach: only the bridges count
            if len(crossings) != expected:
                faults.append(Fault(None, f"{a.name} – {b.name} ({', '.join(way.routes)}) "
                                          f"crosses the {river.name} {len(crossings)} times"))
            for at in crossings:
                on = [k for k, (p, q) in enumerate(river.bridges) if on_leg(at, p, q)]
                if not on:
                    faults.append(Fault(None, f"{a.name} – {b.name} crosses the {river.name} at "
                                              f"({float(at[0]):g}, {float(at[1]):g}), on no bridge"))
                for k in on:
                    carried[k] += 1
        for (p, q), count in zip(river.bridges, carried):
            if not any(on_leg(p, a, b) and on_leg(q, a, b)
                       for a, b in zip(river.course, river.course[1:])):
                faults.append(Fault(None, f"the bridge {p} – {q} is off the {river.name}'s course"))
            if count == 0:
                faults.append(Fault(None, f"the bridge {p} – {q} over the {river.name} "
                                          "carries no way"))
    return faults


def districts(plan):
    faults = []
    for stop in plan.every_stop:
        holding = [n for n, (_, _, parts) in plan.areas.items()
                   if any(inside(stop.at, part) for part in parts)]
        wanted = [] if stop.district == NO_DISTRICT else [stop.district]
        if holding != wanted:
            faults.append(Fault(None, f"{stop.name} at {stop.at} (district {stop.district}) "
                                      f"lies in the areas {holding}"))
    numbers = sorted(plan.areas)
    for i, n in enumerate(numbers):
        name, label, parts = plan.areas[n]
        if not any(inside(label, part) for part in parts):
            faults.append(Fault(None, f"the label of {name} at {label} lies outside its area"))
        for m in numbers[i + 1:]:
            for part in parts:
                for other in plan.areas[m][2]:
                    if areas_overlap(part, other):
                        faults.append(Fault(None, f"the areas of {name} and "
                                                  f"{plan.areas[m][0]} overlap"))
    return faults


def areas_overlap(first, second):
    """Returns True iff two polygons share more than their edges."""
    for a, b in zip(first, first[1:] + first[:1]):
        for c, d in zip(second, second[1:] + second[:1]):
            at = crossing(a, b, c, d)
            if at is not None and at != "along" and at not in (a, b, c, d):
                return True
    return any(inside(p, second) for p in first) or any(inside(p, first) for p in second)


def line_colours(plan):
    faults = []
    given = {}
    for name, colour in plan.colours:
        if not COLOUR.fullmatch(colour):
            faults.append(Fault(None, f"{name}: {colour!r} is no colour (#rrggbb)"))
        if name in given:
            faults.append(Fault(None, f"{name} has two colours"))
        given[name] = colour
    for name, _ in plan.routes:
        if name not in given:
            faults.append(Fault(None, f"{name} has no colour"))
    seen = {}
    for name, colour in given.items():
        if colour in seen:
            faults.append(Fault(None, f"{name} and {seen[colour]} are both {colour}"))
        seen.setdefault(colour, name)
    return faults


RULES = {
    "stops_apart": stops_apart,
    "platforms_beside": platforms_beside,
    "straight_legs": straight_legs,
    "ways_clear": ways_clear,
    "river_banks": river_banks,
    "bridges": bridges,
    "districts": districts,
    "line_colours": line_colours,
}

if __name__ == "__main__":
    readback.main_of(__doc__.splitlines()[0], RULES, Plan, default_path=readback.DATA)
