#!/usr/bin/env bash
# Makes the example setup file with the Windows package builder, then installs and uninstalls
# it through the real windows (scripts/drive-example.py --check).
#   example-test.sh BINARY_DIR PACKSETUP.EXE SETUP.EXE BRISOMEL.EXE UNINSTALL.EXE FIND_CONTROL.EXE
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
out=$1/example
rm -rf "$out" && mkdir -p "$out/payload"
cp "$4" "$(dirname "$4")/Chk.dll" "$5" "$out/payload/"
win() { echo "Z:$1" | tr / '\\'; }
"$root/cmake/wine-run.sh" "$2" build "$(win "$root/examples/brisomel/brisomel.ini")" \
    --payload-dir "$(win "$out/payload")" --payload-dir "$(win "$root/examples/brisomel")" \
    --stub "$(win "$3")" -o "$(win "$out/brisomel-setup-x64.exe")"
[ -f "$out/brisomel-setup-x64.exe" ] || { echo "packsetup.exe made no setup file"; exit 1; }
# Start from a machine without the clock, whatever an earlier run left.
rm -rf "$BRISOMEL_WINE_DIR/prefix/drive_c/Program Files/Brisomel"
BRISOMEL_FIND_CONTROL=$6 exec python3 "$root/scripts/drive-example.py" "$out" --check
