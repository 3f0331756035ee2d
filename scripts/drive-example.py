#!/usr/bin/env python3
"""Installs the example package under Wine and uninstalls it again, the way a person would:
keys and clicks through xdotool on the real windows, a screenshot of every step, and a report
of what the installation and the uninstaller left on the machine.

    drive-example.py OUT [--interactive | --check]

OUT holds brisomel-setup-x64.exe; the Wine environment is the one named by
BRISOMEL_WINE_DIR (started by cmake/wine-env.sh). The wizard's controls are found by their IDs
(setup/wizard/WizardControlIds.h) through the program BRISOMEL_FIND_CONTROL names
(tests/wine/example/FindControl.cpp in the win64 tree). The screenshots land in OUT/screenshots
(with the contact sheet index.png), the report in OUT/report.html, the pictures for the
README in OUT/readme. Every screenshot is checked: not blank, and different from the one
before. With --interactive a person clicks through the wizard; the report follows when setup
ends. With --check it is a test: it installs twice over itself, closes the clock in between,
keeps a file of the user's own in the install folder, and fails unless each step left exactly
what it should."""

import html
import json
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = pathlib.Path(sys.argv[1]).resolve()
INTERACTIVE = "--interactive" in sys.argv
CHECK = "--check" in sys.argv
WINE_DIR = pathlib.Path(os.environ["BRISOMEL_WINE_DIR"])
DISPLAY = (WINE_DIR / "display").read_text().strip()
PREFIX = WINE_DIR / "prefix"
SHOTS = OUT / "screenshots"
README_IMAGES = OUT / "readme"
WINE_RUN = str(ROOT / "cmake" / "wine-run.sh")

WIZARD_TITLE = "Установка программы Brisomel"
UNINSTALL_TITLE = "Удаление программы .*"
CLOCK_TITLE = "Brisomel"
INSTALL_DIR = PREFIX / "drive_c" / "Program Files" / "Brisomel"
RUN_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Run"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brisomel"
INSTALLED_FILES = ("Brisomel.exe", "Chk.dll", "Uninstall.exe", "Uninstall.ini")
WINDOWS_INSTALL_DIR = r"C:\Program Files\Brisomel"
PROGRAM_TARGET = WINDOWS_INSTALL_DIR + r"\Brisomel.exe"
UNINSTALL_TARGET = WINDOWS_INSTALL_DIR + r"\Uninstall.exe"
PROGRAM_GROUP = "Brisomel"

# The wizard's window class and the file that numbers its controls.
WIZARD_CLASS = "BrisomelSetupForm"
WIZARD_CONTROL_IDS = ROOT / "setup" / "wizard" / "WizardControlIds.h"
NAVY = (0, 0, 128)
WHITE = (255, 255, 255)

failures = []


def expect(condition, what):
    print(f"  {'ok  ' if condition else 'FAIL'} {what}")
    if not condition:
        failures.append(what)


def until(condition, timeout, interval=0.2):
    """Polls condition until it holds or timeout seconds have passed; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


# X windows ----------------------------------------------------------------------------------

def env():
    return dict(os.environ, DISPLAY=DISPLAY)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], env=env(), capture_output=True, text=True).stdout


def windows_named(pattern):
    """Visible windows whose whole name matches pattern. Each window's UTF-8 name is compared
    here: xdotool's own search reads the legacy name, which Wine fills with "?" for Cyrillic
    letters when the system lacks Wine's locale."""
    found = []
    for window in xdotool("search", "--onlyvisible", "--name", "").split():
        if re.fullmatch(pattern, xdotool("getwindowname", window).strip()):
            found.append(window)
    return found


def find_window(pattern, timeout=60, other_than=(), interval=0.2):
    windows = until(lambda: [w for w in windows_named(pattern) if w not in other_than], timeout,
                    interval)
    if not windows:
        raise SystemExit(f"no window named {pattern!r} appeared within {timeout} s")
    return windows[-1]


def wait_gone(window, timeout=60):
    if not until(lambda: window not in xdotool("search", "--onlyvisible", "--name", "").split(),
                 timeout):
        raise SystemExit(f"the window {window} is still there after {timeout} s")


def geometry(window):
    values = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def control_id(name):
    match = re.search(rf"\b{name} = (\d+),", WIZARD_CONTROL_IDS.read_text())
    if not match:
        raise SystemExit(f"{WIZARD_CONTROL_IDS} names no control {name}")
    return match.group(1)


