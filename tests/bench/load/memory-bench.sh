#!/usr/bin/env bash
# setup at scale under Wine: the load of a script of many file entries against one of none
# (wizard_start_bench), and the peak working set of whole installations of small payloads of
# different numbers of files (install_bench, every installed file checked against its source).
#   tests/bench/load/memory-bench.sh [ENTRIES [FILES...]]   (defaults: 20000, then 500 100000)
# The native side, the loader's time and the bytes a file costs in each structure, is
# build/native/tests/bench/load/load_bench.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../install/bench-env.sh"
use_build "${BRISOMEL_BUILD:-$root/build}"
entries=${1:-20000}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(500 100000)
need_built "$packsetup" "$stub" "$bench" "$tree/tests/bench/startup/wizard_start_bench.exe"

wine_work memory

echo "== load of $entries empty file entries against none (best of 3)"
"$root/cmake/wine-run.sh" "$tree/tests/bench/startup/wizard_start_bench.exe" \
    "Z:${stub//\//\\}" "$entries" | tr -d '\r'

# COUNT files of 64 bytes each, 100 to a folder, bytes from a fixed seed.
make_payload() {
    python3 - "$1" "$2" <<'EOF'
import os, random, sys
folder, count = sys.argv[1], int(sys.argv[2])
data = random.Random(1)
for i in range(count):
    sub = f"{folder}/part{i // 100}"
    if i % 100 == 0:
        os.makedirs(sub, exist_ok=True)
    with open(f"{sub}/file{i}.bin", "wb") as out:
        out.write(data.randbytes(64))
EOF
}

source "$here/../install/describe.sh"

for count in "${counts[@]}"; do
    echo "== installation of $count files of 64 bytes"
    make_payload "$work/payload-$count" "$count"
    describe "$work/payload-$count" "$win\\out-$count" >"$work/setup-$count.ini"
    "$packsetup" build "$work/setup-$count.ini" --payload-dir "$work/payload-$count" \
        --stub "$stub" -o "$work/setup-$count.exe" >/dev/null
    "$root/cmake/wine-run.sh" "$bench" 1 \
        setup "setup, $count files" "$win\\setup-$count.exe" "$win\\payload-$count" \
        "$win\\out-$count" | tr -d '\r'
    rm -rf "$work/payload-$count" "$work/out-$count"
done
rm -rf "$work"
