#!/usr/bin/env bash
# Runs one Windows program under wine64 in the build tree's private Wine environment
# (see wine-env.sh). CTest uses it as the emulator for every Windows test.
dir=${BRISOMEL_WINE_DIR:?must name the Wine folder of a build tree}
source "$(dirname "${BASH_SOURCE[0]}")/wine-vars.sh"
[ -f "$dir/display" ] && export DISPLAY=$(cat "$dir/display")
# Wine's helper processes (services, the desktop) outlive the program; they must not inherit
# the caller's pipes, or the caller waits for them. So the output goes through a file.
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
/usr/lib/wine/wine64 "$@" </dev/null >"$out" 2>&1
rc=$?
cat "$out"
rm -f "$out"
exit $rc