def wizard_control(name):
    """Screen rectangle (left, top, right, bottom) of one of the wizard's controls, shown or
    not, found by its ID by a program inside Wine: X knows nothing of the controls."""
    last = None

    def look():
        nonlocal last
        last = subprocess.run([WINE_RUN, os.environ["BRISOMEL_FIND_CONTROL"], WIZARD_CLASS,
                               control_id(name)], env=env(), capture_output=True, text=True)
        # Wine may write its own notes around the answer.
        found = re.findall(r"^(-?\d+) (-?\d+) (-?\d+) (-?\d+)\r?$", last.stdout, re.M)
        return found if last.returncode == 0 else []

    # On a busy machine one look once came back empty right after the wizard's window showed
    # (CI, the second installation): a miss is looked at again for a while before it counts.
    found = until(look, 30, interval=0.5)
    if not found:
        raise SystemExit(f"the wizard's control {name} was not found (exit code "
                         f"{last.returncode}): {last.stdout} {last.stderr}")
    return tuple(int(value) for value in found[-1])


def wizard_controls():
    """The wizard's controls as its user sees them, by the name of their ID: text, visible,
    enabled, checked; read inside Wine by the same program. Empty when there is no wizard."""
    result = subprocess.run([WINE_RUN, os.environ["BRISOMEL_FIND_CONTROL"], WIZARD_CLASS],
                            env=env(), capture_output=True, text=True)
    names = {int(number): name for name, number in
             re.findall(r"\b(\w+) = (\d+),", WIZARD_CONTROL_IDS.read_text())}
    controls = {}
    for line in result.stdout.splitlines():
        if line.startswith("{"):
            control = json.loads(line)
            controls[names.get(control["id"], str(control["id"]))] = control
    return controls


def page_faults(expected):
    """What on the wizard is not as `expected` says: {control name: {field: value}}. A list
    of faults, empty when the wizard shows the page."""
    controls = wizard_controls()
    if not controls:
        return ["the wizard's controls cannot be read"]
    faults = []
    for name, fields in expected.items():
        control = controls.get(name)
        if control is None:
            faults.append(f"the wizard has no control {name}")
            continue
        for field, value in fields.items():
            if control[field] != value:
                faults.append(f"{name}.{field} is {control[field]!r}, not {value!r}")
    return faults


# The pages of the example's wizard, by what their controls show.
NEXT = "Далее ->"


def middle_page(title, next_enabled=True, back_enabled=True, next_text=NEXT):
    return {"HeaderTitle": {"text": title, "visible": True},
            "NextButton": {"text": next_text, "visible": True, "enabled": next_enabled},
            "BackButton": {"visible": True, "enabled": back_enabled},
            "CancelButton": {"visible": True, "enabled": True}}


PAGES = {
    "welcome": {"WelcomePage": {"visible": True}, "HeaderTitle": {"visible": False},
                "NextButton": {"text": NEXT, "enabled": True},
                "BackButton": {"enabled": False}},
    "licence": {**middle_page("Прочитайте лицензионное соглашение.", next_enabled=False,
                              back_enabled=False),
                "LicensePage": {"visible": True},
                "AcceptRadio": {"visible": True, "checked": False},
                "DeclineRadio": {"visible": True, "checked": True}},
    "licence-accepted": {**middle_page("Прочитайте лицензионное соглашение.",
                                       back_enabled=False),
                         "AcceptRadio": {"checked": True}, "DeclineRadio": {"checked": False}},
    "folder": {**middle_page("Выберите директорию для инсталяции."),
               "FolderPage": {"visible": True},
               "FolderEdit": {"visible": True, "text": WINDOWS_INSTALL_DIR}},
    "shortcuts": {**middle_page("Выберите программную группу и дополнительные ярлыки."),
                  "ShortcutsPage": {"visible": True},
                  "GroupEdit": {"visible": True, "text": PROGRAM_GROUP},
                  "DesktopCheck": {"visible": True, "checked": True}},
    "ready": {**middle_page("Все готово для начала инсталяции.", next_text="Установить"),
              "ReadyPage": {"visible": True}, "SummaryMemo": {"visible": True}},
    "finish": {"NextButton": {"text": "Готово", "visible": True, "enabled": True},
               "HeaderTitle": {"visible": False}, "CancelButton": {"visible": False},
               "BackButton": {"visible": False}},
}


def shows_page(page):
    """A `shows` check for screenshot(): the wizard's controls are those of the page."""
    def check(frame):
        return not page_faults(PAGES[page])
    check.faults = lambda: page_faults(PAGES[page])
    return check


