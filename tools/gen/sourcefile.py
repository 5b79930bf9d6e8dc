"""What the writers of the carried sources share (make_routes.py,
make_schematic.py): a table's text as the source readers read it, and the
command line that writes the file or checks that it is what they make."""

import argparse
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def table_text(header, rows):
    """The header and one line per row, tab-separated. Raises
    UnicodeEncodeError where a character has no Windows-1251 byte."""
    lines = ["\t".join(header)] + ["\t".join(row) for row in rows]
    text = "\n".join(lines) + "\n"
    text.encode("cp1251")
    return text


def main(description, default_out, make_text, noun):
    """Writes what `make_text()` makes to --out (default `default_out`), saying
    how many `noun` it holds; with --check writes nothing and fails when the
    file differs from it."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", type=Path, default=default_out)
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when the file differs from what it makes")
    args = parser.parse_args()

    text = make_text()
    if args.check:
        if not args.out.exists() or args.out.read_text(encoding="utf-8") != text:
            sys.exit(f"{args.out} is not what the generator makes: run it again")
        print(f"{args.out} is what the generator makes")
        return
    args.out.write_text(text, encoding="utf-8")
    print(f"{args.out}: {text.count(chr(10)) - 1} {noun}")
