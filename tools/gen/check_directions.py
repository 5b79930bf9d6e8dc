#!/usr/bin/env python3
"""Checks that the directions of resources/source/streets.tsv fit their streets.

Each rule reads the written texts (readback.py) and compares them with the
data tables: the stops with their places on the city plan, the routes stop
by stop, the suburban rail, the landmarks.

  readable        every directions text reads as the directory writes them
  routes_serve    every route named serves the stop named for it; a change
                  happens at a stop both routes serve; a ride "от <hub>"
                  starts at a stop its routes serve
  landmarks       a street named after what stands at a stop is sent there
  ranges_differ   consecutive house ranges are served by different stops
                  (ranges that would share one are one range)
  ranges_one_stop no street with house ranges sends every range to one stop
  range_order     a street's ranges follow it away from the town centre:
                  the stops of its ranges come in the order of every route
                  that serves three of them, and the first range's stop is
                  no farther from Площадь Революции than the last one's
  long_walks      no walk of 15 minutes or 700 m in a neighbourhood with
                  four stops or more, but for the streets named in
                  LONG_WALKS, each with its reason
  walk_reach      a walk from a stop is no longer than the way from that
                  stop to the farthest point of the street's place that it
                  is the nearest stop, or nearly the nearest, for
  hub_rides       a ride "от <hub>" rides more than one stop and comes from
                  another place
  service_marks   a route is marked as routes.tsv has it, wherever it is
                  named: "110 (сезонный)", "45 (в часы пик)"; never a
                  regular route as a rush-hour extra
  limited_alone   a seasonal or rush-hour route is the only way to a range
                  only where no all-year, all-day route serves its stop
  change_back     a change of vehicle never rides past the destination to
                  come back: the first route, from where a passenger from
                  town boards it, passes neither the destination's place nor
                  a stop where the second route could have been taken to it
                  without the change; the second route does not itself reach
                  the destination from an interchange before the change
  main_street     Ленина, the town's main street, is long: three house
                  ranges or more, three stops, four routes

Usage: check_directions.py [streets.tsv] [--rule RULE] [--quiet]
Exits 0 when no rule has a fault, 1 otherwise, printing each fault.
"""

import readback
from readback import CENTRE_STOP, Data, Fault, distance

# Walks of 15 minutes or 700 m that are real, in neighbourhoods of four
# stops or more: street name -> why.
LONG_WALKS = {}

LIMITED = ("сезонный", "в часы пик")
MAIN_STREET = ("Ленина", 1)  # name, district
WALKING_PACE = 75  # metres a minute
DETOUR = 1.3  # the way along streets against the straight line


class Checked:
    """The records with their directions read, and the data."""

    def __init__(self, path):
        self.data = Data()
        self.records = readback.read_records(path)
        self.ranges = {}  # record -> [HouseRange]
        self.unreadable = []
        for record in self.records:
            if not record.directions:
                continue
            try:
                self.ranges[record] = readback.house_ranges(record.directions,
                                                            self.data.platforms)
            except readback.Unreadable as error:
                self.unreadable.append(Fault(record, f"unreadable: {error}"))

    def ways(self):
        """(record, house range, way) for every way of every directions text."""
        for record, ranges in self.ranges.items():
            for part in ranges:
                for way in part.ways:
                    yield record, part, way

    def stop(self, name):
        return self.data.stops.get(name)

    def route(self, mode, number):
        return self.data.routes.get((mode, number))


# Platform name -> the stop at or beside it.
PLATFORM_STOPS = readback.read_platforms()


def primary_stop(house_range):
    """The stop a range sends people to first: the first stop a ride ends
    at, or the stop beside the first platform where no ride is named."""
    for way in house_range.ways:
        if way.legs:
            return way.last_stops[0]
    for way in house_range.ways:
        if way.train and PLATFORM_STOPS.get(way.train[2]):
            return PLATFORM_STOPS[way.train[2]]
    return None


def readable(checked):
    return checked.unreadable


