"""Where each street lies on the city plan, its houses, and the stops that serve them.

Every place has its ground on the plan, a circle round its centre
(data/places.tsv), and its stops stand on it (data/stops.tsv). A street is a
line across that ground:
  - a long street follows the way data/thoroughfares.tsv gives it;
  - a square lies at a stop (its landmark's, data/landmarks.tsv, or one of
    its place's), and a few streets of its place run from it: those open
    onto it;
  - a street named after a landmark runs past its stop;
  - an embankment runs along the edge of its place on the river's side;
  - any other street lies somewhere on its place's ground along one of the
    place's two street directions, that of its family (streets of one family
    cross those of the other).
Houses stand along a street at a spacing that suits the building (wider in
the private sector) and only on the ground of its places; now and then the
last house stands apart beyond the end. They are numbered from the end nearer
Площадь Революции. Each house is served by the stop nearest to it among its
place's stops; the houses one stop serves make a range, and a stretch too
short to tell apart joins the neighbour whose stop is nearer. A street
shorter than SHORT_STREET has one stop. A range's stops come in the order of
every route that serves three of them; a street laid out otherwise is laid
out again. The walk from a stop to a range is the straight distance to its
nearest house, times DETOUR for the way along the streets.

The plan is drawn once, with its own random generators (one per street and
try), so that the texts can be drawn and drawn again over a fixed plan.
"""

import math
import random
from dataclasses import dataclass

from city import distance

DETOUR = 1.3
SHORTEST_RANGE = 250  # metres of street
SHORT_STREET = 500
ALTERNATIVE_SLACK = 300  # metres of walk: a stop this much farther still serves a range
FARTHEST_ALTERNATIVE = 650
PLATFORM_SLACK = 600
FARTHEST_PLATFORM = {"м/р": 650}  # elsewhere the train serves the whole place
TRIES = 40
DETACHED_SHARE = 0.12  # streets whose last house stands apart
ON_SQUARE = (3, 5)  # streets that open onto a square: at least, at most

# Lengths (metres) of a street of one place, by kind of way.
LENGTHS = {
    "улица": (300, 1100), "переулок": (100, 350), "тупик": (80, 250), "проезд": (150, 600),
    "бульвар": (400, 1100), "аллея": (200, 600), "шоссе": (700, 1500),
    "проспект": (800, 1500), "набережная": (500, 1200), "линия": (300, 700),
}
COUNTRY_LENGTHS = {"улица": (250, 900)}
SPACING = {"town": (10, 16), "private": (18, 26)}  # metres of street per house number


@dataclass(eq=False)
class Access:
    """A way into a range: a stop or a platform, and the walk from it (metres)."""

    stop: object = None
    platform: object = None
    walk: int = 0


@dataclass(eq=False)
class HouseRange:
    first: int
    last: int
    stops: list  # Access to the stops that serve it, the nearest first
    platforms: list  # Access to the platforms that serve it

    @property
    def stop(self):
        return self.stops[0].stop


@dataclass(eq=False)
class Layout:
    way: list  # points, house 1 at the first
    ranges: list  # HouseRange, in house order


def _along(way, t):
    """The point at distance t along the way (beyond its ends on their lines)."""
    for a, b in zip(way, way[1:]):
        length = distance(a, b)
        if t <= length or b is way[-1]:
            f = t / length if length else 0.0
            return (a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]))
        t -= length
    return way[-1]


def _length(way):
    return sum(distance(a, b) for a, b in zip(way, way[1:]))


def _heading(angle):
    return math.cos(angle), math.sin(angle)


