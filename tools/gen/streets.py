"""Which streets the city has and where each lies.

The namesakes (streets named after a person or an event, each with its note)
come from resources/source/namesakes.tsv; every other name comes from the
word lists in data/. Names bound to a place lie there (a long street's
places come from data/thoroughfares.tsv); names shared by several streets go
to different districts or settlements; the rest fill each place up to its
number of streets.

A name fits a quarter's years: a name from before the Revolution (a saint's,
an estate's: data/streets_old.txt) stands only where the streets were laid
out before 1917 or after 1991, and a name from after the war (dated by its
note, or by data/named_since.tsv) only in a quarter still being laid out
then, or in a settlement, whose streets were named late.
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
    since: int = None  # the year its name could first be given, where that matters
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
    old: bool = False  # a name from before 1917
    since: int = None  # the year the name could first be given, where it matters


REVOLUTION, POST_WAR, SOVIET_END = 1917, 1945, 1991

_LIFE = re.compile(r"^[^()]+ \((\d{4})-(\d{4})\)")
_YEAR = re.compile(r"\b(1[6-9]\d\d|20\d\d)\b")


def note_since(note):
    """The year a namesake's name could first be given: a person's thirtieth
    year, or their death if earlier; the first year an event's note names."""
    if life := _LIFE.match(note):
        born, died = int(life[1]), int(life[2])
        return min(died, born + 30)
    years = [int(y) for y in _YEAR.findall(note)]
    return min(years) if years else None


def fits_years(old, since, place):
    """Whether a name, old (from before 1917) or given from `since` on, fits
    the place's years."""
    first, last = place.built
    if old and REVOLUTION <= first <= SOVIET_END:
        return False
    if since is not None and since >= POST_WAR and place.kind == "м/р" and last < since:
        return False
    return True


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


def read_entries(thoroughfares):
    """Every name the word lists offer, each once; a long street bound to the
    places `thoroughfares` (name -> Thoroughfare) gives it."""
    entries = _list("streets_country.txt", True) + _list("streets_town.txt", False)
    entries += _list("typed.txt", False)
    entries += [Entry(row[0], [], True, old=True) for row in read_table("streets_old.txt")]
    for stem, count, place in read_table("numbered.tsv"):
        for n in range(1, int(count) + 1):
            entries.append(Entry(f"{stem} {n}-я", [place], False))
    for name, copies in read_table("duplicates.tsv"):
        entries.append(Entry(name, [], True, int(copies)))
    since = {name: int(year) for name, year in read_table("named_since.tsv")}
    seen = {}
    for e in entries:
        e.since = since.get(e.name)
        if e.name in thoroughfares:
            if e.hints:
                raise ValueError(f"{e.name}: its places are in thoroughfares.tsv, not the list")
            e.hints = [p.name for p in thoroughfares[e.name].places]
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

    def _add(self, name, places, note=None, since=None):
        for p in places[:1]:
            if self.room[p.name] == 0:
                raise ValueError(f"{p.name} has no room left for {name}")
            if _WATER.search(name) and not p.river:
                raise ValueError(f"{name} would lie in {p.name}, which has no water")
            self.room[p.name] -= 1
        person = note is not None and _is_person(note)
        street = Street(name, StreetName.parse(name, person), places, note)
        street.since = note_since(note) if note else since
        self.streets.append(street)
        return street

    def _places(self, names):
        return [self.city.places[n] for n in names]

    def plan(self, total):
        entries = read_entries(self.city.thoroughfares)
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
            self._add(e.name, self._places(e.hints), since=e.since)
        for e in [e for e in entries if e.copies > 1]:
            self._place_copies(e)
        self._place_namesakes()
        free = [e for e in entries if not e.hints and e.copies == 1]
        self._fill(free)
        if len(self.streets) != total:
            raise ValueError(f"the plan holds {len(self.streets)} streets, not {total}")
        return self.streets

    def _suits(self, entry, place):
        return (self.room[place.name] > 0 and (place.river or not _WATER.search(entry.name))
                and fits_years(entry.old, entry.since, place))

    def _place_copies(self, entry):
        """Copies of one name: each in another settlement or district."""
        settlements = [p for p in self.city.places.values()
                       if p.kind == "пос." and p.in_district and self._suits(entry, p)]
        self.rng.shuffle(settlements)
        chosen = settlements[:entry.copies - 1]
        taken = {p.district for p in chosen}
        towns = [p for p in self.city.places.values()
                 if p.kind == "м/р" and p.district not in taken and self._suits(entry, p)
                 and (entry.name not in CENTRAL or p.name in CENTRE)]
        chosen.append(self.rng.choice(towns))
        for p in chosen:
            self._add(entry.name, [p], since=entry.since)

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
            since = note_since(self.namesakes[name])
            if name == unserved:
                places = [self.city.places["Радужный"]]
            elif name in self.city.thoroughfares:
                places = self.city.thoroughfares[name].places
            elif name in CENTRAL:
                places = [self._roomiest(centre)]
            else:
                pool = villages if self.rng.random() < 0.08 else towns
                places = [self._roomiest([p for p in pool if fits_years(False, since, p)])]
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
                    entry = self._take(place, country, town)
                    self._add(entry.name, [place], since=entry.since)
        rest = country + town
        self.rng.shuffle(rest)
        for place in self.city.places.values():
            while self.room[place.name] > 0:
                if not rest:
                    raise ValueError("the word lists hold too few names for the city")
                entry = self._take(place, rest)
                self._add(entry.name, [place], since=entry.since)

    def _take(self, place, *lists):
        """The last entry that suits the place, taken off the first list that has one."""
        for entries in lists:
            for at in range(len(entries) - 1, -1, -1):
                if self._suits(entries[at], place):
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
# Names a Soviet renaming gave, besides the Soviet namesakes.
SOVIET_WORDS = {"Мира", "Победы", "Советская", "Октябрьская", "Первомайская", "Комсомольская",
                "Пионерская", "Юбилейная", "Мирная", "Строителей", "Энтузиастов", "Космонавтов",
                "Московский проспект"}
