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
"""



_LONG_KINDS = {"проспект", "шоссе", "набережная"}

def _numbers(routes, rng, most=4):
    numbers = sorted({r.number for r in routes})
    if len(numbers) > most:
        numbers = sorted(rng.sample(numbers, rng.randint(2, most)))
    by_number = {r.number: r for r in routes}
    return ", ".join(f"{n} ({by_number[n].remark})" if by_number[n].remark else str(n)
                     for n in numbers)


def _joined(sentences):
    """Sentences in one text; one that ends with an abbreviation keeps its dot."""
    text = sentences[0]
    for sentence in sentences[1:]:
        text += (" " if text.endswith(".") else ". ") + sentence
    return text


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
        if street.former:
            where += " " + self._former(street, rng)
        sentences.append(where)
        ends, named = self._ends(street, rng)
        for _ in range(remarks):
            extra = self._extra(street, rng, richness, named)
            if extra and extra not in sentences:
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
        """The former name in parentheses: "(бывш. Дворянская)"."""
        if not street.former:
            return ""
        group, name, year = street.former
        renamed = {"f": "переименована", "m": "переименован", "n": "переименовано"}
        if group == "returned":
            return rng.choice([f"(бывш. {name}, историческое название возвращено в {year} г.)",
                               f"(бывш. {name}, до {year} г.)", f"(бывш. {name})"])
        if group == "soviet" and year:
            return rng.choice([f"(бывш. {name}, {renamed[street.grammar.gender]} в {year} г.)",
                               f"(бывш. {name})", f"(бывш. {name}, до {year} г.)"])
        return f"(бывш. {name})"

    def _extra(self, street, rng, richness, named):
        """One remark between the place and the end, or "": never about the
        streets `named` at the end."""
        if rng.random() > 0.1 + 0.35 * richness:
            return ""
        place = street.place
        options = []
        if place.river:
            river = self.city.rivers[place.river]
            options += [f"Вдоль р. {river.genitive}", f"Выходит к р. {river.dative}",
                        f"Идёт от р. {river.genitive}"]
        if place.platforms or place.name in ("Привокзальный", "Сортировка"):
            options += ["Вдоль ж.-д. линии", "Проходит у ж.-д. путей"]
        crossing = [s for s in self.at[place.name]
                    if s is not street and s not in named and s.grammar.is_street]
        if crossing:
            other = rng.choice(crossing)
            options += [f"Пересекается с {other.grammar.instrumental()}",
                        f"Идёт параллельно {other.grammar.instrumental()}"]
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
            first, second = a.grammar.instrumental(), b.grammar.instrumental()
            if first.startswith("ул. ") and second.startswith("ул. ") and rng.random() < 0.4:
                second = second[len("ул. "):]
            return f"Между {first} и {second}", [a, b]
        river = self.city.rivers.get(place.river)
        options = [f"От {a.grammar.genitive_case()} до {b.grammar.genitive_case()}",
                   f"Начинается от {a.grammar.genitive_case()}"]
        if river:
            options.append(f"От {a.grammar.genitive_case()} до р. {river.genitive}")
        if street.grammar.kind in ("тупик", "переулок"):
            options.append(f"Тупик от {a.grammar.genitive_case()}")
        return rng.choice(options), [a, b]

    def _some(self, place, street, rng):
        return rng.choice([s for s in self.at[place.name] if s is not street])

    def _pair(self, street, rng):
        """Two streets of the same place for a "Между": of the other family
        where the place has enough of them, as cross streets are, and never
        of the street's own numbered series."""
        others = [s for s in self.at[street.place.name]
                  if s is not street and " и " not in s.name
                  and (s.series is None or s.series != street.series)]
        across = [s for s in others if s.cross_family != street.cross_family]
        pool = across if len(across) >= 2 else others
        return rng.sample(pool, 2)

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
        for place in places:
            last = houses + rng.randint(12, 60)
            parts.append(f"дом {houses}-{last}: {self._reach(place, street, rng, richness)}")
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
        text = " или ".join(ways)
        if rng.random() < 0.25 * richness:
            text += self._walk(place, street, rng, after_stop=text.endswith('"'))
        return text

    def _to_stop(self, stop, rng, richness, alone=True):
        """The stop's routes of one mode, or of two joined by "или" when no
        other alternative follows, then the stop, marked where it is the end."""
        modes = _by_mode(stop.routes)
        two = alone and len(modes) > 1 and rng.random() < 0.5 * richness
        chosen = sorted(rng.sample(sorted(modes), 2 if two else 1))
        routes = " или ".join(self._mode_numbers(m, modes[m], rng, richness) for m in chosen)
        ends_here = all(stop in (r.stops[0], r.stops[-1]) for m in chosen for r in modes[m])
        terminus = " (конечная)" if ends_here and rng.random() < 0.3 else ""
        return f'{routes} до ост. "{stop.name}"{terminus}'

    def _mode_numbers(self, mode, routes, rng, richness):
        """"авт. маршр. 7, 15", now and then with a route that runs at rush hours only."""
        if len(routes) > 1 and rng.random() < 0.12 * richness:
            main, extra = rng.sample(routes, 2)
            return f"{mode} маршр. {_numbers([main], rng)} (в часы пик также {extra.number})"
        return f"{mode} маршр. {_numbers(routes, rng)}"

    def _from_interchange(self, stop, rng):
        """"от ж.-д. вокзала трамв. маршр. 1 до ост. ...", if a route links them."""
        starts = [o for o in self.city.interchanges()
                  if o is not stop and set(o.routes) & set(stop.routes)]
        if not starts:
            return ""
        origin = rng.choice(starts)
        routes = [r for r in stop.routes if r in origin.routes]
        mode = rng.choice(sorted(_by_mode(routes)))
        numbers = _numbers(_by_mode(routes)[mode], rng)
        return f'{origin.origin} {mode} маршр. {numbers} до ост. "{stop.name}"'

    def _change(self, stop, rng):
        """A route to a stop elsewhere, then one of the stop's own routes:
        "трамв. маршр. 6 до ост. "Затон", далее авт. маршр. 104 до ост. ..."."""
        options = []
        for second in stop.routes:
            for hub in second.stops:
                if hub.place is stop.place:
                    continue
                firsts = [r for r in hub.routes if r is not second and stop not in r.stops]
                # Into town and out again by suburban bus is no way to travel.
                firsts = [r for r in firsts if r.mode != "авт." or r.number < 100] or firsts
                if firsts:
                    options.append((hub, second, firsts))
        if not options:
            return ""
        hub, second, firsts = rng.choice(options)
        first = rng.choice(firsts)
        return (f'{first.mode} маршр. {first.number} до ост. "{hub.name}", далее '
                f'{second.mode} маршр. {second.number} до ост. "{stop.name}"')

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
        corner = [s for s in self.at[place.name] if s is not street and s.grammar.is_street]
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
