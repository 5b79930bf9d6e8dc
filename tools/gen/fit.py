"""Drawing every street's texts so that they reach their exact figures.

The carried table has fixed figures: the longest location is 219
characters, the longest directions 1,095, one directions text holds a line
feed as its 156th character, and all texts together (names, locations,
directions, notes) come to an exact number of Windows-1251 bytes. None is
reached by padding. Each text is one draw among many possible ones (another
stop, an alternative route, one house range more, a former name mentioned
or not), and a draw is fixed by the street, the field and a variant number:
the figures are met by choosing variants.
"""

import random

LOCATION, DIRECTIONS = "GEOCONT", "GEOPLACE"


class Drafts:
    def __init__(self, writer, streets):
        self.writer = writer
        self.streets = streets
        self.text = {}  # (street index, field) -> text (None: no directions)
        self.fixed = set()  # indices whose texts are set by a figure of their own

    def draw(self, index, field, variant, richness, **shape):
        street = self.streets[index]
        rng = random.Random(f"{street.street_id}/{field}/{variant}")
        if field == LOCATION:
            return self.writer.location(street, rng, richness, **shape)
        return self.writer.directions(street, rng, richness, **shape)

    def search(self, index, field, wanted, richness, **shape):
        """Fixes the first draw of which `wanted(text)` holds."""
        for variant in range(1, 200000):
            text = self.draw(index, field, variant, richness, **shape)
            if wanted(text):
                self.text[index, field] = text
                self.fixed.add(index)
                return
        raise ValueError(f"no draw of {field} for {self.streets[index].name} fits")

    def draw_all(self, richness, below):
        """Draws every street not fixed, each text shorter than below[field]."""
        for index in range(len(self.streets)):
            if index in self.fixed:
                continue
            for field in (LOCATION, DIRECTIONS):
                self.text[index, field] = self._first_below(index, field, 0, richness, below)

    def _first_below(self, index, field, variant, richness, below):
        while True:
            text = self.draw(index, field, variant, richness)
            if text is None or len(text) < below[field]:
                return text
            variant += 1

    def total(self):
        size = 0
        for index, street in enumerate(self.streets):
            size += len(street.name) + len(street.note or "")
            size += sum(len(self.text[index, f] or "") for f in (LOCATION, DIRECTIONS))
        return size

    def settle_richness(self, target, below):
        """The richness whose plain draws come nearest to the target size."""
        low, high = 0.0, 1.0
        for _ in range(16):
            middle = (low + high) / 2
            self.draw_all(middle, below)
            if self.total() < target:
                low = middle
            else:
                high = middle
        self.draw_all(low, below)
        return low

    def reach(self, target, richness, below, seed):
        """Draws streets again, one at a time, until the total is the target:
        each time the variant that brings it nearest, if any comes nearer."""
        rng = random.Random(seed)
        order = [i for i in range(len(self.streets)) if i not in self.fixed]
        missing = target - self.total()
        for round_ in range(1, 50):
            rng.shuffle(order)
            for index in order:
                if missing == 0:
                    return
                for field in (DIRECTIONS, LOCATION):
                    now = self.text[index, field]
                    if now is None:
                        continue
                    best, best_gap = now, abs(missing)
                    for variant in range(round_ * 10, round_ * 10 + 10):
                        text = self.draw(index, field, variant, richness)
                        if len(text) >= below[field]:
                            continue
                        gap = abs(missing - (len(text) - len(now)))
                        if gap < best_gap:
                            best, best_gap = text, gap
                    missing -= len(best) - len(now)
                    self.text[index, field] = best
        if missing:
            raise ValueError(f"the texts stay {missing} bytes off their total")
