#!/usr/bin/env python3
"""Checks the streets a location text names in resources/source/streets.tsv.

  references      every street named after "Между", "Пересекается с", "От …
                  до", "Начинается от", "Тупик от", "Идёт параллельно", "На
                  площадь выходят" (and after "на углу с" in the directions)
                  is a street of the city, in the case its words ask for: the
                  instrumental after "между" and "с", the genitive after "от"
                  and "до", the dative after "параллельно", the nominative
                  after "выходят"
  parallel_meets  no two streets both run parallel and meet: a street named
                  as parallel to another is neither among the streets the
                  other runs between or from, nor one it crosses
  kind_repeated   "Между ул. Садовой и ул. Гюго": the second street keeps its
                  own "ул.", never borrows the first one's
  squares         a square is told by the streets that open onto it ("На
                  площадь выходят …", two or more), never as a street that
                  runs between, from, across or alongside others; and a street
                  that names a square it starts from, ends at or runs between
                  is one of those that open onto it; nothing crosses a square
                  or runs parallel to one
  embankments     an embankment runs along its river ("Вдоль р. …", the river
                  of its place); it crosses no street and no street crosses it:
                  streets run down to it

The forms are worked out here from the listed names by the rules of the
directory's own style, apart from the generator's grammar, so that a fault
there shows as a name that resolves to no street:
  - "ул. Садовой", "пер. Почтовым", "просп. Мира", "Казанским шоссе",
    "проездом Металлургов", "Линией 5-й";
  - a name declines only when all its words are adjectives of the kind of
    way's gender ("Садовая", "Большая Садовая", "Луговая 1-я"); a genitive
    never changes ("9 Мая", "1905 года", "Строителей", "Ахматовой"), and
    neither does a person's name in -ая ("Абая"), known by its note.

Usage: check_locations.py [streets.tsv] [--rule RULE] [--quiet]
Exits 0 when no rule has a fault, 1 otherwise, printing each fault.
"""

import re

import readback
from readback import read_rows

NOM, INS, GEN, DAT = "nom", "ins", "gen", "dat"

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
CASES = (NOM, INS, GEN, DAT)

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

def adjective_forms(word, gender):
    """`word` in each case (a set of spellings per case), or None when it is
    no adjective of that gender."""
    if _ORDINAL[gender].fullmatch(word):
        number = word.split("-")[0]
        forms = {case: {f"{number}-{ending}"} for case, ending in _ORDINAL_CASE[gender].items()}
        return {NOM: {word}, **forms}
    if not word.endswith(_ENDINGS[gender]):
        return None
    stem, ending = word[:-2], word[-2:]
    forms = {NOM: {word}}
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
        return {case: {" ".join(words)} for case in CASES}
    spelled = {case: {""} for case in CASES}
    for word in words:
        forms = adjective_forms(word, gender)
        for case in spelled:
            spelled[case] = {f"{s} {o}".strip() for s in spelled[case] for o in forms[case]}
    return spelled


class Street:
    """A street of the file, with the forms by which texts name it."""

    def __init__(self, record):
        self.record = record
        self.street_id = record.street_id
        self.name = record.name
        self.location = record.location
        self.directions = record.directions
        self.district = record.location.split("Код ", 1)[-1][:1]
        self.kind, self.words, self.declines = self._parse(record.name, record.note or None)

    def __str__(self):
        return str(self.record)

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

    def _word(self, case):
        """The kind of way written out, in `case`: "проездом"."""
        return self.kind if case == NOM else KINDS[self.kind][CASE_INDEX[case]]

    @property
    def is_square(self):
        return self.kind == "площадь"

    @property
    def is_embankment(self):
        return self.kind == "набережная" or self.name == "Набережная"

    def forms(self):
        """{case: set of spellings}, each as a text names this street."""
        if self.kind == "линия":
            number = self.words[0].split("-")[0]
            return {NOM: {f"Линия {number}-я"}, INS: {f"Линией {number}-й"},
                    GEN: {f"Линии {number}-й"}, DAT: {f"Линии {number}-й"}}
        abbreviation, gender = KINDS[self.kind][:2]
        words = _words_forms(self.words, gender, self.declines)
        result = {}
        for case, spellings in words.items():
            if abbreviation:
                result[case] = {f"{abbreviation} {w}" for w in spellings}
            elif self.declines:
                result[case] = {f"{w} {self._word(case)}" for w in spellings}
            else:
                result[case] = {f"{self._word(case)} {w}" for w in spellings}
        return result


