#!/usr/bin/env bash
# Builds everything and runs every test: the native tests, the bounded fuzzers and the
# Windows tests under Wine (one private prefix and wineserver, Xvfb when there is no
# display). The i686 shipping build is compiled, warning-free, on every run.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRISOMEL_BUILD:-$root/build}
bash "$root/scripts/deps.sh" || exit 1
bash "$root/scripts/build.sh" native fuzz win64 win32 || { echo "build failed"; exit 1; }

status=0
for tree in native fuzz win64; do
    echo "== ctest $tree"
    (cd "$build/$tree" && ctest --output-on-failure --timeout 900 \
        --output-junit "$build/$tree/ctest-results.xml") || status=1
done

passed=0
failed=0
skipped=0
for tree in native fuzz win64; do
    xml=$build/$tree/ctest-results.xml
    [ -f "$xml" ] || { status=1; continue; }
    passed=$((passed + $(grep -c '<testcase[^>]*status="run"' "$xml")))
    failed=$((failed + $(grep -c '<testcase[^>]*status="fail"' "$xml")))
    skipped=$((skipped + $(grep -Ec '<testcase[^>]*status="(notrun|disabled)"' "$xml")))
done
[ "$failed" -eq 0 ] || status=1
echo "$passed passed, $failed failed, $skipped skipped"
exit $status
