"""The location (GEOCONT) and directions (GEOPLACE) texts of one street.

Both are written from the plan, never invented. A location names the
street's district and neighbourhood or settlement and, at its end, the
streets of the same place it runs between or from; a square names instead
the streets that open onto it (plan.py chose them), an embankment the river
it runs along. Directions follow the street's layout (plan.py): one part per
house range, each sending people to the stop nearest its houses, with the
walk from it, and perhaps the stops and platforms nearly as near; every
route named really serves the stop named after it, a change of vehicle
happens at a stop both routes serve and never rides past the destination to
come back, a seasonal or rush-hour route is named only beside one that runs
all year and all day or where none does. Each text is drawn with its own
random generator, so a street can be drawn again, with other choices,
without touching any other street: that is how the total size of the texts
is brought to its figure (see fit.py).

`richness` (0 to 1) is how much a compiler writes beyond the bare minimum:
alternatives, changes, walks and corners mentioned where they are short.

Two streets of a place either run across each other or side by side, never
both: a street runs between, from or at the corner of streets of the other
family (see _runs_across) and parallel only to one of its own family that
neither names nor is named by it. Nothing crosses an embankment (streets run
down to it) and nothing crosses or runs alongside a square.
"""

from city import distance

_STARTS = ("От ", "Начинается от ", "Тупик от ")
TRAIN_WORDS = ("электропоездом", "электропоездом", "пригородным поездом")
WALKING_PACE = 75  # metres a minute
CORNER = 80  # a stop this near the street stands at one of its corners
MENTIONED_WALK = 250  # a shorter walk goes without saying, or nearly
TOLD_WALK = 400  # a longer walk is always told
SUBURBAN_PENALTY = 3000  # metres a change counts against taking a suburban bus first
LOCAL_PENALTY = 1000  # and against changing in the destination's own place


def _label(route):
    """A route's number as every text gives it: "110 (сезонный)"."""
    return f"{route.number} ({route.remark})" if route.remark else str(route.number)


def _starts_at(route, stop):
    """A suburban bus is not taken to the town stop it sets out from."""
    return route.number >= 100 and route.stops[0] is stop


def _routes_at(stop):
    """The routes that take a passenger to the stop."""
    return [r for r in stop.routes if not _starts_at(r, stop)] or stop.routes


def _listed_routes(routes, rng, most=4):
    """Routes of one mode to name at a stop: the all-day ones (a sample when
    there are many) with the seasonal and rush-hour ones beside them, or
    those alone where they are all there is."""
    regular = [r for r in routes if not r.limited]
    limited = [r for r in routes if r.limited]
    chosen = regular
    if len(chosen) > most:
        chosen = rng.sample(chosen, rng.randint(2, most))
    chosen = chosen + limited
    return ", ".join(_label(r) for r in sorted(chosen, key=lambda r: r.number))


def _joined(sentences):
    """Sentences in one text; one that ends with an abbreviation keeps its dot."""
    text = sentences[0]
    for sentence in sentences[1:]:
        text += (" " if text.endswith(".") else ". ") + sentence
    return text


def _kind(remark):
    """What a remark says, by its first two words: "Пересекается с", "Вдоль р."."""
    return " ".join(remark.split(" ")[:2])


def _listed(names):
    """"А, Б и В"."""
    return names[0] if len(names) == 1 else f"{', '.join(names[:-1])} и {names[-1]}"


def _by_mode(routes):
    modes = {}
    for r in routes:
        modes.setdefault(r.mode, []).append(r)
    return modes


def _is_embankment(street):
    return street.grammar.kind == "набережная" or street.name == "Набережная"


def _metres(walk):
    step = 50 if walk < 300 else 100
    return max(step, step * round(walk / step))


def _ridden(route, a, b):
    """Metres along the route between two of its stops."""
    i, j = sorted((route.stops.index(a), route.stops.index(b)))
    return sum(distance(s.position, t.position)
               for s, t in zip(route.stops[i:j], route.stops[i + 1:j + 1]))


