#!/usr/bin/python3
"""The class list read over the accessibility bus, as a screen reader reads it.

usage: gridcells.py SCHOOLMS MKDB

Runs the program on a private X server at 1366 x 768 with its own D-Bus session,
accessibility bus and (when installed) openbox, on a fresh demo database; logs in by
keys; opens 班级登记 and reads every cell of its grid through the Table interface
(GetAccessibleAt), before and after each refresh of the list: a sort by a heading, a
save of a new class, a delete, a query, the window closed and opened again. Each time every
row the grid has must hand out a cell for each column, reading the row's text, and
the cell found at the middle of a cell's place on the screen must be that cell.

Exits 77 (skipped) when Xvfb, dbus-daemon, the accessibility bus, xdotool or the
Python client pyatspi are missing; every process it starts is ended by its group."""
import os, shutil, signal, subprocess, sys, tempfile, time

SKIP = 77
procs = []


def spawn(cmd, **kw):
    p = subprocess.Popen(cmd, start_new_session=True, stdin=subprocess.DEVNULL, **kw)
    procs.append(p)
    return p


def end_all():
    for p in reversed(procs):
        try:
            os.killpg(p.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    for p in reversed(procs):
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)


def read_line(fd):
    out = b""
    with os.fdopen(fd, "rb") as f:
        while not out.endswith(b"\n"):
            c = f.read(1)
            if not c:
                break
            out += c
    return out.decode().strip()


