#!/usr/bin/env bash
# The shipped i686 programs come out the same, byte for byte, when they are built again from a
# clean start in another folder, through another path to the sources and without ccache (which
# would hand back the first build's objects): so anyone can rebuild a shipped setup file bit for
# bit (packsetup makes the same setup file of the same programs). Only the programs are built
# again, not the tests, which keeps the check to a few minutes of compiling.
#   reproducible-build.sh [build folder]   (default build/, whose win32 tree is compared)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${BRISOMEL_BUILD:-$root/build}}
again=$build/rebuild
rm -rf "$again"
mkdir -p "$again"
ln -s "$root" "$again/source"
env -u CMAKE_C_COMPILER_LAUNCHER -u CMAKE_CXX_COMPILER_LAUNCHER CCACHE_DISABLE=1 \
    BRISOMEL_BUILD="$again" bash "$again/source/scripts/build.sh" --programs win32 >"$again/build.log" 2>&1 ||
    { cat "$again/build.log"; exit 1; }
status=0
for program in setup/setup.exe uninstall/Uninstall.exe clock/Brisomel.exe clock/Chk.dll tools/packsetup.exe; do
    if cmp -s "$build/win32/$program" "$again/win32/$program"; then
        echo "$program: the same"
    else
        echo "$program: differs from its rebuild in $again/win32" >&2
        status=1
    fi
done
[ "$status" -ne 0 ] || rm -rf "$again"
exit $status
