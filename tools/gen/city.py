"""The plan of Сольвитинск: districts, places, rivers, stops, routes, the rail.

Everything is read from the tables in data/; the checks here make sure the
network is whole (every stop of a route exists, every place has a stop that
some route serves, every stop stands on its place's ground) before any text
is written from it.

Positions are metres east and north of Площадь Революции on the city plan;
points of the route schematic are a column eastwards and a row southwards of
Площадь Революции on its grid, in grid units (`Stop.grid`, `Platform.grid`,
and `City.schematic`). What other tools may use: `City.routes` (each Route with .mode, .number,
.remark, .stops of Stop objects with .name), `City.stops` (name -> Stop),
`City.rail_lines` (each RailLine with .direction and .platforms in order from
the main station, the main station first; each Platform with .name, .places
and .stop, the town stop at or beside it, or None), `City.platforms` (the
platforms out of town, without the main station) and `City.main_station`.
"""

import math
from dataclasses import dataclass, field
from pathlib import Path

DATA = Path(__file__).resolve().parent / "data"

# How a route runs where it does not run all year and all day.
SEASONAL, RUSH_HOURS = "сезонный", "в часы пик"
LIMITED = (SEASONAL, RUSH_HOURS)

MAIN_STATION = "Сольвитинск-Пассажирский"


def read_table(name):
    """The rows of a data file: tab-separated fields, '#' lines left out."""
    rows = []
    for line in (DATA / name).read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            rows.append(line.split("\t"))
    return rows


