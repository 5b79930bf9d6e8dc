"""Reads resources/source/streets.tsv back for the checks, apart from the generator.

The checks judge the written texts, not the generator's intentions: they
read the file as a user's program would, take it apart here by the
directory's own conventions, and compare it with the plain data tables in
data/ (the places, the stops with their places on the city plan, the
routes, the suburban rail, the landmarks, the former names). Nothing here
imports the generator's modules.

A directions text is read as
    text   := [range ": "] ways (("; " | ";\\n") range ": " ways)*
    range  := "дома " N "–" M | "дом " N
    ways   := way (" или " way)*
    way    := [origin " "] leg (", далее " leg)* [walk]  |  train [walk]
    leg    := list (" или " list)* " до ост. " stop (" или " stop)* [" (конечная)"] [corner]
    list   := mode " маршр. " number (", " number)*      number := N [" (" remark ")"]
    train  := ("электропоездом" | "пригородным поездом") " " D " направления до ж.-д. пл. " P
    walk   := ", затем пешком N мин." | ", затем около N м пешком"
            | ", от остановки N мин. пешком" | " (остановка в N м)"
and a text that does not read so is reported as unreadable.
"""

import argparse
import math
import pathlib
import re
import sys
from dataclasses import dataclass, field

HERE = pathlib.Path(__file__).resolve().parent
DATA = HERE / "data"
DEFAULT_PATH = HERE.parents[1] / "resources/source/streets.tsv"

CENTRE_STOP = "Площадь Революции"


# ------------------------------------------------------------------ the file

@dataclass(eq=False)
class Record:
    street_id: int
    name: str
    location: str
    directions: str  # "" for the street without directions
    note: str  # "" without a note

    def __str__(self):
        return f"STREET {self.street_id} ({self.name})"


def read_records(path):
    """The streets of a written source file, escapes undone."""
    records = []
    for line in pathlib.Path(path).read_text(encoding="utf-8").split("\n")[1:-1]:
        fields = [None if f == "\\N" else f.replace("\\n", "\n").replace("\\\\", "\\")
                  for f in line.split("\t")]
        records.append(Record(int(fields[0]), fields[2], fields[3], fields[4] or "",
                              fields[5] or ""))
    return records


def read_rows(name):
    """The tab-separated rows of a table in data/, without comments."""
    text = (DATA / name).read_text(encoding="utf-8")
    return [line.split("\t") for line in text.splitlines() if line and not line.startswith("#")]


# ---------------------------------------------------------------- the tables

@dataclass(eq=False)
class Place:
    kind: str
    name: str
    district: int
    river: str
    built: tuple
    centre: tuple
    radius: int
    looks: list
    stops: list = field(default_factory=list)


@dataclass(eq=False)
class Stop:
    name: str
    place: Place
    position: tuple
    origin: str
    routes: list = field(default_factory=list)


@dataclass(eq=False)
class Route:
    mode: str
    number: int
    remark: str
    stops: list  # Stop, in order

    def __str__(self):
        return f"{self.mode} {self.number}"


class Data:
    """The plain tables of data/, cross-referenced."""

    def __init__(self):
        self.places = {}
        for row in read_rows("places.tsv"):
            first, last = row[5].split("-")
            self.places[row[1]] = Place(row[0], row[1], int(row[2]), row[4],
                                        (int(first), int(last)), (int(row[6]), int(row[7])),
                                        int(row[8]), row[9].split("|"))
        self.stops = {}
        for row in read_rows("stops.tsv"):
            stop = Stop(row[0], self.places[row[1]], (int(row[2]), int(row[3])),
                        row[6] if len(row) > 6 else "")
            self.stops[stop.name] = stop
            stop.place.stops.append(stop)
        self.routes = {}
        for mode, number, remark, stops in read_rows("routes.tsv"):
            route = Route(mode, int(number), remark, [self.stops[s] for s in stops.split("; ")])
            self.routes[mode, int(number)] = route
            for stop in route.stops:
                stop.routes.append(route)
        self.origins = {s.origin: s for s in self.stops.values() if s.origin}
        self.landmarks = {}  # street name -> stop
        for stop, streets in read_rows("landmarks.tsv"):
            for street in streets.split("; "):
                self.landmarks[street] = self.stops[stop]
        self.former = {row[1]: row for row in read_rows("former.tsv")}
        self.platforms = read_platforms()

    def place_names(self):
        """Longest first, so that "Химмаша" is tried before "Химмаш"."""
        return sorted(self.places, key=len, reverse=True)


