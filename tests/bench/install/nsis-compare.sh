#!/usr/bin/env bash
# setup beside NSIS 3 and the floor under both, under the same Wine, in one run: two payloads,
# 500 files (200 MB) and 20,000 small files (40 MB), each installed by a setup file from
# packsetup, by NSIS installers built here from the same files (stub amd64-unicode, SetCompress
# off: its defaults, progress page and CRC check; silent with the CRC check; for 200 MB also
# silent without it) and by install_floor.exe, the bare loop that creates, writes and closes the
# same files from the setup file's payload. NSIS is used as a black box for its timing. The
# 200 MB are also packed into an MSI package by msitools' wixl (one component a file, the cabinet
# embedded: wixl always packs it with MSZIP, whose deflate leaves these random bytes stored) and
# installed by Wine's msiexec, without a window (/qn) and with its basic progress window (/qb),
# each run removed again after it was checked; msiexec, too, is only run and timed.
# Every installer is timed over its whole process, from its start to its end; setup, driven
# through its wizard, less the waits it makes on purpose (its load timer and status pauses),
# with its load and its installation alone beside it. After every run the installed files are
# held against the payload they were built from (size and SHA-256 of each, nothing missing,
# nothing more); a run that differs fails the benchmark and leaves the work folder for a look.
# A third setup file of 20 MB in 500 files shows that the peak working set stays flat. Each
# figure is the best of RUNS (a run of everything takes about RUNS x 4 minutes here, most of it
# NSIS's progress page with 20,000 files).
# The progress-page installer closes its window when it is done (AutoCloseWindow), so that its
# run ends without a click.
#
# Needs the native and win64 trees built (scripts/build.sh native win64); installs Debian's
# nsis and wixl packages when makensis or wixl is missing, as scripts/deps.sh does for the other
# tools.
#   tests/bench/install/nsis-compare.sh [RUNS] [build folder]
# BRISOMEL_SETUP_STUB names another setup.exe for the setup files (an older build, to compare).
# BRISOMEL_SETUP_BEFORE names an older setup.exe to run beside this one in the same run: a
# setup file of 200 MB built from it is measured right after this setup's own, and where
# farm-bench is installed, the two are also timed as whole runs taken in turn (farm-bench --vs).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-env.sh"
runs=${1:-3}
use_build "${2:-${BRISOMEL_BUILD:-$root/build}}"
stub=${BRISOMEL_SETUP_STUB:-$stub}
need_built "$packsetup" "$bench" "$stub"
missing=()
command -v makensis >/dev/null || missing+=(nsis)
command -v wixl >/dev/null || missing+=(wixl)
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

wine_work install

# COUNT files in 10 folders, sizes spread over three orders of magnitude, bytes from fixed seeds.
make_payload() {
    python3 - "$1" "$2" "$3" <<'EOF'
import os, random, sys
folder, total, files = sys.argv[1], int(sys.argv[2]) << 20, int(sys.argv[3])
sizes = random.Random(1)
weights = [sizes.uniform(1, 1000) for _ in range(files)]
scale = total / sum(weights)
counts = [int(w * scale) for w in weights]
counts[0] += total - sum(counts)
data = random.Random(2)
for i, count in enumerate(counts):
    os.makedirs(f"{folder}/dir{i % 10}", exist_ok=True)
    with open(f"{folder}/dir{i % 10}/file{i}.bin", "wb") as out:
        out.write(data.randbytes(count))
EOF
}

source "$here/describe.sh"

nsis_script() {
    local name=$1 payload=$2 extra=$3
    cat <<EOF
Unicode true
Target amd64-unicode
SetCompress off
Name "Bench"
OutFile "$work/$name.exe"
InstallDir "$win\\out-$name"
RequestExecutionLevel user
$extra
Section
  SetOutPath "\$INSTDIR"
  File /r "$payload/*"
SectionEnd
EOF
}

# An MSI package of PAYLOAD's files, installed into its INSTALLDIR (msiexec's command line names
# it). Its product code is new at every build, so a package left installed by a failed run
# never stands in the way of the next one.
msi_package() {
    local name=$1 payload=$2
    (cd "$payload" && find . -type f | sort) |
        wixl-heat --prefix ./ --directory-ref INSTALLDIR --component-group Payload \
            --var var.Payload --win64 >"$work/$name-files.wxs"
    cat >"$work/$name.wxs" <<EOF
<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="Bench" Manufacturer="Bench" Version="1.0.0" Language="1033"
           UpgradeCode="6f1b0f3c-5d3e-4c55-9a51-3c8f4b7a2d10">
    <Package InstallerVersion="200" Compressed="yes" InstallScope="perMachine"/>
    <Media Id="1" Cabinet="payload.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="INSTALLDIR" Name="Bench"/>
    </Directory>
    <Feature Id="Payload" Level="1">
      <ComponentGroupRef Id="Payload"/>
    </Feature>
  </Product>
</Wix>
EOF
    # wixl finds a file's source only by a path relative to where it runs.
    (cd "$payload" && wixl -a x64 -D Win64=yes -D Payload=. -o "$work/$name.msi" \
        "$work/$name.wxs" "$work/$name-files.wxs")
}