def routes_serve(checked):
    faults = []
    for record, part, way in checked.ways():
        for number, leg in enumerate(way.legs):
            for mode, route_number in leg.numbers():
                route = checked.route(mode, route_number)
                if route is None:
                    faults.append(Fault(record, f"no route {mode} {route_number}"))
                    continue
                served = {s.name for s in route.stops}
                for stop in leg.stops:
                    if stop not in served:
                        faults.append(Fault(record, f"{route} does not serve {stop}"))
                if number == 0 and way.origin:
                    hub = checked.data.origins.get(way.origin)
                    if hub is None or hub.name not in served:
                        faults.append(Fault(record, f"{route} does not start "
                                                    f"{way.origin}"))
    return faults


def landmarks(checked):
    faults = []
    for record in checked.records:
        stop = checked.data.landmarks.get(record.name)
        if stop is None or record not in checked.ranges:
            continue
        named = {s for part in checked.ranges[record] for way in part.ways
                 for leg in way.legs for s in leg.stops}
        if stop.name not in named:
            faults.append(Fault(record, f"named after {stop.name!r} but not sent there"))
    return faults


def ranges_differ(checked):
    faults = []
    for record, ranges in checked.ranges.items():
        for earlier, later in zip(ranges, ranges[1:]):
            stop = primary_stop(earlier)
            if stop is not None and stop == primary_stop(later):
                same = " with the same directions" if earlier.text == later.text else ""
                faults.append(Fault(record, f"houses {earlier.first}–{earlier.last} and "
                                            f"{later.first}–{later.last} both go to "
                                            f"{stop!r}{same}"))
    return faults


def ranges_one_stop(checked):
    faults = []
    for record, ranges in checked.ranges.items():
        stops = {primary_stop(r) for r in ranges}
        if len(ranges) > 1 and len(stops) == 1:
            faults.append(Fault(record, f"all {len(ranges)} ranges go to {stops.pop()!r}"))
    return faults


def range_order(checked):
    faults = []
    centre = checked.data.stops[CENTRE_STOP].position
    for record, ranges in checked.ranges.items():
        stops = [checked.stop(primary_stop(r)) for r in ranges]
        stops = [s for s in stops if s is not None]
        if len(ranges) < 2 or len(stops) < 2:
            continue
        if distance(stops[0].position, centre) > distance(stops[-1].position, centre):
            faults.append(Fault(record, f"house 1 goes to {stops[0].name!r}, farther from "
                                        f"the centre than {stops[-1].name!r} of the last "
                                        f"house"))
        distinct = list(dict.fromkeys(stops))
        for route in {r for s in distinct for r in s.routes}:
            at = [route.stops.index(s) for s in distinct if s in route.stops]
            if len(at) >= 3 and at != sorted(at) and at != sorted(at, reverse=True):
                faults.append(Fault(record, f"its ranges go to stops of {route} out of the "
                                            f"route's order: "
                                            + ", ".join(route.stops[i].name for i in at)))
    return faults


def walked_metres(walk):
    return walk.metres or walk.minutes * WALKING_PACE


def long_walks(checked):
    faults = []
    for record, ranges in checked.ranges.items():
        places = readback.places_of(record, checked.data)
        if record.name in LONG_WALKS or not places:
            continue
        place = places[0]
        if place.kind != "м/р" or len(place.stops) < 4:
            continue
        for part in ranges:
            for way in part.ways:
                if way.walk and (way.walk.minutes >= 15 or way.walk.metres >= 700):
                    faults.append(Fault(record, f"{way.walk.text.strip(', ')} in {place.name}, "
                                                f"which has {len(place.stops)} stops"))
    return faults


