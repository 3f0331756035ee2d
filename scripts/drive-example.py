#!/usr/bin/env python3
"""Installs the example package under Wine and uninstalls it again, the way a person would:
keys and clicks through xdotool on the real windows, a screenshot of every step, and a report
of what the installation left on the machine.

    drive-example.py OUT [--interactive | --check]

OUT holds brisomel-setup-x64.exe; the Wine environment is the one named by
BRISOMEL_WINE_DIR (started by cmake/wine-env.sh). With --interactive a person clicks through
the wizard; the report follows when setup ends. With --check it is a test: it installs twice
over itself, closes the clock in between, keeps a file of the user's own in the install
folder, and fails unless each step left exactly what it should."""

import os
import pathlib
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
WINE_RUN = str(ROOT / "cmake" / "wine-run.sh")

WIZARD_TITLE = "Установка программы Brisomel"
UNINSTALL_TITLE = "Удаление программы"
INSTALL_DIR = PREFIX / "drive_c" / "Program Files" / "Brisomel"


def env():
    e = dict(os.environ, DISPLAY=DISPLAY)
    return e


def xdotool(*args):
    return subprocess.run(["xdotool", *args], env=env(), capture_output=True, text=True).stdout


def find_window(name, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        ids = xdotool("search", "--onlyvisible", "--name", name).split()
        if ids:
            return ids[-1]
        time.sleep(0.2)
    raise SystemExit(f"no window named {name!r} appeared within {timeout} s")


def wait_gone(name, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if not xdotool("search", "--onlyvisible", "--name", name).split():
            return
        time.sleep(0.2)
    raise SystemExit(f"the window {name!r} is still there after {timeout} s")


shot_number = 0


def screenshot(what):
    global shot_number
    shot_number += 1
    SHOTS.mkdir(parents=True, exist_ok=True)
    path = SHOTS / f"{shot_number:02d}-{what}.png"
    time.sleep(0.5)  # let the window finish painting
    subprocess.run(["import", "-display", DISPLAY, "-window", "root", str(path)], check=True)
    print(f"  screenshot {path.relative_to(OUT)}")


def press(window, key):
    xdotool("windowfocus", "--sync", window)
    xdotool("key", key)
    time.sleep(0.6)


def start(program):
    return subprocess.Popen([WINE_RUN, str(program)], env=env(),
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def wine(*args):
    return subprocess.run([WINE_RUN, *args], env=env(), capture_output=True, text=True,
                          encoding="utf-8", errors="replace").stdout


def report(title):
    print(f"\n== {title}")
    if INSTALL_DIR.exists():
        for path in sorted(INSTALL_DIR.rglob("*")):
            if path.is_file():
                print(f"  {path.relative_to(PREFIX)}  {path.stat().st_size} bytes")
        ini = INSTALL_DIR / "Uninstall.ini"
        if ini.exists():
            print("  Uninstall.ini:")
            for line in ini.read_bytes().decode("cp1251").splitlines():
                print(f"    {line}")
    else:
        print(f"  no install folder {INSTALL_DIR.relative_to(PREFIX)}")
    for key in (r"HKLM\Software\Microsoft\Windows\CurrentVersion\Run",
                r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brisomel"):
        print(f"  registry {key}:")
        text = wine("reg", "query", key).strip() or "(no such key)"
        for line in text.splitlines():
            if line.strip():
                print(f"    {line.strip()}")
    links = sorted(PREFIX.glob("drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start Menu/**/*.lnk"))
    links += sorted(PREFIX.glob("drive_c/users/*/Desktop/*.lnk"))
    print("  shortcuts:" + ("" if links else " none"))
    for link in links:
        print(f"    {link.relative_to(PREFIX)}")


RUN_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Run"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brisomel"
INSTALLED_FILES = ("Brisomel.exe", "Chk.dll", "Uninstall.exe", "Uninstall.ini")
failures = []


def expect(condition, what):
    print(f"  {'ok  ' if condition else 'FAIL'} {what}")
    if not condition:
        failures.append(what)


def run_value():
    for line in wine("reg", "query", RUN_KEY, "/v", "Brisomel").splitlines():
        if "REG_SZ" in line:
            return line.split("REG_SZ", 1)[1].strip()
    return None


def uninstall_key_exists():
    return "DisplayName" in wine("reg", "query", UNINSTALL_KEY)


def program_links():
    return sorted(PREFIX.glob("drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Brisomel/*.lnk"))


def check_installed():
    for name in INSTALLED_FILES:
        expect((INSTALL_DIR / name).is_file(), f"{name} installed")
    expect(run_value() == r"C:\Program Files\Brisomel\Brisomel.exe", "the clock is registered under Run")
    expect(uninstall_key_exists(), "the uninstall entry exists")
    expect([link.name for link in program_links()] == ["Удалить.lnk"], "the shortcut is in the program group")


def check_removed(user_file):
    for name in INSTALLED_FILES:
        expect(not (INSTALL_DIR / name).exists(), f"{name} removed")
    expect(user_file.is_file(), "the user's own file is kept")
    expect(run_value() is None, "the Run value is removed")
    expect(not uninstall_key_exists(), "the uninstall entry is removed")
    expect(not program_links(), "the shortcut is removed")
    expect(not any(PREFIX.glob("drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Brisomel")),
           "the program group is removed")


def close_clock():
    """Ends the clock the way its user does: a double-click on the dial."""
    clock = find_window("^Brisomel$", timeout=30)
    geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", clock).split())
    x, y = int(geometry["X"]) + 195, int(geometry["Y"]) + 110
    xdotool("mousemove", str(x), str(y))
    time.sleep(0.3)
    xdotool("click", "--repeat", "2", "--delay", "80", "1")
    wait_gone("^Brisomel$", timeout=30)


def install():
    setup = start(OUT / "brisomel-setup-x64.exe")
    if INTERACTIVE:
        setup.wait()
        return
    find_window("SetupProgram", timeout=30)
    screenshot("splash")
    wizard = find_window(WIZARD_TITLE)
    screenshot("welcome")
    for page in ("folder", "shortcuts", "ready"):
        press(wizard, "Return")
        screenshot(page)
    press(wizard, "Return")  # "Установить"
    screenshot("installing-or-finish")
    find_window(WIZARD_TITLE)
    time.sleep(2)
    screenshot("finish")
    press(wizard, "Return")  # "Готово": starts the installed clock
    setup.wait(timeout=60)
    print(f"  setup ended with exit code {setup.returncode}")


def main():
    print("== installing the example package")
    install()
    if INTERACTIVE:
        report("what the installation left")
        print("\nThe uninstaller is in the install folder: " + str(INSTALL_DIR / "Uninstall.exe"))
        return
    find_window("^Brisomel$", timeout=30)
    screenshot("clock-running")
    report("what the installation left")
    user_file = INSTALL_DIR / "notes.txt"
    if CHECK:
        check_installed()
        close_clock()
        print("\n== installing again over the first installation")
        install()
        find_window("^Brisomel$", timeout=30)
        check_installed()
        user_file.write_text("the user's own notes\n")

    print("\n== uninstalling")
    uninstaller = start(INSTALL_DIR / "Uninstall.exe")
    # The question first, then the closing report: each answered with Enter.
    deadline = time.time() + 120
    answered = 0
    while uninstaller.poll() is None and time.time() < deadline:
        boxes = xdotool("search", "--onlyvisible", "--name", UNINSTALL_TITLE).split()
        if boxes:
            time.sleep(1.5)  # a message box is mapped before it is painted
            screenshot("uninstall-question" if answered == 0 else "uninstall-report")
            press(boxes[-1], "Return")
            answered += 1
            time.sleep(1)
        time.sleep(0.3)
    if uninstaller.poll() is None:
        raise SystemExit("the uninstaller did not end within 120 s")
    print(f"  uninstaller ended with exit code {uninstaller.returncode}")
    report("what is left after uninstalling")
    if CHECK:
        check_removed(user_file)
        if failures:
            raise SystemExit(f"{len(failures)} check(s) failed: {', '.join(failures)}")
        print("\nall checks passed")


if __name__ == "__main__":
    main()
