#!/usr/bin/env bash
# Configures and builds the trees under build/ (or $BRISOMEL_BUILD):
#   native  portable code, its tests, the package builder
#   fuzz    libFuzzer targets (clang)
#   win64   x86_64 Windows programs and the Wine tests
#   win32   i686 Windows programs, the shipping build, warnings are errors; its tests and
#           benchmarks are compiled too (this machine cannot run them)
# Usage: build.sh [--programs] [tree...]   (default: all four)
#   --programs  only the programs (the target "programs", cmake/Shipping.cmake), no tests
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRISOMEL_BUILD:-$root/build}
jobs=$(nproc)
target=all
if [ "${1:-}" = --programs ]; then target=programs; shift; fi
trees=("$@")
[ ${#trees[@]} -gt 0 ] || trees=(native fuzz win64 win32)

for tree in "${trees[@]}"; do
    args=(-S "$root" -B "$build/$tree" -DBRISOMEL_WERROR=ON)
    case $tree in
    native) args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    fuzz) args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISOMEL_FUZZ=ON
                 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
    win64) args+=(-DCMAKE_BUILD_TYPE=Release
                  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake") ;;
    win32) args+=(-DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=ON
                  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake") ;;
    *) echo "unknown tree: $tree" >&2; exit 2 ;;
    esac
    echo "== configure and build $tree ($target)"
    cmake "${args[@]}" >/dev/null
    cmake --build "$build/$tree" -j "$jobs" --target "$target"
done
