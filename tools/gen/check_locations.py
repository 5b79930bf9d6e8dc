#!/usr/bin/env python3
"""Checks the streets a location text names in resources/source/streets.tsv.

Every street named after "Между", "Пересекается с", "От … до", "Начинается
от", "Тупик от" and "Идёт параллельно" (and after "на углу с" in the
directions) must be a street of the city, in the case its preposition asks
for: the instrumental after "между" and "с", the genitive after "от" and
"до", the dative after "параллельно". And no two streets may both run
parallel and cross: a street named as parallel to another is neither among
the streets the other runs between or from, nor one it crosses.

The forms are worked out here from the listed names by the rules of the
directory's own style, apart from the generator's grammar, so that a fault
there shows as a name that resolves to no street:
  - "ул. Садовой", "пер. Почтовым", "просп. Мира", "Казанским шоссе",
    "проездом Металлургов", "Линией 5-й";
  - a name declines only when all its words are adjectives of the kind of
    way's gender ("Садовая", "Большая Садовая", "Луговая 1-я"); a genitive
    never changes ("9 Мая", "1905 года", "Строителей", "Ахматовой"), and
    neither does a person's name in -ая ("Абая"), known by its note.

Usage: check_locations.py [streets.tsv]   (default: the file of this checkout)
Exits 0 when every reference resolves, 1 otherwise, printing each fault.
"""

import pathlib
import re
import sys

DATA = pathlib.Path(__file__).resolve().parent / "data"
DEFAULT_PATH = pathlib.Path(__file__).resolve().parents[2] / "resources/source/streets.tsv"

INS, GEN, DAT = "ins", "gen", "dat"

# kind of way: abbreviation written before the name (or None), gender, the
# word in the instrumental, genitive and dative, and the instrumental plural.
KINDS = {
    "улица": ("ул.", "f", None, None, None, None),
    "переулок": ("пер.", "m", None, None, None, None),
    "проспект": ("просп.", "m", None, None, None, None),
    "площадь": ("пл.", "f", None, None, None, None),
    "проезд": (None, "m", "проездом", "проезда", "проезду", "проездами"),
    "тупик": (None, "m", "тупиком", "тупика", "тупику", "тупиками"),
    "бульвар": (None, "m", "бульваром", "бульвара", "бульвару", "бульварами"),
    "шоссе": (None, "n", "шоссе", "шоссе", "шоссе", "шоссе"),
    "набережная": (None, "f", "набережной", "набережной", "набережной", "набережными"),
    "аллея": (None, "f", "аллеей", "аллеи", "аллее", "аллеями"),
}
CASE_INDEX = {INS: 2, GEN: 3, DAT: 4}

# Nominative endings of adjectives by gender, and their endings in each case
# (hard stem, then soft or hushing stem where that differs).
_HARD = {"f": {INS: "ой", GEN: "ой", DAT: "ой"},
         "m": {INS: "ым", GEN: "ого", DAT: "ому"},
         "n": {INS: "ым", GEN: "ого", DAT: "ому"}}
_SOFT = {"f": {INS: "ей", GEN: "ей", DAT: "ей"},
         "m": {INS: "им", GEN: "его", DAT: "ему"},
         "n": {INS: "им", GEN: "его", DAT: "ему"}}
_ENDINGS = {"f": ("ая", "яя"), "m": ("ый", "ий", "ой"), "n": ("ое", "ее")}
_ORDINAL = {"f": re.compile(r"\d+-я"), "m": re.compile(r"\d+-й"), "n": re.compile(r"\d+-е")}
_ORDINAL_CASE = {"f": {INS: "й", GEN: "й", DAT: "й"}, "m": {INS: "м", GEN: "го", DAT: "му"},
                 "n": {INS: "м", GEN: "го", DAT: "му"}}
_VELAR, _HUSHING = set("гкх"), set("жшчщ")

PERSON = re.compile(r"^[А-ЯЁ][а-яё]+(-[А-ЯЁ][а-яё]+)*( ([А-ЯЁ][а-яё]+(-[А-ЯЁ][а-яё]+)*"
                    r"|де|ван|фон))+ \(\d{4}-\d{4}\)")

# What a location text says, sentence by sentence, and the cases it asks for.
STARTERS = ("Между", "Пересекается с", "От", "Начинается от", "Тупик от", "Идёт параллельно",
            "Идёт от", "Вдоль", "Выходит к", "Проходит у", "Переименована", "Переименован",
            "Переименовано", "Историческое")
