#!/usr/bin/env bash
# The main job: builds the programs, makes the example setup file that installs the clock, and
# installs it under Wine in a Russian locale, then removes it with its uninstaller. With a
# display, a person clicks through the wizard; without one, the wizard is driven through every
# page by itself. Screenshots, a contact sheet and the report out/report.html land in out/ (or
# $BRISOMEL_OUT).
#   run-example.sh [--readme-images]   the second form also renews the README's pictures
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRISOMEL_BUILD:-$root/build}
out=${BRISOMEL_OUT:-$root/out}
readme_images=no
[ "${1:-}" = --readme-images ] && readme_images=yes

bash "$root/scripts/deps.sh"
# Only what the job runs, so that a fresh machine shows it in a few minutes: the programs of both
# Windows trees, the package builder, and the driver's control finder (scripts/test-all.sh builds
# the tests).
bash "$root/scripts/build.sh" --programs native win64 win32
cmake --build "$build/win64" -j "$(nproc)" --target find_control

mkdir -p "$out"
packsetup=$build/native/tools/packsetup
description=$root/examples/brisomel/brisomel.ini

# The shippable 32-bit setup file, and the x86_64 one that runs here.
for tree in win32 win64; do
    payload=$out/payload-$tree
    rm -rf "$payload" && mkdir -p "$payload"
    cp "$build/$tree/clock/Brisomel.exe" "$build/$tree/clock/Chk.dll" \
       "$build/$tree/uninstall/Uninstall.exe" "$payload/"
    name=brisomel-setup.exe
    [ "$tree" = win64 ] && name=brisomel-setup-x64.exe
    "$packsetup" build "$description" --payload-dir "$payload" \
        --payload-dir "$(dirname "$description")" --stub "$build/$tree/setup/setup.exe" \
        -o "$out/$name"
    "$packsetup" verify "$out/$name"
done
echo "Setup files: $out/brisomel-setup.exe (i686, to ship), $out/brisomel-setup-x64.exe"

# A fresh Wine environment of its own, so every run shows a first installation. The README's
# pictures come from a display of its own, whatever the desktop around it looks like.
[ "$readme_images" = yes ] && unset DISPLAY
export BRISOMEL_WINE_DIR=$out/wine BRISOMEL_WINE_LOCALE=ru_RU.UTF-8
"$root/cmake/wine-env.sh" stop "$BRISOMEL_WINE_DIR" >/dev/null 2>&1 || true
rm -rf "$BRISOMEL_WINE_DIR"
trap '"$root/cmake/wine-env.sh" stop "$BRISOMEL_WINE_DIR"' EXIT
"$root/cmake/wine-env.sh" start "$BRISOMEL_WINE_DIR"

if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ] && [ "$readme_images" = no ]; then
    echo "Click through the wizard on your display."
    python3 "$root/scripts/drive-example.py" "$out" --interactive
    exit
fi
rm -rf "$out/screenshots" "$out/readme" "$out/report.html"
BRISOMEL_FIND_CONTROL=$build/win64/tests/wine/example/find_control.exe \
    python3 "$root/scripts/drive-example.py" "$out"
if [ "$readme_images" = yes ]; then
    cp "$out"/readme/*.png "$root/docs/images/"
    echo "README pictures renewed in $root/docs/images"
fi
echo "Open the report: $out/report.html"