class WizardPlaces:
    """The points of the wizard the driver clicks or looks at, from its controls' places."""

    def __init__(self):
        left, top, right, bottom = wizard_control("AcceptRadio")
        self.accept = (left + 6, (top + bottom) // 2)  # the radio's circle: "Принимаю"
        # White on the middle pages, the page's own colour on the welcome and finish pages;
        # above the header texts.
        left, top, right, _ = wizard_control("HeaderPanel")
        self.header_band = ((left + right) // 2, top + 5)
        # Navy once a file is written.
        left, top, _, bottom = wizard_control("ProgressPanel")
        self.progress_bar = (left + 10, (top + bottom) // 2)


def press(window, key):
    xdotool("windowfocus", "--sync", window)
    xdotool("key", key)


def click(x, y):
    xdotool("mousemove", str(x), str(y), "click", "1")


# The screen ---------------------------------------------------------------------------------

class Frame:
    """One capture of the whole screen, as RGB bytes."""

    def __init__(self, ppm):
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        self.width, self.height, depth = (int(v) for v in match.groups())
        if depth != 255:
            raise SystemExit(f"unexpected screen capture depth {depth}")
        self.ppm = ppm
        self.pixels = ppm[match.end():]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def colours(self, box=None, step=7):
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(x0, 0), max(y0, 0)
        x1, y1 = min(x1, self.width), min(y1, self.height)
        return {self.pixel(x, y) for y in range(y0, y1, step) for x in range(x0, x1, step)}

    def changed_pixels(self, other, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(x0, 0), max(y0, 0)
        x1, y1 = min(x1, self.width), min(y1, self.height)
        changed = 0
        for y in range(y0, y1):
            start, end = 3 * (y * self.width + x0), 3 * (y * self.width + x1)
            a, b = self.pixels[start:end], other.pixels[start:end]
            if a != b:
                changed += sum(a[i:i + 3] != b[i:i + 3] for i in range(0, end - start, 3))
        return changed

    def save(self, path):
        subprocess.run(["convert", "ppm:-", str(path)], input=self.ppm, check=True)


def grab():
    ppm = subprocess.run(["import", "-display", DISPLAY, "-window", "root", "-depth", "8", "ppm:-"],
                         capture_output=True, check=True).stdout
    return Frame(ppm)


# A shot must show something new: a blinking caret alone is not, nor a few pixels of a
# window that did not change its page.
MIN_CHANGED_PIXELS = 150
shots = []  # (file name, caption)
last_frame = None


def box_of(window):
    x, y, width, height = geometry(window)
    return x, y, x + width, y + height


def is_blank(frame, box=None):
    """Fewer than four colours in the box (the whole screen without one)."""
    return len(frame.colours(box, step=3 if box else 7)) < 4


def is_new(frame, box=None):
    return last_frame is None or frame.changed_pixels(last_frame, box) >= MIN_CHANGED_PIXELS


def keep(frame, name, caption, box=None):
    global last_frame
    SHOTS.mkdir(parents=True, exist_ok=True)
    file_name = f"{len(shots) + 1:02d}-{name}.png"
    frame.save(SHOTS / file_name)
    where = " inside its window" if box else ""
    expect(not is_blank(frame, box), f"screenshot {file_name} is not blank{where}")
    expect(is_new(frame, box), f"screenshot {file_name} differs from the one before{where}")
    shots.append((file_name, caption))
    last_frame = frame
    return frame


def screenshot(name, caption, shows=lambda frame: True, timeout=30, settle=True, window=None):
    """Waits until the screen has settled (two captures alike; settle=False for a page that
    changes on its own), shows something new and passes `shows`, then keeps it. Blank and new
    are judged inside `window` when one is given. A timeout is a failure of the job: the
    last capture is kept for a look, and what `shows` found wrong is reported."""
    previous = None
    box = box_of(window) if window else None

    def settled():
        nonlocal previous
        frame = grab()
        ready = ((not settle or previous is not None and frame.pixels == previous.pixels)
                 and not is_blank(frame, box) and is_new(frame, box) and shows(frame))
        previous = frame
        return frame if ready else None

    frame = until(settled, timeout, interval=0.1)
    if frame is None:
        expect(False, f"the screen shows {name} within {timeout} s")
        for fault in getattr(shows, "faults", lambda: [])():
            expect(False, f"{name}: {fault}")
        frame = previous
    return keep(frame, name, caption, box)


def crop(frame_name, window, target, trim=False):
    """A window cut out of a kept screenshot, for the README; trim drops the black screen
    around a shaped window."""
    README_IMAGES.mkdir(parents=True, exist_ok=True)
    x, y, width, height = geometry(window)
    trimming = ["-trim", "+repage"] if trim else []
    subprocess.run(["convert", str(SHOTS / frame_name), "-crop", f"{width}x{height}+{x}+{y}",
                    "+repage", *trimming, "-strip", str(README_IMAGES / target)], check=True)


# Programs -----------------------------------------------------------------------------------

def start(program, extra_env=None):
    return subprocess.Popen([WINE_RUN, str(program)], env=dict(env(), **(extra_env or {})),
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


# The file whose first write is held while the installing page is captured (hold-write.c).
HELD_FILE = "Uninstall.exe"


def write_holder(variable="BRISOMEL_HOLD_FILE", held_path=None):
    """Builds hold-write.c; returns the environment that preloads it into one program's run,
    holding the first write into held_path (BRISOMEL_HOLD_FILE) or, once armed, the first
    look-up of it (BRISOMEL_HOLD_LOOKUP), and the folder through which it is armed, says it
    holds and is told to go on."""
    signal = OUT / "hold"
    shutil.rmtree(signal, ignore_errors=True)
    signal.mkdir(parents=True)
    library = OUT / "hold-write.so"
    subprocess.run(["gcc", "-shared", "-fPIC", "-O2", "-o", str(library),
                    str(ROOT / "scripts" / "hold-write.c"), "-ldl"], check=True)
    held_file = os.path.realpath(held_path or INSTALL_DIR / HELD_FILE)
    return {"LD_PRELOAD": str(library), variable: held_file,
            "BRISOMEL_HOLD_SIGNAL": str(signal)}, signal


def unix_path(windows_path):
    """The file a C:\\ path of the prefix names."""
    if not windows_path.upper().startswith("C:\\"):
        raise SystemExit(f"not a path on the prefix's drive C: {windows_path}")
    return PREFIX / "drive_c" / windows_path[3:].replace("\\", "/")


def first_listed_shortcut():
    """The first shortcut Uninstall.ini lists: the uninstaller removes it after the files and
    the registry values."""
    lines = (INSTALL_DIR / "Uninstall.ini").read_bytes().decode("cp1251").split("\r\n")
    return unix_path(lines[lines.index("[Links]") + 1])


def wine(*args):
    result = subprocess.run([WINE_RUN, *args], env=env(), capture_output=True)
    return result.returncode


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


# What the machine holds ---------------------------------------------------------------------

def read_registry_key(key):
    """The key's values as (name, type, data), or None when there is no such key. Read from
    an export, which is UTF-16 whatever the console's code page."""
    export = WINE_DIR / "report-export.reg"
    export.unlink(missing_ok=True)
    if wine("reg", "export", key, windows_path(export), "/y") != 0 or not export.exists():
        return None
    text = export.read_bytes().decode("utf-16")
    values = []
    lines = text.replace("\\\r\n", "").replace("\\\n", "").splitlines()
    in_key = False
    for line in lines:
        if line.startswith("["):
            in_key = line.strip("[]").lower() == expand_root(key).lower()
            continue
        if not in_key or "=" not in line:
            continue
        match = re.match(r'(@|"(?:[^"\\]|\\.)*")=(.*)', line)
        if not match:
            continue
        name = "(default)" if match[1] == "@" else unescape(match[1][1:-1])
        data = match[2].strip()
        if data.startswith('"'):
            values.append((name, "REG_SZ", unescape(data[1:-1])))
        elif data.startswith("dword:"):
            values.append((name, "REG_DWORD", str(int(data[6:], 16))))
        else:
            kind, _, hex_bytes = data.partition(":")
            values.append((name, "REG_BINARY" if kind == "hex" else kind, hex_bytes))
    return values


def expand_root(key):
    roots = {"HKLM": "HKEY_LOCAL_MACHINE", "HKCU": "HKEY_CURRENT_USER"}
    root, _, rest = key.partition("\\")
    return roots.get(root, root) + "\\" + rest


def unescape(text):
    return re.sub(r"\\(.)", r"\1", text)


def read_shortcut(path):
    """Target, arguments, working folder and description of a .lnk file."""
    data = path.read_bytes()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    unicode = flags & 0x80
    pos = 0x4C
    if flags & 0x01:  # the target as an item list, which the link information repeats
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    target = ""
    if flags & 0x02:
        size, header, _, _, base, _, suffix = struct.unpack_from("<7I", data, pos)
        def c_string(offset, wide):
            start = pos + offset
            if wide:
                end = data.index(b"\0\0", start)
                end += (end - start) % 2
                return data[start:end].decode("utf-16-le")
            return data[start:data.index(b"\0", start)].decode("cp1251")
        if header >= 0x24:
            base_wide, suffix_wide = struct.unpack_from("<2I", data, pos + 0x1C)
            target = c_string(base_wide, True) + c_string(suffix_wide, True)
        else:
            target = c_string(base, False) + c_string(suffix, False)
        pos += size
    strings = {}
    for bit, name in ((0x04, "description"), (0x08, "relative path"), (0x10, "working folder"),
                      (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, pos)[0]
            width = 2 if unicode else 1
            raw = data[pos + 2:pos + 2 + count * width]
            # Wine counts the terminating NUL as a character of the string.
            strings[name] = raw.decode("utf-16-le" if unicode else "cp1251").rstrip("\0")
            pos += 2 + count * width
    return {"target": target, "arguments": strings.get("arguments", ""),
            "working folder": strings.get("working folder", ""),
            "description": strings.get("description", "")}


def start_menu_links():
    return sorted(PREFIX.glob("drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start Menu/**/*.lnk"))


def desktop_links():
    return sorted(PREFIX.glob("drive_c/users/*/Desktop/*.lnk"))


def program_group():
    return PREFIX.glob("drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Brisomel")


def program_links():
    return sorted(link for group in program_group() for link in group.glob("*.lnk"))


def example_shortcuts():
    """The Start menu's and the desktop's shortcuts to the install folder or in the program
    group, with what they hold; the Wine tests' prefix holds other programs' shortcuts too."""
    found = []
    for link in start_menu_links() + desktop_links():
        fields = read_shortcut(link)
        in_group = any(group in link.parents for group in program_group())
        if in_group or fields["target"].lower().startswith(WINDOWS_INSTALL_DIR.lower() + "\\"):
            found.append((link, fields))
    return found


def machine_state():
    files = []
    if INSTALL_DIR.exists():
        files = [(str(p.relative_to(INSTALL_DIR)), p.stat().st_size)
                 for p in sorted(INSTALL_DIR.rglob("*")) if p.is_file()]
    ini = INSTALL_DIR / "Uninstall.ini"
    return {
        "folder": INSTALL_DIR.exists(),
        "files": files,
        "ini": ini.read_bytes().decode("cp1251") if ini.exists() else None,
        "registry": [(key, read_registry_key(key)) for key in (RUN_KEY, UNINSTALL_KEY)],
        "shortcuts": example_shortcuts(),
        "group": any(program_group()),
    }


def print_state(title, state):
    print(f"\n== {title}")
    print(f"  {windows_name(INSTALL_DIR)}:" if state["folder"]
          else f"  no install folder {windows_name(INSTALL_DIR)}")
    for name, size in state["files"]:
        print(f"    {name}  {size:,} bytes")
    for key, values in state["registry"]:
        print(f"  registry {key}: " + ("no such key" if values is None else
                                       "the key, without values" if not values else ""))
        for name, kind, data in values or []:
            print(f"    {name}  {kind}  {data}")
    print("  shortcuts:" + ("" if state["shortcuts"] else " none"))
    for link, fields in state["shortcuts"]:
        print(f"    {windows_name(link)} -> {fields['target']}")


# Checks -------------------------------------------------------------------------------------

def run_value(state):
    values = dict(state["registry"])[RUN_KEY] or []
    return next((data for name, _, data in values if name == "Brisomel"), None)


def check_installed(state):
    for name in INSTALLED_FILES:
        expect((INSTALL_DIR / name).is_file(), f"{name} installed")
    expect(run_value(state) == f'"{PROGRAM_TARGET}"',
           "the clock is registered under Run, its path in quotes")
    entry = {name: data for name, _, data in dict(state["registry"])[UNINSTALL_KEY] or []}
    payload = sum((INSTALL_DIR / name).stat().st_size for name in INSTALLED_FILES
                  if name != "Uninstall.ini" and (INSTALL_DIR / name).is_file())
    expected_entry = {
        "DisplayName": "Brisomel",
        "UninstallString": f'"{UNINSTALL_TARGET}"',
        "InstallLocation": WINDOWS_INSTALL_DIR + "\\",
        "DisplayIcon": UNINSTALL_TARGET,
        "EstimatedSize": str((payload + 1023) // 1024),
        "NoModify": "1",
        "NoRepair": "1",
    }
    for name, value in expected_entry.items():
        expect(entry.get(name) == value,
               f"the uninstall entry's {name} is {value!r} (found {entry.get(name)!r})")
    links = {link.name: read_shortcut(link)["target"] for link in program_links()}
    expect(links == {"Brisomel.lnk": PROGRAM_TARGET, "Удалить.lnk": UNINSTALL_TARGET},
           "the program group holds Brisomel and Удалить, pointing at the installed programs")
    desktop = [read_shortcut(link)["target"] for link in desktop_links() if link.name == "Brisomel.lnk"]
    expect(desktop == [PROGRAM_TARGET], "the desktop shortcut points at the clock")


def check_removed(state, user_file):
    for name in INSTALLED_FILES:
        expect(not (INSTALL_DIR / name).exists(), f"{name} removed")
    if user_file:
        expect(user_file.is_file(), "the user's own file is kept")
    else:
        expect(not INSTALL_DIR.exists(), "the install folder is removed")
    expect(dict(state["registry"])[RUN_KEY] is not None and run_value(state) is None,
           "the Run value is removed, the Run key kept")
    expect(dict(state["registry"])[UNINSTALL_KEY] is None, "the uninstall entry is removed")
    expect(not state["shortcuts"], "every shortcut is removed")
    expect(not state["group"], "the program group is removed")


# The steps ----------------------------------------------------------------------------------

def installing(places, frame):
    return (frame.pixel(*places.header_band) == WHITE
            and frame.pixel(*places.progress_bar) == NAVY)


def finish_page(places, frame):
    return frame.pixel(*places.header_band) != WHITE


def install(prefix="", readme=False, hold=False):
    if INTERACTIVE:
        start(OUT / "brisomel-setup-x64.exe").wait()
        return
    holder_env, signal = write_holder() if hold else ({}, None)
    setup = start(OUT / "brisomel-setup-x64.exe", holder_env)
    # The splash is up for about half a second, alone on the black screen: the capture shows
    # it unless the background has come up meanwhile. On a busy machine one look at the
    # windows can take longer than the splash stays, so the wizard ends the wait as well;
    # neither is a fault of setup. The first program in a Wine environment also waits for
    # Wine's own services and its font list, which on a busy machine took over a minute.
    first = until(lambda: windows_named("SetupProgram|" + re.escape(WIZARD_TITLE)), 120,
                  interval=0.05)
    if not first:
        raise SystemExit("setup showed neither its splash nor its wizard within 120 s")
    caught = None
    if xdotool("getwindowname", first[-1]).strip() == "SetupProgram":
        x, y, width, height = geometry(first[-1])
        frame = grab()
        if frame.pixel(2, 2) == (0, 0, 0) and len(frame.colours((x, y, x + width, y + height), 3)) > 3:
            caught = frame
    if caught:
        keep(caught, prefix + "splash", "The splash window while setup unpacks its package")
    else:
        print("  the splash was gone before the screen could be captured")
    wizard = find_window(WIZARD_TITLE)
    places = WizardPlaces()
    screenshot(prefix + "welcome", "The welcome page over the gradient background",
               shows=shows_page("welcome"), window=wizard)
    if readme:
        crop(shots[-1][0], wizard, "wizard-welcome.png")
    press(wizard, "Return")
    screenshot(prefix + "licence", "The licence page: Next waits for «Принимаю»",
               shows=shows_page("licence"), window=wizard)
    click(*places.accept)
    screenshot(prefix + "licence-accepted", "«Принимаю» chosen: Next is enabled",
               shows=shows_page("licence-accepted"), window=wizard)
    pages = (("folder", "The install folder under Program Files"),
             ("shortcuts", "The program group and the desktop box"),
             ("ready", "The summary before installing"))
    for page, caption in pages:
        press(wizard, "Return")
        screenshot(prefix + page, caption, shows=shows_page(page), window=wizard)
        if readme and page == "shortcuts":
            crop(shots[-1][0], wizard, "wizard-shortcuts.png")
    press(wizard, "Return")  # "Установить"
    if signal:
        held = until(lambda: (signal / "held").exists(), 60, interval=0.05)
        expect(held, f"setup held its first write of {HELD_FILE} for the screenshot")
        screenshot(prefix + "installing", f"Installing, caught while {HELD_FILE} is written: "
                   "the status line and the bar show the file written before it",
                   shows=lambda frame: installing(places, frame))
        (signal / "go").touch()
    else:
        # The files of this package are written in a moment, mostly quicker than a screen
        # capture, while each later step shows its status for at least 150 ms: the page is
        # caught as soon as the progress bar shows a written file.
        screenshot(prefix + "installing", "Installing: the bar grows with each file written; "
                   "the status line names the last file written or the step under way",
                   shows=lambda frame: installing(places, frame), settle=False)
    finish = shows_page("finish")
    screenshot(prefix + "finish", "The finish page",
               shows=lambda frame: finish_page(places, frame) and finish(frame), window=wizard)
    for fault in finish.faults():
        expect(False, f"finish page: {fault}")
    press(wizard, "Return")  # "Готово": starts the installed clock
    setup.wait(timeout=60)
    print(f"  setup ended with exit code {setup.returncode}")
    expect(setup.returncode == 0, "setup ends with exit code 0")


def close_clock():
    """Ends the clock the way its user does: a double-click on the dial."""
    clock = find_window(CLOCK_TITLE, timeout=30)
    x, y, _, _ = geometry(clock)
    xdotool("mousemove", str(x + 195), str(y + 110))
    xdotool("click", "--repeat", "2", "--delay", "80", "1")
    wait_gone(clock, timeout=30)


def uninstall():
    # Its removal of the example is over in a moment: the look-up of the first shortcut is held
    # while the progress window is captured, with the files and values before it counted.
    holder_env, signal = write_holder("BRISOMEL_HOLD_LOOKUP", first_listed_shortcut())
    uninstaller = start(INSTALL_DIR / "Uninstall.exe", holder_env)

    def box_painted(box):
        x, y, width, height = geometry(box)
        return lambda frame: len(frame.colours((x, y, x + width, y + height), step=3)) > 3

    question = find_window(UNINSTALL_TITLE)
    screenshot("uninstall-question", "The uninstaller asks first", shows=box_painted(question))
    # Every path was looked up before the question; from now on only the removal looks.
    (signal / "arm").touch()
    press(question, "Return")  # "Да"
    wait_gone(question)
    held = until(lambda: (signal / "held").exists(), 60, interval=0.05)
    expect(held, "the uninstaller held its removal of the first shortcut for the screenshot")
    progress = find_window(UNINSTALL_TITLE, other_than=(question,)) if held else None
    if progress:
        screenshot("uninstall-progress", "The uninstaller's progress window, caught as it removes "
                   "the first shortcut: the step, the shortcut, the bar with the files and "
                   "registry values before it", shows=box_painted(progress))
    (signal / "go").touch()
    if progress:
        wait_gone(progress)
    report = find_window(UNINSTALL_TITLE, timeout=120, other_than=(question, progress))
    screenshot("uninstall-report", "The uninstaller's closing report: the clock closed, "
               "everything removed", shows=box_painted(report))
    press(report, "Return")
    try:
        uninstaller.wait(timeout=60)
    except subprocess.TimeoutExpired:
        raise SystemExit("the uninstaller did not end within 60 s")
    print(f"  uninstaller ended with exit code {uninstaller.returncode}")
    expect(uninstaller.returncode == 0, "the uninstaller ends with exit code 0")
    # A copy of the uninstaller in the temporary folder removes Uninstall.exe once it ended.
    until(lambda: not (INSTALL_DIR / "Uninstall.exe").exists(), 30)


# The report ---------------------------------------------------------------------------------

def contact_sheet():
    # Labelled in Wine's Tahoma (fonts-wine), which every machine that runs this job has.
    subprocess.run(["montage", "-font", "/usr/share/wine/fonts/tahoma.ttf", "-pointsize", "14",
                    "-label", "%t", *[str(SHOTS / name) for name, _ in shots],
                    "-tile", "4x", "-geometry", "320x256+8+8", str(SHOTS / "index.png")],
                   check=True)


def windows_name(path):
    """The path of a file in the prefix's drive C as Windows shows it."""
    return "C:\\" + str(path.relative_to(PREFIX / "drive_c")).replace("/", "\\")


def state_html(state):
    e = html.escape
    parts = [f"<h3>{e(windows_name(INSTALL_DIR))}</h3>"]
    if not state["folder"]:
        parts.append("<p>no such folder</p>")
    elif not state["files"]:
        parts.append("<p>the folder, empty</p>")
    else:
        rows = "".join(f"<tr><td>{e(n)}</td><td class=n>{s:,}</td></tr>" for n, s in state["files"])
        parts.append(f"<table><tr><th>file</th><th>bytes</th></tr>{rows}</table>")
    if state["ini"]:
        parts.append(f"<details><summary>Uninstall.ini</summary><pre>{e(state['ini'])}</pre></details>")
    parts.append("<h3>Registry</h3>")
    for key, values in state["registry"]:
        parts.append(f"<p><code>{e(key)}</code></p>")
        if values is None:
            parts.append("<p>no such key</p>")
        elif not values:
            parts.append("<p>the key, without values</p>")
        else:
            rows = "".join(f"<tr><td>{e(n)}</td><td>{e(k)}</td><td>{e(d)}</td></tr>"
                           for n, k, d in values)
            parts.append(f"<table><tr><th>name</th><th>type</th><th>data</th></tr>{rows}</table>")
    parts.append("<h3>Shortcuts</h3>")
    if not state["shortcuts"]:
        parts.append("<p>none</p>")
    else:
        rows = "".join(
            f"<tr><td>{e(windows_name(link))}</td>"
            f"<td>{e(f['target'])}</td><td>{e(f['arguments'])}</td>"
            f"<td>{e(f['working folder'])}</td><td>{e(f['description'])}</td></tr>"
            for link, f in state["shortcuts"])
        parts.append("<table><tr><th>shortcut</th><th>target</th>"
                     f"<th>arguments</th><th>working folder</th><th>description</th></tr>{rows}</table>")
    return "\n".join(parts)


def write_report(installed, removed):
    e = html.escape
    figures = "\n".join(
        f'<figure><a href="screenshots/{e(name)}"><img src="screenshots/{e(name)}" '
        f'alt="{e(name)}"></a><figcaption>{e(name)}: {e(caption)}</figcaption></figure>'
        for name, caption in shots)
    checks = ("<p class=ok>Every check passed.</p>" if not failures else
              "<p class=fail>Failed checks:</p><ul>" +
              "".join(f"<li>{e(f)}</li>" for f in failures) + "</ul>")
    page = f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Brisomel: the example installed and removed</title>
<style>
body {{ font-family: sans-serif; margin: 1.5em; }}
figure {{ display: inline-block; width: 330px; margin: 0 8px 16px 0; vertical-align: top; }}
figure img {{ width: 320px; border: 1px solid #999; }}
figcaption {{ font-size: 90%; }}
.side {{ display: flex; gap: 2em; align-items: flex-start; }}
.side > section {{ flex: 1; min-width: 0; }}
table {{ border-collapse: collapse; margin-bottom: 1em; }}
td, th {{ border: 1px solid #bbb; padding: 2px 6px; text-align: left; font-size: 90%; }}
td.n {{ text-align: right; }}
.ok {{ color: #060; }} .fail {{ color: #a00; font-weight: bold; }}
</style></head><body>
<h1>Brisomel: the example package installed and removed under Wine</h1>
<p>Setup file <code>brisomel-setup-x64.exe</code> (the x86_64 build of the same sources as the
shipped <code>brisomel-setup.exe</code>), driven through the wizard by keys and clicks, then
removed by its own uninstaller. All screenshots on one sheet:
<a href="screenshots/index.png">screenshots/index.png</a>.</p>
{checks}
<h2>Every step</h2>
{figures}
<h2>What the installation left, and what the uninstaller left</h2>
<div class="side">
<section><h2>After installing</h2>{state_html(installed)}</section>
<section><h2>After uninstalling</h2>{state_html(removed)}</section>
</div>
</body></html>
"""
    (OUT / "report.html").write_text(page, encoding="utf-8")


def main():
    print("== installing the example package")
    install(readme=not CHECK, hold=True)
    if INTERACTIVE:
        print_state("what the installation left", machine_state())
        print("\nThe uninstaller is in the install folder: " + str(INSTALL_DIR / "Uninstall.exe"))
        return
    clock = find_window(CLOCK_TITLE, timeout=30)
    screenshot("clock-running", "The clock, started by setup at the end")
    if not CHECK:
        crop(shots[-1][0], clock, "clock.png", trim=True)
    installed = machine_state()
    print_state("what the installation left", installed)
    check_installed(installed)
    user_file = None
    if CHECK:
        close_clock()
        print("\n== installing again over the first installation")
        install(prefix="again-")
        find_window(CLOCK_TITLE, timeout=30)
        installed = machine_state()
        check_installed(installed)
        user_file = INSTALL_DIR / "notes.txt"
        user_file.write_text("the user's own notes\n")

    print("\n== uninstalling")
    uninstall()
    removed = machine_state()
    print_state("what is left after uninstalling", removed)
    check_removed(removed, user_file)

    contact_sheet()
    write_report(installed, removed)
    print(f"\nScreenshots: {SHOTS}  (all on one sheet: {SHOTS / 'index.png'})")
    print(f"Report: {OUT / 'report.html'}")
    if failures:
        raise SystemExit(f"{len(failures)} check(s) failed: {', '.join(failures)}")
    print("all checks passed")


if __name__ == "__main__":
    main()
