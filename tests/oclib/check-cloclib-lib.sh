#!/usr/bin/env bash
# ClOcLib.lib, the import library for Microsoft's linker: one import per export of the .def, by
# the __stdcall-decorated symbol a 32-bit Visual C++ caller references (_Name@n and __imp__Name@n),
# imported by the undecorated name the DLL exports. Then the header and the library as Visual C++
# uses them: a client compiled for the MSVC target and linked by lld-link imports exactly the 15
# undecorated names from ClOcLib.dll.
set -euo pipefail
def=$1
sdk=$2
fail=0

# "ClOcGetDramVolt@4 @6" in the .def gives "code undecorate __imp__ClOcGetDramVolt@4 _ClOcGetDramVolt@4".
expected=$(awk '$2 ~ /^@[0-9]+$/ && $1 ~ /@[0-9]+$/ {print "code undecorate __imp__" $1 " _" $1}' "$def" | sort)
[ "$(wc -l <<<"$expected")" -eq 15 ] || { echo "the .def lists $(wc -l <<<"$expected") exports"; exit 1; }

# llvm-readobj prints one block per member; the short import members name the DLL and the symbols.
actual=$(llvm-readobj-14 "$sdk/ClOcLib.lib" | awk '
  /^File: / {file=$2; format=""; type=""; nametype=""; syms=""}
  /^Format: / {format=$2}
  /^Type: / {type=$2}
  /^Name type: / {nametype=$3}
  /^Symbol: / {syms=syms " " $2}
  /^$/ && format == "COFF-import-file" {print file, type, nametype syms; format=""}
  END {if (format == "COFF-import-file") print file, type, nametype syms}')
dlls=$(awk '{print $1}' <<<"$actual" | sort -u)
[ "$dlls" = "ClOcLib.dll" ] || { echo "ClOcLib.lib imports from: $dlls"; fail=1; }
imports=$(cut -d' ' -f2- <<<"$actual" | sort)
if [ "$imports" != "$expected" ]; then
  echo "ClOcLib.lib imports differ from the .def (< .def, > library):"
  diff <(echo "$expected") <(echo "$imports") || true
  fail=1
fi

# A Visual C++ client: the header compiled for the MSVC target, linked without any runtime.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
cat >"$probe/client.c" <<'EOF'
#include "ClOcLib.h"
int client(void) {
    ClOcItemInfo info;
    uint32_t index = 0;
    return ClOcQueryFsbFrquencyInfo(&info) + ClOcQueryDramVoltInfo(&info) + ClOcQueryVcoreVoltInfo(&info) +
           ClOcQueryNbCoreVoltInfo(&info) + ClOcGetFsbFrquency(&index) + ClOcGetDramVolt(&index) + ClOcGetVcoreVolt(&index) +
           ClOcGetNbCoreVolt(&index) + ClOcSetFsbFrquency(1) + ClOcSetDramVolt(1) + ClOcSetVcoreVolt(1) + ClOcSetNbCoreVolt(1) +
           ClOcSaveCurrentOcProfile("a.oc") + ClOcLoadProfile("a.oc") + ClOcIsFrugalMode();
}
EOF
if ! clang-cl-14 --target=i686-pc-windows-msvc /nologo /c /W4 /WX /GS- /I "$sdk" "$probe/client.c" /Fo"$probe/client.obj" ||
   ! lld-link-14 /nologo /nodefaultlib /entry:client /subsystem:console /out:"$probe/client.exe" "$probe/client.obj" "$sdk/ClOcLib.lib"; then
  echo "a Visual C++ client does not build with ClOcLib.h and ClOcLib.lib"; exit 1
fi
linked=$(i686-w64-mingw32-objdump -p "$probe/client.exe" |
         awk '/DLL Name:/ {dll=$3; next} /DLL Name|^$/ {dll=""} dll == "ClOcLib.dll" && NF == 3 && $1 ~ /^[0-9a-f]+$/ {print $3}' | sort)
undecorated=$(awk '{sub(/@[0-9]+$/, "", $3); sub(/^__imp__/, "", $3); print $3}' <<<"$expected" | sort)
[ "$linked" = "$undecorated" ] || { echo "the Visual C++ client imports from ClOcLib.dll:"; echo "$linked"; fail=1; }

[ $fail -eq 0 ] && echo "ClOcLib.lib: 15 imports as the .def lists them, undecorated in the DLL; a Visual C++ client links"
exit $fail
