#!/usr/bin/env bash
# Extraction against cp -r of the same files on the same disk, for 20 MB and 200 MB payloads
# in 500 files; prints the times, their ratio and the peak working set of the extracting
# process. extract_bench.exe fails unless the extracted files are those of the payload's source
# (sizes and SHA-256 digests); the work folder is then kept for a look.
# Usage: extract-bench.sh [build folder of the win64 tree]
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
    if ! output=$("$root/cmake/wine-run.sh" "$tree/tests/bench/engine/extract_bench.exe" "$mb" 500 'C:\extract-bench'); then
        echo "$output" >&2
        exit 1
    fi
    line=$(tr -d '\r' <<<"$output" | grep payload_mb)
    start=$(date +%s.%N)
    cp -r "$work/out" "$work/copy"
    end=$(date +%s.%N)
    extract=$(sed 's/.*extract_seconds=\([0-9.]*\).*/\1/' <<<"$line")
    cp_seconds=$(echo "$end - $start" | bc -l)
    printf '%s cp_seconds=%.3f ratio=%.2f\n' "$line" "$cp_seconds" "$(echo "$extract / $cp_seconds" | bc -l)"
done
rm -rf "$work"
