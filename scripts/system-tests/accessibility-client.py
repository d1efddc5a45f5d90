# The workbench as an assistive-technology client sees it, over AT-SPI.
# Run by accessibility.sh on a private D-Bus session and X server, with the
# workbench already started; Debian's own python3, which has pyatspi.
#
# Every check is made and every failure listed before the exit status says
# whether any failed, so that one run tells all that is missing.
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME = "colorlist-workbench"
ROWS = 302
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    return ok


def states(obj):
    return set(obj.getState().getStates())


def role(obj):
    return obj.getRoleName()


def children(obj):
    return [obj.getChildAtIndex(i) for i in range(obj.childCount)]


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for app in children(desktop):
            if app is not None and app.name == APP_NAME:
                return app
        time.sleep(0.1)
    sys.exit(f"accessibility: no application {APP_NAME!r} on the AT-SPI bus")


def find(root, wanted, limit=2000):
    """The objects under root (itself included) for which wanted is true.
    Lists are not entered beyond their first items: the workbench's list
    has hundreds."""
    found, queue = [], [root]
    while queue and limit > 0:
        obj = queue.pop(0)
        limit -= 1
        if obj is None:
            continue
        if wanted(obj):
            found.append(obj)
        kids = obj.childCount
        if role(obj) == "list":
            kids = min(kids, 8)
        queue.extend(obj.getChildAtIndex(i) for i in range(kids))
    return found


def centre(obj):
    box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


# ---- Events ------------------------------------------------------------------

events = []


def on_event(event):
    try:
        name = event.source.name
        index = event.source.getIndexInParent()
    except Exception:
        name, index = "?", -1
    events.append((event.type, index, event.detail1, name))


def run_steps(steps, settle_ms=500, timeout_ms=15000):
    """Runs each step (an action and a test of the events it caused) in the
    AT-SPI event loop: the next step starts once the test holds and no more
    events came for a moment, or after the timeout, however loaded the
    machine. Returns the events caught after each action."""
    caught = []
    pending = list(steps)
    clock = {"waited": 0, "quiet": 0, "seen": 0}

    def start_next():
        events.clear()
        if not pending:
            pyatspi.Registry.stop()
            return False
        action, done = pending.pop(0)
        caught.append([])
        clock.update(waited=0, quiet=0, seen=0, done=done)
        action()
        return True

    def tick():
        caught[-1] = list(events)
        clock["waited"] += 100
        clock["quiet"] = 0 if len(events) != clock["seen"] else clock["quiet"] + 100
        clock["seen"] = len(events)
        settled = clock["done"](caught[-1]) and clock["quiet"] >= settle_ms
        if settled or clock["waited"] >= timeout_ms:
            return start_next()
        return True

    if start_next():
        GLib.timeout_add(100, tick)
        pyatspi.Registry.start()
    return caught


def dialog_shown(_):
    return any(w != main and role(w) in ("dialog", "frame", "window") for w in children(app))


def no_dialog(caught):
    return not dialog_shown(caught)


def selected_changes(step_events):
    return {(index, detail) for (kind, index, detail, _) in step_events
            if kind == "object:state-changed:selected"}


# ---- The main window and its list -------------------------------------------

app = find_app()
windows = children(app)
check(len(windows) >= 1, "the application has no window")
main = windows[0]
check(role(main) in ("frame", "window"), f"the main window's role is {role(main)!r}, not frame or window")

lists = [o for o in find(main, lambda o: role(o) == "list") if o.childCount == ROWS]
if not check(len(lists) == 1, f"no list with {ROWS} children (one per row) under the main window"):
    print("\n".join("accessibility: FAIL: " + f for f in failures), file=sys.stderr)
    sys.exit(1)
rows = lists[0]

first, last = rows.getChildAtIndex(0), rows.getChildAtIndex(ROWS - 1)
for i in (0, 1, 150, ROWS - 1):
    item = rows.getChildAtIndex(i)
    check(role(item) == "list item", f"item {i}'s role is {role(item)!r}")
    check(item.name.strip() != "" and f"РЯД:{i} " in item.name, f"item {i} is named {item.name!r}, not as shown")
    check(item.getIndexInParent() == i, f"item {i} says it is child {item.getIndexInParent()}")
check({pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE} <= states(first), "item 0 is not showing and visible")
check(pyatspi.STATE_SELECTED in states(first), "item 0 is not selected at the start")
check(pyatspi.STATE_SHOWING not in states(last), f"item {ROWS - 1}, out of view, is showing")


def no_markup_in_descriptions(where):
    for obj in find(main, lambda o: "<" in (o.description or "")):
        failures.append(f"{where}: the {role(obj)} {obj.name!r} has markup in its description: {obj.description!r}")


no_markup_in_descriptions("at the start")

# ---- Moves of the highlight: hover, End, Home --------------------------------

pyatspi.Registry.registerEventListener(
    on_event, "object:state-changed:selected", "object:state-changed:focused",
    "object:visible-data-changed", "object:property-change:accessible-value")

