#!/usr/bin/env bash
# Figures of the program's start under Wine: time until its message loop answers and its memory
# once started, over fifteen starts. Give other builds' bin folders to measure them in the same
# run, started in turn with this build's, for a before and after.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VANTOR_BUILD=${VANTOR_BUILD:-$root/build}
"$root/scripts/build.sh" x86_64 >/dev/null
bin="$VANTOR_BUILD/x86_64/bin"
. "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT
wine_env_start "$VANTOR_BUILD/x86_64"
cd "$bin"
folders=()
for folder in "$@" "$bin"; do folders+=("$(winepath -w "$(cd "$folder" && pwd)")\\"); done
wine bench_start.exe "${folders[@]}" | tr -d '\r'