def read_platforms():
    """Platform name -> the stop at or beside it (None where there is none)."""
    rows = read_rows("platforms.tsv")
    if len(rows[0]) == 3:  # platform, places, direction: no stops beside them
        return {row[0]: None for row in rows}
    return {row[1]: row[3] or None for row in rows}


def distance(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


# ------------------------------------------------------------ location texts

# The words a sentence of a location text begins with, after the first one
# (the code, the district and the place).
STARTERS = ("Между", "Пересекается с", "От", "Начинается от", "Тупик от", "Идёт параллельно",
            "Идёт от", "Вдоль", "Выходит к", "Проходит у", "Переименована", "Переименован",
            "Переименовано", "Историческое", "На площадь выходят")
_SENTENCE_BREAK = re.compile(r"\. (?=(?:%s) )" % "|".join(re.escape(s) for s in STARTERS))


def sentences(location):
    """The sentences of a location text; the first holds the code, the
    district and the place ("Код 5-002. Заречный р-н, пос. Дубки")."""
    return _SENTENCE_BREAK.split(location)


def where_sentence(location):
    """The part of the first sentence after "Код …": district and place."""
    return re.sub(r"^Код \d-\d+\. ", "", sentences(location)[0])


def places_of(record, data):
    """The places a location names, in the order it names them."""
    where = where_sentence(record.location)
    found = []
    for name in data.place_names():
        for match in re.finditer(re.escape(name) + r"(?![а-яё])", where):
            if not any(match.start() < end and start < match.end() for start, end, _ in found):
                found.append((match.start(), match.end(), data.places[name]))
    return [place for _, _, place in sorted(found, key=lambda f: f[0])]


def district_of(record):
    match = re.match(r"Код (\d)-", record.location)
    return int(match[1]) if match else None


# ---------------------------------------------------------- directions texts

@dataclass
class Number:
    number: int
    remark: str  # the words in parentheses after it, "" without
    also: list  # the numbers after "также" in the remark


@dataclass
class Leg:
    mode: list  # (mode, Number) for every route named
    stops: list  # stop names, the first the one the leg names first
    terminus: bool = False
    corner: str = ""

    def numbers(self):
        """(mode, number) of every route the leg names, the rush-hour extras too."""
        named = []
        for mode, number in self.mode:
            named.append((mode, number.number))
            named += [(mode, also) for also in number.also]
        return named


@dataclass
class Walk:
    metres: int = 0
    minutes: int = 0
    text: str = ""


@dataclass
class Way:
    origin: str = ""
    legs: list = field(default_factory=list)
    train: tuple = None  # (word, direction, platform)
    walk: Walk = None

    @property
    def last_stops(self):
        return self.legs[-1].stops if self.legs else []


@dataclass
class HouseRange:
    first: int  # 0 for a text without ranges
    last: int
    ways: list
    text: str


class Unreadable(ValueError):
    pass


_RANGE = re.compile(r"(?:^|;[ \n])(?:дома (\d+)–(\d+)|дом (\d+)): ")
_MODE = r"(трамв\.|трол\.|авт\.)"
_NUMBER = re.compile(r"(\d+)(?: \(([^)]*)\))?")
_LIST = re.compile(_MODE + r" маршр\. ")
_ORIGIN = re.compile(r"(от центра|от ж\.-д\. вокзала|от автовокзала|от речного вокзала) ")
_STOP = re.compile(r'"([^"]+)"')
_TRAIN = re.compile(r"(электропоездом|пригородным поездом) (\S+) направления до ж\.-д\. пл\. ")
_WALKS = [
    (re.compile(r", затем пешком (\d+) мин\."), "minutes"),
    (re.compile(r", затем около (\d+) м пешком"), "metres"),
    (re.compile(r", от остановки (\d+) мин\. пешком"), "minutes"),
    (re.compile(r" \(остановка в (\d+) м\)"), "metres"),
]
_CORNER = re.compile(r" \(остановка на углу с ([^)]+)\)")


class _Reader:
    def __init__(self, text, platforms):
        self.text = text
        self.at = 0
        self.platforms = sorted(platforms, key=len, reverse=True)

    def fail(self, what):
        raise Unreadable(f"{what} at {self.at}: {self.text[self.at:self.at + 40]!r}")

    def take(self, pattern):
        match = pattern.match(self.text, self.at)
        if match:
            self.at = match.end()
        return match

    def word(self, literal):
        if self.text.startswith(literal, self.at):
            self.at += len(literal)
            return True
        return False

    def ways(self):
        ways = [self.way()]
        while self.word(" или "):
            ways.append(self.way())
        if self.at != len(self.text):
            self.fail("text after the ways")
        return ways

    def way(self):
        way = Way()
        if match := self.take(_TRAIN):
            platform = next((p for p in self.platforms if self.text.startswith(p, self.at)),
                            None)
            if platform is None:
                self.fail("no known platform")
            self.at += len(platform)
            way.train = (match[1], match[2], platform)
        else:
            if match := self.take(_ORIGIN):
                way.origin = match[1]
            way.legs.append(self.leg())
            while self.word(", далее "):
                way.legs.append(self.leg())
        way.walk = self.walk()
        return way

    def leg(self):
        leg = Leg([], [])
        while True:
            match = self.take(_LIST)
            if not match:
                self.fail("no route list")
            mode = match[1]
            while True:
                number = self.take(_NUMBER)
                if not number:
                    self.fail("no route number")
                remark = number[2] or ""
                also = re.search(r"также ([\d, ]+)$", remark)
                leg.mode.append((mode, Number(int(number[1]), remark,
                                              [int(n) for n in re.findall(r"\d+", also[1])]
                                              if also else [])))
                if not self.word(", "):
                    break
            if not (self.text.startswith(" или ", self.at)
                    and _LIST.match(self.text, self.at + len(" или "))):
                break
            self.at += len(" или ")
        if not self.word(" до ост. "):
            self.fail("no stop")
        while True:
            stop = self.take(_STOP)
            if not stop:
                self.fail("no stop name")
            leg.stops.append(stop[1])
            if self.word(" (конечная)"):
                leg.terminus = True
            if not (self.text.startswith(' или "', self.at)):
                break
            self.at += len(" или ")
        if corner := self.take(_CORNER):
            leg.corner = corner[1]
        return leg

    def walk(self):
        for pattern, unit in _WALKS:
            if match := self.take(pattern):
                value = int(match[1])
                return Walk(metres=value if unit == "metres" else 0,
                            minutes=value if unit == "minutes" else 0, text=match[0])
        return None


def house_ranges(directions, platforms):
    """The parts of a directions text; one part with first == 0 when the
    text has no house ranges. Raises Unreadable."""
    heads = list(_RANGE.finditer(directions))
    if not heads or heads[0].start() != 0:
        return [HouseRange(0, 0, _Reader(directions, platforms).ways(), directions)]
    parts = []
    for i, head in enumerate(heads):
        end = heads[i + 1].start() if i + 1 < len(heads) else len(directions)
        body = directions[head.end():end]
        first = int(head[1] or head[3])
        last = int(head[2] or head[3])
        parts.append(HouseRange(first, last, _Reader(body, platforms).ways(), body))
    return parts


# ------------------------------------------------------------------- running

@dataclass
class Fault:
    record: Record
    what: str

    def __str__(self):
        return f"{self.record}: {self.what}" if self.record else self.what


def run(description, rules, load, default_path=DEFAULT_PATH):
    """The command line of a check: every rule, or the one named by --rule.
    `rules` maps a rule's name to a function of what `load(path)` returns,
    giving its faults. Prints each fault and each rule's count; returns 1
    when any rule has a fault, else 0."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("path", nargs="?", default=default_path, type=pathlib.Path,
                        help=f"the file to check (default: this checkout's {default_path.name})")
    parser.add_argument("--rule", choices=sorted(rules), help="check only this rule")
    parser.add_argument("--quiet", action="store_true", help="print only the counts")
    args = parser.parse_args()
    loaded = load(args.path)
    failed = 0
    for name, rule in rules.items():
        if args.rule and name != args.rule:
            continue
        faults = rule(loaded)
        if not args.quiet:
            for fault in faults:
                print(f"{name}: {fault}")
        print(f"{name}: {len(faults)} fault(s)")
        failed += len(faults)
    return 1 if failed else 0


def main_of(description, rules, load, default_path=DEFAULT_PATH):
    sys.exit(run(description, rules, load, default_path))
