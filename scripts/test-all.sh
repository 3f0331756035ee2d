#!/usr/bin/env bash
# Builds everything and runs every test: the native tests, the bounded fuzzers and the
# Windows tests under Wine (one private prefix and wineserver, Xvfb when there is no
# display). The i686 shipping build, its tests and benchmarks included, is compiled warning-free
# on every run; its shipped programs are checked for their imports, their sizes and that a
# second build makes them again byte for byte.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRISOMEL_BUILD:-$root/build}
bash "$root/scripts/deps.sh" || exit 1
bash "$root/scripts/build.sh" native fuzz win64 win32 || { echo "build failed"; exit 1; }

status=0
passed=0
failed=0
skipped=0
checks=()

# One check of the shipped i686 programs, counted as a test.
check() {  # name, command...
    local name=$1 start=$SECONDS
    shift
    echo "== $name"
    if "$@"; then
        passed=$((passed + 1))
        checks+=("$name: passed ($((SECONDS - start)) s)")
    else
        failed=$((failed + 1))
        checks+=("$name: FAILED")
    fi
}
shipped=("$build/win32/setup/setup.exe" "$build/win32/uninstall/Uninstall.exe"
    "$build/win32/clock/Brisomel.exe" "$build/win32/tools/packsetup.exe")
check "i686 imports" "$root/cmake/check-imports.sh" i686-w64-mingw32-objdump "${shipped[@]}"
check "i686 sizes" bash "$root/tests/bench/size-report.sh" "$build/win32"
check "i686 rebuilt byte for byte" bash "$root/tests/reproducible-build.sh" "$build"

run_ctest() {  # tree [ctest options]
    local tree=$1 start=$SECONDS rc
    shift
    echo "== ctest $tree"
    (cd "$build/$tree" && ctest "$@" --output-on-failure --timeout 900 \
        --output-junit "$build/$tree/ctest-results.xml")
    rc=$?
    echo "== ctest $tree took $((SECONDS - start)) s"
    return $rc
}
# Only this run's results count: each tree's, and those each Wine program leaves of its cases.
rm -rf "$build"/{native,fuzz,win64}/ctest-results.xml "$build/win64/gtest-results"
# The native tests and the fuzzers (one core at a time) run beside the Wine tests, which mostly
# wait on Wine; their output follows the Wine tests'. The Wine tests run in two lanes, one per
# Wine environment and desktop (cmake/Testing.cmake).
log=$build/ctest-native-fuzz.log
(
    run_ctest native
    rc=$?
    run_ctest fuzz || rc=1
    exit $rc
) >"$log" 2>&1 &
beside=$!
run_ctest win64 -j2 || status=1
wait $beside || status=1
cat "$log"

for tree in native fuzz win64; do
    xml=$build/$tree/ctest-results.xml
    [ -f "$xml" ] || { status=1; continue; }
    passed=$((passed + $(grep -c '<testcase[^>]*status="run"' "$xml")))
    failed=$((failed + $(grep -c '<testcase[^>]*status="fail"' "$xml")))
    skipped=$((skipped + $(grep -Ec '<testcase[^>]*status="(notrun|disabled)"' "$xml")))
done
# A Wine program is one CTest test; a case it skipped inside passes there, so it is counted here.
for xml in "$build"/win64/gtest-results/*.xml; do
    [ -f "$xml" ] || continue
    while read -r case; do
        skipped=$((skipped + 1))
        checks+=("skipped in $(basename "$xml" .xml): $case")
    done < <(sed -n 's/.*<testcase name="\([^"]*\)".*result="skipped".* classname="\([^"]*\)".*/\2.\1/p' "$xml")
done
[ "$failed" -eq 0 ] || status=1
printf '%s\n' "${checks[@]}"
echo "$passed passed, $failed failed, $skipped skipped"
exit $status
