"""The window through AT-SPI, as a screen reader reads it: every control's
Russian name and label, the header's texts through the text interface, the
events that report the current street, the result of a search, and the
journey window's controls and options, each read whole. Each
test starts from the window as it opens (setUp), whatever the one before did.

    with-desktop.sh python3 atspi_window.py PROGRAM
"""

import sys
import unittest
import warnings

import pyatspi

from desktop import JOURNEY_TITLE, Program, text_of, wait_for


class Events:
    """The program's AT-SPI events of some types, as they arrive."""

    TYPES = ["object:text-changed", "object:property-change:accessible-name",
             "object:state-changed:focused", "object:state-changed:selected",
             "object:state-changed:showing", "object:children-changed", "focus:"]

    def __init__(self, app):
        self.app = app
        self.seen = []
        pyatspi.Registry.registerEventListener(self._on_event, *self.TYPES)

    def _on_event(self, event):
        if event.host_application != self.app:
            return
        # What the event says of its object, asked now, as a screen reader does.
        try:
            source = event.source
            gone = source.getState().contains(pyatspi.STATE_DEFUNCT)
            entry = (event.type, source.getRole(), source.name, event.detail1, event.any_data, gone)
        except Exception as error:  # the object no longer answers
            entry = (event.type, None, None, event.detail1, None, "gone: %s" % error)
        self.seen.append(entry)

    def mark(self):
        return len(self.seen)

    def since(self, mark):
        return self.seen[mark:]

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._on_event, *self.TYPES)


def gone(events):
    """The events whose object no longer answered when they were read.

    One is not counted: the current cell's focus leaving it for the list
    itself just before the list is rebuilt. It was sent while the cell
    existed; the rebuild removed the cell before the event could be read."""
    found = []
    for i, e in enumerate(events):
        if e[5] is False:
            continue
        following = events[i + 1] if i + 1 < len(events) else None
        handed_over = (e[0] == "object:state-changed:focused" and e[3] == 0 and following
                       and following[0] == "object:state-changed:focused" and following[3] == 1
                       and following[1] == pyatspi.ROLE_TABLE)
        if not handed_over:
            found.append(e)
    return found


class AtspiWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.program = Program(sys.argv[1])
        cls.events = Events(cls.program.app)
        # The counter over the whole list, as the program opens.
        cls.whole_list = text_of(cls.program.header()[1])

    @classmethod
    def tearDownClass(cls):
        cls.events.close()
        cls.program.stop()

    def setUp(self):
        """Every test starts as the program opens: the main window active,
        the search box empty, the whole list with its first street current,
        the focus in the list, the find and journey windows closed."""
        self.program.close_find_window()
        self.program.close_window(JOURNEY_TITLE)
        self.program.focus_main_window()
        counter = self.program.header()[1]
        table = self.find(pyatspi.ROLE_TABLE, "Название улицы")
        edit = self.find(pyatspi.ROLE_TEXT, "Название улицы")
        # The box's text selected and removed, then into the list, to its top.
        self.program.key("ctrl+f", "BackSpace", "Down", "Home")
        wait_for(lambda: text_of(edit) == "" and text_of(counter) == self.whole_list
                 and table.getState().contains(pyatspi.STATE_FOCUSED), "the opening state")

    def find(self, role, name=None):
        found = self.program.find(role, name)
        self.assertIsNotNone(found, "no %s named %r" % (pyatspi.Role(role), name))
        return found

    def test_1_names(self):
        # (role, accessible name) of every control a screen reader reaches.
        for role, name in [
                (pyatspi.ROLE_TABLE, "Название улицы"),
                (pyatspi.ROLE_TEXT, "Название улицы"),
                (pyatspi.ROLE_PUSH_BUTTON, "Очистить"),
                (pyatspi.ROLE_TEXT, "Месторасположение"),
                (pyatspi.ROLE_TEXT, "Проезд"),
                (pyatspi.ROLE_TEXT, "Описание"),
                (pyatspi.ROLE_PUSH_BUTTON, "Первая запись"),
                (pyatspi.ROLE_PUSH_BUTTON, "Предыдущая запись"),
                (pyatspi.ROLE_PUSH_BUTTON, "Следующая запись"),
                (pyatspi.ROLE_PUSH_BUTTON, "Последняя запись")]:
            with self.subTest(name=name):
                self.find(role, name)
        flame = self.find(pyatspi.ROLE_ANIMATION, "Пламя")
        self.assertEqual(flame.description, "Щелчок показывает сведения об авторах")

    def test_2_caption_labels_the_list(self):
        caption = self.find(pyatspi.ROLE_LABEL, " Название улицы:")
        table = self.find(pyatspi.ROLE_TABLE, "Название улицы")

        def targets(obj, relation):
            return [r.getTarget(i) for r in obj.getRelationSet()
                    if r.getRelationType() == relation for i in range(r.getNTargets())]
        self.assertIn(table, targets(caption, pyatspi.RELATION_LABEL_FOR))
        # (Qt's table interface reports no labelled-by relation of its own;
        # the list's name is the caption's words.)
        self.assertEqual(table.name, caption.name.strip().rstrip(":"))

    def test_3_header_texts(self):
        name, counter = self.program.header()
        for label in (name, counter):
            with self.subTest(label=label.name):
                self.assertIn("Text", pyatspi.listInterfaces(label))
                self.assertEqual(text_of(label), label.name)
        self.assertRegex(text_of(counter), r"^Запись 1 из \d+$")

    def test_4_next_reports_the_header_and_the_street(self):
        """With the list focused, "next" moves the street: the cell gets the
        focus, the name and the counter report new texts and names."""
        name, counter = self.program.header()
        before = (text_of(name), text_of(counter))
        mark = self.events.mark()
        self.program.click(self.find(pyatspi.ROLE_PUSH_BUTTON, "Следующая запись"))
        wait_for(lambda: text_of(counter).startswith("Запись 2 "), "record 2")
        street = text_of(name)
        self.assertNotEqual(street, before[0])

        def reported():
            seen = self.events.since(mark)
            return all(any(e[0] == kind and e[2] == label and e[5] is False for e in seen)
                       for kind, label in [
                           ("object:text-changed:insert", street),
                           ("object:text-changed:insert", text_of(counter)),
                           ("object:property-change:accessible-name", street),
                           ("object:property-change:accessible-name", text_of(counter)),
                           ("object:state-changed:focused", street)])
        wait_for(reported, "the events of the step")
        self.assertTrue(any(e[0] == "object:state-changed:focused" and e[1] == pyatspi.ROLE_TABLE_CELL
                            and e[2] == street and e[3] == 1 for e in self.events.since(mark)))

    def test_5_keys_in_the_list_focus_the_street(self):
        """Each way through the list gives the new current street's cell the focus."""
        name, counter = self.program.header()
        for key, record in [("Down", "2"), ("Tab", "3"), ("shift+Tab", "2"), ("Next", None),
                            ("Prior", "2"), ("End", None), ("Up", None), ("Home", "1")]:
            with self.subTest(key=key):
                before = text_of(counter)
                mark = self.events.mark()
                self.program.key(key)
                if record:
                    wait_for(lambda: text_of(counter).startswith("Запись %s " % record), "record " + record)
                else:
                    wait_for(lambda: text_of(counter) != before, "a step")
                street = text_of(name)
                wait_for(lambda: any(e[0] == "object:state-changed:focused" and e[2] == street
                                     and e[3] == 1 for e in self.events.since(mark)),
                         "the focus on " + street)

    def test_6_search_announces_the_matches(self):
        """Typing two letters: a notification says how many streets match and
        which is first; no event refers to an object that is already gone."""
        name, counter = self.program.header()
        mark = self.events.mark()
        self.program.key("ctrl+f")
        edit = self.find(pyatspi.ROLE_TEXT, "Название улицы")
        wait_for(lambda: edit.getState().contains(pyatspi.STATE_FOCUSED), "the search box's focus")
        self.program.type("Ле")
        wait_for(lambda: text_of(edit) == "Ле", "the typed text")
        wait_for(lambda: text_of(counter).startswith("Запись 1 из "), "the narrowed list")
        count = text_of(counter).split()[-1]
        expected = "Найдено %s, первая — %s" % (count, text_of(name))
        wait_for(lambda: any(e[0] == "object:state-changed:showing" and e[1] == pyatspi.ROLE_NOTIFICATION
                             and e[2] == expected for e in self.events.since(mark)),
                 "the notification " + expected)
        self.assertEqual(gone(self.events.since(mark)), [])
        # While the user types, the list's rows do not take the focus.
        self.assertFalse(any(e[0].startswith("object:state-changed:focused") and e[3] == 1
                             and e[1] == pyatspi.ROLE_TABLE_CELL for e in self.events.since(mark)))

    def test_7_clearing_from_the_list(self):
        """The clear button, clicked while the list has the focus, rebuilds the
        list under it: the first street's cell gets the focus, and again no
        event refers to a cell of the list as it was."""
        name, counter = self.program.header()
        table = self.find(pyatspi.ROLE_TABLE, "Название улицы")
        edit = self.find(pyatspi.ROLE_TEXT, "Название улицы")
        self.program.key("ctrl+f")
        wait_for(lambda: edit.getState().contains(pyatspi.STATE_FOCUSED), "the search box's focus")
        self.program.type("Ле")
        wait_for(lambda: text_of(edit) == "Ле" and text_of(counter) != self.whole_list,
                 "the narrowed list")
        self.program.key("Down")  # from the search box into the list
        wait_for(lambda: table.getState().contains(pyatspi.STATE_FOCUSED), "the list's focus")
        mark = self.events.mark()
        self.program.click(self.find(pyatspi.ROLE_PUSH_BUTTON, "Очистить"))
        wait_for(lambda: text_of(counter) == self.whole_list, self.whole_list)
        street = text_of(name)
        wait_for(lambda: any(e[0] == "object:state-changed:focused" and e[2] == street and e[3] == 1
                             for e in self.events.since(mark)), "the focus on " + street)
        self.assertEqual(gone(self.events.since(mark)), [])

    def test_8_selected_text_reads_whole(self):
        """Ctrl+F selects the box's whole text, and its one attribute run
        spans all of it: a screen reader that joins the runs reads "Ленина",
        not "Ленин"."""
        edit = self.find(pyatspi.ROLE_TEXT, "Название улицы")
        self.program.key("ctrl+f")
        self.program.type("Ленина")
        wait_for(lambda: text_of(edit) == "Ленина", "the typed text")
        self.program.key("Down", "ctrl+f")
        text = edit.queryText()
        wait_for(lambda: edit.getState().contains(pyatspi.STATE_FOCUSED)
                 and text.getNSelections() == 1, "the text selected")
        self.assertEqual(text.getSelection(0), (0, 6))
        for offset in range(6):
            with self.subTest(offset=offset):
                self.assertEqual(tuple(text.getAttributeRun(offset, False)[1:]), (0, 6))

    def open_find_window(self):
        """Opens the find window with Ctrl+Shift+F, its query emptied; returns the query."""
        self.program.key("ctrl+shift+f")
        query = wait_for(lambda: self.program.find(pyatspi.ROLE_TEXT, "Запрос"), "the query")
        wait_for(lambda: query.getState().contains(pyatspi.STATE_FOCUSED), "the query's focus")
        self.program.key("ctrl+a", "BackSpace")
        wait_for(lambda: text_of(query) == "", "an empty query")
        return query

    def test_9_find_window_names(self):
        """The find window's controls: the query labelled "Найти:" (no "&"),
        its clear button named, the check boxes, the list."""
        query = self.open_find_window()
        window = self.find(pyatspi.ROLE_FRAME, "Поиск по справочнику")
        label = self.program.find(pyatspi.ROLE_LABEL, "Найти:", within=window)
        self.assertIsNotNone(label)
        self.assertEqual(text_of(label), "Найти:")
        self.assertIn(query, [r.getTarget(i) for r in label.getRelationSet()
                              if r.getRelationType() == pyatspi.RELATION_LABEL_FOR
                              for i in range(r.getNTargets())])
        self.assertIsNotNone(self.program.find(pyatspi.ROLE_PUSH_BUTTON, "Очистить", within=query))
        for name in ["в названиях", "в местоположении", "в проезде", "в описаниях"]:
            with self.subTest(name=name):
                self.assertIsNotNone(self.program.find(pyatspi.ROLE_CHECK_BOX, name, within=window))
        self.assertIsNotNone(self.program.find(pyatspi.ROLE_LIST, "Найденные улицы", within=window))

    def test_10_find_window_says_the_count(self):
        """Each new count of the streets found is a notification; the count
        label shows it too."""
        self.open_find_window()
        mark = self.events.mark()
        self.program.type("побед")
        wait_for(lambda: any(e[0] == "object:state-changed:showing" and e[1] == pyatspi.ROLE_NOTIFICATION
                             and e[2] == "Найдено: 13" for e in self.events.since(mark)),
                 "the notification Найдено: 13")
        self.assertIsNotNone(self.find(pyatspi.ROLE_LABEL, "Найдено: 13"))

    def test_11_entering_the_results_reads_the_first(self):
        """Down from the query into the list: after the list's own focus, the
        first street found has the focus."""
        self.open_find_window()
        self.program.type("побед")
        wait_for(lambda: self.program.find(pyatspi.ROLE_LABEL, "Найдено: 13"), "the count")
        mark = self.events.mark()
        self.program.key("Down")

        def focused(role, name_start):
            return [i for i, e in enumerate(self.events.since(mark))
                    if e[0] == "object:state-changed:focused" and e[3] == 1 and e[1] == role
                    and e[2] and e[2].startswith(name_start)]
        wait_for(lambda: focused(pyatspi.ROLE_LIST_ITEM, "30-летия Победы — "), "the first result's focus")
        self.assertLess(focused(pyatspi.ROLE_LIST, "Найденные улицы")[0],
                        focused(pyatspi.ROLE_LIST_ITEM, "30-летия Победы — ")[-1])

    def test_12_journey_window_reads_each_option_whole(self):
        """The journey window's controls by name; typed ends give the options
        with no button pressed, the count is a notification, and each option
        that becomes current has the focus under its whole paragraph."""
        self.program.key("ctrl+shift+d")
        window = wait_for(lambda: self.program.find(pyatspi.ROLE_FRAME, JOURNEY_TITLE), "the window")
        fields = {}
        for name in ["Откуда", "Куда"]:
            fields[name] = wait_for(lambda: self.program.find(pyatspi.ROLE_TEXT, name, within=window),
                                    "the field " + name)
        for role, name in [(pyatspi.ROLE_PUSH_BUTTON, "Поменять местами"),
                           (pyatspi.ROLE_LIST, "Варианты"),
                           (pyatspi.ROLE_PUSH_BUTTON, "Копировать"),
                           (pyatspi.ROLE_PUSH_BUTTON, "Печать…")]:
            with self.subTest(name=name):
                self.assertIsNotNone(self.program.find(role, name, within=window))
        wait_for(lambda: fields["Откуда"].getState().contains(pyatspi.STATE_FOCUSED), "Откуда's focus")
        self.program.key("ctrl+a", "BackSpace")
        self.program.key("Tab", "ctrl+a", "BackSpace")
        self.program.type("Свечной переулок")
        self.program.key("Escape", "shift+Tab")  # the list of streets closed, back to Откуда
        wait_for(lambda: fields["Откуда"].getState().contains(pyatspi.STATE_FOCUSED), "Откуда's focus")
        mark = self.events.mark()
        self.program.type("Каширская")
        self.program.key("Escape")
        options = self.program.find(pyatspi.ROLE_LIST, "Варианты", within=window)
        wait_for(lambda: options.childCount == 5, "five options")
        first = options.getChildAtIndex(0).name
        self.assertTrue(first.startswith("1 пересадка: трамв. маршр. 5 от ост. \"Соцгород\""), first)
        self.assertTrue(first.endswith("до ост. \"Филармония\" (1 остановка)"), first)
        wait_for(lambda: any(e[0] == "object:state-changed:showing" and e[1] == pyatspi.ROLE_NOTIFICATION
                             and e[2] == "Вариантов: 5, лучший первым. " + first
                             for e in self.events.since(mark)), "the notification of the options")
        # Into the list and down it: each option has the focus under its whole text.
        mark = self.events.mark()
        self.program.key("Tab", "Tab", "Tab", "Down")
        second = options.getChildAtIndex(1).name
        for name in [first, second]:
            wait_for(lambda: any(e[0] == "object:state-changed:focused" and e[3] == 1
                                 and e[1] == pyatspi.ROLE_LIST_ITEM and e[2] == name
                                 for e in self.events.since(mark)), "the focus on " + name)
    def test_13_near_matches_under_their_heading(self):
        """A query no name holds: the count says how many streets are like
        it; the heading is in the list, not selectable, passed by the
        keyboard; the first street under it says the heading too."""
        self.open_find_window()
        mark = self.events.mark()
        self.program.type("пушкнна")
        results = self.find(pyatspi.ROLE_LIST, "Найденные улицы")
        heading = wait_for(lambda: results.getChildCount() > 1 and results.getChildAtIndex(0),
                           "the near matches")
        self.assertEqual(heading.name, "Возможно, вы искали:")
        for state in (pyatspi.STATE_SELECTABLE, pyatspi.STATE_FOCUSABLE):
            self.assertFalse(heading.getState().contains(state))
        expected = "Ничего не найдено, похожих: %d" % (results.getChildCount() - 1)
        wait_for(lambda: any(e[0] == "object:state-changed:showing" and e[1] == pyatspi.ROLE_NOTIFICATION
                             and e[2] == expected for e in self.events.since(mark)),
                 "the notification " + expected)
        mark = self.events.mark()
        self.program.key("Down")
        wait_for(lambda: any(e[0] == "object:state-changed:focused" and e[3] == 1
                             and e[1] == pyatspi.ROLE_LIST_ITEM and e[2]
                             and e[2].startswith("Возможно, вы искали: Пушкина — ")
                             for e in self.events.since(mark)), "the first near match's focus")


if __name__ == "__main__":
    # pyatspi asks for interfaces in ways its own library calls deprecated.
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    unittest.main(argv=sys.argv[:1], verbosity=2)
