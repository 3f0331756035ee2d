#!/usr/bin/env bash
# The removal of an installation of 20,000 files by its Uninstall.exe, beside the installation
# itself, in one run: setup is driven through its wizard as in nsis-compare.sh (its figure is
# the installation from the press on "Установить" to the finish page, less its designed
# pauses; its whole process is shown beside it), the installed files are held against the
# payload, then the install folder's Uninstall.exe runs from its start to its end, with its
# progress window and without a question (the package's "confirm = no"), and must leave no
# install folder. The figures are printed side by side, each the best of RUNS: the removal from
# the uninstaller's progress window to its end against the installation from the press to the
# finish page, and each whole process less what a person and the designed waits take.
#
# Needs the native and win64 trees built (scripts/build.sh native win64).
#   tests/bench/install/uninstall-bench.sh [RUNS] [FILES] [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-env.sh"
runs=${1:-3}
files=${2:-20000}
use_build "${3:-${BRISOMEL_BUILD:-$root/build}}"
uninstaller=$tree/uninstall/Uninstall.exe
need_built "$packsetup" "$bench" "$stub" "$uninstaller"

wine_work uninstall
mkdir "$work/payload"

# FILES small files in 100 folders, and the uninstaller.
small_files "$work/payload" "$files" 100
cp "$uninstaller" "$work/payload/Uninstall.exe"

source "$here/describe.sh"
describe "$work/payload" "$win\\out" uninstall >"$work/setup.ini"
"$packsetup" build "$work/setup.ini" --payload-dir "$work/payload" --stub "$stub" \
    -o "$work/setup.exe" >/dev/null
echo "payload: $files files of 1 to 4 KB and Uninstall.exe, $(du -sm "$work/payload" | cut -f1) MB; best of $runs runs"

"$root/cmake/wine-run.sh" "$bench" "$runs" \
    uninstall "$files files" "$win\\setup.exe" "$win\\payload" "$win\\out" | tr -d '\r'
rm -rf "$work"
