#!/usr/bin/env python3
"""Writes resources/source/streets.tsv, the street directory of Сольвитинск.

    python3 tools/gen/make_streets.py [--namesakes FILE] [--out FILE] [--check]

Deterministic: the same lists and namesakes give the same file, byte for
byte. See README.md beside this file.
"""

import argparse
import random
import sys
from pathlib import Path

from city import City
from collation import sort_key
from fit import DIRECTIONS, LOCATION, Drafts
from plan import Plan
from streets import Planner, give_former_names, read_namesakes
from texts import Writer

SEED = 1905
ROOT = Path(__file__).resolve().parents[2]

STREETS = 1331
WITH_DIRECTIONS = STREETS - 1
WITH_NOTES = 240
# The packet is 322,431 bytes: 333 of header, descriptors and properties,
# then per record 16 fixed bytes (status 1, null flags 2, STREET 4, UPLINK 4,
# name length 1, location length 4), 4 more for each directions text and
# each note, and the texts themselves, one byte a character.
PACKET_BYTES = 322431
TEXT_BYTES = PACKET_BYTES - 333 - 16 * STREETS - 4 * (WITH_DIRECTIONS + WITH_NOTES)

LONGEST = {LOCATION: 219, DIRECTIONS: 1095}
LONGEST_LOCATION = "Сольвенская набережная"
LONGEST_DIRECTIONS = "Московский проспект"
# The one directions text on two lines: that of STREET 5620, whose line
# feed is its 156th character.
TWO_LINE_STREET, LINE_FEED_AT = 5620, 156

FORMER = {"Московский проспект": "Сталинский просп.", "Сольвенская набережная": "Дворянская"}


def number_streets(streets, rng):
    """STREET 10, 20 … in name order; codes "district-number" counted in
    name order within each district; cross-street families within a place."""
    counters = {}
    for index, street in enumerate(streets):
        street.street_id = 10 * (index + 1)
        district = street.place.district
        counters[district] = counters.get(district, 0) + 1
        street.code = f"{district}-{counters[district]:03d}"
    for street in streets:
        street.cross_family = 0 if street.series else rng.randint(0, 1)


def lay_out(city, streets):
    """The plan; STREET 5620, whose directions hold two lines, is a street
    long enough for two house ranges."""
    plan = Plan(city, streets)
    two_lines = streets[TWO_LINE_STREET // 10 - 1]
    if len(plan.layout(two_lines).ranges) < 2:
        plan.redraw(two_lines, lambda layout: len(layout.ranges) >= 2)
    return plan


def fix_special_texts(drafts, streets):
    by_name = {s.name: i for i, s in enumerate(streets)}
    drafts.search(by_name[LONGEST_LOCATION], LOCATION,
                  lambda t: len(t) == LONGEST[LOCATION], 1.0, remarks=4)
    drafts.search(by_name[LONGEST_DIRECTIONS], DIRECTIONS,
                  lambda t: len(t) == LONGEST[DIRECTIONS], 1.0)
    two_lines = TWO_LINE_STREET // 10 - 1
    if streets[two_lines].no_directions or two_lines in drafts.fixed:
        raise ValueError(f"STREET {TWO_LINE_STREET} cannot take the two-line directions")
    drafts.search(two_lines, DIRECTIONS,
                  lambda t: t.find("\n") == LINE_FEED_AT - 1 and len(t) < LONGEST[DIRECTIONS],
                  1.0, two_lines=True)
    for index in sorted(drafts.fixed):
        for field in (LOCATION, DIRECTIONS):
            if (index, field) not in drafts.text:
                drafts.text[index, field] = drafts.draw(index, field, 0, 0.5)
                if len(drafts.text[index, field] or "") >= LONGEST[field]:
                    raise ValueError(f"the {field} of {streets[index].name} is as long as "
                                     f"the longest")


def escape(text):
    if text is None:
        return "\\N"
    if "\t" in text or "\r" in text:
        raise ValueError(f"a tab or carriage return in {text!r}")
    return text.replace("\\", "\\\\").replace("\n", "\\n")


def source_text(streets, drafts):
    lines = ["STREET\tUPLINK\tDESCRIPT\tGEOCONT\tGEOPLACE\tNAMEDESC"]
    for index, s in enumerate(streets):
        fields = [str(s.street_id), "100", s.name, drafts.text[index, LOCATION],
                  drafts.text[index, DIRECTIONS], s.note]
        lines.append("\t".join(escape(f) if i > 1 else f for i, f in enumerate(fields)))
    text = "\n".join(lines) + "\n"
    text.encode("cp1251")  # every character must have its Windows-1251 byte
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--namesakes", type=Path,
                        default=ROOT / "resources/source/namesakes.tsv")
    parser.add_argument("--out", type=Path, default=ROOT / "resources/source/streets.tsv")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when the file differs from what it makes")
    args = parser.parse_args()

    rng = random.Random(SEED)
    city = City()
    notes = read_namesakes(args.namesakes)
    if len(notes) != WITH_NOTES:
        raise ValueError(f"{args.namesakes} holds {len(notes)} notes, not {WITH_NOTES}")
    streets = Planner(city, notes, rng).plan(STREETS)
    streets.sort(key=lambda s: sort_key(s.name))  # stable: a shared name keeps its order
    if streets[0].name != "1905 года" or streets[0].note:
        raise ValueError(f"the first street is {streets[0].name!r}, not 1905 года without a note")
    number_streets(streets, rng)
    give_former_names(streets, rng, FORMER)

    drafts = Drafts(Writer(city, streets, lay_out(city, streets)), streets)
    fix_special_texts(drafts, streets)
    richness = drafts.settle_richness(TEXT_BYTES, LONGEST)
    drafts.reach(TEXT_BYTES, richness, LONGEST, SEED)
    if drafts.total() != TEXT_BYTES:
        raise ValueError(f"the texts come to {drafts.total()} bytes, not {TEXT_BYTES}")
    text = source_text(streets, drafts)
    if args.check:
        if args.out.read_text(encoding="utf-8") != text:
            sys.exit(f"{args.out} is not what the generator makes: run it again")
        print(f"{args.out} is what the generator makes")
        return
    args.out.write_text(text, encoding="utf-8")
    print(f"{args.out}: {len(streets)} streets, {drafts.total()} bytes of text, "
          f"richness {richness:.3f}")


if __name__ == "__main__":
    main()
