#!/usr/bin/env bash
# Fails when a Windows executable imports a DLL that is not part of Windows itself.
#   check-imports.sh OBJDUMP EXE...
set -euo pipefail
objdump=$1; shift
allowed='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|shlwapi|msvcrt|version|uxtheme|msimg32|winmm|ws2_32|crypt32|wintrust|imm32|rpcrt4)\.dll$'
status=0
for exe in "$@"; do
    dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
    [ -n "$dlls" ] || { echo "$exe: no import table found" >&2; status=1; continue; }
    for d in $dlls; do
        if ! [[ $d =~ $allowed ]]; then
            echo "$exe imports $d, which is not a Windows DLL" >&2
            status=1
        fi
    done
    echo "$(basename "$exe"): $(echo $dlls)"
done
exit $status
