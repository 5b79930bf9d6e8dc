"""Which streets the city has and where each lies.

The namesakes (streets named after a person or an event, each with its note)
come from resources/source/namesakes.tsv; every other name comes from the
word lists in data/. Names bound to a place lie there; names shared by
several streets go to different districts or settlements; the rest fill each
place up to its number of streets.
"""

import re
from dataclasses import dataclass

from city import read_table
from collation import sort_key
from grammar import StreetName

# Names the directory must hold: namesakes, or names bound to a place.
REQUIRED = ("1905 года", "40-летия Победы", "4-й Пятилетки", "КИМ",
            "Ленинского Комсомола, проспект")
# The names every Soviet town gave its old centre; the one copy of
# "Советская" in a town lies there too.
CENTRAL = ("Ленина", "Карла Маркса", "Советская", "Пушкина", "Горького")
CENTRE = ("Старый город", "Соборный")
# Names that speak of a river, a bank or a dam: only where there is water.
_WATER = re.compile(r"Набережн|Шлюзов|Плотинн|Дамбов|Приречн|Паромн|Речн|Берегов|Заречн"
                    r"|Рыбацк|Лодочн|Пристанск|Затонн|Озёрн")

_ALLOWED = re.compile(r'[0-9A-Za-zА-Яа-яЁё \-,"\[\]]+')
_WORD = re.compile(r"[A-Za-z]+|[А-Яа-яЁё]+|[0-9]+")


def check_name(name):
    """Raises ValueError unless `name` can stand in the directory."""
    if not 3 <= len(name) <= 30 or name != name.strip() or not _ALLOWED.fullmatch(name):
        raise ValueError(f"not a listable name: {name!r}")
    letters = re.sub(r'[ \-,"\[\]]', "", name)
    if "".join(_WORD.findall(letters)) != letters or any(
            re.search("[A-Za-z]", w) and re.search("[А-Яа-яЁё]", w) for w in name.split()):
        raise ValueError(f"Latin and Cyrillic letters mixed in {name!r}")


@dataclass
class Street:
    name: str
    grammar: StreetName
    places: list  # the first is where it is registered; more for a long way
    note: str = None  # the namesake note, for the 240 that have one
    former: tuple = None  # (group, as cited, year)
    street_id: int = 0
    code: str = ""
    cross_family: int = 0  # streets of one family run between streets of the other
    no_directions: bool = False

    @property
    def place(self):
        return self.places[0]

    @property
    def series(self):
        """"Линия" for "Линия 5-я": streets of one series run side by side."""
        numbered = re.fullmatch(r"(.+) \d+-я", self.name)
        return numbered[1] if numbered else None

    @property
    def districts(self):
        seen = []
        for p in self.places:
            if p.district not in seen:
                seen.append(p.district)
        return seen


@dataclass
class Entry:
    name: str
    hints: list
    country: bool  # suits a village as well as the town
    copies: int = 1


def read_namesakes(path):
    lines = path.read_text(encoding="utf-8").splitlines()
    if lines[0] != "DESCRIPT\tNAMEDESC":
        raise ValueError(f"{path}: the first line is not the header DESCRIPT<TAB>NAMEDESC")
    notes = {}
    for number, line in enumerate(lines[1:], start=2):
        name, note = line.split("\t")
        check_name(name)
        if name in notes:
            raise ValueError(f"{path}:{number}: {name} a second time")
        notes[name] = note
    return notes


def _list(file, country):
    return [Entry(row[0], row[1].split(";") if len(row) > 1 else [], country)
            for row in read_table(file)]


def read_entries():
    """Every name the word lists offer, each once."""
    entries = _list("streets_country.txt", True) + _list("streets_town.txt", False)
    entries += _list("typed.txt", False)
    for stem, count, place in read_table("numbered.tsv"):
        for n in range(1, int(count) + 1):
            entries.append(Entry(f"{stem} {n}-я", [place], False))
    for name, copies in read_table("duplicates.tsv"):
        entries.append(Entry(name, [], True, int(copies)))
    seen = {}
    for e in entries:
        check_name(e.name)
        key = sort_key(e.name)
        if key in seen:
            raise ValueError(f"{e.name!r} is listed twice (as {seen[key]!r})")
        seen[key] = e.name
    return entries


