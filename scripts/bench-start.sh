#!/usr/bin/env bash
# Start-up figures under Wine: Vantor.exe beside a minimal tray program of our own
# (tests/bench/MinimalTray.cpp: one hidden window, one icon in the notification area, the same
# close command), started alternately in one Wine prefix. For each start it prints the time from
# process creation until the icon is in the notification area (or, where no tray can be seen,
# until the main window exists) and until its main window answers (the start-up is over, the
# message loop runs), the working set and peak working set then (VmRSS and VmHWM of its Linux
# process) and the CPU time over the idling that follows (fields 14 and 15 of
# /proc/<pid>/stat: Wine's own accounting of another process leaves threads out); then Vantor's
# medians as ratios to the minimal program's. After its idling, Vantor's settings dialog is opened
# by a real click on the tray icon and closed with Cancel, BENCH_START_OPENINGS times: the time
# from the click to the dialog's first fade step on screen (visible with an opacity above 0) and
# to its controls showing, for the first opening and for the later ones, and the working set once
# it has been opened and closed once. Both run as the release ships them, without debug
# information: Wine reads a program's image into memory whole, and the test build's debug
# sections would count as working set. The load average is printed beside each start: the
# machine may be shared, and only figures of one alternating run compare.
#
#   BENCH_START_ROUNDS    starts of each program (default 3)
#   BENCH_START_IDLE      seconds of idling measured after each start (default 60)
#   BENCH_START_OPENINGS  openings of the settings dialog after each of Vantor's starts (default 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VANTOR_BUILD=${VANTOR_BUILD:-$root/build}
rounds=${BENCH_START_ROUNDS:-3}
idle=${BENCH_START_IDLE:-60}
openings=${BENCH_START_OPENINGS:-3}
# Only what the benchmark runs, two jobs at most: the machine's other users keep their share.
VANTOR_BUILD_TARGETS=bench_start VANTOR_BUILD_JOBS=2 "$root/scripts/build.sh" x86_64 >/dev/null
work="$VANTOR_BUILD/x86_64/bench-start"
bin="$work/bin"
rm -rf "$bin"
mkdir -p "$bin"
built="$VANTOR_BUILD/x86_64/bin"
cp -r "$built/Resource" "$built/LangFiles" "$built/VdAcpiBoard.txt" "$bin/"
for file in Vantor.exe MinimalTray.exe bench_start.exe VdAcpi.dll Lull.dll imgrw.dll; do
  x86_64-w64-mingw32-strip -o "$bin/$file" "$built/$file"
done
. "$root/scripts/wine-env.sh"
key='HKCU\Software\VELD\Power Button Setting'
finish() { wine reg delete "$key" /f >/dev/null 2>&1 || true; wine_env_stop; }
trap finish EXIT
wine_env_start "$VANTOR_BUILD/x86_64"
cd "$bin"

# A board of its own, and the settings a user of the turbo button has (as scripts/run.sh).
rm -f "$work"/board.state*
export VDACPI_STATE
VDACPI_STATE=$(winepath -w "$work/board.state")
for value in ButtonAction:0 ProfileType:2 PowerButtonDisabled:0 PowerButtonAction:3 PowerButtonEventCode:0 \
             OsdEnabled:1 StatusEnabled:1; do
  wine reg add "$key" /v "${value%%:*}" /t REG_DWORD /d "${value#*:}" /f >/dev/null 2>&1
done

# The Linux process whose command line names the Windows program at this path.
linux_pid() { pgrep -n -f "$(sed 's/[][\\.*^$]/\\&/g' <<<"$1")"; }
field() { awk -v name="$2:" '$1 == name {print $2}' "/proc/$1/status"; }
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

declare -A figures
load() { cut -d' ' -f1 /proc/loadavg; }

