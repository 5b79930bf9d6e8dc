#!/usr/bin/env python3
"""Checks resources/source/namesakes.tsv, the notes on the people and events
the streets are named after, and prints its counts.

The file is UTF-8: a header line "DESCRIPT<tab>NAMEDESC", then one street a
line, its name as listed in the directory, a tab and its note. The program
carries every text in Windows-1251, so each note must fit that code page.

  notes       the file's form, the counts, each name and note (below)
  pseudonym   a note says what the person was, not that they were a
              pseudonym: "Твен Марк (1835-1910), американский писатель,
              псевдоним Сэмюэла Клеменса" calls the writer one
  title_lists works are named in a sentence with its verb, never as a bare
              list of titles ("«Дети капитана Гранта», «…».")

Usage: check_namesakes.py [path] [--rule RULE] [--quiet]
(default: the file beside this checkout). Exits 0 when every rule holds,
1 otherwise; each broken rule is printed.
"""

import collections
import datetime
import pathlib
import re

import readback

HEADER = "DESCRIPT\tNAMEDESC"
NOTE_COUNT = 240
PERSON_NOTE_COUNT = 217
LONGEST_NOTE = 207
USUAL_LENGTHS = range(60, 181)
# "Mostly" in the usual range: at least this share of the notes.
USUAL_SHARE = 0.75
# The street that opens the directory carries no note.
NAME_WITHOUT_NOTE = "1905 года"

NAME_PATTERN = re.compile(r'[0-9A-Za-zА-Яа-яЁё ,"\[\]-]{3,30}')
# A note on a person begins with the full name and the years of life.
PERSON_PATTERN = re.compile(r"^([^()]+) \((\d{4})-(\d{4})\)")
DEFAULT_PATH = (pathlib.Path(__file__).resolve().parents[2]
                / "resources" / "source" / "namesakes.tsv")
# "…), американский писатель, псевдоним …", "…), литературный псевдоним …":
# the person made a pseudonym, right after the years or after what they were.
PSEUDONYM_PATTERN = re.compile(r"\(\d{4}-\d{4}\), (?:[^,.]+, )?(?:[а-яё]+ )?псевдоним\b")
# A sentence of titles alone: "«Поединок», «Олеся»." or "«А» и «Б»."
TITLE_LIST_PATTERN = re.compile(r"(?:^|\. )«[^»]+»(?:(?:, | и )«[^»]+»)*\.$")


def fold(text):
    """Lowercase with ё read as е, the way the street index compares."""
    return text.lower().replace("ё", "е")


def name_stem(name):
    """The first letters of the name's last word, which any note on the
    street mentions in some case form ("Чайковского" -> "чайк")."""
    word = fold(name.split()[-1])
    if len(word) > 4:
        return word[:4]
    return word[:-1] if len(word) == 4 else word


def check_name(name, seen):
    errors = []
    if not NAME_PATTERN.fullmatch(name):
        errors.append("name of 3 to 30 letters, digits, spaces, hyphens, "
                      "commas, quotes and brackets")
    if name != name.strip() or "  " in name:
        errors.append("name without leading, trailing or double spaces")
    if name == NAME_WITHOUT_NOTE:
        errors.append(f'"{NAME_WITHOUT_NOTE}" has no note')
    if name in seen:
        errors.append(f"name also on line {seen[name]}")
    return errors


def check_note(name, note, this_year):
    errors = []
    try:
        note.encode("cp1251")
    except UnicodeEncodeError as error:
        errors.append(f"character {note[error.start]!r} outside Windows-1251")
    if not note or note != note.strip() or "  " in note:
        errors.append("note not empty, without outer or double spaces")
    if len(note) > LONGEST_NOTE:
        errors.append(f"note of {len(note)} characters, over {LONGEST_NOTE}")
    if name_stem(name) not in fold(note):
        errors.append(f'note does not mention "{name_stem(name)}"')
    person = PERSON_PATTERN.match(note)
    if person:
        full_name, born, died = person.group(1), int(person.group(2)), int(
            person.group(3))
        if len(full_name.split()) < 2:
            errors.append("person's full name of at least two words")
        if not born < died <= this_year or died - born > 110:
            errors.append(f"years {born}-{died} not a lifetime")
    return errors


class Notes:
    """The file read, with the problems of its form, counts and lines."""

    def __init__(self, path):
        raw = path.read_bytes()
        self.problems = []
        problems = self.problems
        if b"\r" in raw:
            problems.append("file: carriage return found")
        if not raw.endswith(b"\n"):
            problems.append("file: no line feed after the last line")
        lines = raw.decode("utf-8").split("\n")[:-1]
        if not lines or lines[0] != HEADER:
            problems.append(f"line 1: header must be {HEADER!r}")

        seen = {}
        notes = {}
        self.lines = []  # (line number, name, note)
        this_year = datetime.date.today().year
        for number, line in enumerate(lines[1:], start=2):
            fields = line.split("\t")
            if len(fields) != 2:
                problems.append(f"line {number}: {len(fields)} fields, not 2")
                continue
            name, note = fields
            self.lines.append((number, name, note))
            errors = check_name(name, seen) + check_note(name, note, this_year)
            if note in notes.values():
                errors.append("note repeats another line's")
            problems += [f"line {number} ({name}): {error}" for error in errors]
            seen.setdefault(name, number)
            notes[number] = note

        lengths = [len(note) for note in notes.values()]
        persons = sum(1 for note in notes.values() if PERSON_PATTERN.match(note))
        usual = sum(1 for length in lengths if length in USUAL_LENGTHS)
        longest = collections.Counter(lengths)[LONGEST_NOTE]
        if len(notes) != NOTE_COUNT:
            problems.append(f"notes: {len(notes)}, not {NOTE_COUNT}")
        if persons != PERSON_NOTE_COUNT:
            problems.append(f"person notes: {persons}, not {PERSON_NOTE_COUNT}")
        if longest != 1:
            problems.append(f"notes of {LONGEST_NOTE} characters: {longest}, "
                            "not exactly 1")
        if notes and usual < USUAL_SHARE * len(notes):
            problems.append(f"only {usual} notes of 60 to 180 characters")

        print(f"notes: {len(notes)} (distinct names: {len(seen)})")
        print(f"person notes: {persons}; event, group and date notes: "
              f"{len(notes) - persons}")
        if lengths:
            print(f"note lengths: shortest {min(lengths)}, longest {max(lengths)}"
                  f" ({longest} of {LONGEST_NOTE}), median "
                  f"{sorted(lengths)[len(lengths) // 2]}, 60 to 180: {usual}")


def notes_rule(notes):
    return notes.problems


def pseudonym(notes):
    return [f"line {number} ({name}): calls the person a pseudonym"
            for number, name, note in notes.lines if PSEUDONYM_PATTERN.search(note)]


def title_lists(notes):
    return [f"line {number} ({name}): a bare list of titles"
            for number, name, note in notes.lines if TITLE_LIST_PATTERN.search(note)]


RULES = {"notes": notes_rule, "pseudonym": pseudonym, "title_lists": title_lists}


if __name__ == "__main__":
    readback.main_of(__doc__.splitlines()[0], RULES, Notes, DEFAULT_PATH)