_SENTENCE_BREAK = re.compile(r"\. (?=(?:%s) )" % "|".join(re.escape(s) for s in STARTERS))
_CROSSING = re.compile(r"Пересекается с (.+)")
_PARALLEL = re.compile(r"Идёт параллельно (.+)")
_FROM_TO = re.compile(r"От (.+?) до (.+)")
_FROM = re.compile(r"(?:Начинается|Тупик) от (.+)")
_BETWEEN = re.compile(r"Между (.+)")
_CORNER = re.compile(r"\(остановка на углу с ([^)]+)\)")
_LANDMARKS = {"леса", "лесхоза"}


def adjective_forms(word, gender):
    """`word` in each case (a set of spellings per case), or None when it is
    no adjective of that gender."""
    if _ORDINAL[gender].fullmatch(word):
        number = word.split("-")[0]
        return {case: {f"{number}-{ending}"} for case, ending in _ORDINAL_CASE[gender].items()}
    if not word.endswith(_ENDINGS[gender]):
        return None
    stem, ending = word[:-2], word[-2:]
    forms = {}
    for case in (INS, GEN, DAT):
        hard, soft = _HARD[gender][case], _SOFT[gender][case]
        if ending in ("яя", "ее") or (ending == "ий" and stem[-1] not in _VELAR):
            choices = {soft}
        elif stem[-1] in _HUSHING:
            # Рабочей but Большой: the stress decides, both are right.
            choices = {hard, soft} if gender == "f" else {soft if case == INS else
                                                          (soft if ending == "ий" else hard)}
        elif stem[-1] in _VELAR and case == INS and gender != "f":
            choices = {soft}
        else:
            choices = {hard}
        forms[case] = {stem + c for c in choices}
    return forms


def _words_forms(words, gender, declines):
    """Every spelling of `words` in each case: a set per case."""
    if not declines:
        return {case: {" ".join(words)} for case in (INS, GEN, DAT)}
    spelled = {case: {""} for case in (INS, GEN, DAT)}
    for word in words:
        forms = adjective_forms(word, gender)
        for case in spelled:
            spelled[case] = {f"{s} {o}".strip() for s in spelled[case] for o in forms[case]}
    return spelled


class Street:
    def __init__(self, street_id, name, location, directions, note):
        self.street_id = street_id
        self.name = name
        self.location = location
        self.directions = directions or ""
        self.district = location.split("Код ", 1)[-1][:1]
        self.kind, self.words, self.declines = self._parse(name, note)

    @staticmethod
    def _parse(name, note):
        plain = name.split(" [")[0]
        if plain.startswith("Линия "):
            return "линия", tuple(plain.split()[1:]), True
        if ", " in plain:
            words, kind = plain.rsplit(", ", 1)
            return kind, tuple(words.split()), False
        words = plain.split()
        kind = words[-1] if words[-1] in KINDS else "улица"
        words = tuple(words[:-1]) if kind != "улица" else tuple(words)
        gender = KINDS[kind][1]
        adjectives = all(adjective_forms(w, gender) for w in words)
        person = note is not None and PERSON.match(note) is not None
        return kind, words, adjectives and not person

    def forms(self):
        """{case: set of spellings}, each as a text names this street."""
        if self.kind == "линия":
            number = self.words[0].split("-")[0]
            return {INS: {f"Линией {number}-й"}, GEN: {f"Линии {number}-й"},
                    DAT: {f"Линии {number}-й"}}
        abbreviation, gender = KINDS[self.kind][:2]
        words = _words_forms(self.words, gender, self.declines)
        result = {}
        for case, spellings in words.items():
            if abbreviation:
                result[case] = {f"{abbreviation} {w}" for w in spellings}
            elif self.declines:
                result[case] = {f"{w} {KINDS[self.kind][CASE_INDEX[case]]}" for w in spellings}
            else:
                result[case] = {f"{KINDS[self.kind][CASE_INDEX[case]]} {w}" for w in spellings}
        return result


def read_streets(path):
    lines = path.read_text(encoding="utf-8").split("\n")[1:-1]
    streets = []
    for line in lines:
        fields = [None if f == "\\N" else f.replace("\\n", "\n") for f in line.split("\t")]
        streets.append(Street(int(fields[0]), fields[2], fields[3], fields[4], fields[5]))
    return streets


