#!/usr/bin/env bash
# The i686 VdAcpi.dll exports exactly ordinals 1 2 3 5 6 7 9 10 11 13 without names, and the
# board tool, linked through its import library, imports all of them by ordinal only.
set -euo pipefail
bin=$1
objdump=i686-w64-mingw32-objdump
fail=0

exports=$($objdump -p "$bin/VdAcpi.dll")
ordinals=$(awk '/Export Address Table --/ {t=1; next} t && /^$/ {t=0} t && /Export RVA/' <<<"$exports" |
           grep -oE '\+base\[ *[0-9]+\]' | grep -oE '[0-9]+' | tr '\n' ' ')
[ "$ordinals" = "1 2 3 5 6 7 9 10 11 13 " ] || { echo "VdAcpi.dll exports ordinals: $ordinals"; fail=1; }
names=$(awk '/\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && /^$/ {t=0} t && NF {print}' <<<"$exports")
[ -z "$names" ] || { echo "VdAcpi.dll exports names: $names"; fail=1; }

imports=$($objdump -p "$bin/vdboard.exe" | awk '/DLL Name:/ {dll=$3; next} /DLL Name|^$/ {dll=""} dll == "VdAcpi.dll" && NF >= 2 && $1 ~ /^[0-9a-f]+$/ {print}')
[ -n "$imports" ] || { echo "vdboard.exe does not import VdAcpi.dll"; fail=1; }
if grep -vq '<none>' <<<"$imports"; then echo "vdboard.exe imports VdAcpi.dll by name: $imports"; fail=1; fi
imported=$(awk '{print $2}' <<<"$imports" | sort -n | tr '\n' ' ')
[ "$imported" = "$ordinals" ] || { echo "vdboard.exe imports ordinals $imported"; fail=1; }
[ $fail -eq 0 ] && echo "VdAcpi.dll: ordinals $ordinals, no names; vdboard.exe imports by ordinal"
exit $fail
