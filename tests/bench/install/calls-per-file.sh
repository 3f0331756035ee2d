#!/usr/bin/env bash
# The Win32 calls a file costs: setup (driven through its wizard by install_bench.exe, as in
# nsis-compare.sh) and install_floor.exe, the bare loop, each install a payload of FILES and
# one of 2 x FILES small files under Wine's relay trace (its chattiest internal calls left out
# through HKCU\Software\Wine\Debug RelayExclude, set for the run and taken away after it;
# RelayFromInclude, which would keep only the programs' own calls, kept nothing out under this
# Wine). The extra FILES files' calls, divided by FILES, are what one file costs: the
# fixed costs of the start, the wizard and the end fall out. Prints, for each function called,
# setup's and the floor's calls a file. The installed files are checked as in every benchmark.
# Calls made for the display (the message pump, the status text, the bar) follow the clock,
# and the trace slows the program, so theirs are an upper bound.
#
# Needs the native and win64 trees built (scripts/build.sh native win64).
#   tests/bench/install/calls-per-file.sh [FILES=200] [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-env.sh"
files=${1:-200}
use_build "${2:-${BRISOMEL_BUILD:-$root/build}}"
need_built "$packsetup" "$bench" "$stub"
wine_work calls
source "$here/describe.sh"

counts=("$files" $((2 * files)))
args=()
for n in "${counts[@]}"; do
    # In 10 folders, as the 20,000 files of nsis-compare.sh are spread.
    small_files "$work/payload-$n" "$n" 10
    describe "$work/payload-$n" "$win\\out-setup-$n" >"$work/setup-$n.ini"
    "$packsetup" build "$work/setup-$n.ini" --payload-dir "$work/payload-$n" --stub "$stub" \
        -o "$work/setup-$n.exe" >/dev/null
    args+=(setup "setup $n" "$win\\setup-$n.exe" "$win\\payload-$n" "$win\\out-setup-$n"
        floor "floor $n" "$win\\setup-$n.exe" "$win\\payload-$n" "$win\\out-floor-$n")
done

debug='HKCU\Software\Wine\Debug'
wine_reg() { "$root/cmake/wine-run.sh" reg "$@" >/dev/null; }
# Wine's own list, and the calls its own libraries make most among themselves: traced, they
# slow the wizard past the benchmark's waits for its buttons. What is left out is counted for
# neither program.
quiet='ntdll.RtlEnterCriticalSection;ntdll.RtlTryEnterCriticalSection;'
quiet+='ntdll.RtlLeaveCriticalSection;kernel32.48;kernel32.49;kernel32.94;kernel32.95;'
quiet+='kernel32.96;kernel32.97;kernel32.98;kernel32.TlsGetValue;kernel32.TlsSetValue;'
quiet+='kernel32.FlsGetValue;kernel32.FlsSetValue;kernel32.SetLastError;'
quiet+='ntdll.RtlAllocateHeap;ntdll.RtlFreeHeap;ntdll.memmove;ntdll.memcmp;'
quiet+='ntdll.RtlCompareUnicodeStrings;kernel32.HeapFree;kernel32.CompareStringOrdinal;'
quiet+='kernel32.lstrcmpiW;ucrtbase.isspace;ucrtbase.wcslen;ucrtbase.bsearch;ucrtbase.wcschr;'
quiet+='user32.GetClassNameW'
wine_reg add "$debug" /v RelayExclude /d "$quiet" /f
trap 'wine_reg delete "$debug" /v RelayExclude /f' EXIT
WINEDEBUG=+pid,+relay "$root/cmake/wine-run.sh" "$bench" 1 "${args[@]}" | tr -d '\r' \
    >"$work/trace.txt"
grep -v ':Ret \|:Call \|^[0-9a-f]*:[0-9a-f]*:trace:' "$work/trace.txt" || true

# Which process is which: the relay trace names each process by its id. The first is
# install_bench; of the others, the one that opens setup-N.exe is setup (it makes windows) or
# the floor writing that payload. Only the calls made from the program's own image count
# (x86_64 executables are loaded at 0x140000000), not those Wine's libraries make for them.
# Each program's calls are split at its first file created in the install folder: before it,
# the start, the load and the plan of the installation; from it on, the files being written.
python3 - "$work/trace.txt" "$files" <<'PY'
import collections, re, sys
path, files = sys.argv[1], int(sys.argv[2])
call = re.compile(r'^([0-9a-f]+):[0-9a-f]+:Call ([\w.]+)\((.*)\) ret=([0-9a-f]+)$')
opens = re.compile(r'L"[^"]*\\setup-(\d+)\.exe"')
order, counts = [], collections.defaultdict(collections.Counter)
payload, windows, writing = {}, set(), set()
with open(path, errors='replace') as trace:
    for line in trace:
        m = call.match(line.rstrip('\n'))
        if not m:
            continue
        pid, function, args, ret = m.groups()
        if pid not in counts:
            order.append(pid)
        counts[pid]  # every process, even one without a call of its own
        if not 0x140000000 <= int(ret, 16) < 0x150000000:
            continue
        if function.endswith('.CreateFileW'):
            if pid not in payload and (o := opens.search(args)):
                payload[pid] = int(o.group(1))
            if '\\out-' in args:
                writing.add(pid)
        if function.endswith('.CreateWindowExW'):
            windows.add(pid)
        counts[pid][(function, pid in writing)] += 1
runs = {}
for pid in order[1:]:
    if pid in payload:
        runs[("setup" if pid in windows else "floor", payload[pid])] = counts[pid]
wanted = [(who, n) for who in ("setup", "floor") for n in (files, 2 * files)]
if sorted(runs) != sorted(wanted):
    sys.exit(f"expected the runs {wanted} in the trace, found {sorted(runs)}")
per_file = {}
for who in ("setup", "floor"):
    one, two = runs[(who, files)], runs[(who, 2 * files)]
    per_file[who] = {key: (two[key] - one[key]) / files for key in set(one) | set(two)}
columns = [("setup", False), ("setup", True), ("floor", False), ("floor", True)]
def value(who, writing, function):
    return per_file[who].get((function, writing), 0)
names = sorted({function for who in per_file for function, _ in per_file[who]},
               key=lambda f: (-value("setup", True, f), -value("setup", False, f), f))
print(f"calls a file ({files} files more), before the first file and while the files are written")
print("| Function | setup, before | setup, files | floor, before | floor, files |")
print("|---|---|---|---|---|")
for function in names:
    row = [value(who, writing, function) for who, writing in columns]
    if any(abs(v) >= 0.01 for v in row):
        print(f"| `{function}` | " + " | ".join(f"{v:.2f}" for v in row) + " |")
totals = [sum(v for (_, w), v in per_file[who].items() if w == writing)
          for who, writing in columns]
print("| all | " + " | ".join(f"{v:.2f}" for v in totals) + " |")
PY
rm -rf "$work"
