"""How a location text refers to another street: "ул. Садовой", "пер. Почтовым".

A name as listed is one of:
  "Садовая", "Строителей", "8 Марта"     a street (ул.): adjective or genitive
  "Почтовый переулок", "Казанское шоссе"  adjective(s), then the kind of way
  "Мира, проспект"                        genitive, comma, the kind of way
  "Линия 5-я"                             a numbered line
  "Вишнёвая [СНТ Мичуринец]"              a street, with where it lies in brackets
Adjectives are put in the case the phrase needs; a genitive never changes.
"""

from dataclasses import dataclass

# kind of way: abbreviation used before the name (or None), gender,
# the word itself in the instrumental and genitive cases.
KINDS = {
    "улица": ("ул.", "f", "улицей", "улицы"),
    "переулок": ("пер.", "m", "переулком", "переулка"),
    "проезд": (None, "m", "проездом", "проезда"),
    "тупик": (None, "m", "тупиком", "тупика"),
    "проспект": ("просп.", "m", "проспектом", "проспекта"),
    "бульвар": (None, "m", "бульваром", "бульвара"),
    "шоссе": (None, "n", "шоссе", "шоссе"),
    "площадь": ("пл.", "f", "площадью", "площади"),
    "набережная": (None, "f", "набережной", "набережной"),
    "аллея": (None, "f", "аллеей", "аллеи"),
}

_HUSHING = set("гкхжшчщ")
_SIBILANT = set("жшчщ")
_STRESSED_ENDING = {"Большая"}

# Endings of adjectives: (gender, nominative ending) -> (instrumental, genitive).
_ADJECTIVE = {
    ("f", "ая"): ("ой", "ой"),
    ("f", "яя"): ("ей", "ей"),
    ("m", "ый"): ("ым", "ого"),
    ("m", "ий"): ("им", None),  # genitive: -его after н, else -ого
    ("m", "ой"): (None, "ого"),  # instrumental: -им after г к х ж ш ч щ, else -ым
    ("n", "ое"): (None, "ого"),
    ("n", "ее"): ("им", "его"),
}


def _adjective(word, gender, case):
    """`word` in the instrumental ("ins") or genitive ("gen") case, if it is an
    adjective of that gender; an ordinal ("2-я", "3-й") follows the same rule."""
    if "-" in word and word[0].isdigit():
        number, ending = word.split("-", 1)
        forms = {("f", "я"): ("й", "й"), ("m", "й"): ("м", "го")}
        form = forms.get((gender, ending))
        return f"{number}-{form[0 if case == 'ins' else 1]}" if form else word
    stem, ending = word[:-2], word[-2:]
    forms = _ADJECTIVE.get((gender, ending))
    if not forms:
        return word
    form = forms[0 if case == "ins" else 1]
    if ending == "ая" and stem[-1] in _SIBILANT and word not in _STRESSED_ENDING:
        form = "ей"  # Рабочая: Рабочей, but Большая: Большой
    if form is None and case == "ins":
        form = "им" if stem[-1] in _HUSHING else "ым"
    if form is None:
        form = "его" if stem[-1] in _SIBILANT or stem[-1] == "н" else "ого"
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
    def parse(listed, declines=True):
        """`declines` False: the words are a person's name in the genitive
        ("Николая Островского"), never to be changed."""
        plain = listed.split(" [")[0]
        if plain.startswith("Линия "):
            return StreetName(listed, "линия", (), False, plain.split()[1].split("-")[0])
        if ", " in plain:
            words, kind = plain.rsplit(", ", 1)
            return StreetName(listed, kind, tuple(words.split()), True)
        words = plain.split()
        if words[-1] in KINDS:
            return StreetName(listed, words[-1], tuple(words[:-1]), not declines)
        return StreetName(listed, "улица", tuple(words), not declines)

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
        abbreviation, _, ins, gen = KINDS[self.kind]
        words = self._words(case)
        if abbreviation:
            return f"{abbreviation} {words}"
        word = ins if case == "ins" else gen
        return f"{word} {words}" if self.genitive else f"{words} {word}"

    def instrumental(self):
        """As after "между" or "пересекается с": "ул. Садовой", "Казанским шоссе"."""
        return self._refer("ins")

    def genitive_case(self):
        """As after "от" or "до": "ул. Садовой", "пер. Почтового", "Казанского шоссе"."""
        return self._refer("gen")

    @property
    def is_street(self):
        return self.kind == "улица"