def distance(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


@dataclass(eq=False)
class River:
    name: str
    genitive: str
    dative: str
    instrumental: str
    districts: list


@dataclass(eq=False)
class Place:
    kind: str  # "м/р", "пос.", "СНТ", "промзона"
    name: str
    district: int  # 7: under the city administration, in no district
    streets: int
    river: str
    built: tuple  # (first, last): the years its streets were laid out
    centre: tuple  # on the city plan
    radius: int  # the ground its streets cover, in metres round the centre
    looks: list
    stops: list = field(default_factory=list)
    platforms: list = field(default_factory=list)

    @property
    def in_district(self):
        return self.district != 7

    def covers(self, point, margin=0):
        return distance(point, self.centre) <= self.radius + margin


@dataclass(eq=False)
class Stop:
    name: str
    place: Place
    position: tuple  # on the city plan
    origin: str  # "от ж.-д. вокзала" for the big interchanges, else ""
    grid: tuple = None  # its grid point on the route schematic
    routes: list = field(default_factory=list)


@dataclass(eq=False)
class Route:
    mode: str  # "трамв.", "трол.", "авт."
    number: int
    remark: str  # "сезонный", "в часы пик" or "" for a route that runs all year, all day
    stops: list

    @property
    def limited(self):
        return self.remark in LIMITED


@dataclass(eq=False)
class Platform:
    name: str
    places: list  # the places it serves; none for the main station
    stop: Stop  # the town stop at or beside it, or None
    position: tuple  # on the city plan
    line: "RailLine" = None  # None for the main station, which every line starts from
    grid: tuple = None  # its grid point on the route schematic

    @property
    def direction(self):
        """The line's direction, as in "электропоездом северного направления"."""
        return self.line.direction if self.line else ""


@dataclass(eq=False)
class RailLine:
    direction: str  # "северного" …: as in "электропоездом северного направления"
    platforms: list  # from the main station (first) out of town
    # On the route schematic, where the way to each platform from the one
    # before turns: platform -> grid point.
    bends: dict = field(default_factory=dict)


@dataclass(eq=False)
class SchematicRiver:
    """A river as the route schematic draws it."""

    name: str
    width: str  # the band's width in grid units, as written ("0.8")
    course: list  # grid points from upstream
    bridges: list  # (point, point): stretches of the course


@dataclass(eq=False)
class SchematicArea:
    """A district's area on the route schematic."""

    name: str
    label: tuple  # the centre of its label
    parts: list  # outlines: lists of points, on the grid or half way between grid points


@dataclass(eq=False)
class Schematic:
    """What the route schematic draws besides the stops' and platforms' grid
    points: where ways between stops turn, the rivers, the districts' areas
    and the lines' colours."""

    bends: dict  # (stop name, stop name) as data/schematic_bends.tsv lists them -> grid point
    rivers: list  # SchematicRiver
    areas: list  # SchematicArea, by district number
    colours: dict  # (mode, number as text) -> "#rrggbb"; a suburban line's mode is "электропоезд"


@dataclass(eq=False)
class Thoroughfare:
    """A long street's way: the points it runs through, house 1 first."""

    places: list
    way: list  # points on the plan
    stops: list  # the stops it runs past


class City:
    NAME = "Сольвитинск"

    def __init__(self):
        self.districts = {int(row[0]): row[1] for row in read_table("districts.tsv")}
        self.rivers = {r[0]: River(r[0], r[1], r[2], r[3], [int(d) for d in r[4].split(",")])
                       for r in read_table("rivers.tsv")}
        self.places = {}
        for (kind, name, district, streets, river, built, east, north, radius,
             looks) in read_table("places.tsv"):
            first, last = built.split("-")
            self.places[name] = Place(kind, name, int(district), int(streets), river,
                                      (int(first), int(last)), (int(east), int(north)),
                                      int(radius), looks.split("|"))
        self.stops = {}
        for row in read_table("stops.tsv"):
            stop = Stop(row[0], self.places[row[1]], (int(row[2]), int(row[3])),
                        row[6] if len(row) > 6 else "", (int(row[4]), int(row[5])))
            self.stops[stop.name] = stop
            stop.place.stops.append(stop)
        self.routes = []
        for mode, number, remark, stops in read_table("routes.tsv"):
            route = Route(mode, int(number), remark, [self.stops[s] for s in stops.split("; ")])
            self.routes.append(route)
            for stop in route.stops:
                stop.routes.append(route)
        self._read_rail()
        self.schematic = self._read_schematic()
        self.landmarks = {}  # street name -> the stop it is named after
        for stop, streets in read_table("landmarks.tsv"):
            for street in streets.split("; "):
                self.landmarks[street] = self.stops[stop]
        self.thoroughfares = {}  # street name -> Thoroughfare
        for name, places, way in read_table("thoroughfares.tsv"):
            points = [self._point(p) for p in way.split("; ")]
            self.thoroughfares[name] = Thoroughfare(
                [self.places[p] for p in places.split(";")], [p for p, _ in points],
                [s for _, s in points if s])
        self._check()

    def _point(self, text):
        """A point of a way: a stop's name, or "east north"."""
        if text in self.stops:
            return self.stops[text].position, self.stops[text]
        east, north = text.split(" ")
        return (int(east), int(north)), None

    def _read_rail(self):
        self.rail_lines = []
        self.platforms = []
        self.main_station = None
        for direction, name, places, stop, column, row, bend in read_table("platforms.tsv"):
            if not self.rail_lines or self.rail_lines[-1].direction != direction:
                self.rail_lines.append(RailLine(direction, []))
            line = self.rail_lines[-1]
            grid = (int(column), int(row))
            if name == MAIN_STATION:
                if self.main_station is None:
                    self.main_station = Platform(name, [], self.stops[stop],
                                                 self.stops[stop].position, grid=grid)
                line.platforms.append(self.main_station)
                continue
            served = [self.places[p] for p in places.split(",")]
            platform = Platform(name, served, self.stops[stop], self.stops[stop].position, line,
                                grid)
            if bend:
                line.bends[platform] = tuple(int(v) for v in bend.split(" "))
            line.platforms.append(platform)
            self.platforms.append(platform)
            for place in served:
                place.platforms.append(platform)

    def _read_schematic(self):
        def point(text):
            column, row = text.split(" ")
            return int(column), int(row)

        def half_point(text):
            return tuple(float(v) for v in text.split(" "))

        bends = {(a, b): point(at) for a, b, at in read_table("schematic_bends.tsv")}
        rivers = []
        for row in read_table("rivers.tsv"):
            if len(row) > 6 and row[6]:
                bridges = [tuple(point(p) for p in b.split(" - ")) for b in row[8].split("; ")] \
                    if row[8] else []
                rivers.append(SchematicRiver(row[0], row[6], [point(p) for p in row[7].split("; ")],
                                             bridges))
        areas = [SchematicArea(row[1], point(row[2]),
                               [[half_point(p) for p in part.split("; ")]
                                for part in row[3].split(" | ")])
                 for row in read_table("districts.tsv")]
        colours = {(mode, number): colour for mode, number, colour in read_table("line_colours.tsv")}
        return Schematic(bends, rivers, areas, colours)

    def _check(self):
        for place in self.places.values():
            if not any(s.routes for s in place.stops):
                raise ValueError(f"no route serves {place.name}")
            if place.river and place.district not in self.rivers[place.river].districts:
                raise ValueError(f"{place.name} lies by the {place.river}, "
                                 f"which does not flow through its district")
        for stop in self.stops.values():
            if not stop.routes:
                raise ValueError(f"no route serves the stop {stop.name}")
            if not stop.place.covers(stop.position, margin=50):
                raise ValueError(f"the stop {stop.name} stands off the ground of "
                                 f"{stop.place.name}")
        for line in self.rail_lines:
            if line.platforms[0] is not self.main_station:
                raise ValueError(f"the {line.direction} line does not start at {MAIN_STATION}")
        for street, stop in self.landmarks.items():
            if street in self.thoroughfares:
                raise ValueError(f"{street} is both a landmark's street and a long one")
        for name, way in self.thoroughfares.items():
            for stop in way.stops:
                if stop.place not in way.places:
                    raise ValueError(f"{name} runs past {stop.name}, outside its places")

    def district_name(self, number):
        return self.districts[number]

    def interchanges(self):
        """Stops a directions text may start from, as in "от ж.-д. вокзала"."""
        return [s for s in self.stops.values() if s.origin]
