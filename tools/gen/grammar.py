"""How a location text refers to another street: "ул. Садовой", "пер. Почтовым".

A name as listed is one of:
  "Садовая", "Строителей", "8 Марта"     a street (ул.): adjective or genitive
  "Почтовый переулок", "Казанское шоссе"  adjective(s), then the kind of way
  "Мира, проспект"                        genitive, comma, the kind of way
  "Линия 5-я"                             a numbered line
  "Вишнёвая [СНТ Мичуринец]"              a street, with where it lies in brackets
A name declines when all its words are adjectives of the kind of way's
gender ("Садовая", "Большая Садовая", "Луговая 1-я"): they are put in the
case the phrase needs. Any other name is a genitive and never changes ("9 Мая",
"1905 года", "Строителей", "Ахматовой"), nor does a person's name that ends
as an adjective would ("Абая", "Миклухо-Маклая").
"""

from dataclasses import dataclass

# kind of way: abbreviation used before the name (or None), gender, the
# word itself in the instrumental, genitive and dative cases, and in the
# instrumental plural ("между Техническим и Промышленным проездами").
KINDS = {
    "улица": ("ул.", "f", "улицей", "улицы", "улице", "улицами"),
    "переулок": ("пер.", "m", "переулком", "переулка", "переулку", "переулками"),
    "проезд": (None, "m", "проездом", "проезда", "проезду", "проездами"),
    "тупик": (None, "m", "тупиком", "тупика", "тупику", "тупиками"),
    "проспект": ("просп.", "m", "проспектом", "проспекта", "проспекту", "проспектами"),
    "бульвар": (None, "m", "бульваром", "бульвара", "бульвару", "бульварами"),
    "шоссе": (None, "n", "шоссе", "шоссе", "шоссе", "шоссе"),
    "площадь": ("пл.", "f", "площадью", "площади", "площади", "площадями"),
    "набережная": (None, "f", "набережной", "набережной", "набережной", "набережными"),
    "аллея": (None, "f", "аллеей", "аллеи", "аллее", "аллеями"),
}
CASES = ("ins", "gen", "dat")

_HUSHING = set("гкхжшчщ")
_SIBILANT = set("жшчщ")
_STRESSED_ENDING = {"Большая"}

# Endings of adjectives: (gender, nominative ending) -> instrumental,
# genitive, dative; None where the stem decides.
_ADJECTIVE = {
    ("f", "ая"): ("ой", "ой", "ой"),
    ("f", "яя"): ("ей", "ей", "ей"),
    ("m", "ый"): ("ым", "ого", "ому"),
    ("m", "ий"): ("им", None, None),  # -его, -ему after н ж ш ч щ, else -ого, -ому
    ("m", "ой"): (None, "ого", "ому"),  # instrumental: -им after г к х ж ш ч щ, else -ым
    ("n", "ое"): (None, "ого", "ому"),
    ("n", "ее"): ("им", "его", "ему"),
}
_ORDINAL = {("f", "я"): ("й", "й", "й"), ("m", "й"): ("м", "го", "му")}


def is_adjective(word, gender):
    """Whether `word` is an adjective or an ordinal ("2-я", "3-й") of that gender."""
    if "-" in word and word[0].isdigit():
        return (gender, word.split("-", 1)[1]) in _ORDINAL
    return (gender, word[-2:]) in _ADJECTIVE


def _adjective(word, gender, case):
    """`word`, an adjective of that gender (see is_adjective), in `case`."""
    at = CASES.index(case)
    if "-" in word and word[0].isdigit():
        number, ending = word.split("-", 1)
        return f"{number}-{_ORDINAL[gender, ending][at]}"
    stem, ending = word[:-2], word[-2:]
    form = _ADJECTIVE[gender, ending][at]
    if ending == "ая" and stem[-1] in _SIBILANT and word not in _STRESSED_ENDING:
        form = "ей"  # Рабочая: Рабочей, but Большая: Большой
    if form is None and case == "ins":
        form = "им" if stem[-1] in _HUSHING else "ым"
    if form is None:
        soft = stem[-1] in _SIBILANT or stem[-1] == "н"
        form = ("его" if soft else "ого") if case == "gen" else ("ему" if soft else "ому")
    return stem + form


@dataclass(frozen=True)
class StreetName:
    """A listed name taken apart: its kind of way and the words that name it."""

    listed: str
    kind: str  # a key of KINDS, or "линия"
    words: tuple
    genitive: bool  # "Мира, проспект", "Строителей": words never change
    number: str = ""  # for a line: "5"

    @staticmethod
    def parse(listed, person=False):
        """`person`: the name is a person's, in the genitive however it ends."""
        plain = listed.split(" [")[0]
        if plain.startswith("Линия "):
            return StreetName(listed, "линия", (), False, plain.split()[1].split("-")[0])
        if ", " in plain:
            words, kind = plain.rsplit(", ", 1)
            return StreetName(listed, kind, tuple(words.split()), True)
        words = plain.split()
        kind = words[-1] if words[-1] in KINDS else "улица"
        words = tuple(words[:-1] if kind != "улица" else words)
        declines = not person and all(is_adjective(w, KINDS[kind][1]) for w in words)
        return StreetName(listed, kind, words, not declines)

    @property
    def gender(self):
        return "f" if self.kind == "линия" else KINDS[self.kind][1]

    def _words(self, case):
        if self.genitive:
            return " ".join(self.words)
        return " ".join(_adjective(w, self.gender, case) for w in self.words)

    def _refer(self, case):
        if self.kind == "линия":
            return f"{'Линией' if case == 'ins' else 'Линии'} {self.number}-й"
        abbreviation = KINDS[self.kind][0]
        words = self._words(case)
        if abbreviation:
            return f"{abbreviation} {words}"
        word = KINDS[self.kind][2 + CASES.index(case)]
        return f"{word} {words}" if self.genitive else f"{words} {word}"

    def nominative(self):
        """As after "выходят": "ул. Садовая", "пер. Почтовый", "Казанское шоссе"."""
        if self.kind == "линия":
            return f"Линия {self.number}-я"
        abbreviation = KINDS[self.kind][0]
        words = " ".join(self.words)
        if abbreviation:
            return f"{abbreviation} {words}"
        return f"{self.kind} {words}" if self.genitive else f"{words} {self.kind}"

    def instrumental(self):
        """As after "между" or "пересекается с": "ул. Садовой", "Казанским шоссе"."""
        return self._refer("ins")

    def genitive_case(self):
        """As after "от" or "до": "ул. Садовой", "пер. Почтового", "Казанского шоссе"."""
        return self._refer("gen")

    def dative(self):
        """As after "параллельно": "ул. Садовой", "пер. Почтовому", "Казанскому шоссе"."""
        return self._refer("dat")

    def between_with(self, other):
        """Both as after "между" when they are adjectives before one written-out
        kind of way, which then stands once, in the plural: "Техническим и
        Промышленным проездами"; None for any other two."""
        if (self.kind != other.kind or self.kind not in KINDS or KINDS[self.kind][0]
                or self.genitive or other.genitive):
            return None
        return f"{self._words('ins')} и {other._words('ins')} {KINDS[self.kind][5]}"

    @property
    def is_street(self):
        return self.kind == "улица"
