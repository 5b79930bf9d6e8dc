#!/usr/bin/env python3
"""Checks the wording of resources/source/streets.tsv against the directory's style.

  train_names   one text calls the suburban train by one name: never
                "электропоездом" beside "пригородным поездом"
  plain_words   a location describes the building as a directory prints
                it, without the street words for houses ("хрущёвки",
                "девятиэтажки", "бараки") or "новостройки" forty years on
  one_spelling  a name of a place or a stop is spelled one way everywhere
                (the texts and data/*.tsv): "Берёзовая Роща" is never also
                "Берёзовая роща"
  ring_names    a terminal loop is named as the others are, "Южное кольцо",
                never "Кольцо Радужное"

Usage: check_wording.py [streets.tsv] [--rule RULE] [--quiet]
Exits 0 when no rule has a fault, 1 otherwise, printing each fault.
"""

import re

import readback
from readback import Data, Fault

TRAIN_NAMES = ("электропоездом", "пригородным поездом")
SLANG = re.compile(r"хрущ[её]вк|брежневк|сталинк|панельк|девятиэтажк|пятиэтажк|барак"
                   r"|новостройк", re.IGNORECASE)


def fold(text):
    return text.lower().replace("ё", "е")


class Checked:
    def __init__(self, path):
        self.data = Data()
        self.records = readback.read_records(path)


def train_names(checked):
    return [Fault(r, "the train named both ways") for r in checked.records
            if all(name in r.directions for name in TRAIN_NAMES)]


def plain_words(checked):
    faults = []
    for record in checked.records:
        for match in SLANG.finditer(record.location):
            faults.append(Fault(record, f"{match[0]!r} in the location"))
    return faults


def one_spelling(checked):
    """Every spelling of each name of a place or stop, in the data and the
    texts, folded to letters alone; one fault for each name spelled two ways."""
    names = list(checked.data.places) + list(checked.data.stops)
    spellings = {}
    for name in names:
        spellings.setdefault(fold(name), {}).setdefault(name, "data/")
    patterns = {key: re.compile(r"(?<![А-Яа-яЁё])(" + re.escape(key).replace("е", "[её]")
                                + r")(?![А-Яа-яЁё])", re.IGNORECASE) for key in spellings}
    for record in checked.records:
        for key, pattern in patterns.items():
            for text in (record.location, record.directions):
                for match in pattern.finditer(text):
                    spelled = match[1]
                    # Only names of places and stops: capitalised as a name is.
                    if spelled[0].isupper():
                        spellings[key].setdefault(spelled, str(record))
    faults = []
    for key, spelled in spellings.items():
        if len(spelled) > 1:
            faults.append(Fault(None, " beside ".join(f"{s!r} ({where})"
                                                      for s, where in spelled.items())))
    return faults


def ring_names(checked):
    return [Fault(None, f"the stop {name!r}: a loop is \"… кольцо\"")
            for name in checked.data.stops
            if "кольцо" in fold(name) and not fold(name).endswith(" кольцо")]


RULES = {
    "train_names": train_names,
    "plain_words": plain_words,
    "one_spelling": one_spelling,
    "ring_names": ring_names,
}

if __name__ == "__main__":
    readback.main_of(__doc__.splitlines()[0], RULES, Checked)