# Vantor's settings dialog opened and closed `openings` times; the working set after the first.
measure_openings() {
  local pid=$1 i step open
  for i in $(seq "$openings"); do
    # As a person would, seconds after the last close: a click within a second or so of it is
    # held back here by about 1.5 s, whichever build runs.
    sleep 3
    wine bench_start.exe open >"$work/open.txt" || { cat "$work/open.txt" >&2; exit 1; }
    { read -r _ step; read -r _ open; } < <(tr -d '\r' <"$work/open.txt")
    if [ "$i" = 1 ]; then
      local rss hwm
      rss=$(field "$pid" VmRSS) hwm=$(field "$pid" VmHWM)
      printf '  settings dialog, first opening: first step %7.1f ms   open %7.1f ms   then working set %6d KB   peak %6d KB\n' \
        "$step" "$open" "$rss" "$hwm"
      figures[first,step]+="$step " figures[first,open]+="$open " figures[first,rss]+="$rss " figures[first,hwm]+="$hwm "
    else
      printf '  settings dialog, opening %d:     first step %7.1f ms   open %7.1f ms\n' "$i" "$step" "$open"
      figures[later,step]+="$step " figures[later,open]+="$open "
    fi
  done
}

measure() {
  local program=$1 title=$2 kind ms ready pid rss hwm ticks cpu
  # Through a file: the program started inherits the output, and a pipe would stay open with it.
  wine bench_start.exe start "$program" "$title" >"$work/start.txt"
  { read -r kind ms; read -r _ ready; } < <(tr -d '\r' <"$work/start.txt")
  if [ "$kind" != icon ] && [ "$kind" != window ]; then cat "$work/start.txt" >&2; exit 1; fi
  pid=$(linux_pid "$(winepath -w "$bin/$program")")
  rss=$(field "$pid" VmRSS) hwm=$(field "$pid" VmHWM) ticks=$(cpu_ticks "$pid")
  sleep "$idle"
  cpu=$(( ($(cpu_ticks "$pid") - ticks) * 10 ))
  printf '%-16s to its %-6s %7.1f ms   ready %7.1f ms   working set %6d KB   peak %6d KB   CPU in %d s of idling %4d ms   load %s\n' \
    "$program" "$kind" "$ms" "$ready" "$rss" "$hwm" "$idle" "$cpu" "$(load)"
  if [ "$program" = Vantor.exe ] && [ "$openings" -gt 0 ]; then measure_openings "$pid"; fi
  wine bench_start.exe close "$title"
  figures[$program,start]+="$ms " figures[$program,ready]+="$ready " figures[$program,rss]+="$rss " figures[$program,hwm]+="$hwm "
  figures[$program,cpu]+="$cpu "
}

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

for _ in $(seq "$rounds"); do
  measure MinimalTray.exe MinimalTray
  measure Vantor.exe Vantor
done

echo "medians of $rounds starts each     minimal program   Vantor.exe   Vantor / minimal"
for figure in "start:time to the icon (ms)" "ready:time until it answers (ms)" "rss:working set (KB)" "hwm:peak working set (KB)" "cpu:CPU in ${idle} s of idling (ms)"; do
  a=$(median "${figures[MinimalTray.exe,${figure%%:*}]}") b=$(median "${figures[Vantor.exe,${figure%%:*}]}")
  printf '  %-32s %15s %12s %18s\n' "${figure#*:}" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN {print (a > 0) ? sprintf("%.2f", b / a) : "-"}')"
done
if [ "$openings" -gt 0 ]; then
  echo "settings dialog, medians                first opening   later openings"
  printf '  %-36s %13s %16s\n' "click to the first step (ms)" "$(median "${figures[first,step]}")" "$(median "${figures[later,step]-}")"
  printf '  %-36s %13s %16s\n' "click to its controls (ms)" "$(median "${figures[first,open]}")" "$(median "${figures[later,open]-}")"
  printf '  %-36s %13s\n' "working set after it (KB)" "$(median "${figures[first,rss]}")"
  printf '  %-36s %13s\n' "peak working set after it (KB)" "$(median "${figures[first,hwm]}")"
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
