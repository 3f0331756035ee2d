# Sourced by the benchmarks that install under Wine (install/*.sh, load/memory-bench.sh): what
# they share beside the package description of describe.sh.
# The repository, found from this file's place in it.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
# use_build FOLDER names what the benchmarks run from the trees built there (scripts/build.sh
# native win64): tree (the win64 tree), packsetup, bench (install_bench.exe) and stub (setup.exe).
use_build() {
    tree=$1/win64
    packsetup=$1/native/tools/packsetup
    bench=$tree/tests/bench/install/install_bench.exe
    stub=$tree/setup/setup.exe
}
# need_built FILE... stops the benchmark when a program it runs has not been built.
need_built() {
    local f
    for f; do
        [ -e "$f" ] || { echo "missing $f: build the native and win64 trees first" >&2; exit 2; }
    done
}
# wine_work NAME starts the tree's Wine environment and gives the benchmark an empty work folder
# C:\bench-NAME in its prefix: work is that folder here, win the same as Windows programs see it.
wine_work() {
    export BRISOMEL_WINE_DIR=$tree/wine
    "$root/cmake/wine-env.sh" start "$BRISOMEL_WINE_DIR"
    work=$BRISOMEL_WINE_DIR/prefix/drive_c/bench-$1
    win="C:\\bench-$1"
    rm -rf "$work"
    mkdir -p "$work"
}
# small_files FOLDER COUNT SUBFOLDERS writes COUNT files of 1 to 4 KB (bytes from a fixed seed),
# file0.bin, file1.bin... taken in turn into FOLDER's dir0, dir1... up to SUBFOLDERS of them.
small_files() {
    python3 - "$@" <<'PY'
import os, random, sys
folder, count, subfolders = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = random.Random(1)
for i in range(count):
    os.makedirs(f"{folder}/dir{i % subfolders}", exist_ok=True)
    with open(f"{folder}/dir{i % subfolders}/file{i}.bin", "wb") as out:
        out.write(data.randbytes(data.randint(1024, 4096)))
PY
}