def _between(route, a, b, c):
    """Whether stop b lies on the route between stops a and c, both included."""
    i, j, k = (route.stops.index(s) for s in (a, b, c))
    return min(i, k) <= j <= max(i, k)


def _most_central(route, centre):
    return min(range(len(route.stops)),
               key=lambda i: distance(route.stops[i].position, centre))


class _Way:
    """One way of a directions text. A plain ride to a stop keeps its parts,
    so that two rides by the same routes can be told as one ("трол. маршр. 6
    до ост. "А" или "Б"")."""

    def __init__(self, text, routes=None, stop=None, tail=""):
        self.text, self.routes, self.stop, self.tail = text, routes, stop, tail

    def render(self):
        if self.routes is None:
            return self.text
        return f"{self.routes} до ост. {self.stop}{self.tail}"


def _one_naming_of_routes(ways):
    kept = []
    for way in ways:
        same = [k for k in kept if way.routes and k.routes == way.routes
                and not k.tail and not way.tail]
        if same:
            same[0].stop += " или " + way.stop
        else:
            kept.append(way)
    return kept


class Writer:
    def __init__(self, city, streets, plan):
        self.city = city
        self.plan = plan
        self.centre = city.stops["Площадь Революции"].position
        self.across = {}  # (street id, place name) -> _runs_across, for speed
        self.at = {}
        for s in streets:
            self.at.setdefault(s.place.name, []).append(s)

    # ----------------------------------------------------------- location

    def location(self, street, rng, richness, remarks=1):
        """`remarks`: how many remarks at most go between place and end."""
        sentences = [f"Код {street.code}"]
        where = self._where(street, rng)
        if street.no_directions:
            where += ", " + ", ".join(street.place.looks)
        elif rng.random() < 0.15 + 0.3 * richness:
            where += ", " + rng.choice(street.place.looks)
        sentences.append(where)
        if street.former:
            sentences.append(self._former(street, rng))
        if street.grammar.kind == "площадь":
            return _joined(sentences + self._square(street, rng))
        if _is_embankment(street):
            sentences.append(f"Вдоль р. {self.city.rivers[street.place.river].genitive}")
        ends, named = self._ends(street, rng)
        for _ in range(remarks):
            extra = self._extra(street, rng, richness, named, ends)
            # One remark of each kind: never "Пересекается с …" twice.
            if extra and not any(s.startswith(_kind(extra)) for s in sentences):
                sentences.append(extra)
        sentences.append(ends)
        return _joined(sentences)

    def _square(self, square, rng):
        """What a square's location says after its place: the streets that open onto it."""
        opening = list(self.plan.opening(square))
        rng.shuffle(opening)
        return ["На площадь выходят " + _listed([s.grammar.nominative() for s in opening])]

    def _where(self, street, rng):
        place = street.place
        if not place.in_district:
            return rng.choice([f"пос. {place.name}, в ведении горадминистрации",
                               f"пос. {place.name} (подчинён горадминистрации)"])
        district = self.city.district_name(place.district)
        neighbourhoods = _listed([p.name for p in street.places])
        if len(street.districts) > 1:
            districts = _listed([self.city.district_name(d) for d in street.districts])
            return f"{districts} р-ны, м/р {neighbourhoods}"
        if len(street.places) > 1:
            return f"{district} р-н, м/р {neighbourhoods}"
        if place.kind == "м/р":
            return rng.choices([f"{district} р-н, м/р {place.name}",
                                f"р-н {district}, м/р {place.name}",
                                f"м/р {place.name}, {district} р-н",
                                f"{district} р-н (м/р {place.name})"], [6, 1, 2, 1])[0]
        if place.kind == "пос.":
            return rng.choices([f"{district} р-н, пос. {place.name}",
                                f"пос. {place.name} ({district} р-н)",
                                f"пос. {place.name}, {district} р-н"], [4, 2, 1])[0]
        if place.kind == "СНТ":
            return rng.choice([f'{district} р-н, СНТ "{place.name}"',
                               f'садоводческое товарищество "{place.name}", {district} р-н'])
        return f"{district} р-н, {place.kind} {place.name}"

    def _former(self, street, rng):
        """The former name, in a sentence of its own about the street:
        "Переименована в 1961 г. (бывш. ул. Сталина)"."""
        group, name, year = street.former
        renamed = {"f": "Переименована", "m": "Переименован", "n": "Переименовано"}[
            street.grammar.gender]
        cited = f"{name} ул." if group == "old" else name
        if group == "returned":
            return rng.choice([f"Историческое название возвращено в {year} г. (бывш. {cited})",
                               f"{renamed} в {year} г. (бывш. {cited})"])
        if year:
            return rng.choice([f"{renamed} в {year} г. (бывш. {cited})",
                               f"{renamed} (бывш. {cited})"])
        if group in ("old", "old-lane"):
            return rng.choice([f"{renamed} в советские годы (бывш. {cited})",
                               f"{renamed} (бывш. {cited})"])
        return f"{renamed} (бывш. {cited})"

    def _extra(self, street, rng, richness, named, ends):
        """One remark between the place and the end, or "": never about the
        streets `named` at the end, and no second starting point beside `ends`."""
        if rng.random() > 0.1 + 0.35 * richness:
            return ""
        place = street.place
        options = []
        embankment = _is_embankment(street)
        if place.river and not embankment:  # an embankment runs along it already
            river = self.city.rivers[place.river]
            options += [f"Вдоль р. {river.genitive}", f"Выходит к р. {river.dative}"]
            if not ends.startswith(_STARTS):
                options.append(f"Идёт от р. {river.genitive}")
        if place.platforms or place.name in ("Привокзальный", "Сортировка"):
            options += ["Вдоль ж.-д. линии", "Проходит у ж.-д. путей"]
        others = [s for s in self.at[place.name]
                  if s is not street and s not in named and s.grammar.is_street]
        across = self._across_anywhere(street)
        crossing = [s for s in others if id(s) in across and not embankment
                    and not _is_embankment(s)]
        alongside = [s for s in others if s.cross_family == street.cross_family
                     and id(s) not in across and id(street) not in self._across_anywhere(s)]
        if crossing:
            options.append(f"Пересекается с {rng.choice(crossing).grammar.instrumental()}")
        if alongside:
            options.append(f"Идёт параллельно {rng.choice(alongside).grammar.dative()}")
        if not options:
            return ""
        return rng.choice(options)

    def _ends(self, street, rng):
        """Where the street runs, and the streets that names."""
        place = street.place
        onto = self.plan.onto.get(id(street))
        if onto:
            way = self.city.thoroughfares.get(street.name)
            from_square = way.stops[0] is onto[1] if way else rng.random() < 0.6
            if from_square:
                return self._from_square(street, onto[0], rng)
        if len(street.districts) > 1:
            first = self._some(street.places[0], street, rng)
            last = self._some(street.places[-1], street, rng)
            text = f"От {first.grammar.genitive_case()} до {last.grammar.genitive_case()}"
            return text, [first, last]
        if not place.in_district:
            other = self._some(place, street, rng)
            platform = place.platforms[0].name
            return rng.choice([f"От {other.grammar.genitive_case()} до леса",
                               f"От ж.-д. пл. {platform} до {other.grammar.genitive_case()}",
                               f"От {other.grammar.genitive_case()} до лесхоза"]), [other]
        a, b = self._pair(street, rng)
        if rng.random() < 0.88:
            shared = a.grammar.between_with(b.grammar)
            if shared:
                return f"Между {shared}", [a, b]
            return f"Между {a.grammar.instrumental()} и {b.grammar.instrumental()}", [a, b]
        river = self.city.rivers.get(place.river)
        options = [f"От {a.grammar.genitive_case()} до {b.grammar.genitive_case()}",
                   f"Начинается от {a.grammar.genitive_case()}"]
        if river and not _is_embankment(street):
            options.append(f"От {a.grammar.genitive_case()} до р. {river.genitive}")
        if street.grammar.kind in ("тупик", "переулок"):
            options.append(f"Тупик от {a.grammar.genitive_case()}")
        return rng.choice(options), [a, b]

    def _from_square(self, street, square, rng):
        """The ends of a street that runs from a square."""
        last = street.places[-1]
        other = self._some(last, street, rng)
        square_name = square.grammar
        options = [(f"От {square_name.genitive_case()} до {other.grammar.genitive_case()}",
                    [square, other]),
                   (f"Начинается от {square_name.genitive_case()}", [square])]
        river = self.city.rivers.get(last.river)
        if river and not _is_embankment(street):
            options.append((f"От {square_name.genitive_case()} до р. {river.genitive}",
                            [square]))
        if len(street.districts) == 1:
            options.append((f"Между {square_name.instrumental()} и "
                            f"{other.grammar.instrumental()}", [square, other]))
        return rng.choice(options)

    def _some(self, place, street, rng):
        return rng.choice(self._runs_across(street, place))

    def _pair(self, street, rng):
        """Two streets of the same place for a "Между"."""
        return rng.sample(self._runs_across(street, street.place), 2)

    def _runs_across(self, street, place):
        """The streets of `place` that `street` may run between or from, or
        meet at a corner: of the other family where the place has two of
        them, as cross streets are, else any; never of its own numbered
        series, never a square (only the streets that open onto one name it)."""
        key = (id(street), place.name)
        if key not in self.across:
            self.across[key] = self._find_across(street, place)
        return self.across[key]

    def _find_across(self, street, place):
        others = [s for s in self.at[place.name]
                  if s is not street and " и " not in s.name and s.grammar.kind != "площадь"
                  and (s.series is None or s.series != street.series)]
        across = [s for s in others if s.cross_family != street.cross_family]
        return across if len(across) >= 2 else others

    def _across_anywhere(self, street):
        """The ids of every street that `street` may meet, in any of its places."""
        return {id(s) for p in street.places for s in self._runs_across(street, p)}

    # --------------------------------------------------------- directions

    def directions(self, street, rng, richness, two_lines=False):
        """The directions, or None for the street that has none. With
        `two_lines` the first house range stands on a line of its own."""
        if street.no_directions:
            return None
        ranges = self.plan.layout(street).ranges
        train = rng.choice(TRAIN_WORDS)
        parts = [self._reach(street, r, rng, richness, train, len(ranges)) for r in ranges]
        if len(parts) == 1:
            if two_lines:
                raise ValueError(f"{street.name} has one house range, not two lines")
            return parts[0]
        parts = [(f"дома {r.first}–{r.last}" if r.last > r.first else f"дом {r.first}")
                 + ": " + part for r, part in zip(ranges, parts)]
        if two_lines:
            return parts[0] + ";\n" + "; ".join(parts[1:])
        return "; ".join(parts)

    def _reach(self, street, houses, rng, richness, train, ranges=1):
        """How to get to one house range (of `ranges`): its stop with its
        routes, alternatives, a change of vehicle, the suburban train, the walks."""
        place = houses.stop.place
        if place.kind != "м/р":
            ways = self._to_village(street, houses, rng, richness, train, ranges > 1)
        else:
            ways = self._to_town(street, houses, rng, richness, train)
        return " или ".join(w.render() for w in _one_naming_of_routes(ways))

    def _to_town(self, street, houses, rng, richness, train):
        first = houses.stops[0]
        others = houses.stops[1:]
        roll = rng.random()
        count = 2 if roll < 0.15 * richness else 1 if roll < 0.45 * richness else 0
        nearby = sorted(rng.sample(others, min(count, len(others))), key=lambda a: a.walk)
        by_train = houses.platforms and rng.random() < 0.3 * richness
        alone = not nearby and not by_train
        way = None
        # A change where neither the range's stop nor one nearly as near is
        # reached from an interchange; otherwise the passenger walks.
        reached = any(self._from_town(a.stop) for a in houses.stops)
        if not reached and rng.random() < 0.3 + 0.4 * richness:
            way = self._change(street, first, rng, richness)
        elif rng.random() < 0.25 * richness:
            way = self._from_interchange(street, first, rng, richness)
        ways = [way or self._to_stop(street, first, rng, richness, alone)]
        if by_train:
            ways.append(self._train(houses.platforms[0], rng, richness, train))
        ways += [self._to_stop(street, other, rng, richness, alone=False) for other in nearby]
        return ways

    def _to_village(self, street, houses, rng, richness, train, own_stop):
        """`own_stop`: the range is one of several, and names the stop that serves it."""
        first = houses.stops[0]
        roll = rng.random()
        if houses.platforms and roll < 0.5:
            ways = [self._train(houses.platforms[0], rng, richness, train)]
            if own_stop or rng.random() < 0.6 * richness:
                ways.append(self._to_stop(street, first, rng, richness, alone=False))
            return ways
        if roll < 0.5 + 0.35 * richness:
            return [self._change(street, first, rng, richness)
                    or self._to_stop(street, first, rng, richness)]
        change = (self._change(street, first, rng, richness)
                  if rng.random() < 0.4 * richness else None)
        return [self._to_stop(street, first, rng, richness, alone=not change)] + (
            [change] if change else [])

    def _from_town(self, stop):
        """Whether a route from one of the interchanges reaches the stop."""
        return any(o in r.stops for r in _routes_at(stop) for o in self.city.interchanges()
                   if o is not stop)

    def _to_stop(self, street, access, rng, richness, alone=True):
        """The stop's routes of one mode, or of two joined by "или" when no
        other alternative follows, then the stop, marked where it is the end,
        then the walk."""
        stop = access.stop
        modes = _by_mode(_routes_at(stop))
        regular = sorted(m for m in modes if any(not r.limited for r in modes[m]))
        choice = regular or sorted(modes)
        two = alone and len(choice) > 1 and rng.random() < 0.5 * richness
        chosen = sorted(rng.sample(choice, 2 if two else 1))
        routes = " или ".join(f"{m} маршр. {_listed_routes(modes[m], rng)}" for m in chosen)
        ends_here = all(stop in (r.stops[0], r.stops[-1]) for m in chosen for r in modes[m])
        terminus = " (конечная)" if ends_here and rng.random() < 0.3 else ""
        return _Way("", routes, f'"{stop.name}"{terminus}',
                    self._walk(street, access, rng, richness, remark=not terminus))

    def _from_interchange(self, street, access, rng, richness):
        """"от ж.-д. вокзала трамв. маршр. 1 до ост. ...": a ride of more than
        one stop, from another place, to a stop that is no interchange itself."""
        stop = access.stop
        if stop.origin:  # no ride from one interchange to another
            return None
        options = []
        for origin in self.city.interchanges():
            if origin.place is stop.place:
                continue
            routes = [r for r in _routes_at(stop) if origin in r.stops and not r.limited
                      and abs(r.stops.index(origin) - r.stops.index(stop)) > 1]
            if routes:
                options.append((origin, routes))
        if not options:
            return None
        origin, routes = rng.choice(options)
        modes = _by_mode(routes)
        mode = rng.choice(sorted(modes))
        text = (f'{origin.origin} {mode} маршр. {_listed_routes(modes[mode], rng)} до ост. '
                f'"{stop.name}"')
        return _Way(text + self._walk(street, access, rng, richness))

    def _change(self, street, access, rng, richness):
        """A route from town to a stop elsewhere, then one of the stop's own
        routes: "трамв. маршр. 6 до ост. "Затон", далее авт. маршр. 104 до ост.
        ...", by one of the changes with the shortest ride. The first
        route is boarded at an interchange and passes neither the
        destination's place nor a stop where the second route could have been
        taken to the destination without the change; the second does not
        itself reach the destination from an interchange before the change."""
        stop = access.stop
        regular_here = any(not r.limited for r in _routes_at(stop))
        interchanges = self.city.interchanges()
        options = []
        for second in _routes_at(stop):
            if second.limited and regular_here:
                continue
            for hub in second.stops:
                if hub is stop or any(_between(second, o, stop, hub) for o in interchanges
                                      if o in second.stops and o is not hub):
                    continue
                for first in hub.routes:
                    if (first is second or stop in first.stops or first.limited
                            or _starts_at(first, hub)):
                        continue
                    boarded = [_ridden(first, o, hub) for o in interchanges
                               if o in first.stops and o is not hub]
                    if not boarded or self._rides_past(first, hub, second, stop):
                        continue
                    # Into town and out again by suburban bus is no way to travel;
                    # a change within the destination's own place is a last resort.
                    penalty = (SUBURBAN_PENALTY if first.mode == "авт." and first.number >= 100
                               else 0) + (LOCAL_PENALTY if hub.place is stop.place else 0)
                    options.append((min(boarded) + _ridden(second, hub, stop) + penalty,
                                    hub, second, first))
        if not options:
            return None
        shortest = min(o[0] for o in options)
        _, hub, second, first = rng.choice([o for o in options if o[0] <= shortest + 300])
        text = (f'{first.mode} маршр. {_label(first)} до ост. "{hub.name}", далее '
                f'{second.mode} маршр. {_label(second)} до ост. "{stop.name}"')
        return _Way(text + self._walk(street, access, rng, richness))

    def _rides_past(self, first, hub, second, stop):
        """Whether `first`, ridden to the hub from its stop nearest the centre
        or from an interchange, passes a stop of the destination's place or a
        stop where `second` could have been taken to it without the hub."""
        h = first.stops.index(hub)
        starts = [_most_central(first, self.centre)] + [
            first.stops.index(o) for o in self.city.interchanges() if o in first.stops]
        ridden = {s for c in starts for s in first.stops[min(c, h):max(c, h) + 1]
                  if s is not hub}
        return any(s.place is stop.place or (s in second.stops and _between(second, s, stop, hub))
                   for s in ridden)

    def _train(self, access, rng, richness, word):
        platform = access.platform
        return _Way(f"{word} {platform.direction} направления до ж.-д. пл. "
                    f"{platform.name}" + self._walk(None, access, rng, richness))

    def _walk(self, street, access, rng, richness, remark=True):
        """The walk from the stop or platform to the houses, as far as it
        really is: said where it is long, now and then where it is short; a
        stop at the street itself may be told by the corner it stands at.
        Without `remark`, nothing in parentheses (one such remark follows the
        stop already)."""
        walk = access.walk
        at_stop = access.stop is not None
        aside = at_stop and remark  # "(остановка …)" may follow
        if walk < CORNER:
            corner = []
            if aside and street.grammar.kind != "площадь":
                place = access.stop.place if access.stop.place in street.places else street.place
                corner = [s for s in self._runs_across(street, place) if s.grammar.is_street]
            if corner and rng.random() < 0.15 + 0.3 * richness:
                return f" (остановка на углу с {rng.choice(corner).grammar.instrumental()})"
            return ""
        if walk < MENTIONED_WALK:
            if aside and walk >= 150 and rng.random() < 0.15 * richness:
                return f" (остановка в {_metres(walk)} м)"
            return ""
        if walk < TOLD_WALK and rng.random() > 0.3 + 0.5 * richness:
            return ""
        minutes = max(2, round(walk / WALKING_PACE))
        metres = _metres(walk)
        options = [f", затем пешком {minutes} мин.", f", затем около {metres} м пешком"]
        if at_stop:
            options.append(f", от остановки {minutes} мин. пешком")
        if aside:
            options.append(f" (остановка в {metres} м)")
        return rng.choice(options)