# Payloads by name: MB and files. 200 and 20 hold 500 files each, many 20,000 small ones.
declare -A payload_mb=([200]=200 [20]=20 [many]=40) payload_files=([200]=500 [20]=500 [many]=20000)
for p in 200 20 many; do
    make_payload "$work/payload-$p" "${payload_mb[$p]}" "${payload_files[$p]}"
    describe "$work/payload-$p" "$win\\out-setup-$p" >"$work/setup-$p.ini"
    "$packsetup" build "$work/setup-$p.ini" --payload-dir "$work/payload-$p" \
        --stub "$stub" -o "$work/setup-$p.exe" >/dev/null
done
before=()
if [ -n "${BRISOMEL_SETUP_BEFORE:-}" ]; then
    describe "$work/payload-200" "$win\\out-before-200" >"$work/before-200.ini"
    "$packsetup" build "$work/before-200.ini" --payload-dir "$work/payload-200" \
        --stub "$BRISOMEL_SETUP_BEFORE" -o "$work/before-200.exe" >/dev/null
    before=(setup "setup before, 200 MB" "$win\\before-200.exe" "$win\\payload-200"
        "$win\\out-before-200")
fi
declare -A nsis_extra=(
    [nsis-defaults]=$'AutoCloseWindow true\nPage instfiles'
    [nsis-silent-crc]='SilentInstall silent'
    [nsis-silent]=$'SilentInstall silent\nCRCCheck off'
)
for p in 200 many; do
    for name in nsis-defaults nsis-silent-crc nsis-silent; do
        [ "$p/$name" = many/nsis-silent ] && continue
        nsis_script "$name-$p" "$work/payload-$p" "${nsis_extra[$name]}" >"$work/$name-$p.nsi"
        makensis -V1 "$work/$name-$p.nsi"
    done
    if [ $p = 200 ]; then msi_package msi-$p "$work/payload-$p"; fi
    echo "payload $p: $(find "$work/payload-$p" -type f | wc -l) files, $(du -sm "$work/payload-$p" | cut -f1) MB"
done
echo "best of $runs runs"

source200=$win\\payload-200
many=$win\\payload-many
"$root/cmake/wine-run.sh" "$bench" "$runs" \
    setup "setup 200 MB" "$win\\setup-200.exe" "$source200" "$win\\out-setup-200" "${before[@]}" \
    setup "setup 20 MB" "$win\\setup-20.exe" "$win\\payload-20" "$win\\out-setup-20" \
    floor "floor 200 MB" "$win\\setup-200.exe" "$source200" "$win\\out-floor-200" \
    peer "NSIS defaults (progress page, CRC), 200 MB" "$win\\nsis-defaults-200.exe" "$source200" \
        "$win\\out-nsis-defaults-200" \
    peer "NSIS silent with CRC, 200 MB" "$win\\nsis-silent-crc-200.exe" "$source200" \
        "$win\\out-nsis-silent-crc-200" \
    peer "NSIS silent without CRC, 200 MB" "$win\\nsis-silent-200.exe" "$source200" \
        "$win\\out-nsis-silent-200" \
    msi "msiexec /qn (no window), 200 MB" "$win\\msi-200.msi" "$source200" "$win\\out-msi-200" \
    msi-basic "msiexec /qb (basic progress window), 200 MB" "$win\\msi-200.msi" "$source200" \
        "$win\\out-msi-basic-200" \
    setup "setup 20,000 files" "$win\\setup-many.exe" "$many" "$win\\out-setup-many" \
    floor "floor 20,000 files" "$win\\setup-many.exe" "$many" "$win\\out-floor-many" \
    peer "NSIS defaults (progress page, CRC), 20,000 files" "$win\\nsis-defaults-many.exe" "$many" \
        "$win\\out-nsis-defaults-many" \
    peer "NSIS silent with CRC, 20,000 files" "$win\\nsis-silent-crc-many.exe" "$many" \
        "$win\\out-nsis-silent-crc-many" |
    tr -d '\r'
# With an older setup.exe and farm-bench at hand: whole runs of the two setup files of 200 MB
# taken in turn, this one (A) against the older one (B), so that a machine whose speed drifts
# moves both alike.
if [ ${#before[@]} -gt 0 ] && command -v farm-bench >/dev/null; then
    older="$root/cmake/wine-run.sh $bench 1 setup before"
    older+=" '$win\\before-200.exe' '$source200' '$win\\out-before-200'"
    farm-bench -n "$runs" --timeout 1800 --vs "$older" -- \
        "$root/cmake/wine-run.sh" "$bench" 1 setup after "$win\\setup-200.exe" "$source200" \
        "$win\\out-setup-200"
fi
# Reached only when every run's files matched their source (set -e, pipefail).
rm -rf "$work"
