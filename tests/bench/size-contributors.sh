#!/usr/bin/env bash
# What a shipped i686 program is made of: relinks it from the win32 tree with a link map,
# unstripped, into a temporary folder (the program itself is left alone), and prints the
# bytes each library and each object or library member puts into the program, largest first.
# Debug sections and zero-filled data are not counted; the stripped program is smaller by
# its symbol table only.
# Usage: size-contributors.sh setup|Uninstall|Brisomel [rows, default 25] [build folder of the win32 tree]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
program=${1:?usage: size-contributors.sh setup|Uninstall|Brisomel [rows] [win32 tree]}
rows=${2:-25}
tree=${3:-${BRISOMEL_BUILD:-$root/build}/win32}
case $program in
setup) folder=setup ;;
Uninstall) folder=uninstall ;;
Brisomel) folder=clock ;;
*) echo "unknown program: $program" >&2; exit 2 ;;
esac
link=$tree/$folder/CMakeFiles/$program.dir/link.txt
[ -f "$link" ] || { echo "no link command at $link: build the win32 tree first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command=$(grep -- "-o $program.exe" "$link" | sed -e 's/ -s / /' \
    -e "s| -o $program.exe| -o $work/$program.exe -Wl,-Map,$work/$program.map|" \
    -e 's/ -Wl,--out-implib,[^ ]*//')
(cd "$tree/$folder" && eval "$command")

python3 - "$work/$program.map" "$rows" <<'PYTHON'
import collections, re, sys

path, rows = sys.argv[1], int(sys.argv[2])
lines = open(path, errors="replace").read().split("\n")
start = next(i for i, line in enumerate(lines) if line.startswith("Linker script and memory map"))
entry = re.compile(r"^ (\S+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
members, libraries = collections.Counter(), collections.Counter()
section = None  # a long section name stands alone on its line, its address on the next
for line in lines[start:]:
    fields = line.split()
    if line.startswith(" ") and not line.startswith("  ") and len(fields) == 1:
        section = fields[0]
        continue
    match = entry.match(line)
    name, section = (match.group(1) or section) if match else None, None
    # Address 0: a section the linker dropped.
    if not name or int(match.group(2), 16) == 0 or name.startswith((".debug", ".bss")):
        continue
    source = match.group(4).strip()
    size = int(match.group(3), 16)
    members[source.split("/")[-1]] += size
    libraries[re.sub(r"\(.*\)$", "", source).split("/")[-1]] += size
print(f"{sum(members.values())} bytes in the program's sections")
print("by library:")
for name, size in libraries.most_common(rows):
    print(f"{size:9d}  {name}")
print("by object:")
for name, size in members.most_common(rows):
    print(f"{size:9d}  {name}")
PYTHON
