"""What Orca, the screen reader, says of the window: its debug log's
"SPEECH OUTPUT" lines at start, after Down in the list, after a click on the
navigator's "next", after typing two letters into the search box, after
Ctrl+F with a whole name in the box; then in the find window: on opening
it, after typing a query, on entering its list, after typing a name with a
typo (the count of the near matches) and on entering the list of them (the
heading "Возможно, вы искали:" with the first); then in the journey window:
on opening it, after typing the ends, and on each option in turn, read whole.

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

        # The whole name selected is read whole.
        program.type("нина")
        wait_for(lambda: text_of(edit) == "Ленина", "the whole name")
        mark = orca.mark()
        program.key("Down")
        # Orca reads a focus that has already moved on as nothing: the list first.
        orca.wait_until(contains("table with 1 row"), TIMEOUT, mark, "the list of one street")
        mark = orca.mark()
        program.key("ctrl+f")
        said = orca.wait_until(contains("Ленина selected"), TIMEOUT, mark, "Ленина selected")
        report("after Ctrl+F with Ленина in the box", said)

        mark = orca.mark()
        program.key("ctrl+shift+f")
        said = orca.wait_until(contains("Найти: text"), TIMEOUT, mark, "the find window's query")
        assert any("Поиск по справочнику frame" in u for u in said), said
        assert not any("&" in u for u in said), said
        report("on opening the find window", said)

        mark = orca.mark()
        program.type("побед")
        count = wait_for(lambda: program.find(pyatspi.ROLE_LABEL, "Найдено: 13"), "the count")
        report("after typing a query",
               orca.wait_until(contains("notification " + count.name), TIMEOUT, mark, count.name))

        mark = orca.mark()
        program.key("Down")
        results = program.find(pyatspi.ROLE_LIST, "Найденные улицы")
        first = results.getChildAtIndex(0).name
        said = orca.wait_until(contains(first), TIMEOUT, mark, "the first street found")
        assert any("Найденные улицы" in u for u in said), said
        report("on entering the list of streets found", said)

        # A typo: the count of the streets like it, then the heading with the first.
        program.close_find_window()
        program.focus_main_window()
        program.key("ctrl+shift+f")
        query = program.find(pyatspi.ROLE_TEXT, "Запрос")
        wait_for(lambda: query.getState().contains(pyatspi.STATE_FOCUSED), "the query's focus")
        program.key("ctrl+a")
        mark = orca.mark()
        program.type("пушкнна")
        count = wait_for(lambda: program.find(pyatspi.ROLE_LABEL,
                                              name_start="Ничего не найдено, похожих: "),
                         "the count of the near matches")
        report("after typing a typo",
               orca.wait_until(contains("notification " + count.name), TIMEOUT, mark, count.name))
        mark = orca.mark()
        program.key("Down")
        said = orca.wait_until(contains("Возможно, вы искали: Пушкина"), TIMEOUT, mark,
                               "the heading and the street meant")
        report("on entering the near matches", said)
        program.close_find_window()
        program.focus_main_window()
        mark = orca.mark()
        program.key("ctrl+shift+d")
        said = orca.wait_until(contains("Откуда"), TIMEOUT, mark, "the journey window's first field")
        assert any("Как доехать frame" in u for u in said), said
        report("on opening the journey window", said)
        journey = program.find(pyatspi.ROLE_FRAME, "Как доехать")
        to = program.find(pyatspi.ROLE_TEXT, "Куда", within=journey)
        program.key("Tab", "ctrl+a", "BackSpace")
        program.type("Свечной переулок")
        wait_for(lambda: text_of(to) == "Свечной переулок", "the street typed")
        program.key("Escape", "shift+Tab", "ctrl+a", "BackSpace")  # the list of streets closed
        mark = orca.mark()
        program.type("Каширская")
        program.key("Escape")
        options = program.find(pyatspi.ROLE_LIST, "Варианты", within=journey)
        wait_for(lambda: options.childCount == 5, "five options")
        # (Orca leaves the notification of the options unsaid while the
        # completer's list has the focus: the options are read in the list.)
        report("after typing both ends", orca.wait_until(contains("Каширская"), TIMEOUT, mark,
                                                         "the street chosen"))
        for key, index in [("Tab Tab Tab", 0), ("Down", 1)]:
            mark = orca.mark()
            program.key(*key.split())
            option = options.getChildAtIndex(index).name
            said = orca.wait_until(contains(option), TIMEOUT, mark, "option %d read whole" % (index + 1))
            report("on option %d" % (index + 1), said)
    finally:
        if program:
            program.stop()
        orca.stop()


def report(step, said):
    print("Orca %s: %s" % (step, " | ".join(said)), flush=True)


if __name__ == "__main__":
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    main(sys.argv[1], sys.argv[2])