third = rows.getChildAtIndex(3)
x, y = centre(third)
label_x, label_y = centre(find(main, lambda o: role(o) == "label")[0])
def selects(row):
    return lambda caught: (row, 1) in selected_changes(caught)


hover, keys_end, keys_home = run_steps([
    (lambda: xdotool("mousemove", x, y), selects(3)),
    # The window takes the keys once clicked; the label there does nothing.
    (lambda: (xdotool("mousemove", label_x, label_y, "click", "1"), xdotool("key", "End")), selects(ROWS - 1)),
    (lambda: xdotool("key", "Home"), selects(0)),
])

check({(3, 1), (0, 0)} <= selected_changes(hover),
      f"hovering item 3 did not select it and unselect item 0: {sorted(selected_changes(hover))}")
no_markup_in_descriptions("after the hover showed a row's tool tip")

end_changes = selected_changes(keys_end)
check((ROWS - 1, 1) in end_changes, f"End did not select item {ROWS - 1}: {sorted(end_changes)}")
check(any(kind in ("object:visible-data-changed", "object:property-change:accessible-value")
          for (kind, _, _, _) in keys_end),
      f"scrolling to the end sent no event a client receives: {sorted({e[0] for e in keys_end})}")
home_changes = selected_changes(keys_home)
check({(0, 1), (ROWS - 1, 0)} <= home_changes,
      f"Home did not select item 0 and unselect item {ROWS - 1}: {sorted(home_changes)}")
check(pyatspi.STATE_SELECTED in states(rows.getChildAtIndex(0)), "item 0 is not selected after Home")
check(pyatspi.STATE_SELECTED not in states(rows.getChildAtIndex(ROWS - 1)),
      f"item {ROWS - 1} is still selected after Home")
check(pyatspi.STATE_FOCUSED in states(rows.getChildAtIndex(0)), "item 0 is not focused after Home")

print(f"accessibility: the main window and its list: {len(failures)} failure(s)")

# ---- Dialogs: every control has a name of its own -----------------------------

# What shows something without being worked: a colour sample or a help text
# must say what it shows.
SHOWING = {"label", "image", "static", "document text", "document frame", "paragraph"}
INTERACTIVE = {"push button", "text", "entry", "combo box", "check box", "spin button", "radio button",
               "toggle button", "slider", "list", "password text", "page tab"}


def name_problem(name):
    name = (name or "").strip()
    if not name:
        return "no name"
    if name.strip(".… ") == "":
        return f"the name {name!r}, which says nothing"
    if name.replace(",", "").replace(".", "").isdigit():
        return f"the bare number {name!r} as its name"
    return None


def shown_as(obj):
    """What the control shows, to tell one unnamed control from another."""
    try:
        text = obj.queryText().getText(0, -1)
    except NotImplementedError:
        return ""
    return f" (showing {text!r})" if text else ""


def check_dialog(title_hint, open_it):
    run_steps([(open_it, dialog_shown)])
    dialogs = [w for w in children(app) if role(w) in ("dialog", "frame", "window") and w != main]
    if not check(dialogs, f"{title_hint} did not open"):
        return
    dialog = dialogs[-1]
    controls = find(dialog, lambda o: role(o) in INTERACTIVE | SHOWING and o != dialog
                    and pyatspi.STATE_SHOWING in states(o))
    seen = {}
    for obj in controls:
        problem = name_problem(obj.name)
        if problem:
            failures.append(f"{title_hint} {dialog.name!r}: the {role(obj)} at child "
                            f"{obj.getIndexInParent()} of {obj.parent.name or role(obj.parent)!r}"
                            f"{shown_as(obj)} has {problem}")
        elif role(obj) in SHOWING:
            continue  # a caption may repeat a field's name: it is that field's label
        elif obj.name in seen:
            failures.append(f"{title_hint} {dialog.name!r}: the {role(obj)} {obj.name!r} has the same name "
                            f"as a {seen[obj.name]}")
        else:
            seen[obj.name] = role(obj)
    run_steps([(lambda: xdotool("key", "Escape"), no_dialog)])
    still = [w for w in children(app) if w != main and role(w) in ("dialog", "frame", "window")]
    check(not still, f"{title_hint} did not close on Escape")


row_x, row_y = centre(rows.getChildAtIndex(1))
check_dialog("the row edit dialog", lambda: xdotool("mousemove", row_x, row_y, "click", "1"))
# Without a window manager the closed dialog leaves the keyboard nowhere: a
# click on the label gives it back to the main window.
check_dialog("the style dialog",
             lambda: (xdotool("mousemove", label_x, label_y, "click", "1"), xdotool("key", "ctrl+e")))

if failures:
    print("\n".join("accessibility: FAIL: " + f for f in failures), file=sys.stderr)
    sys.exit(1)
print(f"accessibility: the main window, its list of {ROWS} rows, its highlight moves and both dialogs read right")
