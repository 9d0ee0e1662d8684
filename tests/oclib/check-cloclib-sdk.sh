#!/usr/bin/env bash
# The i686 ClOcLib.dll and its SDK: exactly the 15 undecorated names at ordinals 1 to 15, the
# ACPI DLL not imported (loaded from the library's own folder), nothing that starts a program;
# the header compiles as C99 and as C++; the example client imports the DLL through the SDK's
# import library.
set -euo pipefail
bin=$1
sdk=$2
objdump=i686-w64-mingw32-objdump
fail=0

expected="1 ClOcQueryFsbFrquencyInfo
2 ClOcQueryDramVoltInfo
3 ClOcQueryVcoreVoltInfo
4 ClOcQueryNbCoreVoltInfo
5 ClOcGetFsbFrquency
6 ClOcGetDramVolt
7 ClOcGetVcoreVolt
8 ClOcGetNbCoreVolt
9 ClOcSetFsbFrquency
10 ClOcSetDramVolt
11 ClOcSetVcoreVolt
12 ClOcSetNbCoreVolt
13 ClOcSaveCurrentOcProfile
14 ClOcLoadProfile
15 ClOcIsFrugalMode"

dump=$($objdump -p "$bin/ClOcLib.dll")
# Name table lines look like "[   5] ClOcGetDramVolt" with the ordinal less the base of 1.
names=$(awk '/\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && /^$/ {t=0} t && NF {gsub(/[][]/, ""); print $1 + 1, $2}' <<<"$dump" | sort -n)
[ "$names" = "$expected" ] || { echo "ClOcLib.dll exports by name:"; echo "$names"; fail=1; }
ordinals=$(awk '/Export Address Table --/ {t=1; next} t && /^$/ {t=0} t && /Export RVA/' <<<"$dump" |
           grep -oE '\+base\[ *[0-9]+\]' | grep -oE '[0-9]+' | tr '\n' ' ')
[ "$ordinals" = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 " ] || { echo "ClOcLib.dll exports ordinals: $ordinals"; fail=1; }

# No static import of VdAcpi.dll: the loader would look for it through the calling program's search
# order. The library loads the copy beside itself by full path (LoadLibraryExA) and calls ordinals
# 1 2 3 5 6 7 9 10 11 13 of it (kiln/veld/Source/VdAcpiExports.h); cloclib_dll_test shows which
# copy it reaches.
dlls=$(awk '/DLL Name:/ {print $3}' <<<"$dump")
if grep -qix 'VdAcpi.dll' <<<"$dlls"; then echo "ClOcLib.dll imports VdAcpi.dll: the caller's search order would find it"; fail=1; fi
# Import lines: "<vma> <hint> <name>".
functions=$(awk '/DLL Name:/ {in_dll=1; next} in_dll && NF==3 && $1 ~ /^[0-9a-f]+$/ {print $3}' <<<"$dump")
grep -qx 'LoadLibraryExA' <<<"$functions" || { echo "ClOcLib.dll does not import LoadLibraryExA"; fail=1; }
starts=$(grep -Eo '\b(CreateProcess[AW]?|CreateProcessAsUser[AW]|WinExec|ShellExecute(Ex)?[AW]?)\b' <<<"$dump" || true)
[ -z "$starts" ] || { echo "ClOcLib.dll imports $starts"; fail=1; }

example=$($objdump -p "$bin/ClOcExample.exe" | awk '/DLL Name:/ {dll=$3; next} /DLL Name|^$/ {dll=""} dll == "ClOcLib.dll" && NF == 3 {print $3}' | sort)
[ "$example" = "$(awk '{print $2}' <<<"$expected" | sort)" ] || { echo "ClOcExample.exe imports from ClOcLib.dll: $example"; fail=1; }

for f in ClOcLib.h ClOcLib.def ClOcLib.dll libClOcLib.dll.a ClOcLib.lib README.txt example/ClOcExample.c; do
  [ -f "$sdk/$f" ] || { echo "the SDK lacks $f"; fail=1; }
done
cmp -s "$bin/ClOcLib.dll" "$sdk/ClOcLib.dll" || { echo "the SDK's ClOcLib.dll is not the release one"; fail=1; }

# The header on its own, as a C99 and a C++ program of either kind include it.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include "ClOcLib.h"\nint probe(void) { ClOcItemInfo info; return ClOcQueryDramVoltInfo(&info) + (int)sizeof info; }\n' >"$probe/probe.c"
cp "$probe/probe.c" "$probe/probe.cpp"
for compiler in "gcc -std=c99" "i686-w64-mingw32-gcc -std=c99" "g++ -std=c++11" "i686-w64-mingw32-g++ -std=c++11"; do
  source=$probe/probe.c
  [[ $compiler == *++* ]] && source=$probe/probe.cpp
  if ! out=$($compiler -pedantic -Wall -Wextra -Werror -fsyntax-only -I "$sdk" "$source" 2>&1); then
    echo "the header does not compile with $compiler:"; echo "$out"; fail=1
  fi
done
# The size check bites: a record of another size stops the compiler.
sed 's/char name\[32\];/char name[33];/' "$sdk/ClOcLib.h" >"$probe/ClOcLib.h"
if i686-w64-mingw32-gcc -std=c99 -fsyntax-only -I "$probe" "$probe/probe.c" 2>/dev/null; then
  echo "the header's size check lets a 53-byte record through"; fail=1
fi

[ $fail -eq 0 ] && echo "ClOcLib.dll: 15 names at ordinals 1-15, VdAcpi.dll loaded from its own folder; header compiles as C99 and C++"
exit $fail
