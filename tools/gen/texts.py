"""The location (GEOCONT) and directions (GEOPLACE) texts of one street.

Both are written from the plan, never invented: a location names the
street's district and neighbourhood or settlement and, at its end, two
streets of the same place between which it runs; directions name routes
that really serve a stop of that place (or, for a change of vehicle, a
route to a stop where the second route also stops). Each text is drawn
with its own random generator, so a street can be drawn again, with other
choices, without touching any other street: that is how the total size of
the texts is brought to its figure (see fit.py).

`richness` (0 to 1) is how much a compiler writes beyond the bare minimum:
alternatives, changes, walks, more house ranges.

Two streets of a place either run across each other or side by side, never
both: a street runs between, from or at the corner of streets of the other
family (see _runs_across) and parallel only to one of its own family that
neither names nor is named by it.
"""

import re

_LONG_KINDS = {"проспект", "шоссе", "набережная"}
_STARTS = ("От ", "Начинается от ", "Тупик от ")


def _label(route):
    """A route's number as every text gives it: "110 (сезонный)"."""
    return f"{route.number} ({route.remark})" if route.remark else str(route.number)


def _numbers(routes, rng, most=4):
    by_number = {r.number: r for r in routes}
    numbers = sorted(by_number)
    if len(numbers) > most:
        numbers = sorted(rng.sample(numbers, rng.randint(2, most)))
    return ", ".join(_label(by_number[n]) for n in numbers)


def _starts_at(route, stop):
    """A suburban bus is not taken to the town stop it sets out from."""
    return route.number >= 100 and route.stops[0] is stop


def _routes_at(stop):
    """The routes that take a passenger to the stop."""
    return [r for r in stop.routes if not _starts_at(r, stop)] or stop.routes


def _one_naming_of_routes(ways):
    """Alternatives to two stops by the same routes name the routes once:
    "трол. маршр. 6 до ост. "А" или "Б"". A way of a change is left whole."""
    kept = []
    for way in ways:
        routes, _, at = way.partition(" до ост. ")
        same = [i for i, k in enumerate(kept) if at and ", далее " not in k + way
                and k.partition(" до ост. ")[0] in (routes, *_from_origin(routes, k))]
        if same:
            kept[same[0]] += " или " + at
        else:
            kept.append(way)
    return kept


def _from_origin(routes, way):
    """`routes` as a way that starts "от ж.-д. вокзала" names them."""
    origin = re.match(r"от .+? (?=(?:трамв|трол|авт)\. )", way)
    return [origin[0] + routes] if origin else []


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