class Plan:
    """Lays out every street; see the module's text. `layout(street)` gives a
    street's Layout, `opening(square)` the streets that open onto a square."""

    def __init__(self, city, streets):
        self.city = city
        self.angles = {p.name: random.Random(f"angle/{p.name}").uniform(0, math.pi / 2)
                       for p in city.places.values()}
        self.river_side = {p.name: random.Random(f"river/{p.name}").uniform(0, 2 * math.pi)
                           for p in city.places.values()}
        self.at = {}  # square -> the point it lies at
        self.onto = {}  # street -> the square it runs from
        self._openings = {}
        self._choose_squares(streets)
        self.layouts = {}
        for street in streets:
            self.layouts[id(street)] = self._lay(street)

    def layout(self, street):
        return self.layouts[id(street)]

    def opening(self, square):
        """The streets that open onto a square, in the order a text names them."""
        return self._openings.get(id(square), [])

    def redraw(self, street, wanted):
        """Lays the street out again until `wanted(layout)` holds."""
        for variant in range(1, 2000):
            layout = self._lay(street, variant)
            if wanted(layout):
                self.layouts[id(street)] = layout
                return layout
        raise ValueError(f"no way to lay out {street.name} as wanted")

    # ---------------------------------------------------------- squares

    def _choose_squares(self, streets):
        by_place = {}
        for s in streets:
            for p in s.places:
                by_place.setdefault(p.name, []).append(s)
        squares = [s for s in streets if s.grammar.kind == "площадь"]
        squares.sort(key=lambda s: s.name not in self.city.landmarks)  # landmarks first
        taken = set()
        for square in squares:
            rng = random.Random(f"square/{square.name}")
            place = square.place
            stop = self.city.landmarks.get(square.name) or rng.choice(
                [s for s in place.stops if id(s) not in taken])
            taken.add(id(stop))
            self.at[id(square)] = stop.position
            passing = [s for s in by_place[place.name]
                       if s.name in self.city.thoroughfares
                       and stop in self.city.thoroughfares[s.name].stops]
            named = [s for s in by_place[place.name] if s is not square
                     and self.city.landmarks.get(s.name) is stop]
            others = [s for s in by_place[place.name]
                      if s.place is place and s not in passing + named
                      and s.grammar.kind not in ("площадь", "набережная")
                      and s.name not in self.city.landmarks and id(s) not in self.onto
                      and s.name not in self.city.thoroughfares and " и " not in s.name]
            rng.shuffle(others)
            wanted = rng.randint(*ON_SQUARE)
            chosen = passing + named
            chosen += others[:max(0, wanted - len(chosen))]
            self._openings[id(square)] = chosen
            for s in chosen:
                self.onto.setdefault(id(s), (square, stop))

    # ---------------------------------------------------------- a street

    def _lay(self, street, variant=0):
        rng = random.Random(f"{street.street_id}/plan/{variant}")
        for _ in range(TRIES):
            way, detached = self._way(street, rng)
            layout = self._houses(street, way, detached, rng)
            if layout and self._in_route_order(layout) and self._from_centre(layout):
                return layout
            if street.name in self.city.thoroughfares:
                break
        if street.name in self.city.thoroughfares:
            raise ValueError(f"the way of {street.name} in thoroughfares.tsv gives ranges "
                             f"out of the routes' order or no houses")
        raise ValueError(f"no layout of {street.name} keeps its ranges in route order")

    def _way(self, street, rng):
        """The street's line on the plan, and whether its last house stands apart."""
        kind = street.grammar.kind
        place = street.place
        if street.name in self.city.thoroughfares:
            way = list(self.city.thoroughfares[street.name].way)
            return self._extended(way, 150), False
        if kind == "площадь":
            point = self.at[id(street)]
            return [point, point], False
        low, high = (COUNTRY_LENGTHS if place.kind != "м/р" else {}).get(
            kind, LENGTHS.get(kind, LENGTHS["улица"]))
        length = min(rng.uniform(low, high), 1.6 * place.radius)
        angle = self.angles[place.name] + (math.pi / 2 if street.cross_family else 0)
        angle += rng.uniform(-0.15, 0.15)
        dx, dy = _heading(angle)
        anchor = None
        if id(street) in self.onto:
            anchor, share = self.onto[id(street)][1].position, 0.0
        elif street.name in self.city.landmarks:
            anchor, share = self.city.landmarks[street.name].position, rng.uniform(0.15, 0.85)
        if anchor is not None:
            if rng.random() < 0.5:
                dx, dy = -dx, -dy
            start = (anchor[0] - share * length * dx, anchor[1] - share * length * dy)
        elif kind == "набережная" or street.name == "Набережная":
            side = self.river_side[place.name] + rng.uniform(-0.6, 0.6)
            edge = 0.75 * place.radius
            middle = (place.centre[0] + edge * math.cos(side),
                      place.centre[1] + edge * math.sin(side))
            dx, dy = _heading(side + math.pi / 2)
            start = (middle[0] - length / 2 * dx, middle[1] - length / 2 * dy)
        else:
            room = max(place.radius - 0.4 * length, 0.3 * place.radius)
            r = room * math.sqrt(rng.random())
            phi = rng.uniform(0, 2 * math.pi)
            middle = (place.centre[0] + r * math.cos(phi), place.centre[1] + r * math.sin(phi))
            start = (middle[0] - length / 2 * dx, middle[1] - length / 2 * dy)
        end = (start[0] + length * dx, start[1] + length * dy)
        detached = (kind in ("улица", "переулок") and rng.random() < DETACHED_SHARE)
        return [start, end], detached

    @staticmethod
    def _extended(way, by):
        def beyond(a, b):
            length = distance(a, b) or 1.0
            return (b[0] + by * (b[0] - a[0]) / length, b[1] + by * (b[1] - a[1]) / length)
        return [beyond(way[1], way[0])] + way + [beyond(way[-2], way[-1])]

    def _spacing(self, street, rng):
        private = "частный сектор" in street.place.looks or street.place.kind != "м/р"
        return rng.uniform(*SPACING["private" if private else "town"])

    def _houses(self, street, way, detached, rng):
        """The layout with its houses numbered from the end nearer the centre,
        or None when the line crosses too little of its places' ground."""
        spacing = self._spacing(street, rng)
        length = _length(way)
        if street.grammar.kind == "площадь":
            points = [way[0]] * rng.randint(4, 16)
        else:
            count = max(3, int(length / spacing))
            points = [_along(way, (i + 0.5) * length / count) for i in range(count)]
            if detached:
                points.append(_along(way, length + rng.uniform(80, 200)))
        places = street.places
        homes = []  # (point, the places whose ground holds it)
        for point in points:
            holding = [p for p in places if p.covers(point)]
            if holding:
                homes.append((point, holding))
        if len(homes) < 3:
            return None
        centre = self.city.stops["Площадь Революции"].position
        apart = detached and homes[-1][0] is points[-1]
        keep = self.city.landmarks.get(street.name)
        runs = self._runs(homes, spacing, apart, keep)
        first, last = runs[0][0], runs[-1][0]
        if distance(first.position, centre) > distance(last.position, centre) or (
                len(runs) == 1 and distance(homes[0][0], centre) > distance(homes[-1][0], centre)):
            if street.name in self.city.thoroughfares and len(runs) > 1:
                return None
            if apart:  # a house standing apart stands at the far end only
                homes.pop()
            homes.reverse()
            way = list(reversed(way))
            runs = self._runs(homes, spacing, False, keep)
        return self._layout(street, way, homes, runs)

    @staticmethod
    def _runs(homes, spacing, detached, keep):
        """[stop, [home indices]] in house order, merged as the module's text
        says; the houses `keep` (a landmark's stop) serves keep their range."""
        runs = []
        for i, (point, holding) in enumerate(homes):
            stops = [s for p in holding for s in p.stops]
            nearest = min(stops, key=lambda s: distance(s.position, point))
            if runs and runs[-1][0] is nearest:
                runs[-1][1].append(i)
            else:
                runs.append([nearest, [i]])
        apart = len(homes) - 1 if detached else None
        while True:
            short = [k for k, (stop, members) in enumerate(runs)
                     if len(members) * spacing < SHORTEST_RANGE and members != [apart]
                     and stop is not keep]
            if not short or len(runs) == 1:
                break
            # A short stretch joins a neighbour whose stop is nearly as near
            # to it; one far from any other (a stretch across another
            # place's ground) keeps its own stop.
            joinable = []
            for k in short:
                points = [homes[i][0] for i in runs[k][1]]
                own = min(distance(runs[k][0].position, p) for p in points)
                for j in (k - 1, k + 1):
                    if 0 <= j < len(runs):
                        other = min(distance(runs[j][0].position, p) for p in points)
                        if DETOUR * (other - own) <= ALTERNATIVE_SLACK:
                            joinable.append((len(runs[k][1]), other, k, j))
            if not joinable:
                break
            _, _, k, j = min(joinable)
            if j < k:
                runs[j][1].extend(runs[k][1])
            else:
                runs[j][1][:0] = runs[k][1]
            del runs[k]
            merged = []
            for stop, members in runs:
                if merged and merged[-1][0] is stop:
                    merged[-1][1].extend(members)
                else:
                    merged.append([stop, members])
            runs = merged
        if len(homes) * spacing < SHORT_STREET and len(runs) > 1:
            middle = homes[len(homes) // 2][0]
            stop = keep if keep in {s for s, _ in runs} else min(
                {s for s, _ in runs}, key=lambda s: distance(s.position, middle))
            runs = [[stop, list(range(len(homes)))]]
        return runs

    def _layout(self, street, way, homes, runs):
        ranges = []
        square = street.grammar.kind == "площадь"  # it lies at its own stop alone
        for stop, members in runs:
            points = [homes[i][0] for i in members]
            holding = [] if square else {id(p): p for i in members for p in homes[i][1]}.values()
            near = self._walk(stop.position, points)
            stops = [Access(stop=stop, walk=near)]
            for other in [s for p in holding for s in p.stops if s is not stop]:
                walk = self._walk(other.position, points)
                if walk <= min(near + ALTERNATIVE_SLACK, FARTHEST_ALTERNATIVE):
                    stops.append(Access(stop=other, walk=walk))
            stops[1:] = sorted(stops[1:], key=lambda a: a.walk)
            platforms = []
            for platform in {id(pl): pl for p in holding for pl in p.platforms}.values():
                walk = self._walk(platform.position, points)
                farthest = FARTHEST_PLATFORM.get(street.place.kind)
                if farthest is None or walk <= min(near + PLATFORM_SLACK, farthest):
                    platforms.append(Access(platform=platform, walk=walk))
            ranges.append(HouseRange(members[0] + 1, members[-1] + 1, stops, platforms))
        return Layout(way, ranges)

    @staticmethod
    def _walk(position, points):
        return round(DETOUR * min(distance(position, p) for p in points))

    def _from_centre(self, layout):
        """Whether house 1's stop is no farther from the centre than the last house's."""
        centre = self.city.stops["Площадь Революции"].position
        return (distance(layout.ranges[0].stop.position, centre)
                <= distance(layout.ranges[-1].stop.position, centre))

    @staticmethod
    def _in_route_order(layout):
        stops = list(dict.fromkeys(r.stop for r in layout.ranges))
        for route in {r for s in stops for r in s.routes}:
            at = [route.stops.index(s) for s in stops if s in route.stops]
            if len(at) >= 3 and at != sorted(at) and at != sorted(at, reverse=True):
                return False
        return True