def read_rivers():
    return {f"р. {row[1]}" for row in read_rows("rivers.tsv")}


def read_platforms():
    return {f"ж.-д. пл. {name}" for name in readback.read_platforms()}


class Resolver:
    """Finds the streets a reference in one case names."""

    def __init__(self, streets):
        self.named = {case: {} for case in CASES}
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
        """The two streets of "Между A и B", and whether B borrows the "ул." of
        A ("ул. Садовой и Гюго"); two of one kind share its plural
        ("Техническим и Промышленным проездами"). [None] when the text names
        no two streets."""
        for kind, details in KINDS.items():
            plural = details[5]
            if plural and text.endswith(" " + plural) and details[2] != plural:
                pair = text[:-len(plural) - 1].split(" и ")
                if len(pair) == 2:
                    return [self.resolve(f"{w} {details[2]}", INS, near) for w in pair], False
        for at in [m.start() for m in re.finditer(" и ", text)]:
            first, second = text[:at], text[at + 3:]
            a = self.resolve(first, INS, near)
            b = self.resolve(second, INS, near)
            borrowed = False
            if b is None and first.startswith("ул. "):
                b = self.resolve("ул. " + second, INS, near)
                borrowed = True
            if a and b:
                return [a, b], borrowed
        return [None], False

    def listed(self, text, near):
        """The streets of "A, B и C" in the nominative; None when the text
        names no such list."""
        items = text.split(", ")
        if " и " not in items[-1]:
            return None
        for at in [m.start() for m in re.finditer(" и ", items[-1])]:
            names = items[:-1] + [items[-1][:at], items[-1][at + 3:]]
            found = [self.resolve(n, NOM, near) for n in names]
            if None not in found:
                return found
        return None


sentences = readback.sentences

_CROSSING = re.compile(r"Пересекается с (.+)")
_PARALLEL = re.compile(r"Идёт параллельно (.+)")
_FROM_TO = re.compile(r"От (.+?) до (.+)")
_FROM = re.compile(r"(?:Начинается|Тупик) от (.+)")
_BETWEEN = re.compile(r"Между (.+)")
_OPENING = re.compile(r"На площадь выходят (.+)")
_ALONG_RIVER = re.compile(r"Вдоль р\. (.+)")
_CORNER = re.compile(r"\(остановка на углу с ([^)]+)\)")
_LANDMARKS = {"леса", "лесхоза"}
# How a location may tell a street other than by where it runs.
_STREET_SENTENCES = (_CROSSING, _PARALLEL, _FROM_TO, _FROM, _BETWEEN)


