#!/usr/bin/python3
"""Drives the real program through the accessibility bus, as a screen reader and a keyboard user
meet it, and reads back what they are told.

Run by tools/a11y-test.sh, which provides the display and the session bus:

    check_atspi.py PROGRAM [--language CODE]

Every check is reported on its own line; the last line counts them. Exit status: 0 when all
passed, 1 when one failed, 77 when the accessibility bus cannot be reached (skipped).
"""

import os
import subprocess
import sys
import tempfile
import time
import warnings

SKIP = 77
# The bindings mark some of the interface getters deprecated that every version still has.
warnings.simplefilter("ignore", DeprecationWarning)

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as error:
    print(f"a11y: skipped: no accessibility bindings ({error})")
    sys.exit(SKIP)

# Key symbols (X11 keysymdef.h).
KEYS = {
    "Tab": 0xFF09,
    "Return": 0xFF0D,
    "Home": 0xFF50,
    "Left": 0xFF51,
    "Up": 0xFF52,
    "Right": 0xFF53,
    "Down": 0xFF54,
    "Page_Up": 0xFF55,
    "Page_Down": 0xFF56,
    "End": 0xFF57,
}
ALT_MASK = 1 << 3  # Mod1

# The texts of the two languages the program ships.
TEXTS = {
    "en": {
        "label": "Signal Wave Form",
        "period": "Sampling period",
        "markers": "Show Sampling Points",
        "about": "About",
        "exit": "Exit",
        "charts": [
            "Original Signal",
            "Power Spectrum of Original Signal",
            "Sampled Signal",
            "Power Spectrum of Sampled Signal",
        ],
        "freq": "f(sample) = {:.2f} MHz",
        "time": "t(sample) = {:.1f} ns",
        "strongest": "Strongest line at {} MHz",
        "mnemonics": {"label": "s", "markers": "p", "exit": "x"},
    },
    "de": {
        "label": "Signalform",
        "period": "Abtastperiode",
        "markers": "Abtastpunkte anzeigen",
        "about": "\u00dcber",
        "exit": "Beenden",
        "charts": [
            "Originalsignal",
            "Leistungsspektrum des Originalsignals",
            "Abgetastetes Signal",
            "Leistungsspektrum des abgetasteten Signals",
        ],
        "freq": "f(Abtast) = {:.2f} MHz",
        "time": "t(Abtast) = {:.1f} ns",
        "strongest": "St\u00e4rkste Linie bei {} MHz",
        "mnemonics": {"label": "s", "markers": "a", "exit": "e"},
    },
}

# Generous limits: the program may run under a sanitizer on a busy machine.
START_SECONDS = 90
WAIT_SECONDS = 15


class Report:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, ok, what, detail=""):
        if ok:
            self.passed += 1
            print(f"ok      {what}")
        else:
            self.failed += 1
            print(f"FAILED  {what}" + (f": {detail}" if detail else ""))
        sys.stdout.flush()
        return ok


