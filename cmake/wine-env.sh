#!/usr/bin/env bash
# Starts or stops the private Wine environment of a build tree: one prefix, one HOME,
# one persistent wineserver for the whole test run, and an Xvfb display when none is given.
#   wine-env.sh start DIR | stop DIR
set -euo pipefail
cmd=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/wine-vars.sh"
mkdir -p "$HOME"

start_xvfb() {
    # A display this folder started earlier and never stopped is reused.
    if [ -f "$dir/xvfb.pid" ] && [ -f "$dir/display" ] && kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null; then
        return
    fi
    # Xvfb takes a free display number itself and writes it to the given descriptor: two
    # environments started at once (or another build tree's) never pick the same one.
    rm -f "$dir/display" "$dir/display.number"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp </dev/null >"$dir/xvfb.log" 2>&1 \
        3>"$dir/display.number" &
    echo $! >"$dir/xvfb.pid"
    local n=
    for _ in $(seq 100); do
        n=$(cat "$dir/display.number" 2>/dev/null)
        [ -n "$n" ] && { echo ":$n" >"$dir/display"; return; }
        kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null || break
        sleep 0.1
    done
    kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
    rm -f "$dir/xvfb.pid"
    echo "wine-env: Xvfb did not start (see $dir/xvfb.log)" >&2
    exit 1
}

case $cmd in
start)
    if [ -n "${DISPLAY:-}" ]; then echo "$DISPLAY" >"$dir/display"; else start_xvfb; fi
    export DISPLAY=$(cat "$dir/display")
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        /usr/lib/wine/wine64 wineboot -i </dev/null >"$dir/wineboot.log" 2>&1 || true
        # Without a window manager Wine draws the frames and captions itself, as Windows would.
        /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f \
            </dev/null >>"$dir/wineboot.log" 2>&1 || true
        wineserver -w
    fi
    # Wine links the profile's Desktop, Documents and the like to the Unix home folder; on
    # Windows they are ordinary folders, and the uninstaller rightly refuses to delete through a
    # link. Real folders here, as on Windows.
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
    done
    # Wine's own fonts (the MS Sans Serif bitmap fonts for every code page, Tahoma, Marlett for
    # the caption buttons) come with fonts-wine, but this Wine does not look where that package
    # puts them; in the prefix's font folder it finds them, and draws as Windows does. Only
    # with a locale of its own: in the C locale MS Sans Serif is the Western one, which has no
    # Cyrillic letters, while the substitute Wine uses without these fonts has them.
    if [ -n "${BRISOMEL_WINE_LOCALE:-}" ]; then
        cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    fi
    # Its own output must not hold the test runner's pipes open.
    wineserver -p </dev/null >/dev/null 2>&1 || true  # already running for this prefix
    ;;
stop)
    wineserver -k 2>/dev/null || true
    if [ -f "$dir/xvfb.pid" ]; then
        kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
        rm -f "$dir/xvfb.pid" "$dir/display"
    fi
    ;;
*) echo "usage: wine-env.sh start|stop DIR" >&2; exit 2 ;;
esac
