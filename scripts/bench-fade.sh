#!/usr/bin/env bash
# Figures of the press under Wine: the fade steps' lateness against their 50 ms boundaries, the
# program's CPU time during one fade, the time from the press to the switch and to the display on
# the screen, and the program's working set before the presses and after them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VANTOR_BUILD=${VANTOR_BUILD:-$root/build}
# Only what the benchmark runs, two jobs at most: the machine's other users keep their share.
VANTOR_BUILD_TARGETS=bench_fade VANTOR_BUILD_JOBS=2 "$root/scripts/build.sh" x86_64 >/dev/null
bin="$VANTOR_BUILD/x86_64/bin"
. "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT
wine_env_start "$VANTOR_BUILD/x86_64"
cd "$bin"
wine bench_fade.exe | tr -d '\r'
