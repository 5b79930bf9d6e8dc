#!/usr/bin/env python3
"""Checks that the names of resources/source/streets.tsv fit their quarters' history.

A street's name is as old as what it is named after; a quarter's streets
were laid out in the years data/places.tsv gives; a former name was borne
in the years data/former.tsv gives. From these:

  post_war_names     a name from after the war (a person who became known
                     then, an event of those years) in a quarter finished
                     before the war is a renaming: the location gives the
                     former name ("бывш. …")
  soviet_renamings   a name dropped in the Soviet years gave way to a Soviet
                     name, not to a saint's, a church's or an estate's
  former_in_time     a former name was borne while the street stood: its
                     quarter was laid out before the name was dropped
  saints_names       a saint's, a feast's or a church's name stands only in
                     a quarter laid out before 1917 or after 1991 (and in the
                     old villages), never in one of the Soviet years

When a name is from: a person's note gives the years of life, and the name
is taken to be no older than the year the person turned thirty, or died if
earlier; an event's note, the first year it mentions; a few names without
a note are dated in NAMED_IN below.

Usage: check_history.py [streets.tsv] [--rule RULE] [--quiet]
Exits 0 when no rule has a fault, 1 otherwise, printing each fault.
"""

import re

import readback
from readback import Data, Fault

POST_WAR = 1945
WAR_BEGAN = 1941
REVOLUTION = 1917
SOVIET_END = 1991

# Names without a note, and the year they could first be given.
NAMED_IN = {"Космическая": 1957, "Целинников": 1954, "Олимпийская": 1980,
            "Космонавтов": 1961}
_ANNIVERSARY = re.compile(r"(\d+)-летия (Победы|Октября|ВЛКСМ|СССР)")
_ANNIVERSARY_BASE = {"Победы": 1945, "Октября": 1917, "ВЛКСМ": 1918, "СССР": 1922}

_PERSON = re.compile(r"^[^()]+ \((\d{4})-(\d{4})\)")
_YEAR = re.compile(r"\b(1[6-9]\d\d|20\d\d)\b")
_FORMER = re.compile(r"\(бывш\. ([^)]+)\)")

# Names after saints, feasts and churches, and the estate names of the old
# order, that no Soviet quarter was given and no Soviet renaming chose.
SAINTS = {"Покровская", "Троицкая", "Никольская", "Успенская", "Ильинская", "Богородская",
          "Спасская", "Знаменская", "Воскресенская", "Рождественская", "Преображенская",
          "Введенская", "Тихвинская", "Соборная", "Михайловская", "Алексеевская",
          "Андреевская", "Фёдоровская", "Петровская", "Васильевская", "Григорьевская",
          "Дмитриевская", "Борисовская", "Кузьминская", "Семёновская", "Марьинская",
          "Лукьяновская", "Благовещенская", "Вознесенская", "Петропавловская",
          "Георгиевская", "Сретенская", "Пятницкая", "Варваринская", "Никитская",
          "Монастырская", "Церковная", "Архиерейская", "Поповская", "Соборный переулок",
          "Монастырский переулок", "Соборная площадь", "Семинарская", "Семинарский переулок"}
OLD_ORDER = {"Дворянская", "Купеческая", "Губернаторская", "Царская", "Дворцовая",
             "Мещанская", "Полицейская", "Жандармская", "Гусарская", "Кадетская", "Казённая"}


def named_in(record):
    """The earliest year the street could bear its name, or None when unknown."""
    if record.name in NAMED_IN:
        return NAMED_IN[record.name]
    if match := _ANNIVERSARY.search(record.name):
        return _ANNIVERSARY_BASE[match[2]] + int(match[1])
    if not record.note:
        return None
    if person := _PERSON.match(record.note):
        born, died = int(person[1]), int(person[2])
        return min(died, born + 30)
    years = [int(y) for y in _YEAR.findall(record.note)]
    return min(years) if years else None


class Checked:
    def __init__(self, path):
        self.data = Data()
        self.records = readback.read_records(path)
        self.places = {r: readback.places_of(r, self.data) for r in self.records}

    def place(self, record):
        places = self.places[record]
        return places[0] if places else None


def former_name(record):
    match = _FORMER.search(record.location)
    return match[1] if match else None


def former_row(data, cited):
    """The row of data/former.tsv for a former name as a location cites it."""
    return data.former.get(cited) or data.former.get(cited.removesuffix(" ул."))


def post_war_names(checked):
    faults = []
    for record in checked.records:
        year = named_in(record)
        place = checked.place(record)
        if year is None or year < POST_WAR or place is None or place.kind != "м/р":
            continue
        if place.built[1] < WAR_BEGAN and not former_name(record):
            faults.append(Fault(record, f"named in {year} or later, in {place.name}, laid out "
                                        f"in {place.built[0]}-{place.built[1]}, with no former "
                                        f"name"))
    return faults


def soviet_renamings(checked):
    faults = []
    for record in checked.records:
        cited = former_name(record)
        row = former_row(checked.data, cited) if cited else None
        if row and row[0] == "soviet":
            plain = record.name.split(" [")[0]
            if plain in SAINTS or plain in OLD_ORDER:
                faults.append(Fault(record, f"a Soviet renaming (бывш. {cited}) to an old "
                                            f"name"))
    return faults


def former_in_time(checked):
    faults = []
    for record in checked.records:
        cited = former_name(record)
        place = checked.place(record)
        if not cited or place is None:
            continue
        row = former_row(checked.data, cited)
        if row is None:
            faults.append(Fault(record, f"the former name {cited!r} is in no list"))
            continue
        dropped = int(row[3].split("-")[1])
        if place.built[0] >= dropped:
            faults.append(Fault(record, f"бывш. {cited}, a name dropped by {dropped}, in "
                                        f"{place.name}, laid out from {place.built[0]}"))
    return faults


def saints_names(checked):
    faults = []
    for record in checked.records:
        place = checked.place(record)
        if record.name.split(" [")[0] not in SAINTS or place is None:
            continue
        first = place.built[0]
        if REVOLUTION <= first <= SOVIET_END:
            faults.append(Fault(record, f"a saint's or church's name in {place.name}, laid out "
                                        f"in {first}-{place.built[1]}"))
    return faults


RULES = {
    "post_war_names": post_war_names,
    "soviet_renamings": soviet_renamings,
    "former_in_time": former_in_time,
    "saints_names": saints_names,
}

if __name__ == "__main__":
    readback.main_of(__doc__.splitlines()[0], RULES, Checked)