class Relations:
    """What every location says about other streets."""

    def __init__(self, path):
        self.records = readback.read_records(path)
        self.streets = [Street(r) for r in self.records]
        self.resolver = Resolver(self.streets)
        self.rivers = read_rivers()
        self.river_names = {row[0]: row[1] for row in read_rows("rivers.tsv")}  # -> genitive
        self.platforms = read_platforms()
        self.data = readback.Data()
        self.unresolved = []  # faults
        self.borrowed = []  # (street, text) of "Между ул. A и B"
        self.parallel, self.touching, self.crossing = {}, {}, {}
        self.ends = {}  # street -> the streets it starts from, ends at or runs between
        self.opening = {}  # square -> the streets its location says open onto it
        self.references = 0
        for street in self.streets:
            self._read(street)

    def _named(self, street, text, case, *relations):
        self.references += 1
        if case == GEN and (text in self.rivers or text in self.platforms
                            or text in _LANDMARKS):
            return
        other = self.resolver.resolve(text, case, street)
        if other is None:
            self.unresolved.append(readback.Fault(
                street.record, f"{text!r} is no street of the city in the {case}"))
            return
        for relation in relations:
            relation.setdefault(street, set()).add(other)

    def _read(self, street):
        for sentence in sentences(street.location):
            if match := _CROSSING.fullmatch(sentence):
                self._named(street, match[1], INS, self.touching, self.crossing)
            elif match := _PARALLEL.fullmatch(sentence):
                self._named(street, match[1], DAT, self.parallel)
            elif match := _FROM_TO.fullmatch(sentence):
                self._named(street, match[1], GEN, self.touching, self.ends)
                self._named(street, match[2], GEN, self.touching, self.ends)
            elif match := _FROM.fullmatch(sentence):
                self._named(street, match[1], GEN, self.touching, self.ends)
            elif match := _BETWEEN.fullmatch(sentence):
                self.references += 1
                pair, borrowed = self.resolver.between(match[1], street)
                if None in pair:
                    self.unresolved.append(readback.Fault(
                        street.record, f"\"Между {match[1]}\" names no two streets of the city"))
                else:
                    self.touching.setdefault(street, set()).update(pair)
                    self.ends.setdefault(street, set()).update(pair)
                    if borrowed:
                        self.borrowed.append((street, match[1]))
            elif match := _OPENING.fullmatch(sentence):
                self.references += 1
                found = self.resolver.listed(match[1], street)
                if found is None:
                    self.unresolved.append(readback.Fault(
                        street.record, f"\"На площадь выходят {match[1]}\" names no streets "
                                       f"of the city"))
                else:
                    self.opening[street] = found
        for corner in _CORNER.findall(street.directions):
            self._named(street, corner, INS, self.touching, self.ends)


def references(relations):
    return relations.unresolved


def parallel_meets(relations):
    faults = []
    for street, others in relations.parallel.items():
        for other in others:
            if other in relations.touching.get(street, ()) or \
                    street in relations.touching.get(other, ()):
                faults.append(readback.Fault(street.record, f"runs parallel to {other} and also "
                                                            f"meets it"))
    return faults


def kind_repeated(relations):
    return [readback.Fault(street.record, f"\"Между {text}\": the second name lacks its "
                                          f"\"ул.\"")
            for street, text in relations.borrowed]


def squares(relations):
    faults = []
    for street in relations.streets:
        if street.is_square:
            told = [s for s in sentences(street.location)
                    if any(p.fullmatch(s) for p in _STREET_SENTENCES)]
            if told:
                faults.append(readback.Fault(street.record, f"a square told as a street: "
                                                            f"{told[0]!r}"))
            opening = relations.opening.get(street, [])
            if len(opening) < 2:
                faults.append(readback.Fault(street.record, "does not say which streets open "
                                                            "onto it"))
            square_places = readback.places_of(street.record, relations.data)
            for other in opening:
                if not set(square_places) & set(readback.places_of(other.record, relations.data)):
                    faults.append(readback.Fault(street.record, f"{other} opens onto it from "
                                                                f"another place"))
        for other in relations.ends.get(street, ()):
            if other.is_square and street not in relations.opening.get(other, ()):
                faults.append(readback.Fault(street.record, f"starts or ends at {other}, which "
                                                            f"does not list it"))
        for relation, what in ((relations.crossing, "crosses"),
                               (relations.parallel, "runs parallel to")):
            for other in relation.get(street, ()):
                if other.is_square:
                    faults.append(readback.Fault(street.record, f"{what} the square {other}"))
    return faults


def embankments(relations):
    faults = []
    for street in relations.streets:
        for other in relations.crossing.get(street, ()):
            if street.is_embankment or other.is_embankment:
                faults.append(readback.Fault(street.record, f"crosses {other}, but an "
                                                            f"embankment meets streets that "
                                                            f"run down to it"))
        if not street.is_embankment:
            continue
        rivers = {relations.river_names[p.river] for p in
                  readback.places_of(street.record, relations.data) if p.river}
        along = {m[1] for s in sentences(street.location) if (m := _ALONG_RIVER.fullmatch(s))}
        if not rivers & along:
            river = " or ".join(sorted(rivers)) or "a river"
            faults.append(readback.Fault(street.record, f"does not run along {river}"))
    return faults


RULES = {
    "references": references,
    "parallel_meets": parallel_meets,
    "kind_repeated": kind_repeated,
    "squares": squares,
    "embankments": embankments,
}

if __name__ == "__main__":
    readback.main_of(__doc__.splitlines()[0], RULES, Relations)
