"""The street table's name order, as compareNames (table/NameOrder.h) has it.

Letter case and hyphens count for nothing and "ё" counts as "е"; spaces and
other punctuation come before digits, digits before Latin letters, Latin
before Cyrillic in alphabet order. Names are compared as Windows-1251 bytes.
"""


def _weights():
    def lower(b):
        if ord("A") <= b <= ord("Z") or 0xC0 <= b <= 0xDF:
            return b + 0x20
        return b

    other_cyrillic = [(0x80, 0x90), (0x81, 0x83), (0x8A, 0x9A), (0x8C, 0x9C), (0x8D, 0x9D),
                      (0x8E, 0x9E), (0x8F, 0x9F), (0xA1, 0xA2), (0xA3, 0xBC), (0xA5, 0xB4),
                      (0xAA, 0xBA), (0xAF, 0xBF), (0xB2, 0xB3), (0xBD, 0xBE)]
    other = {b for pair in other_cyrillic for b in pair}

    def is_letter_or_digit(b):
        return (ord("0") <= b <= ord("9") or ord("a") <= lower(b) <= ord("z")
                or lower(b) >= 0xE0 or b in (0xA8, 0xB8) or b in other)

    weight = [0] * 256
    following = 1
    for b in range(256):  # punctuation in byte order; the hyphen keeps weight 0
        if b != ord("-") and not is_letter_or_digit(b):
            weight[b] = following
            following += 1
    for b in range(ord("0"), ord("9") + 1):
        weight[b] = following
        following += 1
    for b in range(ord("a"), ord("z") + 1):
        weight[b] = weight[b - 0x20] = following
        following += 1
    for b in range(0xE0, 0x100):
        weight[b] = weight[b - 0x20] = following
        following += 1
        if b == 0xE5:
            weight[0xA8] = weight[0xB8] = weight[b]
    for pair in other_cyrillic:
        weight[pair[0]] = weight[pair[1]] = following
        following += 1
    return weight


_WEIGHT = _weights()


def sort_key(name):
    """The key that orders names as the table does; equal keys compare equal."""
    return tuple(_WEIGHT[b] for b in name.encode("cp1251") if _WEIGHT[b])