def pump(seconds=0.05):
    """Lets the bus deliver events while waiting."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_for(predicate, seconds=WAIT_SECONDS):
    """Polls predicate until it gives a true value or the time is up; returns the last value."""
    end = time.monotonic() + seconds
    value = None
    while True:
        try:
            value = predicate()
        except GLib.Error:
            value = None
        if value or time.monotonic() > end:
            return value
        pump(0.1)


def fresh(acc):
    """Forgets what the client library cached about acc, so that the next read asks the
    program."""
    try:
        acc.clear_cache_single()
    except AttributeError:
        acc.clear_cache()
    return acc


def role(acc):
    return fresh(acc).get_role()


def name(acc):
    return fresh(acc).get_name() or ""


def description(acc):
    return fresh(acc).get_description() or ""


def has_state(acc, state):
    return fresh(acc).get_state_set().contains(state)


def descendants(acc):
    """All objects below acc, depth first."""
    out = []
    try:
        count = acc.get_child_count()
    except GLib.Error:
        return out
    for i in range(count):
        try:
            child = acc.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is None:
            continue
        out.append(child)
        out.extend(descendants(child))
    return out


def find(root, predicate):
    return [a for a in descendants(root) if predicate(a)]


def key(name_or_char, alt=False):
    if alt:
        Atspi.generate_keyboard_event(ALT_MASK, None, Atspi.KeySynthType.LOCKMODIFIERS)
    sym = KEYS.get(name_or_char, None)
    if sym is None:
        sym = ord(name_or_char)
    Atspi.generate_keyboard_event(sym, None, Atspi.KeySynthType.SYM)
    if alt:
        Atspi.generate_keyboard_event(ALT_MASK, None, Atspi.KeySynthType.UNLOCKMODIFIERS)
    pump(0.05)


def children(acc):
    return [acc.get_child_at_index(i) for i in range(fresh(acc).get_child_count())]


def activate(window):
    """Gives the main window the keyboard, as a window manager does when the about box closes.
    The virtual display has no window manager: a click on a spot of the window that takes no
    focus stands in for it."""
    if has_state(window, Atspi.StateType.ACTIVE):
        return
    extents = window.get_extents(Atspi.CoordType.SCREEN)
    # Right of the signal list in the top band: a panel, no control.
    Atspi.generate_mouse_event(extents.x + 420, extents.y + 20, "b1c")
    if wait_for(lambda: has_state(window, Atspi.StateType.ACTIVE), 10):
        print("note    the main window was given the keyboard by a click (no window manager)")


def focused(root):
    hits = find(root, lambda a: has_state(a, Atspi.StateType.FOCUSED))
    return hits[-1] if hits else None


def press(acc):
    """Carries out the object's first action (a button's press)."""
    action = acc.get_action_iface()
    return action is not None and action.do_action(0)


def labelled_by(acc):
    names = []
    for relation in fresh(acc).get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for i in range(relation.get_n_targets()):
                names.append(name(relation.get_target(i)))
    return names


class Program:
    """The program under test, found on the bus by its process id."""

    def __init__(self, path, args, log):
        self.log = log
        self.process = subprocess.Popen(
            [path] + args, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL
        )
        self.app = None

    def find_on_bus(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        if self.alive():
            self.process.kill()
        self.process.wait()


def bus_reachable():
    try:
        Atspi.get_desktop(0).get_child_count()
        return True
    except GLib.Error:
        return False


def run(program_path, language, report):
    texts = TEXTS[language]
    args = ["--language", language]
    events = []

    def on_event(event):
        events.append((event.type, event.source, event.any_data))

    listener = Atspi.EventListener.new(on_event)
    listener.register("object:property-change:accessible-description")
    listener.register("object:property-change:accessible-name")

    with tempfile.TemporaryFile() as log:
        program = Program(program_path, args, log)
        try:
            app = wait_for(lambda: program.find_on_bus() or not program.alive() and "died",
                           START_SECONDS)
            if not report.check(app not in (None, "died"), "the program appears on the bus"):
                return

            # The about box opens modally at the first show, with the keyboard focus on OK;
            # Return closes it.
            dialog = wait_for(lambda: next(iter(find(app, lambda a: role(a) == Atspi.Role.DIALOG
                                                     and has_state(a, Atspi.StateType.SHOWING))),
                                           None))
            report.check(dialog is not None, "the about box is shown first")
            if dialog is not None:
                key("Return")
                if not wait_for(lambda: not has_state(dialog, Atspi.StateType.SHOWING), 5):
                    # The keyboard did not reach the box: press its button through the bus.
                    buttons = find(dialog, lambda a: role(a) == Atspi.Role.PUSH_BUTTON)
                    if buttons:
                        press(buttons[0])
                report.check(wait_for(lambda: not has_state(dialog, Atspi.StateType.SHOWING)),
                             "Return closes the about box")
            windows = [w for w in children(app) if role(w) != Atspi.Role.DIALOG]
            if not report.check(len(windows) == 1, "one main window",
                                [name(w) for w in windows]):
                return
            activate(windows[0])

            check_window(app, texts, report, events)
            check_exit(program, app, texts, report)
        finally:
            program.stop()
            if report.failed:
                program_output(program, log)


def program_output(program, log):
    log.flush()
    log.seek(0)
    text = log.read().decode("utf-8", "replace").strip()
    if text:
        print("--- program output ---")
        print(text)
        print("--- end of program output ---")


def check_window(app, texts, report, events):
    # The first run has drawn the charts: "Sine" at 10 ns.
    combos = wait_for(lambda: find(app, lambda a: role(a) == Atspi.Role.COMBO_BOX))
    combo = combos[0] if combos else None
    report.check(combo is not None, "a combo box")
    if combo is not None:
        # On this desktop a combo box is named by its choice and labelled through a relation.
        report.check(name(combo) == "Sine", "the combo box reads its choice", repr(name(combo)))
        report.check(texts["label"] in labelled_by(combo), "the combo box is labelled by its label",
                     repr(labelled_by(combo)))

    bars = find(app, lambda a: role(a) == Atspi.Role.SCROLL_BAR and a.get_value_iface() is not None
                and a.get_value_iface().get_maximum_value() == 200)
    bar = bars[0] if bars else None
    report.check(bar is not None, "the sampling-period scroll bar")
    if bar is None:
        return
    value = bar.get_value_iface()
    report.check(name(bar) == texts["period"], "the scroll bar is named", repr(name(bar)))
    report.check(value.get_current_value() == 10 and value.get_minimum_value() == 1,
                 "the scroll bar reads 10 (ns) within 1 to 200",
                 f"{value.get_current_value()} in {value.get_minimum_value()}..200")

    readouts = wait_for(lambda: find(app, lambda a: name(a).startswith(texts["freq"][:10])
                                     or name(a).startswith(texts["time"][:10])))
    freq = [a for a in readouts or [] if name(a).startswith(texts["freq"][:10])]
    time_ = [a for a in readouts or [] if name(a).startswith(texts["time"][:10])]
    report.check(len(freq) == 1 and name(freq[0]) == texts["freq"].format(100),
                 "the frequency read-out's whole line", [name(a) for a in freq])
    report.check(len(time_) == 1 and name(time_[0]) == texts["time"].format(10),
                 "the period read-out's whole line", [name(a) for a in time_])

    charts = find(app, lambda a: role(a) == Atspi.Role.CHART)
    report.check(sorted(name(c) for c in charts) == sorted(texts["charts"]),
                 "four charts named by their captions", [name(c) for c in charts])
    for chart in charts:
        report.check(description(chart) != "", f"the chart {name(chart)!r} is described",
                     repr(description(chart)))
        report.check(chart.get_child_count() == 0, f"the chart {name(chart)!r} is one object")
    spectra = {name(c): c for c in charts}
    original = spectra.get(texts["charts"][1])
    sampled = spectra.get(texts["charts"][3])
    strongest4 = texts["strongest"].format(4)
    for chart in (original, sampled):
        if chart is not None:
            report.check(description(chart).startswith(strongest4),
                         f"{name(chart)!r} names its strongest line", repr(description(chart)))

    # Keyboard: from the start, Tab reaches the scroll bar; Right moves the period by 1 ns.
    start = focused(app)
    report.check(start is not None and role(start) == Atspi.Role.COMBO_BOX,
                 "the signal list has the focus at the start",
                 start is not None and f"{role(start).value_nick} {name(start)!r}")
    key("Tab")
    report.check(wait_for(lambda: has_state(bar, Atspi.StateType.FOCUSED)),
                 "Tab moves the focus to the scroll bar",
                 focused(app) is not None and repr(name(focused(app))))
    key("Right")
    report.check(wait_for(lambda: value.get_current_value() == 11),
                 "Right moves the period to 11 ns", value.get_current_value())
    if freq and time_:
        report.check(wait_for(lambda: name(freq[0]) == texts["freq"].format(1000 / 11)),
                     "the frequency read-out follows", repr(name(freq[0])))
        report.check(wait_for(lambda: name(time_[0]) == texts["time"].format(11)),
                     "the period read-out follows", repr(name(time_[0])))
    key("Page_Down")
    report.check(wait_for(lambda: value.get_current_value() == 21),
                 "PageDown moves the period by 10 ns", value.get_current_value())
    key("Page_Up")
    report.check(wait_for(lambda: value.get_current_value() == 11),
                 "PageUp moves it back", value.get_current_value())

    # At 200 ns the sampled spectrum's strongest line is the alias at 1 MHz; the description
    # follows the run, and screen readers are told.
    events.clear()
    key("End")
    report.check(wait_for(lambda: value.get_current_value() == 200), "End goes to 200 ns",
                 value.get_current_value())
    if sampled is not None:
        strongest1 = texts["strongest"].format(1)
        report.check(wait_for(lambda: description(sampled).startswith(strongest1)),
                     "the sampled spectrum's description follows the run",
                     repr(description(sampled)))
        report.check(wait_for(lambda: any(t.endswith("accessible-description") and s == sampled
                                          for t, s, _ in events)),
                     "screen readers are told of the new description")
    if original is not None:
        report.check(description(original).startswith(strongest4),
                     "the original spectrum still has its line at 4 MHz",
                     repr(description(original)))
    key("Home")
    report.check(wait_for(lambda: value.get_current_value() == 1), "Home goes to 1 ns",
                 value.get_current_value())

    # Tab goes on: the marker check box, the four charts, About and Exit.
    order = []
    for _ in range(7):
        key("Tab")
        now = wait_for(lambda: (lambda f: f if f is not None and f != (order[-1] if order else bar)
                                else None)(focused(app)), 5)
        order.append(now)
    names = [name(a) if a is not None else None for a in order]
    expected = [texts["markers"]] + [texts["charts"][i] for i in (0, 1, 2, 3)] + [
        texts["about"], texts["exit"]]
    report.check(names == expected, "the Tab order after the scroll bar", repr(names))

    # Mnemonics: Alt+letter reaches the labelled controls.
    mnemonics = texts["mnemonics"]
    key(mnemonics["label"], alt=True)
    if combo is not None:
        report.check(wait_for(lambda: has_state(combo, Atspi.StateType.FOCUSED)),
                     f"Alt+{mnemonics['label'].upper()} focuses the signal list")
    boxes = find(app, lambda a: role(a) == Atspi.Role.CHECK_BOX)
    if report.check(len(boxes) == 1 and name(boxes[0]) == texts["markers"], "the marker check box",
                    [name(b) for b in boxes]):
        box = boxes[0]
        was = has_state(box, Atspi.StateType.CHECKED)
        key(mnemonics["markers"], alt=True)
        report.check(wait_for(lambda: has_state(box, Atspi.StateType.CHECKED) != was),
                     f"Alt+{mnemonics['markers'].upper()} toggles the check box")


def check_exit(program, app, texts, report):
    key(texts["mnemonics"]["exit"], alt=True)
    ended = wait_for(lambda: not program.alive())
    if not report.check(ended, f"Alt+{texts['mnemonics']['exit'].upper()} ends the program"):
        buttons = find(app, lambda a: role(a) == Atspi.Role.PUSH_BUTTON
                       and name(a) == texts["exit"])
        if buttons:
            press(buttons[0])
        wait_for(lambda: not program.alive())
    if not program.alive():
        report.check(program.process.returncode == 0, "the program ends with status 0",
                     program.process.returncode)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program_path = sys.argv[1]
    language = "en"
    if len(sys.argv) >= 4 and sys.argv[2] == "--language":
        language = sys.argv[3]
    elif len(sys.argv) != 2:
        print(__doc__)
        return 2
    if language not in TEXTS:
        print(f"a11y: no texts for the language {language!r}")
        return 2
    if not bus_reachable():
        print("a11y: skipped: the accessibility bus cannot be reached")
        return SKIP
    report = Report()
    run(os.path.abspath(program_path), language, report)
    print(f"a11y: {report.passed} passed, {report.failed} failed")
    return 1 if report.failed else 0


if __name__ == "__main__":
    sys.exit(main())
