#!/usr/bin/env bash
# Checks the i686 release binaries: 32-bit PE files that load on Windows XP on their own,
# i.e. no MinGW runtime DLL and no static import of a function Windows XP lacks.
set -euo pipefail
bin=$1
objdump=i686-w64-mingw32-objdump

# Functions that appeared after XP (or the runtime DLLs); the program looks the ones it needs up at run time.
forbidden='^(GetTickCount64|.*SRWLock.*|.*ConditionVariable.*|InitOnce.*|Fls(Alloc|Free|GetValue|SetValue)|Create(Event|Mutex|Semaphore|WaitableTimer)Ex[AW]?|GetFinalPathNameByHandle[AW]|(Get|Set)FileInformationByHandle(Ex)?|CancelIoEx|GetQueuedCompletionStatusEx|QueryFullProcessImageName[AW]|InitializeCriticalSectionEx|GetErrorMode|FlushProcessWriteBuffers|RegGetValue[AW]|RegDeleteTree[AW]|RegSetKeyValue[AW]|ChangeWindowMessageFilter(Ex)?|UpdateLayeredWindow(Indirect)?|SetLayeredWindowAttributes|Power(Read|Write)(AC|DC)ValueIndex|Power(Get|Set)ActiveScheme|PowerEnumerate|RegisterPowerSettingNotification|SHGetKnownFolderPath|GetSystemTimePreciseAsFileTime|LocaleNameToLCID|LCIDToLocaleName|GetLocaleInfoEx|CompareStringEx|SetDllDirectory[AW]|SetSearchPathMode)$'
runtime_dlls='^(libgcc_s.*|libstdc\+\+.*|libwinpthread.*)\.dll$'

fail=0
shopt -s nullglob
files=("$bin"/*.exe "$bin"/*.dll)
[ ${#files[@]} -gt 0 ] || { echo "no binaries in $bin"; exit 1; }
for f in "${files[@]}"; do
  name=$(basename "$f")
  dump=$($objdump -p "$f")
  if ! grep -q 'file format pei-i386' <<<"$dump"; then echo "$name: not a PE32 file"; fail=1; fi
  dlls=$(awk '/DLL Name:/ {print $3}' <<<"$dump")
  if grep -Eiq "$runtime_dlls" <<<"$dlls"; then echo "$name: imports a MinGW runtime DLL: $(grep -Ei "$runtime_dlls" <<<"$dlls" | tr '\n' ' ')"; fail=1; fi
  # Import lines in objdump look like "\t<vma>  <hint>  <name>"; ordinal imports end in "<none>".
  imports=$(awk '/DLL Name:/ {in_dll=1; next} in_dll && NF==3 && $1 ~ /^[0-9a-f]+$/ {print $3}' <<<"$dump")
  [ -n "$imports" ] || { echo "$name: no imported function found: the import table was not read"; fail=1; }
  bad=$(grep -E "$forbidden" <<<"$imports" || true)
  if [ -n "$bad" ]; then echo "$name: imports functions Windows XP lacks: $(tr '\n' ' ' <<<"$bad")"; fail=1; fi
done
if [ -f "$bin/Vantor.exe" ] && ! grep -Eq '^Subsystem\s+0*2\s' <<<"$($objdump -p "$bin/Vantor.exe")"; then
  echo "Vantor.exe: not a GUI subsystem program"; fail=1
fi
[ $fail -eq 0 ] && echo "release binaries: ${#files[@]} checked, all load on XP"
exit $fail
