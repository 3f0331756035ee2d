#!/usr/bin/env bash
# The clock at rest in the win64 tree's Wine environment: CPU of the clock and of the
# wineserver over a quiet stretch, and the lag of the time display after each second boundary.
# Usage: clock-rest-bench.sh [build folder of the win64 tree] [Brisomel.exe] [rest s] [lag s]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
tree=$(cd "${1:-${BRISOMEL_BUILD:-$root/build}/win64}" && pwd)
clock=${2:-$tree/clock/Brisomel.exe}
export BRISOMEL_WINE_DIR=$tree/wine
"$root/cmake/wine-env.sh" start "$BRISOMEL_WINE_DIR"

# The wineserver of this prefix works in a server folder named after the prefix's device and
# inode numbers.
prefix=$BRISOMEL_WINE_DIR/prefix
server=$(printf 'server-%x-%x' $(stat -c '%d %i' "$prefix"))
pid=
for p in $(pgrep wineserver); do
    [ "$(basename "$(readlink "/proc/$p/cwd" 2>/dev/null)")" = "$server" ] && pid=$p
done
[ -n "$pid" ] || { echo "no wineserver for $prefix" >&2; exit 1; }

"$root/cmake/wine-run.sh" "$tree/tests/bench/clock/clock_rest_bench.exe" \
    "Z:$(tr / '\\' <<<"$clock")" "$pid" "${3:-30}" "${4:-20}"
