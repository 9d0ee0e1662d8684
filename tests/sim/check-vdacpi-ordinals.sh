#!/usr/bin/env bash
# The i686 VdAcpi.dll exports exactly the ordinals of VdAcpi.def without names, the header's
# ordinal list names the same ones, and the board tool, linked through the import library made
# from that .def, imports all of them by ordinal only.
set -euo pipefail
bin=$1
interface=$2
objdump=i686-w64-mingw32-objdump
fail=0

listed=$(grep -oE '@[0-9]+ NONAME' "$interface/VdAcpi.def" | grep -oE '[0-9]+' | sort -n | tr '\n' ' ')
[ -n "$listed" ] || { echo "VdAcpi.def lists no ordinal"; exit 1; }
declared=$(grep -oE 'kOrdinalAcpi[A-Za-z]+ = [0-9]+' "$interface/VdAcpiExports.h" | grep -oE '[0-9]+$' | sort -n | tr '\n' ' ')
[ "$declared" = "$listed" ] || { echo "VdAcpiExports.h declares ordinals $declared, VdAcpi.def lists $listed"; fail=1; }

exports=$($objdump -p "$bin/VdAcpi.dll")
ordinals=$(awk '/Export Address Table --/ {t=1; next} t && /^$/ {t=0} t && /Export RVA/' <<<"$exports" |
           grep -oE '\+base\[ *[0-9]+\]' | grep -oE '[0-9]+' | tr '\n' ' ')
[ "$ordinals" = "$listed" ] || { echo "VdAcpi.dll exports ordinals $ordinals, VdAcpi.def lists $listed"; fail=1; }
names=$(awk '/\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && /^$/ {t=0} t && NF {print}' <<<"$exports")
[ -z "$names" ] || { echo "VdAcpi.dll exports names: $names"; fail=1; }

imports=$($objdump -p "$bin/vdboard.exe" | awk '/DLL Name:/ {dll=$3; next} /DLL Name|^$/ {dll=""} dll == "VdAcpi.dll" && NF >= 2 && $1 ~ /^[0-9a-f]+$/ {print}')
[ -n "$imports" ] || { echo "vdboard.exe does not import VdAcpi.dll"; fail=1; }
if grep -vq '<none>' <<<"$imports"; then echo "vdboard.exe imports VdAcpi.dll by name: $imports"; fail=1; fi
imported=$(awk '{print $2}' <<<"$imports" | sort -n | tr '\n' ' ')
[ "$imported" = "$listed" ] || { echo "vdboard.exe imports ordinals $imported"; fail=1; }
[ $fail -eq 0 ] && echo "VdAcpi.dll: ordinals $ordinals as VdAcpi.def and VdAcpiExports.h list them, no names; vdboard.exe imports by ordinal"
exit $fail
