"""What Orca, the screen reader, says of the window: its debug log's
"SPEECH OUTPUT" lines at start, after Down in the list, after a click on the
navigator's "next", and after typing two letters into the search box.

    with-desktop.sh python3 orca_speaks.py PROGRAM ORCA_LOG

Orca runs without a speech server and logs what it would say. The expected
words are read from the window through AT-SPI (the street now current, the
counter), so the test follows the data. Prints what Orca said at each step.
"""

import sys
import warnings

import pyatspi

from desktop import TIMEOUT, TITLE, Program, text_of, wait_for
from orcalog import Orca


def contains(piece):
    return lambda said: any(piece in utterance for utterance in said)


def main(program_path, log_path):
    orca = Orca(log_path)
    program = None
    try:
        mark = orca.mark()
        program = Program(program_path)
        table = program.find(pyatspi.ROLE_TABLE, "Название улицы")
        name, counter = program.header()

        first = text_of(name)
        said = orca.wait_until(contains(first), TIMEOUT, mark, "the window and its first street")
        assert any(TITLE in u for u in said), said
        assert any("Название улицы" in u for u in said), said
        report("at start", said)

        mark = orca.mark()
        program.key("Down")
        wait_for(lambda: text_of(counter).startswith("Запись 2 "), "record 2")
        report("after Down in the list",
               orca.wait_until(contains(text_of(name)), TIMEOUT, mark, "the second street"))

        mark = orca.mark()
        program.click(program.find(pyatspi.ROLE_PUSH_BUTTON, "Следующая запись"))
        wait_for(lambda: text_of(counter).startswith("Запись 3 "), "record 3")
        report("after next",
               orca.wait_until(contains(text_of(name)), TIMEOUT, mark, "the third street"))

        mark = orca.mark()
        program.key("ctrl+f")
        edit = program.find(pyatspi.ROLE_TEXT, "Название улицы")
        wait_for(lambda: edit.getState().contains(pyatspi.STATE_FOCUSED), "the search box")
        program.type("Ле")
        wait_for(lambda: text_of(edit) == "Ле", "the typed text")
        wait_for(lambda: text_of(counter).startswith("Запись 1 из "), "the narrowed list")
        expected = "Найдено %s, первая — %s" % (text_of(counter).split()[-1], text_of(name))
        report("after typing two letters",
               orca.wait_until(contains(expected), TIMEOUT, mark, expected))
        assert table.getState().contains(pyatspi.STATE_FOCUSED) is False
    finally:
        if program:
            program.stop()
        orca.stop()


def report(step, said):
    print("Orca %s: %s" % (step, " | ".join(said)), flush=True)


if __name__ == "__main__":
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    main(sys.argv[1], sys.argv[2])