class Reach:
    """How far a walk from each stop can be within a place: sampled on a
    grid over the place's ground."""

    STEP = 50
    SLACK = 300  # an alternative stop may be this much farther than the nearest

    def __init__(self):
        self.known = {}

    def of(self, stop, place):
        key = (stop.name, place.name)
        if key not in self.known:
            self.known[key] = self._farthest(stop, place)
        return self.known[key]

    def _farthest(self, stop, place):
        (cx, cy), radius = place.centre, place.radius
        farthest = 0.0
        steps = radius // self.STEP
        for i in range(-steps, steps + 1):
            for j in range(-steps, steps + 1):
                point = (cx + i * self.STEP, cy + j * self.STEP)
                if distance(point, place.centre) > radius:
                    continue
                here = distance(point, stop.position)
                nearest = min(distance(point, s.position) for s in place.stops)
                if here <= nearest + self.SLACK:
                    farthest = max(farthest, here)
        return farthest


def walk_reach(checked):
    faults = []
    reach = Reach()
    platforms = checked.data.platforms
    for record, ranges in checked.ranges.items():
        places = readback.places_of(record, checked.data)
        for part in ranges:
            for way in part.ways:
                if not way.walk:
                    continue
                name = platforms.get(way.train[2]) if way.train else way.last_stops[-1]
                stop = checked.stop(name) if name else None
                if stop is None:
                    continue
                homes = [p for p in places if stop in p.stops] or places
                if not homes:
                    continue
                if way.train:  # a platform serves the whole of its places
                    limit = DETOUR * max(distance(stop.position, p.centre) + p.radius
                                         for p in places)
                else:
                    limit = DETOUR * max(reach.of(stop, p) for p in homes)
                if walked_metres(way.walk) > limit + 100:
                    faults.append(Fault(record, f"{way.walk.text.strip(', ')} from {name!r}, "
                                                f"though no point of {homes[0].name} it serves "
                                                f"is more than {round(limit)} m away"))
    return faults


def hub_rides(checked):
    faults = []
    for record, part, way in checked.ways():
        if not way.origin or not way.legs:
            continue
        hub = checked.data.origins.get(way.origin)
        leg = way.legs[0]
        target = checked.stop(leg.stops[0])
        if hub is None or target is None:
            continue
        if hub.place is target.place:
            faults.append(Fault(record, f"{way.origin} to {target.name!r}, both in "
                                        f"{hub.place.name}"))
            continue
        hops = []
        for mode, number in leg.numbers():
            route = checked.route(mode, number)
            if route and hub in route.stops and target in route.stops:
                hops.append(abs(route.stops.index(hub) - route.stops.index(target)))
        if hops and max(hops) <= 1:
            faults.append(Fault(record, f"{way.origin} to {target.name!r}: one stop"))
    return faults


def service_marks(checked):
    faults = []
    extras = set()  # (route, stop) given as a rush-hour extra, each told once
    for record, part, way in checked.ways():
        for leg in way.legs:
            for mode, number in leg.mode:
                route = checked.route(mode, number.number)
                if route is None:
                    continue
                remark = number.remark.split(" также ")[0] if number.also else \
                    number.remark
                if remark != route.remark and not (number.also and route.remark == ""):
                    faults.append(Fault(record, f"{route} marked {number.remark!r}, "
                                                f"not {route.remark!r}"))
                for also in number.also:
                    extra = checked.route(mode, also)
                    if (extra, leg.stops[0]) in extras:
                        continue
                    extras.add((extra, leg.stops[0]))
                    if extra is not None and extra.remark != "в часы пик":
                        faults.append(Fault(record, f"{extra} given as a rush-hour "
                                                    f"extra at {leg.stops[0]!r}, but "
                                                    f"it runs all day"))
    return faults


def limited_alone(checked):
    faults = []
    for record, ranges in checked.ranges.items():
        for part in ranges:
            ends = []  # (routes of the final leg, its stops) of every way
            for way in part.ways:
                if way.train:
                    ends = None
                    break
                ends.append(way.legs[-1])
            if not ends:
                continue
            named = [checked.route(mode, n) for leg in ends for mode, n in leg.numbers()]
            named = [r for r in named if r is not None]
            if not named or any(r.remark not in LIMITED for r in named):
                continue
            for leg in ends:
                for name in leg.stops:
                    stop = checked.stop(name)
                    regular = [r for r in stop.routes if r.remark not in LIMITED] if stop else []
                    if regular:
                        faults.append(Fault(record, f"only {', '.join(map(str, named))} "
                                                    f"({named[0].remark}) to {name!r}, which "
                                                    f"{regular[0]} serves all year and all day"))
    return faults


