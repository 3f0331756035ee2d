#!/usr/bin/env bash
# Sizes of the shipped i686 programs against their budgets:
#   setup.exe      200 KB (stretch goal 120 KB). It was 160 KB until the installation became
#                  undoable (the journal, the moved-aside files, the pending-operations filter)
#                  and the package copy link-safe, the folders' own DACL and the start as the
#                  signed-in user came in: about 45 KB together. 160 KB is the goal of a size pass.
#   Uninstall.exe  120 KB
#   Brisomel.exe   its skin bitmap plus 64 KB
#   packsetup.exe  no budget, shown for the record
# One line per program; the exit status is 1 when a program is over its budget or missing.
# What a program is made of: size-contributors.sh.
# Usage: size-report.sh [build folder of the win32 tree]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tree=${1:-${BRISOMEL_BUILD:-$root/build}/win32}
kb=1024
skin=$tree/clock/skin.bmp
status=0

report() {  # name, file, budget in bytes (0: none), stretch goal in bytes (0: none)
    local name=$1 file=$2 budget=$3 stretch=$4 size verdict
    if [ ! -f "$file" ]; then
        printf '%-14s missing (%s)\n' "$name" "$file"
        status=1
        return
    fi
    size=$(stat -c %s "$file")
    verdict=
    if [ "$budget" -gt 0 ]; then
        if [ "$size" -le "$budget" ]; then verdict="within budget"; else verdict="OVER budget"; status=1; fi
        verdict=$(printf '%s of %d bytes (%.1f KB)' "$verdict" "$budget" "$(echo "$budget / $kb" | bc -l)")
        if [ "$stretch" -gt 0 ]; then
            if [ "$size" -le "$stretch" ]; then verdict+=", stretch goal met"; else verdict+=", stretch goal $((stretch / kb)) KB not met"; fi
        fi
    fi
    printf '%-14s %9d bytes %7.1f KB  %s\n' "$name" "$size" "$(echo "$size / $kb" | bc -l)" "$verdict"
}

[ -f "$skin" ] || { echo "no skin bitmap at $skin: build the win32 tree first" >&2; exit 1; }
echo "shipped i686 programs in $tree (skin bitmap $(stat -c %s "$skin") bytes)"
report setup.exe "$tree/setup/setup.exe" $((200 * kb)) $((120 * kb))
report Uninstall.exe "$tree/uninstall/Uninstall.exe" $((120 * kb)) 0
report Brisomel.exe "$tree/clock/Brisomel.exe" $(($(stat -c %s "$skin") + 64 * kb)) 0
report packsetup.exe "$tree/tools/packsetup.exe" 0 0
exit $status