# The years of Stalin's rule, whose names a quarter built then could bear.
STALIN_YEARS = (1925, 1956)


def _soviet(street, renamed):
    """Whether a Soviet renaming in the year `renamed` could have given the
    street its name: a Soviet namesake or word, no younger than the renaming."""
    if street.since is not None and street.since > renamed:
        return False
    if street.name in SOVIET_WORDS:
        return True
    return street.note is not None and street.since is not None and street.since >= REVOLUTION


def give_former_names(streets, rng, forced):
    """Former names, each borne by one street that stood while it bore it:
    the Soviet names of the church streets, old names in the quarters laid
    out before 1917, and the names dropped in the Soviet years, given way to
    a Soviet name, in the quarters laid out while they were borne. `forced`
    maps a street's name to the former name it must bear."""
    current = {s.name for s in streets}
    pool = {}
    for group, name, year, borne in read_table("former.tsv"):
        bare = name.removeprefix("ул. ").removesuffix(" пер.").removesuffix(" просп.")
        dropped = int(borne.split("-")[1])
        if bare not in current:
            pool.setdefault(group, []).append((group, name, year, dropped))
    for names in pool.values():
        rng.shuffle(names)
    taken = set()

    def take(group, street, chance):
        built = street.place.built[0]
        candidates = [f for f in pool.get(group, []) if f[1] not in taken and built < f[3]
                      and (group != "soviet" or _soviet(street, int(f[2] or f[3])))]
        if candidates and rng.random() < chance:
            group, name, year, _ = candidates[0]
            if group == "returned":
                year = str(rng.randint(1990, 1996))
            street.former = (group, name, year)
            taken.add(name)

    for street in streets:
        if street.name in forced:
            group, name, year, _ = next(f for g in pool.values() for f in g
                                        if f[1] == forced[street.name])
            street.former = (group, name, year)
            taken.add(name)
    for street in streets:
        if street.former:
            continue
        place = street.place
        old = place.kind == "м/р" and place.built[0] < REVOLUTION
        under_stalin = place.built[0] < STALIN_YEARS[1] and place.built[1] > STALIN_YEARS[0]
        if street.note:
            if under_stalin and street.grammar.is_street:
                take("soviet", street, 0.1)
        elif street.name in CHURCH_NAMES and old:
            take("returned", street, 0.85)
        elif old and street.grammar.kind == "переулок":
            take("old-lane", street, 0.25)
        elif old and street.grammar.is_street:
            take("old", street, 0.25)
            if not street.former:
                take("soviet", street, 0.04)
        elif under_stalin and street.grammar.is_street:
            take("soviet", street, 0.15)