def most_central(route, centre):
    """The index of the route's stop nearest the town centre."""
    return min(range(len(route.stops)), key=lambda i: distance(route.stops[i].position, centre))


def between(route, a, b, c):
    """Whether stop b lies on the route between stops a and c, both included."""
    i, j, k = (route.stops.index(s) for s in (a, b, c))
    return min(i, k) <= j <= max(i, k)


def change_back(checked):
    """A change "R1 до ост. H, далее R2 до ост. D" rides past D and back when
    R1, from where a passenger from town boards it (an interchange, or its
    stop nearest the centre) to H, passes a stop of D's place, or a stop where
    R2 could have been taken to D without going to H first; or when R2 itself
    starts from an interchange and reaches D before H."""
    faults = []
    centre = checked.data.stops[CENTRE_STOP].position
    interchanges = list(checked.data.origins.values())
    for record, part, way in checked.ways():
        for first, second in zip(way.legs, way.legs[1:]):
            hub = checked.stop(first.stops[-1])
            target = checked.stop(second.stops[0])
            if hub is None or target is None:
                continue
            told = len(faults)
            seconds = [r for r in (checked.route(m, n) for m, n in second.numbers())
                       if r and hub in r.stops and target in r.stops]
            for route in seconds:
                for origin in interchanges:
                    if origin in route.stops and origin is not hub and \
                            between(route, origin, target, hub):
                        faults.append(Fault(record, f"{route} goes from "
                                                    f"{origin.name!r} to "
                                                    f"{target.name!r} without the "
                                                    f"change at {hub.name!r}"))
            for mode, number in first.numbers():
                route = checked.route(mode, number)
                if route is None or hub not in route.stops:
                    continue
                h = route.stops.index(hub)
                boards = {most_central(route, centre)} | {
                    route.stops.index(o) for o in interchanges if o in route.stops}
                ridden = {s for b in boards for s in route.stops[min(b, h):max(b, h) + 1]
                          if s is not hub}
                passed = [s for s in ridden if s.place is target.place or any(
                    s in r.stops and between(r, s, target, hub) for r in seconds)]
                if passed:
                    faults.append(Fault(record, f"{route} passes "
                                                f"{passed[0].name!r} before the "
                                                f"change at {hub.name!r}, then "
                                                f"rides back to {target.name!r}"))
            del faults[told + 1:]  # one fault for one change
    return faults


def main_street(checked):
    name, district = MAIN_STREET
    found = [r for r in checked.records if r.name == name and readback.district_of(r) == district]
    if len(found) != 1:
        return [Fault(None, f"{len(found)} streets {name} in district {district}, not one")]
    record = found[0]
    ranges = checked.ranges.get(record, [])
    stops = {s for part in ranges for way in part.ways for leg in way.legs for s in leg.stops}
    routes = {n for part in ranges for way in part.ways for leg in way.legs
              for n in leg.numbers()}
    faults = []
    if len([r for r in ranges if r.first]) < 3:
        faults.append(Fault(record, f"{len([r for r in ranges if r.first])} house ranges, "
                                    f"not three or more"))
    if len(stops) < 3:
        faults.append(Fault(record, f"{len(stops)} stops, not three or more"))
    if len(routes) < 4:
        faults.append(Fault(record, f"{len(routes)} routes, not four or more"))
    return faults


RULES = {
    "readable": readable,
    "routes_serve": routes_serve,
    "landmarks": landmarks,
    "ranges_differ": ranges_differ,
    "ranges_one_stop": ranges_one_stop,
    "range_order": range_order,
    "long_walks": long_walks,
    "walk_reach": walk_reach,
    "hub_rides": hub_rides,
    "service_marks": service_marks,
    "limited_alone": limited_alone,
    "change_back": change_back,
    "main_street": main_street,
}

if __name__ == "__main__":
    readback.main_of(__doc__.splitlines()[0], RULES, Checked)
