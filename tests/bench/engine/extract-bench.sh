#!/usr/bin/env bash
# Extraction against cp -r of the same files on the same disk, for 20 MB and 200 MB payloads
# in 500 files; prints the times, their ratio and the peak working set of the extracting
# process.  Usage: extract-bench.sh [build folder of the win64 tree]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
tree=${1:-${BRISOMEL_BUILD:-$root/build}/win64}
export BRISOMEL_WINE_DIR=$tree/wine
"$root/cmake/wine-env.sh" start "$BRISOMEL_WINE_DIR"
work=$BRISOMEL_WINE_DIR/prefix/drive_c/extract-bench
for mb in 20 200; do
    rm -rf "$work"
    mkdir -p "$work"
    line=$("$root/cmake/wine-run.sh" "$tree/tests/bench/engine/extract_bench.exe" "$mb" 500 'C:\extract-bench' | tr -d '\r' | grep payload_mb)
    start=$(date +%s.%N)
    cp -r "$work/out" "$work/copy"
    end=$(date +%s.%N)
    extract=$(sed 's/.*extract_seconds=\([0-9.]*\).*/\1/' <<<"$line")
    cp_seconds=$(echo "$end - $start" | bc -l)
    printf '%s cp_seconds=%.3f ratio=%.2f\n' "$line" "$cp_seconds" "$(echo "$extract / $cp_seconds" | bc -l)"
    cmp -s "$work/out/dir3/file170.bin" "$work/copy/dir3/file170.bin"
done
rm -rf "$work"
