"""The plan of Сольвитинск: districts, places, rivers, stops, routes, platforms.

Everything is read from the tables in data/; the checks here make sure the
network is whole (every stop of a route exists, every place has a stop that
some route serves) before any text is written from it.
"""

from dataclasses import dataclass, field
from pathlib import Path

DATA = Path(__file__).resolve().parent / "data"


def read_table(name):
    """The rows of a data file: tab-separated fields, '#' lines left out."""
    rows = []
    for line in (DATA / name).read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            rows.append(line.split("\t"))
    return rows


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
    centre: tuple  # (east, north) on the city plan, metres from Площадь Революции
    radius: int  # the ground its streets cover, in metres round the centre
    looks: list
    stops: list = field(default_factory=list)
    platforms: list = field(default_factory=list)

    @property
    def in_district(self):
        return self.district != 7


@dataclass(eq=False)
class Stop:
    name: str
    place: Place
    position: tuple  # (east, north) on the city plan, metres from Площадь Революции
    origin: str  # "от ж.-д. вокзала" for the big interchanges, else ""
    routes: list = field(default_factory=list)


@dataclass(eq=False)
class Route:
    mode: str  # "трамв.", "трол.", "авт."
    number: int
    remark: str  # "сезонный" or ""
    stops: list


@dataclass(eq=False)
class Platform:
    name: str
    places: list
    direction: str  # "северного" …: the line's direction from the main station


class City:
    NAME = "Сольвитинск"

    def __init__(self):
        self.districts = {int(n): name for n, name in read_table("districts.tsv")}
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
                        row[4] if len(row) > 4 else "")
            self.stops[stop.name] = stop
            stop.place.stops.append(stop)
        self.routes = []
        for mode, number, remark, stops in read_table("routes.tsv"):
            route = Route(mode, int(number), remark, [self.stops[s] for s in stops.split("; ")])
            self.routes.append(route)
            for stop in route.stops:
                stop.routes.append(route)
        self.platforms = []
        for name, places, direction in read_table("platforms.tsv"):
            platform = Platform(name, [self.places[p] for p in places.split(",")], direction)
            self.platforms.append(platform)
            for place in platform.places:
                place.platforms.append(platform)
        self._check()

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

    def district_name(self, number):
        return self.districts[number]

    def interchanges(self):
        """Stops a directions text may start from, as in "от ж.-д. вокзала"."""
        return [s for s in self.stops.values() if s.origin]
