#!/usr/bin/env bash
# Figures of the press under Wine: the fade steps' lateness against their 50 ms boundaries, the
# program's CPU time during one fade, and the time from the press to the switch.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VANTOR_BUILD=${VANTOR_BUILD:-$root/build}
"$root/scripts/build.sh" x86_64 >/dev/null
bin="$VANTOR_BUILD/x86_64/bin"
. "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT
wine_env_start "$VANTOR_BUILD/x86_64"
cd "$bin"
wine bench_fade.exe | tr -d '\r'