def desktop(root):
    """Xvfb, a session bus with the accessibility bus on it, a window manager."""
    r, w = os.pipe()
    spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
          pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    os.environ["DISPLAY"] = ":" + read_line(r)
    r, w = os.pipe()
    spawn(["dbus-daemon", "--session", "--nofork", f"--print-address={w}"], pass_fds=(w,),
          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = read_line(r)
    os.environ["XDG_RUNTIME_DIR"] = os.path.join(root, "xdg")
    os.makedirs(os.environ["XDG_RUNTIME_DIR"], mode=0o700)
    os.environ.pop("QT_QPA_PLATFORM", None)
    spawn([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # What a screen reader does at its start: it tells the bus that one runs, and
    # programs started afterwards show themselves on it.
    wait(lambda: subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
         "variant:boolean:true"], capture_output=True).returncode == 0, 10)
    if shutil.which("openbox"):
        spawn(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)


def wait(fn, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        try:
            v = fn()
        except Exception:
            v = None
        if v:
            return v
        time.sleep(0.25)
    return None


def name(a):
    try:
        return a.name or ""
    except Exception:
        return ""


def text(a):
    try:
        return a.queryText().getText(0, -1)
    except Exception:
        return name(a)


def showing(a):
    s = a.getState()
    return s.contains(pyatspi.STATE_SHOWING)


def find(root, role, label=None):
    stack = [root]
    while stack:
        n = stack.pop()
        if n is None:
            continue
        if n.getRoleName() == role and (label is None or name(n) == label):
            return n
        if n.getRoleName() == "table":
            continue
        stack.extend(n.getChildAtIndex(i) for i in range(n.childCount))
    return None


def program(pid):
    d = pyatspi.Registry.getDesktop(0)
    for i in range(d.childCount):
        a = d.getChildAtIndex(i)
        if a is not None and a.get_process_id() == pid:
            return a
    return None


def window(pid, title):
    def f():
        app = program(pid)
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and name(w).startswith(title) and showing(w):
                return w
        return None
    return wait(f)


def click(a):
    x, y = middle(a)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=False)
    time.sleep(0.4)


# Buttons are clicked where they show: an action called over the bus would not be
# answered while the modal window it opens runs.
press = click


def keys(*ks):
    for k in ks:
        subprocess.run(["xdotool", "key", "--clearmodifiers", k], check=False)
        time.sleep(0.15)


def middle(a):
    e = a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height // 2


def unread(grid, names_column):
    """The rows as read, and every cell that reads wrong: handed out as nothing, reading
    nothing in the name column, or not the cell found at its own place."""
    t = grid.queryTable()
    comp = grid.queryComponent()
    rows, wrong = [], []
    for r in range(t.nRows):
        row = []
        for c in range(t.nColumns):
            cell = t.getAccessibleAt(r, c)
            if cell is None:
                wrong.append(f"{r},{c}: no cell")
                row.append("<none>")
                continue
            row.append(text(cell))
            if cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width <= 0:
                continue  # a hidden column
            x, y = middle(cell)
            there = comp.getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
            if there is None or text(there) != row[-1] or \
                    t.getRowAtIndex(there.getIndexInParent()) != r:
                wrong.append(f"{r},{c}: at its place reads {text(there) if there else None!r}")
        if not row[names_column]:
            wrong.append(f"{r}: no name")
        rows.append(row)
    return rows, wrong


class Unread(Exception):
    pass


def main():
    schoolms, mkdb = sys.argv[1:3]
    root = tempfile.mkdtemp(prefix="schoolms-reader-")
    try:
        desktop(root)
        here = os.path.join(root, "app")
        os.makedirs(os.path.join(here, "data"))
        os.makedirs(os.path.join(here, "home"))
        shutil.copy2(schoolms, here)
        subprocess.run([mkdb, "--demo", "--students", "30", os.path.join(here, "data", "school.vqd")],
                       check=True, capture_output=True)
        env = dict(os.environ, HOME=os.path.join(here, "home"))
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        log = open(os.path.join(root, "program.log"), "w")
        pid = spawn([os.path.join(here, os.path.basename(schoolms))], env=env, cwd=here,
                    stdout=log, stderr=subprocess.STDOUT).pid
        if not window(pid, "欢迎使用"):
            return "no login window"
        # The password field has the focus; Enter signs in.
        time.sleep(0.5)
        subprocess.run(["xdotool", "type", "--delay", "60", "9742"], check=False)
        keys("Return")
        main_window = window(pid, "禾鸣学校管理系统")
        if not main_window:
            return "login failed"
        press(find(main_window, "push button", "班级登记"))
        lst = window(pid, "班级登记")
        if not lst:
            return "no class list"
        grid = find(lst, "table")
        t = grid.queryTable()
        heads = [name(t.getColumnHeader(c)) for c in range(t.nColumns)]
        names = heads.index("班级名称")

        def check(step, expect=None):
            time.sleep(0.8)
            g = find(window(pid, "班级登记"), "table")
            rows, wrong = unread(g, names)
            if expect and not expect(rows):
                wrong.append("rows not as expected: " + repr([r[names] for r in rows]))
            print(f"{step}: {len(rows)} rows, {len(wrong)} wrong", flush=True)
            if wrong:
                raise Unread(step + ": " + "; ".join(wrong[:12]))
            return rows

        before = check("opened")
        if len(before) < 3:
            return f"too few classes: {len(before)}"
        # Sorted by 班级名称 from its heading: once one way, once the other.
        head = t.getColumnHeader(names)
        click(head)
        one = check("sorted", lambda rows: sorted(r[names] for r in rows) ==
                    sorted(r[names] for r in before))
        click(head)
        check("sorted back", lambda rows: [r[names] for r in rows] ==
              [r[names] for r in reversed(one)])
        # A new class saved from the entry window (its first field is 班级编号, then
        # 班级名称; Enter goes on from field to field).
        press(find(window(pid, "班级登记"), "push button", "增加"))
        entry = window(pid, "班级信息登记")
        if not entry:
            return "no entry window"
        time.sleep(0.5)
        edit = [a for a in walk(entry) if a.getRoleName() == "text"]
        field = next((e for e in edit if name(e).startswith("班级名称")), None)
        if field is None:
            return "no 班级名称 field: " + repr([name(e) for e in edit])
        field.queryComponent().grabFocus()
        time.sleep(0.3)
        subprocess.run(["xdotool", "type", "--delay", "80", "zz"], check=False)
        time.sleep(0.3)
        press(find(entry, "push button", "确定"))
        after_save = check("saved", lambda rows: len(rows) == len(before) + 1 and
                           "zz" in [r[names] for r in rows])
        told = window(pid, "提示信息")
        if not told:
            return "no word that the class was saved"
        press(find(told, "push button", "确定"))
        press(find(entry, "push button", "取消"))
        # The new class deleted again: the current row, after a question answered 确定.
        g = find(window(pid, "班级登记"), "table")
        gt = g.queryTable()
        at = next(r for r in range(gt.nRows) if text(gt.getAccessibleAt(r, names)) == "zz")
        click(gt.getAccessibleAt(at, names))
        press(find(window(pid, "班级登记"), "push button", "删除"))
        box = window(pid, "删除")
        if not box:
            return "no question before the delete"
        press(find(box, "push button", "确定"))
        check("deleted", lambda rows: len(rows) == len(after_save) - 1 and
              "zz" not in [r[names] for r in rows])
        # A query on 年段 by keys: its box ticked, Enter on to its edit, the year of the
        # first class typed; the classes of that year.
        years = heads.index("年段")
        year = before[0][years]
        press(find(window(pid, "班级登记"), "push button", "查询"))
        query = window(pid, "班级信息查询")
        if not query:
            return "no query window"
        click(find(query, "check box", "年段"))
        keys("Return")
        subprocess.run(["xdotool", "type", "--delay", "60", year], check=False)
        press(find(query, "push button", "确定"))
        check("queried", lambda rows: 0 < len(rows) < len(before) and
              {r[years] for r in rows} == {year})
        press(find(window(pid, "班级登记"), "push button", "退出"))
        time.sleep(0.6)
        press(find(main_window, "push button", "班级登记"))
        check("reopened", lambda rows: len(rows) == len(before))
        return None
    except Unread as e:
        return str(e)
    finally:
        end_all()
        shutil.rmtree(root, ignore_errors=True)


def walk(a, depth=30):
    out = [a]
    if depth and a.getRoleName() != "table":
        for i in range(a.childCount):
            c = a.getChildAtIndex(i)
            if c is not None:
                out.extend(walk(c, depth - 1))
    return out


BUS_LAUNCHER = next((p for p in ("/usr/libexec/at-spi-bus-launcher",
                                 "/usr/lib/at-spi2-core/at-spi-bus-launcher") if os.path.exists(p)), None)

if __name__ == "__main__":
    missing = [t for t in ("Xvfb", "dbus-daemon", "xdotool") if not shutil.which(t)]
    try:
        import pyatspi
    except ImportError:
        missing.append("pyatspi")
    if not BUS_LAUNCHER:
        missing.append("at-spi-bus-launcher")
    if missing:
        print("skipped: missing " + " ".join(missing))
        sys.exit(SKIP)
    problem = main()
    if problem:
        print("FAIL: " + problem)
        sys.exit(1)
    print("PASS")
