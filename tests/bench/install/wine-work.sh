# Sourced by the benchmarks that run installations under Wine, once they have set root (the
# repository) and tree (the win64 build).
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