class Planner:
    """Places every street of the city; see plan()."""

    def __init__(self, city, namesakes, rng):
        self.city = city
        self.rng = rng
        self.namesakes = namesakes
        self.room = {p.name: p.streets for p in city.places.values()}
        self.streets = []

    def _add(self, name, places, note=None):
        for p in places[:1]:
            if self.room[p.name] == 0:
                raise ValueError(f"{p.name} has no room left for {name}")
            if _WATER.search(name) and not p.river:
                raise ValueError(f"{name} would lie in {p.name}, which has no water")
            self.room[p.name] -= 1
        person = note is not None and _is_person(note)
        street = Street(name, StreetName.parse(name, person), places, note)
        self.streets.append(street)
        return street

    def _places(self, names):
        return [self.city.places[n] for n in names]

    def plan(self, total):
        entries = read_entries()
        keys = {sort_key(n) for n in self.namesakes}
        for e in entries:
            if sort_key(e.name) in keys and (e.copies > 1 or e.hints):
                raise ValueError(f"{e.name!r} is both a namesake and a name the lists need")
        entries = [e for e in entries if sort_key(e.name) not in keys]
        placed = {e.name for e in entries if e.hints} | set(self.namesakes)
        missing = [n for n in REQUIRED if n not in placed]
        if missing:
            raise ValueError(f"the lists lack {', '.join(missing)}")

        for e in [e for e in entries if e.hints]:
            self._add(e.name, self._places(e.hints))
        for e in [e for e in entries if e.copies > 1]:
            self._place_copies(e)
        self._place_namesakes()
        free = [e for e in entries if not e.hints and e.copies == 1]
        self._fill(free)
        if len(self.streets) != total:
            raise ValueError(f"the plan holds {len(self.streets)} streets, not {total}")
        return self.streets

    def _suits(self, name, place):
        return self.room[place.name] > 0 and (place.river or not _WATER.search(name))

    def _place_copies(self, entry):
        """Copies of one name: each in another settlement or district."""
        settlements = [p for p in self.city.places.values()
                       if p.kind == "пос." and p.in_district and self._suits(entry.name, p)]
        self.rng.shuffle(settlements)
        chosen = settlements[:entry.copies - 1]
        taken = {p.district for p in chosen}
        towns = [p for p in self.city.places.values()
                 if p.kind == "м/р" and p.district not in taken and self._suits(entry.name, p)
                 and (entry.name not in CENTRAL or p.name in CENTRE)]
        chosen.append(self.rng.choice(towns))
        for p in chosen:
            self._add(entry.name, [p])

    def _place_namesakes(self):
        towns = [p for p in self.city.places.values() if p.kind == "м/р"]
        villages = [p for p in self.city.places.values() if p.kind == "пос." and p.in_district]
        names = list(self.namesakes)
        # One new street in the neighbourhood still being built has no
        # transport yet: a namesake, so that its note is all it has besides
        # its location.
        unserved = self.rng.choice([n for n in names if _is_person(self.namesakes[n])
                                    and n not in CENTRAL])
        centre = [self.city.places[n] for n in CENTRE]
        for name in names:
            if name == unserved:
                places = [self.city.places["Радужный"]]
            elif name in CENTRAL:
                places = [self._roomiest(centre)]
            else:
                pool = villages if self.rng.random() < 0.08 else towns
                places = [self._roomiest(pool)]
            street = self._add(name, places, self.namesakes[name])
            street.no_directions = name == unserved

    def _roomiest(self, places):
        weights = [self.room[p.name] for p in places]
        if sum(weights) == 0:
            raise ValueError("no room left for the namesakes")
        return self.rng.choices(places, weights)[0]

    def _fill(self, free):
        """The other places' remaining room, from the names not yet used:
        villages take the names that suit villages first."""
        self.rng.shuffle(free)
        country = [e for e in free if e.country]
        town = [e for e in free if not e.country]
        for place in self.city.places.values():
            if place.kind != "м/р":
                while self.room[place.name] > 0:
                    self._add(self._take(place, country, town).name, [place])
        rest = country + town
        self.rng.shuffle(rest)
        for place in self.city.places.values():
            while self.room[place.name] > 0:
                if not rest:
                    raise ValueError("the word lists hold too few names for the city")
                self._add(self._take(place, rest).name, [place])

    def _take(self, place, *lists):
        """The last entry that suits the place, taken off the first list that has one."""
        for entries in lists:
            for at in range(len(entries) - 1, -1, -1):
                if self._suits(entries[at].name, place):
                    return entries.pop(at)
        raise ValueError(f"no name left that suits {place.name}")


_PERSON = re.compile(r"^[А-ЯЁ][а-яё]+(-[А-ЯЁ][а-яё]+)?( [А-ЯЁ][а-яё]+(-[А-ЯЁ][а-яё]+)?)+ "
                     r"\(\d{4}-\d{4}\)")


def _is_person(note):
    return bool(_PERSON.match(note))


# Streets whose old names came back in the 1990s.
CHURCH_NAMES = {"Покровская", "Троицкая", "Никольская", "Успенская", "Богородская", "Спасская",
                "Ильинская", "Воскресенская", "Рождественская", "Преображенская",
                "Введенская", "Знаменская", "Тихвинская", "Соборная"}

# The quarters built before 1956, whose streets could bear the names of the
# Stalin years: the old town and the pre-war socialist town.
_BUILT_UNDER_STALIN = "сталинская застройка"


def give_former_names(streets, rng, forced):
    """Former names, each borne by one street: the Soviet names of the
    church streets, old names in the old quarters, the names dropped in the
    Soviet years in the quarters built then. `forced` maps a street's name
    to the former name it must bear."""
    current = {s.name for s in streets}
    pool = {}
    for row in read_table("former.tsv"):
        group, name, year = row[0], row[1], row[2] if len(row) > 2 else ""
        bare = name.removeprefix("ул. ").removesuffix(" пер.").removesuffix(" просп.")
        if bare not in current:
            pool.setdefault(group, []).append((group, name, year))
    for names in pool.values():
        rng.shuffle(names)
    taken = set()

    def take(group, street, chance):
        candidates = [f for f in pool.get(group, []) if f[1] not in taken]
        if candidates and rng.random() < chance:
            group, name, year = candidates[0]
            if group == "returned":
                year = str(rng.randint(1990, 1996))
            street.former = (group, name, year)
            taken.add(name)

    for street in streets:
        if street.name in forced:
            street.former = next(f for g in pool.values() for f in g if f[1] == forced[street.name])
            taken.add(street.former[1])
    for street in streets:
        old = "старая застройка" in street.place.looks
        if street.former or street.note:
            continue
        if street.name in CHURCH_NAMES and old:
            take("returned", street, 0.85)
        elif old and street.grammar.kind == "переулок":
            take("old-lane", street, 0.25)
        elif old and street.grammar.is_street:
            take("old", street, 0.25)
            if not street.former:
                take("soviet", street, 0.04)
        elif _BUILT_UNDER_STALIN in street.place.looks and street.grammar.is_street:
            take("soviet", street, 0.15)