class Writer:
    def __init__(self, city, streets):
        self.city = city
        self.across = {}  # (street name, place name) -> _runs_across, for speed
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
        ends, named = self._ends(street, rng)
        for _ in range(remarks):
            extra = self._extra(street, rng, richness, named, ends)
            # One remark of each kind: never "Пересекается с …" twice.
            if extra and not any(s.startswith(_kind(extra)) for s in sentences):
                sentences.append(extra)
        sentences.append(ends)
        return _joined(sentences)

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
        if place.river:
            river = self.city.rivers[place.river]
            options.append(f"Вдоль р. {river.genitive}")
            if street.grammar.kind != "набережная":  # an embankment runs along it
                options.append(f"Выходит к р. {river.dative}")
                if not ends.startswith(_STARTS):
                    options.append(f"Идёт от р. {river.genitive}")
        if place.platforms or place.name in ("Привокзальный", "Сортировка"):
            options += ["Вдоль ж.-д. линии", "Проходит у ж.-д. путей"]
        others = [s for s in self.at[place.name]
                  if s is not street and s not in named and s.grammar.is_street]
        across = self._across_anywhere(street)
        crossing = [s for s in others if id(s) in across]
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
        if len(street.districts) > 1:
            first = self._some(street.places[0], street, rng)
            last = self._some(street.places[-1], street, rng)
            text = f"От {first.grammar.genitive_case()} до {last.grammar.genitive_case()}"
            return text, [first, last]
        if not place.in_district:
            other = self._some(place, street, rng)
            return rng.choice([f"От {other.grammar.genitive_case()} до леса",
                               f"От ж.-д. пл. {place.platforms[0].name} до "
                               f"{other.grammar.genitive_case()}",
                               f"От {other.grammar.genitive_case()} до лесхоза"]), [other]
        a, b = self._pair(street, rng)
        if rng.random() < 0.88:
            shared = a.grammar.between_with(b.grammar)
            if shared:
                return f"Между {shared}", [a, b]
            first, second = a.grammar.instrumental(), b.grammar.instrumental()
            if first.startswith("ул. ") and second.startswith("ул. ") and rng.random() < 0.4:
                second = second[len("ул. "):]
            return f"Между {first} и {second}", [a, b]
        river = self.city.rivers.get(place.river)
        options = [f"От {a.grammar.genitive_case()} до {b.grammar.genitive_case()}",
                   f"Начинается от {a.grammar.genitive_case()}"]
        if river and street.grammar.kind != "набережная":
            options.append(f"От {a.grammar.genitive_case()} до р. {river.genitive}")
        if street.grammar.kind in ("тупик", "переулок"):
            options.append(f"Тупик от {a.grammar.genitive_case()}")
        return rng.choice(options), [a, b]

    def _some(self, place, street, rng):
        return rng.choice(self._runs_across(street, place))

    def _pair(self, street, rng):
        """Two streets of the same place for a "Между"."""
        return rng.sample(self._runs_across(street, street.place), 2)

    def _runs_across(self, street, place):
        """The streets of `place` that `street` may run between or from, or
        meet at a corner: of the other family where the place has two of
        them, as cross streets are, else any; never of its own numbered series."""
        key = (id(street), place.name)
        if key not in self.across:
            self.across[key] = self._find_across(street, place)
        return self.across[key]

    def _find_across(self, street, place):
        others = [s for s in self.at[place.name]
                  if s is not street and " и " not in s.name
                  and (s.series is None or s.series != street.series)]
        across = [s for s in others if s.cross_family != street.cross_family]
        return across if len(across) >= 2 else others

    def _across_anywhere(self, street):
        """The ids of every street that `street` may meet, in any of its places."""
        return {id(s) for p in street.places for s in self._runs_across(street, p)}

    # --------------------------------------------------------- directions

    def directions(self, street, rng, richness, two_lines=False, ranges=None):
        """The directions, or None for the street that has none. With
        `two_lines` the first house range stands on a line of its own;
        `ranges` sets the number of house ranges."""
        if street.no_directions:
            return None
        ranges = ranges or self._range_count(street, rng, richness)
        if two_lines:
            ranges = max(ranges, 2)
        if ranges == 1:
            return self._reach(street.place, street, rng, richness)
        places = [street.places[i * len(street.places) // ranges] for i in range(ranges)]
        houses = 1
        parts = []
        for number, place in enumerate(places, start=1):
            last = houses + rng.randint(12, 60)
            # Now and then the far end is one house standing on its own.
            if number == ranges and rng.random() < 0.15:
                houses_text = f"дом {houses}"
            else:
                houses_text = f"дома {houses}–{last}"
            parts.append(f"{houses_text}: {self._reach(place, street, rng, richness)}")
            houses = last + 1
        if two_lines:
            return parts[0] + ";\n" + "; ".join(parts[1:])
        return "; ".join(parts)

    def _range_count(self, street, rng, richness):
        if street.grammar.kind in _LONG_KINDS or len(street.places) > 1:
            return max(len(street.places), rng.randint(2, 3 + round(3 * richness)))
        if street.place.kind != "м/р" or not street.grammar.is_street:
            return 1
        roll = rng.random()
        if roll < 0.04 * richness:
            return 3
        if roll < 0.22 * richness:
            return 2
        return 1

    def _reach(self, place, street, rng, richness):
        """How to get to one place: a stop with its routes, alternatives,
        a change of vehicle, the suburban train, a walk at the end."""
        stops = list(place.stops)
        first = rng.choice(stops)
        if place.kind != "м/р":
            ways = self._to_village(place, first, rng, richness)
        else:
            second = rng.choice(stops) if rng.random() < 0.45 * richness else first
            train = place.platforms and rng.random() < 0.3 * richness
            alone = second is first and not train
            ways = [self._to_stop(first, rng, richness, alone)]
            if rng.random() < 0.25 * richness:
                ways = [self._from_interchange(first, rng) or ways[0]]
            if train:
                ways.append(self._train(place.platforms[0], rng))
            if second is not first:
                ways.append(self._to_stop(second, rng, richness, alone=False))
        text = " или ".join(_one_naming_of_routes(ways))
        if rng.random() < 0.25 * richness:
            text += self._walk(place, street, rng, after_stop=text.endswith('"'))
        return text

    def _to_stop(self, stop, rng, richness, alone=True):
        """The stop's routes of one mode, or of two joined by "или" when no
        other alternative follows, then the stop, marked where it is the end."""
        modes = _by_mode(_routes_at(stop))
        two = alone and len(modes) > 1 and rng.random() < 0.5 * richness
        chosen = sorted(rng.sample(sorted(modes), 2 if two else 1))
        routes = " или ".join(self._mode_numbers(m, modes[m], rng, richness) for m in chosen)
        ends_here = all(stop in (r.stops[0], r.stops[-1]) for m in chosen for r in modes[m])
        terminus = " (конечная)" if ends_here and rng.random() < 0.3 else ""
        return f'{routes} до ост. "{stop.name}"{terminus}'

    def _mode_numbers(self, mode, routes, rng, richness):
        """"авт. маршр. 7, 15", now and then with a route that runs at rush hours only."""
        plain = [r for r in routes if not r.remark]
        if len(plain) > 1 and rng.random() < 0.12 * richness:
            main, extra = rng.sample(plain, 2)
            return f"{mode} маршр. {main.number} (в часы пик также {extra.number})"
        return f"{mode} маршр. {_numbers(routes, rng)}"

    def _from_interchange(self, stop, rng):
        """"от ж.-д. вокзала трамв. маршр. 1 до ост. ...", if a route links them."""
        starts = [o for o in self.city.interchanges()
                  if o is not stop and set(o.routes) & set(_routes_at(stop))]
        if not starts:
            return ""
        origin = rng.choice(starts)
        routes = [r for r in _routes_at(stop) if r in origin.routes]
        mode = rng.choice(sorted(_by_mode(routes)))
        numbers = _numbers(_by_mode(routes)[mode], rng)
        return f'{origin.origin} {mode} маршр. {numbers} до ост. "{stop.name}"'

    def _change(self, stop, rng):
        """A route to a stop elsewhere, then one of the stop's own routes:
        "трамв. маршр. 6 до ост. "Затон", далее авт. маршр. 104 до ост. ..."."""
        options = []
        for second in _routes_at(stop):
            for hub in second.stops:
                if hub.place is stop.place:
                    continue
                firsts = [r for r in hub.routes if r is not second and stop not in r.stops
                          and not _starts_at(r, hub)]
                # Into town and out again by suburban bus is no way to travel.
                firsts = [r for r in firsts if r.mode != "авт." or r.number < 100] or firsts
                if firsts:
                    options.append((hub, second, firsts))
        if not options:
            return ""
        hub, second, firsts = rng.choice(options)
        first = rng.choice(firsts)
        return (f'{first.mode} маршр. {_label(first)} до ост. "{hub.name}", далее '
                f'{second.mode} маршр. {_label(second)} до ост. "{stop.name}"')

    def _to_village(self, place, stop, rng, richness):
        roll = rng.random()
        if place.platforms and roll < 0.5:
            ways = [self._train(place.platforms[0], rng)]
            if rng.random() < 0.6 * richness:
                ways.append(self._to_stop(stop, rng, richness, alone=False))
            return ways
        if roll < 0.5 + 0.35 * richness:
            return [self._change(stop, rng) or self._to_stop(stop, rng, richness)]
        change = self._change(stop, rng) if rng.random() < 0.4 * richness else ""
        return [self._to_stop(stop, rng, richness, alone=not change)] + ([change] if change else [])

    def _train(self, platform, rng):
        how = rng.choice(["электропоездом", "пригородным поездом", "электропоездом"])
        return f"{how} {platform.direction} направления до ж.-д. пл. {platform.name}"

    def _walk(self, place, street, rng, after_stop):
        """The walk at the end; the ones that speak of the stop only after a stop."""
        corner = [s for s in self._runs_across(street, place) if s.grammar.is_street]
        minutes = rng.choice([3, 5, 7, 10, 15])
        metres = rng.choice([200, 300, 400, 500, 700])
        options = [f", затем пешком {minutes} мин.", f", затем около {metres} м пешком"]
        if not after_stop:
            return rng.choice(options)
        options += [f", от остановки {minutes} мин. пешком", f" (остановка в {metres} м)"]
        if corner:
            other = rng.choice(corner)
            options.append(f" (остановка на углу с {other.grammar.instrumental()})")
        return rng.choice(options)