def read_rows(name):
    """The tab-separated rows of a list in data/, without comments."""
    text = (DATA / name).read_text(encoding="utf-8")
    return [line.split("\t") for line in text.splitlines() if line and not line.startswith("#")]


def read_rivers():
    return {f"р. {row[1]}" for row in read_rows("rivers.tsv")}


def read_platforms():
    return {f"ж.-д. пл. {row[0]}" for row in read_rows("platforms.tsv")}


class Resolver:
    """Finds the streets a reference in one case names."""

    def __init__(self, streets):
        self.named = {INS: {}, GEN: {}, DAT: {}}
        for street in streets:
            for case, spellings in street.forms().items():
                for spelling in spellings:
                    self.named[case].setdefault(spelling, []).append(street)

    def resolve(self, text, case, near):
        """The street `text` names in `case`, preferring one in the district of
        `near`; None when no street of the city has that form."""
        found = self.named[case].get(text, [])
        if not found:
            return None
        local = [s for s in found if s.district == near.district and s is not near]
        return (local or found)[0]

    def between(self, text, near):
        """The two streets of "Между A и B": B may leave out the "ул." of A,
        and two of one kind share its plural ("Техническим и Промышленным
        проездами")."""
        for kind, details in KINDS.items():
            plural = details[5]
            if plural and text.endswith(" " + plural) and details[2] != plural:
                pair = text[:-len(plural) - 1].split(" и ")
                if len(pair) == 2:
                    return [self.resolve(f"{w} {details[2]}", INS, near) for w in pair]
        for at in [m.start() for m in re.finditer(" и ", text)]:
            first, second = text[:at], text[at + 3:]
            a = self.resolve(first, INS, near)
            b = self.resolve(second, INS, near)
            if b is None and first.startswith("ул. "):
                b = self.resolve("ул. " + second, INS, near)
            if a and b:
                return [a, b]
        return [None]


def sentences(location):
    return _SENTENCE_BREAK.split(location)


def check(streets, rivers, platforms):
    """The faults found, each as one line, and the references checked."""
    resolver = Resolver(streets)
    faults = []
    references = 0
    parallel, touching = {}, {}

    def named(street, text, case, relation):
        nonlocal references
        references += 1
        if case == GEN and (text in rivers or text in platforms or text in _LANDMARKS):
            return
        other = resolver.resolve(text, case, street)
        if other is None:
            faults.append(f"STREET {street.street_id} ({street.name}): "
                          f"{text!r} is no street of the city in the {case}")
        elif relation is not None:
            relation.setdefault(street, set()).add(other)

    for street in streets:
        for sentence in sentences(street.location):
            if match := _CROSSING.fullmatch(sentence):
                named(street, match[1], INS, touching)
            elif match := _PARALLEL.fullmatch(sentence):
                named(street, match[1], DAT, parallel)
            elif match := _FROM_TO.fullmatch(sentence):
                named(street, match[1], GEN, touching)
                named(street, match[2], GEN, touching)
            elif match := _FROM.fullmatch(sentence):
                named(street, match[1], GEN, touching)
            elif match := _BETWEEN.fullmatch(sentence):
                references += 1
                pair = resolver.between(match[1], street)
                if None in pair:
                    faults.append(f"STREET {street.street_id} ({street.name}): "
                                  f"\"Между {match[1]}\" names no two streets of the city")
                else:
                    touching.setdefault(street, set()).update(pair)
        for corner in _CORNER.findall(street.directions):
            named(street, corner, INS, touching)

    for street, others in parallel.items():
        for other in others:
            if other in touching.get(street, ()) or street in touching.get(other, ()):
                faults.append(f"STREET {street.street_id} ({street.name}) runs parallel to "
                              f"{other.name} (STREET {other.street_id}) and also meets it")
    return faults, references


def main():
    path = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_PATH
    streets = read_streets(path)
    faults, references = check(streets, read_rivers(), read_platforms())
    for fault in faults:
        print(fault)
    print(f"{references} references in {len(streets)} streets: "
          + ("OK" if not faults else f"{len(faults)} fault(s)"))
    return 0 if not faults else 1


if __name__ == "__main__":
    sys.exit(main())
